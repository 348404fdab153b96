#include "platform/qt/QtFonts.h"

#include "platform/qt/QtFettSchrift.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

namespace {

// Cell metrics of the faces the sheets were laid out for, per 2048 units (ascent, descent).
constexpr double kDesignUnits = 2048.0;
constexpr int kRegularWeight = 400;
constexpr int kBoldWeight = 700;

struct StandIn {
    const char* face;    // as the sheets name it
    const char* family;  // the stand-in's family
    std::vector<std::string> files;
    const char* package; // the Debian package that brings the files
    double ascent;       // per 2048 units
    double descent;
    std::vector<QString> nearFaces; // tried in this order when the stand-in is missing
};

const std::vector<StandIn>& StandInFaces()
{
    static const std::vector<StandIn> standIns = {
        {"Tahoma", "Tahoma", {"tahoma.ttf", "tahomabd.ttf"}, "fonts-wine", 2049, 423,
         {"DejaVu Sans", "Liberation Sans"}},
        {"Arial", "Liberation Sans",
         {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
          "LiberationSans-BoldItalic.ttf"},
         "fonts-liberation2", 1854, 434, {"Arial", "Nimbus Sans", "DejaVu Sans"}},
        {"Courier New", "Liberation Mono",
         {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
          "LiberationMono-BoldItalic.ttf"},
         "fonts-liberation2", 1705, 615, {"Courier New", "Nimbus Mono PS", "DejaVu Sans Mono"}},
        {"Times New Roman", "Liberation Serif",
         {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
          "LiberationSerif-BoldItalic.ttf"},
         "fonts-liberation2", 1825, 443, {"Times New Roman", "Nimbus Roman", "DejaVu Serif"}},
        // The cell of the Symbol face is 2059 + 450 units, as Wine's metric-compatible symbol.ttf
        // has it: the stand-in's own cell (1000 units per em) would draw Greek letters a fifth
        // larger than the sheets expect.
        {"Symbol", "Standard Symbols PS", {"StandardSymbolsPS.otf", "StandardSymbolsPS.t1"}, "fonts-urw-base35",
         2059, 450, {"DejaVu Sans", "Liberation Serif"}},
    };
    return standIns;
}

// Faces that are drawn as another face of the list.
const char* AliasOf(const std::string& lowerFace)
{
    if (lowerFace == "ms sans serif" || lowerFace.empty()) return "tahoma";
    return nullptr;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// fontconfig reports some families with their foundry, as "Standard Symbols PS [URW ]".
bool FamilyKnown(const QString& family)
{
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(), [&family](const QString& known) {
        return known.compare(family, Qt::CaseInsensitive) == 0 ||
               known.startsWith(family + " [", Qt::CaseInsensitive);
    });
}

// A font of the family at 2048 pixels per em, so that its metrics come in design units.
QFont MeasuringFont(const QString& family)
{
    QFont font(family);
    font.setPixelSize(static_cast<int>(kDesignUnits));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Letters at their own code points but no Greek: a font in the Symbol encoding, which needs no
// mapping. Any other font shows the Greek letters only at their Unicode code points.
bool NeedsSymbolMapping(const QString& family)
{
    const QRawFont raw = QRawFont::fromFont(MeasuringFont(family));
    if (!raw.isValid()) return true;
    return !(raw.supportsCharacter(QChar(u'r')) && !raw.supportsCharacter(QChar(0x03C1)));
}

// Ink of a few stems drawn large in the family at the weight.
int InkOf(const QString& family, int weight)
{
    QImage image(400, 160, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QFont font(family);
    font.setPixelSize(100);
    font.setWeight(static_cast<QFont::Weight>(weight));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 120), QStringLiteral("HIl"));
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) ink += row[x] < 128 ? 1 : 0;
    }
    return ink;
}

// A real bold face has stems about half again as thick as its regular.
bool BoldIsHeavier(const QString& family)
{
    return InkOf(family, kBoldWeight) > InkOf(family, kRegularWeight) * 1.2;
}

// The family of a heavier copy of the family's bold, made in memory and added to the
// application's fonts; empty when no copy could be made. The copy's stems are as thick as the
// stand-in's bold drawn with its copies 0.0225 em to either side, as bold was drawn before.
QString HeavierBold(const QString& family)
{
    constexpr double kWidening = 2 * 0.0225; // per em
    QFont bold = MeasuringFont(family);
    bold.setWeight(QFont::Bold);
    const QByteArray data = EmboldenedTrueType(QRawFont::fromFont(bold), family + QStringLiteral(" KUV-Fett"), kWidening);
    if (data.isEmpty()) return {};
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
}

