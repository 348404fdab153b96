#include "platform/qt/QtFonts.h"

#include "tests/TestFiles.h"

#include <QFont>
#include <QFontInfo>
#include <QString>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

// The stand-ins of decision 5 are installed by scripts/deps; each must be found and be what Qt
// then draws with, whether fontconfig indexes it (Liberation, URW) or not (Wine's Tahoma).
TEST(QtFonts, EveryFaceOfTheSheetsHasItsStandIn)
{
    struct Case {
        const char* face;
        const char* family;
        double ascent;  // per 2048 units, of the face the sheets were laid out for
        double descent;
    };
    const Case cases[] = {
        {"Tahoma", "Tahoma", 2049, 423},
        {"tahoma", "Tahoma", 2049, 423},
        {"MS Sans Serif", "Tahoma", 2049, 423},
        {"Arial", "Liberation Sans", 1854, 434},
        {"Courier New", "Liberation Mono", 1705, 615},
        {"Times New Roman", "Liberation Serif", 1825, 443},
        {"Symbol", "Standard Symbols PS", 2059, 450},
    };
    SetUpFonts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const QtFace& face = ResolveFace(c.face);
        EXPECT_EQ(face.family, QString(c.family));
        const QString drawn = QFontInfo(QFont(face.family)).family();
        EXPECT_TRUE(drawn.startsWith(c.family)) << drawn.toStdString();
        EXPECT_DOUBLE_EQ(face.ascent * 2048, c.ascent);
        EXPECT_DOUBLE_EQ(face.descent * 2048, c.descent);
    }
    // URW's symbol font keeps the Symbol encoding: its "r" is a rho already.
    EXPECT_FALSE(ResolveFace("Symbol").mapSymbols);
    EXPECT_FALSE(ResolveFace("Tahoma").mapSymbols);
}

TEST(QtFonts, AFaceNotInTheListIsMeasuredByTheFontFound)
{
    const QtFace& face = ResolveFace("DejaVu Sans");
    EXPECT_EQ(face.family, QString("DejaVu Sans"));
    EXPECT_GT(face.ascent, 0.5);
    EXPECT_GT(face.descent, 0.1);
    EXPECT_LT(face.ascent + face.descent, 2.0);
}

TEST(QtFonts, SymbolTextBecomesTheCharactersItShows)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"r", "ρ"},
        {"abgdDW", "αβγδΔΩ"},
        {"m", "μ"},
        {"12,5 + (x)", "12,5 + (ξ)"},
        {"-", "−"},
        {"\u00B3\u00B0\u00B1", "≥°±"}, // bytes 0xB3, 0xB0, 0xB1 of the Symbol encoding
        {"ä", "™"},                     // 0xE4 of the Symbol encoding
        {"€Ω", "€Ω"},                   // beyond 0xFF: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(MapSymbolText(QString::fromUtf8(c.in)).toStdString(), std::string(c.out));
    }
}

TEST(QtFonts, FindFontFileSearchesNestedFoldersInOrder)
{
    TempDir dir;
    const std::filesystem::path first = dir.Path() / "first";
    const std::filesystem::path second = dir.Path() / "second";
    std::filesystem::create_directories(first / "truetype" / "wine");
    std::filesystem::create_directories(second);
    std::filesystem::create_directories(dir.Path() / "deep" / "a" / "b" / "c" / "d" / "e");
    WriteFileBytes((first / "truetype" / "wine" / "Tahoma.TTF").string(), "x");
    WriteFileBytes((second / "tahoma.ttf").string(), "x");
    WriteFileBytes((second / "other.ttf").string(), "x");
    WriteFileBytes((dir.Path() / "deep" / "a" / "b" / "c" / "d" / "e" / "deep.ttf").string(), "x");

    // The first folder wins, names compare without case, sub-folders are searched.
    EXPECT_EQ(FindFontFile({"tahoma.ttf"}, {first, second}), first / "truetype" / "wine" / "Tahoma.TTF");
    EXPECT_EQ(FindFontFile({"tahoma.ttf"}, {second, first}), second / "tahoma.ttf");
    EXPECT_EQ(FindFontFile({"missing.ttf", "other.ttf"}, {first, second}), second / "other.ttf");
    EXPECT_TRUE(FindFontFile({"missing.ttf"}, {first, second, dir.Path() / "none"}).empty());
    // Trees deeper than font folders are not walked.
    EXPECT_TRUE(FindFontFile({"deep.ttf"}, {dir.Path() / "deep"}).empty());
}

} // namespace
