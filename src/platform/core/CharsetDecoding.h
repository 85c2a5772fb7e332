// Address books in the character sets their files name, read through what
// the system knows of them: Qt's decoders (ICU's, where Qt has it), and on
// Windows, where Qt here has no ICU, the system's code pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// `bytes` in the character set `charset` names ("Shift_JIS", "KOI8-R",
// "ISO-2022-JP"), as UTF-8; nothing where no decoder here knows the name or
// the bytes are not valid in it. A roster::TCharsetDecoder.
std::optional<std::string> DecodeCharset(std::string_view charset, std::string_view bytes);

} // namespace platform