class FontRegistry {
public:
    void SetUp()
    {
        std::lock_guard lock(m_mutex);
        SetUpLocked();
    }

    const QtFace& Resolve(std::string_view faceName)
    {
        std::lock_guard lock(m_mutex);
        SetUpLocked();
        std::string key = Lower(faceName);
        if (const char* alias = AliasOf(key)) key = alias;
        auto it = m_faces.find(key);
        if (it != m_faces.end()) return it->second;
        // Not one of ours: fontconfig picks a font for the name; its own cell is all we know.
        QtFace face;
        face.family = QString::fromUtf8(faceName.data(), static_cast<qsizetype>(faceName.size()));
        const QFontMetricsF metrics(MeasuringFont(face.family));
        face.ascent = metrics.ascent() / kDesignUnits;
        face.descent = metrics.descent() / kDesignUnits;
        if (face.ascent + face.descent <= 0.0) {
            face.ascent = 2049 / kDesignUnits;
            face.descent = 423 / kDesignUnits;
        }
        return m_faces.emplace(key, face).first->second;
    }

private:
    void SetUpLocked()
    {
        if (m_setUp) return;
        m_setUp = true;
        const std::vector<std::filesystem::path> folders = FontSearchFolders();
        for (const StandIn& standIn : StandInFaces()) {
            QtFace face;
            face.family = FindFamily(standIn, folders);
            face.ascent = standIn.ascent / kDesignUnits;
            face.descent = standIn.descent / kDesignUnits;
            if (std::string_view(standIn.face) == "Symbol") face.mapSymbols = NeedsSymbolMapping(face.family);
            face.synthesizeBold = !BoldIsHeavier(face.family);
            if (face.synthesizeBold) face.boldFamily = HeavierBold(face.family);
            m_faces.emplace(Lower(standIn.face), face);
        }
    }

    QString FindFamily(const StandIn& standIn, const std::vector<std::filesystem::path>& folders)
    {
        const QString family = QString::fromUtf8(standIn.family);
        if (FamilyKnown(family)) return family;
        QString loaded;
        for (const std::string& name : standIn.files) {
            const std::filesystem::path file = FindFontFile({name}, folders);
            if (file.empty()) continue;
            const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
            if (id < 0) continue;
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (families.contains(family, Qt::CaseInsensitive))
                loaded = family;
            else if (loaded.isEmpty() && !families.isEmpty())
                loaded = families.front();
        }
        if (!loaded.isEmpty()) return loaded;

        QString nearFace;
        for (const QString& candidate : standIn.nearFaces) {
            if (FamilyKnown(candidate)) {
                nearFace = candidate;
                break;
            }
        }
        if (nearFace.isEmpty()) nearFace = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        if (m_warned.insert(standIn.face).second) {
            std::fprintf(stderr,
                         "Warnung: Schrift \"%s\" nicht gefunden (Debian-Paket %s fehlt?); "
                         "gedruckt wird ersatzweise mit \"%s\".\n",
                         standIn.face, standIn.package, nearFace.toUtf8().constData());
        }
        return nearFace;
    }

    std::mutex m_mutex;
    bool m_setUp = false;
    std::map<std::string, QtFace> m_faces;
    std::set<std::string> m_warned;
};

FontRegistry& Registry()
{
    static FontRegistry registry;
    return registry;
}

// The Symbol encoding from 0x20 to 0xFF: 0 where a character stands for itself or has no
// Unicode counterpart.
constexpr char16_t kSymbolLow[0x7F - 0x20] = {
    0,      0,      0x2200, 0,      0x2203, 0,      0,      0x220B, // 20-27
    0,      0,      0x2217, 0,      0,      0x2212, 0,      0,      // 28-2F
    0,      0,      0,      0,      0,      0,      0,      0,      // 30-37
    0,      0,      0,      0,      0,      0,      0,      0,      // 38-3F
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, // 40-47
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, // 48-4F
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, // 50-57
    0x039E, 0x03A8, 0x0396, 0,      0x2234, 0,      0x22A5, 0,      // 58-5F
    0,      0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, // 60-67
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, // 68-6F
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, // 70-77
    0x03BE, 0x03C8, 0x03B6, 0,      0,      0,      0x223C,         // 78-7E
};

constexpr char16_t kSymbolHigh[0x100 - 0xA0] = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, // A0-A7
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193, // A8-AF
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, // B0-B7
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, // B8-BF
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, // C0-C7
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, // C8-CF
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, // D0-D7
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, // D8-DF
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, // E0-E7
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, // E8-EF
    0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, // F0-F7
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,      // F8-FF
};

