/*
 * Holds the process-wide store as a plain pointer and implements the in-memory store. Values are
 * kept in a map keyed by root, subkey and name, and failing root/subkey pairs in a set that
 * ReadDword and WriteDword check first.
 */
#include "foundation/OptionStore.h"

namespace {

// Used on the user-interface thread only, like everything that reads options.
IOptionStore* g_store = nullptr;

} // namespace

void SetOptionStore(IOptionStore* store)
{
    g_store = store;
}

IOptionStore* GetOptionStore()
{
    return g_store;
}

bool CMemoryOptionStore::ReadDword(HKEY root, std::string_view subkey, std::string_view name, std::uint32_t& value)
{
    // Counted before the failure check, so refused calls count too.
    ++m_readCount;
    // The failing set is matched against the exact subkey string.
    if (m_failingKeys.count({root, std::string(subkey)}) != 0) return false;
    return FindDword(subkey, name, value, root);
}

bool CMemoryOptionStore::WriteDword(HKEY root, std::string_view subkey, std::string_view name, std::uint32_t value)
{
    ++m_writeCount;
    if (m_failingKeys.count({root, std::string(subkey)}) != 0) return false;
    SetDword(subkey, name, value, root);
    return true;
}

void CMemoryOptionStore::SetDword(std::string_view subkey, std::string_view name, std::uint32_t value, HKEY root)
{
    // Unlike WriteDword, this skips the failing check and the counter.
    m_values[Key(root, subkey, name)] = value;
}

void CMemoryOptionStore::RemoveValue(std::string_view subkey, std::string_view name, HKEY root)
{
    m_values.erase(Key(root, subkey, name));
}

bool CMemoryOptionStore::FindDword(std::string_view subkey, std::string_view name, std::uint32_t& value, HKEY root) const
{
    const auto it = m_values.find(Key(root, subkey, name));
    if (it == m_values.end()) return false;
    value = it->second;
    return true;
}

void CMemoryOptionStore::SetKeyFailing(std::string_view subkey, bool failing, HKEY root)
{
    if (failing)
        m_failingKeys.emplace(root, std::string(subkey));
    else
        m_failingKeys.erase({root, std::string(subkey)});
}
