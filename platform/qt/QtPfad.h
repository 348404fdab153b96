// File names are bytes; Qt holds them as text. A name that is no UTF-8 text would turn into
// U+FFFD on the way through QString and name another file on the way back, so each byte that is
// not part of a UTF-8 character is kept as a lone surrogate (U+DC80..U+DCFF) and given back as the
// byte it was.
#pragma once

#include <QString>

#include <string>
#include <string_view>

QString PfadAlsText(std::string_view bytes);
std::string TextAlsPfad(const QString& text);
