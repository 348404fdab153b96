// The faces that sheets name ("Tahoma", "Arial", "Courier New", "Times New Roman", "Symbol",
// "MS Sans Serif") and the fonts that stand in for them on this system:
//   Tahoma, MS Sans Serif   Wine's tahoma.ttf / tahomabd.ttf   (Debian fonts-wine)
//   Arial                   Liberation Sans                    (fonts-liberation2)
//   Courier New             Liberation Mono                    (fonts-liberation2)
//   Times New Roman         Liberation Serif                   (fonts-liberation2)
//   Symbol                  URW Standard Symbols PS            (fonts-urw-base35)
// A font that fontconfig does not index (Wine keeps its fonts in a folder of its own) is looked
// for in the usual font folders and loaded from its file. A face that cannot be found is drawn in
// a near face, after one warning on stderr that names the face and the package.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct QtFace {
    QString family; // the family to draw with
    // Cell metrics of the face the sheets were laid out for, per em: a cell height (ascent +
    // descent) becomes an em size through them, and the text alignments use them.
    double ascent = 0.0;
    double descent = 0.0;
    // The stand-in shows the letters of the Symbol face only at their Greek code points, so the
    // text must be mapped (see MapSymbolText).
    bool mapSymbols = false;
    // The stand-in's bold is no heavier than its regular (Wine's tahomabd.ttf has the widths of
    // a bold face but thin strokes; the Symbol stand-in has no bold at all): bold texts are drawn
    // in `boldFamily`, a heavier copy of the stand-in's bold made in memory, or thickened when
    // drawn where no such copy could be made (a font without TrueType outlines).
    bool synthesizeBold = false;
    QString boldFamily;
};

// Finds and loads the fonts. Needs a QGuiApplication; call it once at start-up. Later calls
// return at once, so the device context may call it as well.
void SetUpFonts();

// The stand-in of a face named by a sheet (case-insensitive). A face not in the list above is
// passed to fontconfig by its name and measured by the font found.
const QtFace& ResolveFace(std::string_view faceName);

// Text written for the Symbol face (its letters stand for Greek letters, some other characters
// for mathematical signs) turned into the Unicode characters it shows.
QString MapSymbolText(const QString& text);

// The first file of one of the names in the folders (searched a few levels deep), or empty.
std::filesystem::path FindFontFile(const std::vector<std::string>& fileNames,
                                   const std::vector<std::filesystem::path>& folders);

// The folders that fonts are looked for in: Wine's font folders, then the system's and the
// user's font folders.
std::vector<std::filesystem::path> FontSearchFolders();

// A font as texts are set in it: every character is one glyph from the font's character map with
// that glyph's advance, as the sheets measure texts character by character: no ligatures or other
// shaping, no kerning. A character the font has no glyph for is taken, with its advance, from the
// font that Qt's fallback finds for it; control characters have no width and draw nothing.
// Lengths are pixels of the font's pixel size, x runs along the base line from the text's start.
class QtGlyphFont {
public:
    explicit QtGlyphFont(const QFont& font);

    double Advance(const QString& text) const;
    // The text's glyphs placed from x = 0 on the base line, one run per font used (the font's
    // own first); `advance` receives the text's width.
    QList<QGlyphRun> Runs(const QString& text, double* advance = nullptr) const;
    // The font's own glyphs (underline position and thickness come from it).
    const QRawFont& RawFont() const { return m_raw; }

private:
    struct Glyph {
        quint32 index = 0;
        int font = -1; // 0: the font's own, n > 0: m_fallbackFonts[n - 1], -1: nothing drawn
        double advance = 0.0;
    };
    void GlyphsOf(const QString& text, std::vector<Glyph>& glyphs) const;
    // The glyph of the character c, which is `length` units of `text` from `at` on. Called
    // with m_mutex held.
    Glyph GlyphFor(char32_t c, const QString& text, int at, int length) const;
    Glyph FallbackFor(const QString& chars) const;

    QFont m_font;
    QRawFont m_raw;
    mutable std::mutex m_mutex; // guards the glyphs and fallbacks, which fill as characters come
    mutable std::vector<QRawFont> m_fallbackFonts;
    mutable std::unordered_map<char32_t, Glyph> m_glyphs;
};

// The glyph font of a font (family, pixel size, weight, style), made once and kept until the
// application ends.
std::shared_ptr<const QtGlyphFont> GlyphFontFor(const QFont& font);
