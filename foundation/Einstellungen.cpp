#include "foundation/Einstellungen.h"

#include "foundation/Codepage.h"
#include "foundation/TextUtil.h"

#include <fmt/printf.h>

namespace {

std::string WertPfad(std::string_view wert)
{
    std::string pfad(kDruckOptionenSchluessel);
    pfad += '\\';
    pfad += wert;
    return pfad;
}

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

void TrimRight(std::string& text, std::string_view chars)
{
    const std::size_t end = text.find_last_not_of(chars);
    text.erase(end == std::string::npos ? 0 : end + 1);
}

std::string_view TrimLeft(std::string_view text, std::string_view chars)
{
    const std::size_t start = text.find_first_not_of(chars);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view TrimRight(std::string_view text, std::string_view chars)
{
    const std::size_t end = text.find_last_not_of(chars);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// Whether the whole text is one decimal number as ParseNumber reads it: an optional sign, digits
// with '.' or ',' as decimal point (digits on at least one side of it) and an optional exponent.
// Anything after the number, such as a unit or the second half of a range, makes it a text.
bool IsWholeNumber(std::string_view text)
{
    std::size_t i = 0;
    const auto sign = [&] {
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    };
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    sign();
    std::size_t mantissa = digits();
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        sign();
        if (digits() == 0) return false;
    }
    return i == text.size();
}

} // namespace

// ---- CPfade ----

bool CPfade::Init()
{
    // Without a readable program path the folder stays empty, which reads as the root folder.
    std::string folder;
    GetProgramFolder(folder);
    return InitFrom(folder);
}

bool CPfade::InitFrom(const std::string& programFolder)
{
    m_programmPfad = programFolder;
    TrimRight(m_programmPfad, "/");

    std::string line;
    if (ReadFirstLine(m_programmPfad + "/datapfad.dat", line)) {
        // Written on the user's machine in its code page; a folder given with a trailing
        // separator of either kind means the same folder.
        // A line "folder \\" names the folder: blanks before the separator go as well.
        std::size_t before;
        do {
            before = line.size();
            TrimRight(line, kWhiteSpace);
            TrimRight(line, "/\\");
        } while (line.size() != before);
        m_datenPfad = Cp1252ToUtf8(line);
    } else {
        m_datenPfad = m_programmPfad + "/data";
    }
    return true;
}

// ---- CEinstellungen ----

void CEinstellungen::Init()
{
    m_pfade.Init();
}

void CEinstellungen::ReadDruckOptionen()
{
    CRegistryZahl anteil(WertPfad(kAnteilAlsProzentWert), 0, true, HKEY_CURRENT_USER);
    anteilAlsProzent = anteil.Get() != 0;
    CRegistryZahl protokollnr(WertPfad(kProtokollnrDruckenWert), 1, true, HKEY_CURRENT_USER);
    protokollnrDrucken = protokollnr.Get() != 0;
}

std::string CEinstellungen::FormatAnteil(std::string_view anteil) const
{
    if (!anteilAlsProzent) return std::string(anteil);
    const std::string_view trimmed = TrimRight(TrimLeft(anteil, kWhiteSpace), kWhiteSpace);
    if (trimmed.empty()) return std::string(anteil);
    if (IsWholeNumber(trimmed)) return fmt::sprintf("%.1f", ParseNumber(trimmed) * 100.0);
    // A unit or a caption with one: "[-]" becomes "[%]".
    if (trimmed.find('[') != std::string_view::npos) return ReplaceAllCopy(trimmed, "-", "%");
    // What cannot be read as a share ("<0,01", "12-14", "n.b.") is shown as it was entered.
    return std::string(anteil);
}

std::string CEinstellungen::GetAnteilSuffix() const
{
    return anteilAlsProzent ? " %" : "";
}

CEinstellungen& Einstellungen()
{
    static CEinstellungen einstellungen;
    return einstellungen;
}

// ---- CRegistryZahl ----

CRegistryZahl::CRegistryZahl(std::string_view valuePath, std::uint32_t defaultValue, bool reRead, HKEY root)
    : m_root(root), m_default(defaultValue), m_reRead(reRead)
{
    const std::string_view path = TrimLeft(valuePath, "\\");
    const std::size_t last = path.rfind('\\');
    if (last == std::string_view::npos) {
        m_valueName = path;
    } else {
        m_subkey = TrimRight(path.substr(0, last), "\\");
        m_valueName = TrimRight(TrimLeft(path.substr(last), "\\"), "\\");
    }
    Read();
}

std::uint32_t CRegistryZahl::Get()
{
    if (m_readOk && !m_reRead) return m_value;
    return Read();
}

std::uint32_t CRegistryZahl::Read()
{
    IOptionStore* store = GetOptionStore();
    std::uint32_t value = 0;
    if (store == nullptr || !store->ReadDword(m_root, m_subkey, m_valueName, value)) return m_default;
    m_readOk = true;
    m_value = value;
    return m_value;
}

void CRegistryZahl::Set(std::uint32_t value)
{
    if (value == m_value && !m_reRead) return;
    m_value = value;
    Write();
}

bool CRegistryZahl::Write()
{
    IOptionStore* store = GetOptionStore();
    if (store == nullptr || !store->WriteDword(m_root, m_subkey, m_valueName, m_value)) return false;
    m_readOk = true;
    return true;
}