void AddFolder(std::vector<std::filesystem::path>& folders, const std::filesystem::path& folder)
{
    if (folder.empty()) return;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

} // namespace

void SetUpFonts() { Registry().SetUp(); }

const QtFace& ResolveFace(std::string_view faceName) { return Registry().Resolve(faceName); }

QString MapSymbolText(const QString& text)
{
    QString mapped = text;
    for (QChar& c : mapped) {
        const char16_t u = c.unicode();
        char16_t to = 0;
        if (u >= 0x20 && u < 0x7F)
            to = kSymbolLow[u - 0x20];
        else if (u >= 0xA0 && u <= 0xFF)
            to = kSymbolHigh[u - 0xA0];
        if (to != 0) c = QChar(to);
    }
    return mapped;
}

std::filesystem::path FindFontFile(const std::vector<std::string>& fileNames,
                                   const std::vector<std::filesystem::path>& folders)
{
    // Font folders nest a few levels (truetype/liberation2/...); deeper trees are not fonts.
    constexpr int kMaxDepth = 4;
    std::vector<std::string> wanted;
    for (const std::string& name : fileNames) wanted.push_back(Lower(name));

    for (const std::filesystem::path& folder : folders) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) continue;
        for (const std::string& name : fileNames) {
            const std::filesystem::path direct = folder / name;
            if (std::filesystem::is_regular_file(direct, ec)) return direct;
        }
        std::filesystem::recursive_directory_iterator it(
            folder, std::filesystem::directory_options::skip_permission_denied, ec);
        const std::filesystem::recursive_directory_iterator end;
        while (!ec && it != end) {
            if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
            const std::string name = Lower(it->path().filename().string());
            std::error_code fileError;
            if (std::find(wanted.begin(), wanted.end(), name) != wanted.end() && it->is_regular_file(fileError))
                return it->path();
            it.increment(ec);
        }
    }
    return {};
}

std::vector<std::filesystem::path> FontSearchFolders()
{
    std::vector<std::filesystem::path> folders;
    // Wine's own folder is not indexed by fontconfig; it comes first since Tahoma lives there.
    for (const char* wine : {"/usr/share/wine/fonts", "/usr/lib/wine/fonts", "/usr/lib/x86_64-linux-gnu/wine/fonts",
                             "/opt/wine-stable/share/wine/fonts", "/opt/wine-devel/share/wine/fonts",
                             "/opt/wine-staging/share/wine/fonts"})
        AddFolder(folders, wine);

    const char* home = std::getenv("HOME");
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        AddFolder(folders, std::filesystem::path(dataHome) / "fonts");
    else if (home && *home)
        AddFolder(folders, std::filesystem::path(home) / ".local/share/fonts");
    if (home && *home) AddFolder(folders, std::filesystem::path(home) / ".fonts");

    std::string dataDirs = "/usr/local/share:/usr/share";
    if (const char* dirs = std::getenv("XDG_DATA_DIRS"); dirs && *dirs) dataDirs = dirs;
    std::size_t start = 0;
    while (start <= dataDirs.size()) {
        const std::size_t colon = std::min(dataDirs.find(':', start), dataDirs.size());
        const std::string dir = dataDirs.substr(start, colon - start);
        if (!dir.empty()) AddFolder(folders, std::filesystem::path(dir) / "fonts");
        start = colon + 1;
    }
    AddFolder(folders, "/usr/share/fonts");
    AddFolder(folders, "/usr/local/share/fonts");
    return folders;
}

// ---- Glyphs ------------------------------------------------------------------------------------

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

} // namespace

QtGlyphFont::QtGlyphFont(const QFont& font) : m_font(font), m_raw(QRawFont::fromFont(font)) {}

void QtGlyphFont::GlyphsOf(const QString& text, std::vector<Glyph>& glyphs) const
{
    glyphs.clear();
    const int size = static_cast<int>(text.size());
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < size;) {
        const QChar first = text[i];
        const bool pair = first.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(first, text[i + 1]) : first.unicode();
        const int length = pair ? 2 : 1;
        glyphs.push_back(GlyphFor(c, text, i, length));
        i += length;
    }
}

