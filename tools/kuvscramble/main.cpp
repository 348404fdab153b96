// kuvscramble: the reader's logo file.
//
//   kuvscramble IN OUT
//       XORs the file IN with the logo key into OUT. The scrambling is its own inverse: a BMP
//       becomes a logo file ("kuv.sys") and a logo file becomes the BMP again. IN must hold a
//       picture the reader can show, as a BMP or as a logo file.
//   kuvscramble --sample SHAPES OUT.bmp
//       draws a logo from a shape list (see examples/logo/logo.txt) into an 8-bit BMP.
//
// Shape list: one statement per line, '#' starts a comment, y counts from the top row down.
//   size W H                          the picture, 1 to 4096 pixels each way
//   background RRGGBB                 its colour (default white)
//   rect RRGGBB X0 Y0 X1 Y1           pixels X0 <= x < X1, Y0 <= y < Y1
//   ellipse RRGGBB CX CY RX RY        pixels whose centre lies inside the ellipse
//   polygon RRGGBB X1 Y1 X2 Y2 ...    pixels whose centre lies inside (even-odd), 3 points or more
// Shapes are painted in the order given, over each other. At most 256 colours.

#include "drawing/Dib.h"
#include "foundation/AusgabeDatei.h"
#include "foundation/Prozessschutz.h"
#include "foundation/Standardkanaele.h"
#include "foundation/Dateizugriff.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kFehler = 1;
constexpr int kAufruf = 2;
constexpr int kMaxSide = 4096;
constexpr int kMaxCoordinate = 1000000;

// A line on standard error. One that cannot be written (a closed or full standard error) is lost,
// but never ends the program by an exception: the exit status still says what happened.
template <typename... T>
void Melde(fmt::format_string<T...> format, T&&... args)
{
    const std::string zeile = fmt::format(format, std::forward<T>(args)...);
    std::fwrite(zeile.data(), 1, zeile.size(), stderr);
}

int Usage()
{
    Melde("Aufruf:\n"
          "  kuvscramble EIN AUS\n"
          "      verschlüsselt EIN mit dem Logo-Schlüssel nach AUS (aus einem BMP wird die\n"
          "      Logo-Datei kuv.sys, aus der Logo-Datei wieder das BMP)\n"
          "  kuvscramble --sample FORMEN AUS.bmp\n"
          "      zeichnet ein Logo aus einer Formenliste als 8-Bit-BMP\n");
    return kAufruf;
}

// The whole file; false, with the file and the reason on stderr, when it cannot be read. Only a
// regular file is read: a FIFO or a device is refused at once, as a folder is.
bool Lies(const std::string& path, std::string_view art, std::string& bytes)
{
    LESEFEHLER fehler;
    if (ReadWholeFile(path, bytes, &fehler)) return true;
    Melde("kuvscramble: {} kann nicht gelesen werden: {}: {}\n", art, path, LesefehlerText(fehler));
    return false;
}

// Whole or not at all, and never over the file read. On failure false, and in `meldung` the line
// that tells it about the output `was` ("BMP-Datei"); `eingabeArt` names the file read ("die
// BMP-Datei") for the case that the output would replace it, since the writer's own text speaks of
// a project file.
bool WriteWholeFile(const std::string& path, const std::string& bytes, const std::string& eingabe, std::string_view was,
                    std::string_view eingabeArt, std::string& meldung)
{
    CAusgabeDatei out(path);
    out.Schuetze(eingabe);
    out.SetSchutzgrund(fmt::format("Das ist {}, die gelesen wird; die Ausgabe würde sie ersetzen.", eingabeArt));
    if (out.Oeffne() && out.Schreibe(bytes) && out.Schliesse()) return true;
    meldung = out.GetMeldung(was, path);
    return false;
}

// A BMP begins with "BM"; anything else is taken for a logo file, which scrambles into a BMP.
bool IstBmp(std::string_view bytes) { return bytes.starts_with("BM"); }

// Whether the plain BMP (the input, or the logo file unscrambled) is a picture the reader shows:
// as the reader loads a logo file, the type word of an unscrambled one is not looked at.
bool IstBild(std::string_view bmp, bool ausLogo)
{
    std::vector<std::uint8_t> datei(bmp.begin(), bmp.end());
    if (ausLogo && datei.size() >= 2) {
        datei[0] = 'B';
        datei[1] = 'M';
    }
    CDib dib;
    return dib.ReadFromHandle(datei) != 0;
}

