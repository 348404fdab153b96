// File names through QString: every byte string comes back as it went in, text shows as text.
#include "platform/qt/QtPfad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QtPfad, EveryNameComesBackAsItsBytes)
{
    const struct {
        const char* name;
        std::string bytes;
        bool text; // valid UTF-8: shown as the same text as Qt's own decoding
    } cases[] = {
        {"ASCII", "/tmp/projekt.kuv", true},
        {"Umlaute", "/tmp/Gro\xC3\x9F" "enhain \xC3\xA4.kuv", true},
        {"vier Bytes", "\xF0\x9F\x98\x80.kuv", true},
        {"Latin-1-Byte", "pr\xE4j.kuv", false},
        {"abgeschnittenes Zeichen", "a\xC3", false},
        {"überlange Form", "\xC0\xAF", false},
        {"Surrogat als UTF-8", "\xED\xA0\x80", false},
        {"über U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lauter hohe Bytes", "\x80\xFF\xFE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = PfadAlsText(c.bytes);
        EXPECT_EQ(TextAlsPfad(text), c.bytes);
        if (c.text) {
            EXPECT_EQ(text, QString::fromUtf8(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())));
        }
    }
}

} // namespace
