// The program's settings record: its folders and the two print options kept under the product
// family's key, and the wrapper that reads one number from the option store.
#pragma once

#include "foundation/OptionStore.h"

#include <cstdint>
#include <string>
#include <string_view>

// The program folder and the data folder.
class CPfade {
public:
    virtual ~CPfade() = default;

    // Fills both folders from the running program's folder; returns true.
    bool Init();
    // Fills both folders as if the program ran from `programFolder`: the data folder is the
    // first line of "datapfad.dat" there, else the "data" folder beside the program. Returns true.
    bool InitFrom(const std::string& programFolder);

    const std::string& GetProgrammPfad() const { return m_programmPfad; }
    const std::string& GetDatenPfad() const { return m_datenPfad; }

private:
    std::string m_datenPfad;
    std::string m_programmPfad;
};

// The key of the product family that holds the two print options, and their value names. Every
// reader and writer of the options (the program, kuvrender, the tests) names them from here.
inline constexpr std::string_view kDruckOptionenSchluessel = "Software\\Omrik Salde GmbH\\KUVLAB.n";
inline constexpr std::string_view kAnteilAlsProzentWert = "anteilAlsProzent";
inline constexpr std::string_view kProtokollnrDruckenWert = "protokollnrDrucken";

class CEinstellungen {
public:
    // Fills the folders; called once at start-up.
    void Init();
    // Reads both print options afresh, so that a change made while the program runs counts from
    // the next printed page on. Missing values give shares as fractions and the protocol number
    // printed.
    void ReadDruckOptionen();

    // The display text of a share value or share unit: unchanged unless shares are printed as
    // percent; then a number is multiplied by 100 with one decimal, a unit has its '-' turned
    // into '%' ("[-]" becomes "[%]") and any other text stays as it is.
    std::string FormatAnteil(std::string_view anteil) const;
    // " %" when shares are printed as percent, else empty.
    std::string GetAnteilSuffix() const;

    const CPfade& GetPfade() const { return m_pfade; }
    CPfade& GetPfade() { return m_pfade; }
    bool GetAnteilAlsProzent() const { return anteilAlsProzent; }
    void SetAnteilAlsProzent(bool on) { anteilAlsProzent = on; }
    bool GetProtokollnrDrucken() const { return protokollnrDrucken; }
    void SetProtokollnrDrucken(bool on) { protokollnrDrucken = on; }

private:
    CPfade m_pfade;
    bool anteilAlsProzent = false;
    bool protokollnrDrucken = false;
};

// The one settings record of the program, made on first use and kept until the program ends.
CEinstellungen& Einstellungen();

// One 32-bit number in the option store, addressed by a value path such as
// "Software\Omrik Salde GmbH\KUVLAB.n\anteilAlsProzent".
class CRegistryZahl {
public:
    // Empty path, nothing read.
    CRegistryZahl() = default;
    // Splits the path into subkey and value name and reads the value once.
    CRegistryZahl(std::string_view valuePath, std::uint32_t defaultValue, bool reRead, HKEY root = HKEY_CURRENT_USER);

    // The cached value when a read has succeeded before and re-reading is off, else Read().
    std::uint32_t Get();
    // The stored value, which is also cached; the default when it cannot be read (the cached
    // value then stays as it was).
    std::uint32_t Read();
    // Keeps and writes the value when it differs from the cached one or re-reading is on.
    void Set(std::uint32_t value);
    // Stores the cached value; false when that fails.
    bool Write();

    const std::string& GetSubkey() const { return m_subkey; }
    const std::string& GetValueName() const { return m_valueName; }
    std::uint32_t GetCachedValue() const { return m_value; }
    bool IsReadOk() const { return m_readOk; }

private:
    HKEY m_root = HKEY_CURRENT_USER;
    std::string m_valueName;
    std::string m_subkey;
    std::uint32_t m_value = 0;
    std::uint32_t m_default = 0;
    bool m_readOk = false; // a read or write has succeeded
    bool m_reRead = false; // every Get reads the store again
};