int Scramble(const std::string& in, const std::string& out)
{
    std::string bytes;
    if (!Lies(in, "BMP- oder Logo-Datei", bytes)) return kFehler;
    // An empty file or random bytes would turn into a file the reader cannot show.
    const bool bmp = IstBmp(bytes);
    const auto keinBild = [&] {
        Melde("kuvscramble: {} enthält kein Bild: {}\n", bmp ? "BMP-Datei" : "BMP- oder Logo-Datei", in);
        return kFehler;
    };
    if (bmp && !IstBild(bytes, false)) return keinBild();
    XorDescramble(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    if (!bmp && !IstBild(bytes, true)) return keinBild();
    std::string meldung;
    if (!WriteWholeFile(out, bytes, in, bmp ? "Logo-Datei" : "BMP-Datei", bmp ? "die BMP-Datei" : "die Logo-Datei", meldung)) {
        Melde("kuvscramble: {}\n", meldung);
        return kFehler;
    }
    return 0;
}

// ---- The sample logo ----

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB
    std::vector<std::uint8_t> pixels;   // palette indices, top row first
};

std::optional<int> ParseInt(std::string_view word)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < -kMaxCoordinate || value > kMaxCoordinate)
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ParseColour(std::string_view word)
{
    std::uint32_t value = 0;
    if (word.size() != 6) return std::nullopt;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

class ShapeReader {
public:
    explicit ShapeReader(std::string_view path) : m_path(path) {}

    bool Read(const std::string& text, Picture& picture)
    {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            ++m_line;
            if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            std::istringstream words(line);
            std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
            if (w.empty()) continue;
            if (!Statement(w, picture)) return false;
        }
        if (picture.width == 0) return Fail("keine Zeile \"size\"");
        return true;
    }

private:
    bool Fail(std::string_view what)
    {
        Melde("kuvscramble: {}:{}: {}\n", m_path, m_line, what);
        return false;
    }

    std::optional<std::uint8_t> Colour(std::string_view word, Picture& picture)
    {
        const std::optional<std::uint32_t> rgb = ParseColour(word);
        if (!rgb) {
            Fail("Farbe RRGGBB erwartet");
            return std::nullopt;
        }
        for (std::size_t i = 0; i < picture.palette.size(); ++i)
            if (picture.palette[i] == *rgb) return static_cast<std::uint8_t>(i);
        if (picture.palette.size() == 256) {
            Fail("mehr als 256 Farben");
            return std::nullopt;
        }
        picture.palette.push_back(*rgb);
        return static_cast<std::uint8_t>(picture.palette.size() - 1);
    }

    bool Numbers(const std::vector<std::string>& w, std::size_t first, std::vector<int>& out)
    {
        out.clear();
        for (std::size_t i = first; i < w.size(); ++i) {
            const std::optional<int> v = ParseInt(w[i]);
            if (!v) return Fail("ganze Zahl erwartet: " + w[i]);
            out.push_back(*v);
        }
        return true;
    }

    void Paint(Picture& picture, std::uint8_t colour, auto inside)
    {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (inside(x + 0.5, y + 0.5)) picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = colour;
    }

    bool Statement(const std::vector<std::string>& w, Picture& picture)
    {
        const std::string& keyword = w[0];
        std::vector<int> n;
        if (keyword == "size") {
            if (picture.width != 0) return Fail("\"size\" steht schon weiter oben");
            if (w.size() != 3 || !Numbers(w, 1, n)) return Fail("size W H");
            if (n[0] < 1 || n[0] > kMaxSide || n[1] < 1 || n[1] > kMaxSide) return Fail("Größe 1 bis 4096");
            picture.width = n[0];
            picture.height = n[1];
            if (picture.palette.empty()) picture.palette.push_back(0xFFFFFF);
            picture.pixels.assign(static_cast<std::size_t>(n[0]) * n[1], 0);
            return true;
        }
        if (picture.width == 0) return Fail("\"size\" muss zuerst stehen");
        if (w.size() < 2) return Fail("Farbe fehlt");
        const std::optional<std::uint8_t> colour = Colour(w[1], picture);
        if (!colour) return false;

        if (keyword == "background") {
            if (w.size() != 2) return Fail("background RRGGBB");
            Paint(picture, *colour, [](double, double) { return true; });
        } else if (keyword == "rect") {
            if (w.size() != 6 || !Numbers(w, 2, n)) return Fail("rect RRGGBB X0 Y0 X1 Y1");
            Paint(picture, *colour,
                  [&](double x, double y) { return x > n[0] && x < n[2] && y > n[1] && y < n[3]; });
        } else if (keyword == "ellipse") {
            if (w.size() != 6 || !Numbers(w, 2, n)) return Fail("ellipse RRGGBB CX CY RX RY");
            if (n[2] <= 0 || n[3] <= 0) return Fail("Halbachsen größer als 0");
            Paint(picture, *colour, [&](double x, double y) {
                const double dx = (x - n[0]) / n[2];
                const double dy = (y - n[1]) / n[3];
                return dx * dx + dy * dy <= 1.0;
            });
        } else if (keyword == "polygon") {
            if (w.size() < 8 || w.size() % 2 != 0 || !Numbers(w, 2, n))
                return Fail("polygon RRGGBB X1 Y1 X2 Y2 X3 Y3 ...");
            Paint(picture, *colour, [&](double x, double y) {
                bool inside = false;
                const std::size_t count = n.size() / 2;
                for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
                    const double xi = n[2 * i], yi = n[2 * i + 1], xj = n[2 * j], yj = n[2 * j + 1];
                    if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi)) inside = !inside;
                }
                return inside;
            });
        } else {
            return Fail("unbekannte Anweisung: " + keyword);
        }
        return true;
    }

    std::string m_path;
    int m_line = 0;
};

