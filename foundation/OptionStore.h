// Where the program's options live. The program keeps a few numbers under the current user's
// settings, addressed as registry paths ("Software\<organisation>\<application>\<value>"); this
// interface stands in for that store so that foundation needs no platform code. The application
// installs the QSettings store, tests install CMemoryOptionStore.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

// The root a value path hangs under. The program only ever uses the current user's settings.
enum HKEY { HKEY_CURRENT_USER };

class IOptionStore {
public:
    virtual ~IOptionStore() = default;

    // Opens the subkey, reads the value and closes the key again, every time: a value changed by
    // another program since the last call is seen. False when the subkey or the value is missing
    // or the value is no number; `value` is then unchanged.
    virtual bool ReadDword(HKEY root, std::string_view subkey, std::string_view name, std::uint32_t& value) = 0;
    // Creates or opens the subkey and stores the value. False when it cannot be stored.
    virtual bool WriteDword(HKEY root, std::string_view subkey, std::string_view name, std::uint32_t value) = 0;
};

// The store of the process; none installed means every read fails, so every default applies.
// The caller keeps the store alive while it is installed.
void SetOptionStore(IOptionStore* store);
IOptionStore* GetOptionStore();

// A store held in memory. A subkey can be made to fail, as an unreadable or unwritable key would.
class CMemoryOptionStore : public IOptionStore {
public:
    bool ReadDword(HKEY root, std::string_view subkey, std::string_view name, std::uint32_t& value) override;
    bool WriteDword(HKEY root, std::string_view subkey, std::string_view name, std::uint32_t value) override;

    void SetDword(std::string_view subkey, std::string_view name, std::uint32_t value, HKEY root = HKEY_CURRENT_USER);
    void RemoveValue(std::string_view subkey, std::string_view name, HKEY root = HKEY_CURRENT_USER);
    // True when the value is there; it is then copied to `value`.
    bool FindDword(std::string_view subkey, std::string_view name, std::uint32_t& value, HKEY root = HKEY_CURRENT_USER) const;
    // While set, reading and writing anything under this subkey fails.
    void SetKeyFailing(std::string_view subkey, bool failing, HKEY root = HKEY_CURRENT_USER);

    // Number of ReadDword calls so far, failed ones included.
    int GetReadCount() const { return m_readCount; }
    int GetWriteCount() const { return m_writeCount; }

private:
    using Key = std::tuple<HKEY, std::string, std::string>;
    std::map<Key, std::uint32_t> m_values;
    std::set<std::pair<HKEY, std::string>> m_failingKeys;
    int m_readCount = 0;
    int m_writeCount = 0;
};

// Installs a store for the lifetime of this object and puts the previous one back afterwards.
class COptionStoreScope {
public:
    explicit COptionStoreScope(IOptionStore* store) : m_previous(GetOptionStore()) { SetOptionStore(store); }
    ~COptionStoreScope() { SetOptionStore(m_previous); }
    COptionStoreScope(const COptionStoreScope&) = delete;
    COptionStoreScope& operator=(const COptionStoreScope&) = delete;

private:
    IOptionStore* m_previous;
};
