#include "platform/qt/QtPfad.h"

namespace {

// The length of the UTF-8 character at `i`, or 0 where the bytes there are none.
std::size_t ZeichenLaenge(std::string_view b, std::size_t i, char32_t& zeichen)
{
    const auto u = [&](std::size_t k) { return static_cast<unsigned char>(b[k]); };
    const unsigned char c = u(i);
    std::size_t laenge = 0;
    char32_t wert = 0;
    char32_t mindestens = 0;
    if (c < 0x80) {
        zeichen = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0) laenge = 2, wert = c & 0x1F, mindestens = 0x80;
    else if ((c & 0xF0) == 0xE0) laenge = 3, wert = c & 0x0F, mindestens = 0x800;
    else if ((c & 0xF8) == 0xF0) laenge = 4, wert = c & 0x07, mindestens = 0x10000;
    else return 0;
    if (i + laenge > b.size()) return 0;
    for (std::size_t k = 1; k < laenge; ++k) {
        if ((u(i + k) & 0xC0) != 0x80) return 0;
        wert = (wert << 6) | (u(i + k) & 0x3F);
    }
    if (wert < mindestens || wert > 0x10FFFF || (wert >= 0xD800 && wert <= 0xDFFF)) return 0;
    zeichen = wert;
    return laenge;
}

void HaengeAn(std::string& aus, char32_t z)
{
    if (z < 0x80) {
        aus += static_cast<char>(z);
    } else if (z < 0x800) {
        aus += static_cast<char>(0xC0 | (z >> 6));
        aus += static_cast<char>(0x80 | (z & 0x3F));
    } else if (z < 0x10000) {
        aus += static_cast<char>(0xE0 | (z >> 12));
        aus += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
        aus += static_cast<char>(0x80 | (z & 0x3F));
    } else {
        aus += static_cast<char>(0xF0 | (z >> 18));
        aus += static_cast<char>(0x80 | ((z >> 12) & 0x3F));
        aus += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
        aus += static_cast<char>(0x80 | (z & 0x3F));
    }
}

} // namespace

QString PfadAlsText(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t zeichen = 0;
        const std::size_t laenge = ZeichenLaenge(bytes, i, zeichen);
        if (laenge == 0) {
            text += QChar(static_cast<char16_t>(0xDC00 | static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        const char32_t einzeln[1] = {zeichen};
        text += QString::fromUcs4(einzeln, 1);
        i += laenge;
    }
    return text;
}

std::string TextAlsPfad(const QString& text)
{
    std::string aus;
    aus.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            HaengeAn(aus, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            aus += static_cast<char>(c & 0xFF);
        } else {
            HaengeAn(aus, c);
        }
    }
    return aus;
}