void PutU16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An 8-bit BMP with a colour table of the colours used, rows bottom-up.
std::string EncodeBmp(const Picture& picture)
{
    const std::uint32_t stride = (static_cast<std::uint32_t>(picture.width) + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(picture.height);
    const std::uint32_t colours = static_cast<std::uint32_t>(picture.palette.size());
    const std::uint32_t offBits = 14 + 40 + 4 * colours;

    std::string out;
    out += "BM";
    PutU32(out, offBits + imageSize);
    PutU32(out, 0);
    PutU32(out, offBits);

    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(picture.width));
    PutU32(out, static_cast<std::uint32_t>(picture.height));
    PutU16(out, 1); // planes
    PutU16(out, 8); // bits per pixel
    PutU32(out, 0); // BI_RGB
    PutU32(out, imageSize);
    PutU32(out, 11811); // 300 dpi, in pixels per metre
    PutU32(out, 11811);
    PutU32(out, colours);
    PutU32(out, 0);

    for (const std::uint32_t rgb : picture.palette)
        PutU32(out, rgb); // RGBQUAD: blue, green, red, 0 - the bytes of 0x00RRGGBB, little-endian

    for (int y = picture.height - 1; y >= 0; --y) {
        const auto* row = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        out.append(reinterpret_cast<const char*>(row), static_cast<std::size_t>(picture.width));
        out.append(stride - static_cast<std::uint32_t>(picture.width), '\0');
    }
    return out;
}

int Sample(const std::string& shapes, const std::string& out)
{
    std::string text;
    if (!Lies(shapes, "Formenliste", text)) return kFehler;
    Picture picture;
    if (!ShapeReader(shapes).Read(text, picture)) return kFehler;
    std::string meldung;
    if (!WriteWholeFile(out, EncodeBmp(picture), shapes, "BMP-Datei", "die Formenliste", meldung)) {
        Melde("kuvscramble: {}\n", meldung);
        return kFehler;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    SchuetzeProzess();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Before anything is said, the usage text included, no line may reach a file the run reads
    // through a standard stream: the input of a right command line, every name of a wrong one.
    const bool umwandeln = args.size() == 2 && !args[0].starts_with("--") && !args[1].starts_with("--");
    const bool muster = args.size() == 3 && args[0] == "--sample";
    const std::vector<std::string> eingaben = umwandeln ? std::vector<std::string>{args[0]}
                                              : muster  ? std::vector<std::string>{args[1]}
                                                        : args;
    if (!StandardkanaeleSchonen(eingaben, "kuvscramble", "eine Datei, die gelesen wird")) return 1;
    if (args.size() == 2 && !args[0].starts_with("--") && !args[1].starts_with("--")) return Scramble(args[0], args[1]);
    if (args.size() == 3 && args[0] == "--sample") return Sample(args[1], args[2]);
    return Usage();
}