QtGlyphFont::Glyph QtGlyphFont::GlyphFor(char32_t c, const QString& text, int at, int length) const
{
    // Asking the font for an advance loads the glyph, every time: the sheets' few characters are
    // asked once.
    if (const auto it = m_glyphs.find(c); it != m_glyphs.end()) return it->second;
    Glyph glyph;
    if (!IsControl(c)) { // a control character has no width and draws nothing
        // The character map alone, one glyph per character (a surrogate pair is one character).
        quint32 index = 0;
        int count = 1;
        if (m_raw.isValid() && m_raw.glyphIndexesForChars(text.constData() + at, length, &index, &count) &&
            count == 1 && index != 0) {
            QPointF advance;
            m_raw.advancesForGlyphIndexes(&index, &advance, 1, QRawFont::UseDesignMetrics);
            glyph = {index, 0, advance.x()};
        } else {
            glyph = FallbackFor(text.mid(at, length));
        }
    }
    m_glyphs.emplace(c, glyph);
    return glyph;
}

QtGlyphFont::Glyph QtGlyphFont::FallbackFor(const QString& chars) const
{
    // Qt's fallback, asked for the one character: nothing it could join it with.
    QTextLayout layout(chars, m_font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Glyph glyph;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        if (indexes.isEmpty() || indexes.front() == 0) continue;
        const QRawFont raw = run.rawFont();
        auto known = std::find(m_fallbackFonts.begin(), m_fallbackFonts.end(), raw);
        if (known == m_fallbackFonts.end()) known = m_fallbackFonts.insert(m_fallbackFonts.end(), raw);
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(QList<quint32>{indexes.front()},
                                                                    QRawFont::UseDesignMetrics);
        glyph = {indexes.front(), static_cast<int>(known - m_fallbackFonts.begin()) + 1,
                 advances.isEmpty() ? 0.0 : advances.front().x()};
        break;
    }
    if (glyph.font < 0 && m_raw.isValid()) {
        // No font has it: the font's own missing-glyph box, as any text printer shows it.
        const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(QList<quint32>{0}, QRawFont::UseDesignMetrics);
        glyph = {0, 0, advances.isEmpty() ? 0.0 : advances.front().x()};
    }
    return glyph;
}

double QtGlyphFont::Advance(const QString& text) const
{
    std::vector<Glyph> glyphs;
    GlyphsOf(text, glyphs);
    double advance = 0.0;
    for (const Glyph& glyph : glyphs) advance += glyph.advance;
    return advance;
}

QList<QGlyphRun> QtGlyphFont::Runs(const QString& text, double* advance) const
{
    std::vector<Glyph> glyphs;
    GlyphsOf(text, glyphs);
    std::vector<QList<quint32>> indexes;
    std::vector<QList<QPointF>> positions;
    double x = 0.0;
    for (const Glyph& glyph : glyphs) {
        if (glyph.font >= 0) {
            const std::size_t slot = static_cast<std::size_t>(glyph.font);
            if (slot >= indexes.size()) {
                indexes.resize(slot + 1);
                positions.resize(slot + 1);
            }
            indexes[slot].push_back(glyph.index);
            positions[slot].push_back(QPointF(x, 0.0));
        }
        x += glyph.advance;
    }
    if (advance != nullptr) *advance = x;

    QList<QGlyphRun> runs;
    std::lock_guard lock(m_mutex);
    for (std::size_t slot = 0; slot < indexes.size(); ++slot) {
        if (indexes[slot].isEmpty()) continue;
        QGlyphRun run;
        run.setRawFont(slot == 0 ? m_raw : m_fallbackFonts[slot - 1]);
        run.setGlyphIndexes(indexes[slot]);
        run.setPositions(positions[slot]);
        runs.push_back(run);
    }
    return runs;
}

namespace {

// The glyph fonts made so far. Raw fonts must go before the application does, so the cache is
// emptied when it ends.
struct GlyphFontCache {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<const QtGlyphFont>> fonts;
};

GlyphFontCache& GlyphFonts()
{
    static GlyphFontCache cache;
    return cache;
}

void ForgetGlyphFonts()
{
    GlyphFontCache& cache = GlyphFonts();
    std::lock_guard lock(cache.mutex);
    cache.fonts.clear();
}

} // namespace

std::shared_ptr<const QtGlyphFont> GlyphFontFor(const QFont& font)
{
    GlyphFontCache& cache = GlyphFonts();
    const QString key = font.key();
    std::lock_guard lock(cache.mutex);
    if (const auto it = cache.fonts.constFind(key); it != cache.fonts.constEnd()) return *it;
    if (cache.fonts.isEmpty() && QCoreApplication::instance() != nullptr) qAddPostRoutine(ForgetGlyphFonts);
    auto made = std::make_shared<const QtGlyphFont>(font);
    cache.fonts.insert(key, made);
    return made;
}
