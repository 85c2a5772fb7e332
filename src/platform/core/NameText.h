// Names between the data file's bytes and the text shown and typed.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform {

// A name's bytes for display: UTF-8 when they are valid UTF-8, otherwise
// Windows-1252, so that every byte shows as some character.
QString DecodeName(std::string_view bytes);
// A name typed by the user, stored as UTF-8, with the two characters that
// would break the data file's lines (CR, 0x1A) turned into spaces.
std::string EncodeName(const QString& text);

} // namespace platform
