/*
 * Turns file-name bytes into a QString and back without loss. PfadAlsText decodes UTF-8 one
 * character at a time, and TextAlsPfad encodes the text again, except that each lone surrogate
 * U+DC80..U+DCFF is written back as a single raw byte.
 */
#include "platform/qt/QtPfad.h"

#include "foundation/Codepage.h"

QString PfadAlsText(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t anfang = i;
        const char32_t zeichen = Utf8Next(bytes, i);
        // A byte of no character comes back as U+FFFD one byte on; the character U+FFFD takes three.
        if (zeichen == 0xFFFD && i == anfang + 1) {
            // A stray byte b is kept as the unit 0xDC00 | b, so the lone byte 0xE9 becomes U+DCE9.
            text += QChar(static_cast<char16_t>(0xDC00 | static_cast<unsigned char>(bytes[anfang])));
            continue;
        }
        const char32_t einzeln[1] = {zeichen};
        text += QString::fromUcs4(einzeln, 1);
    }
    return text;
}

std::string TextAlsPfad(const QString& text)
{
    std::string aus;
    aus.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Only a well-formed surrogate pair is one character; a lone high surrogate falls through
        // to the last branch.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            Utf8Append(aus, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            aus += static_cast<char>(c & 0xFF);
        } else {
            Utf8Append(aus, c);
        }
    }
    return aus;
}
