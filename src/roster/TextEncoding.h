// Bytes from outside as UTF-8: names and notes typed long ago in the Windows
// code page, and address books written by programs that never said which
// code page they used.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace roster {

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether `bytes` are well-formed UTF-8 (RFC 3629): no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes) noexcept;

// Appends the UTF-8 form of one code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

// Windows-1252 bytes as UTF-8, appended. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same
// number, as the windows show them, so that no byte is lost.
void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes);

// A name's or a note's bytes as the program shows them: the bytes themselves
// where they are valid UTF-8, otherwise read as Windows-1252.
std::string TextAsUtf8(std::string_view bytes);

// Bytes in a character set named as a file names it ("Shift_JIS",
// "KOI8-R", "GB18030") as UTF-8; nothing where the name is not known or the
// bytes are not valid in it. The platform gives one; the core knows only
// UTF-8, UTF-16 and Windows-1252 by itself.
using TCharsetDecoder = std::function<std::optional<std::string>(std::string_view charset, std::string_view bytes)>;

// UTF-16 bytes (after their byte order mark) as UTF-8, as Windows programs
// save "Unicode" text. A lone surrogate becomes U+FFFD; an odd last byte is
// dropped.
std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian);

// Whether `bytes` look like UTF-16 saved without a byte order mark: zero
// bytes in plenty, nearly all on the same side of their pair, as Latin
// letters, digits and punctuation leave them. True where the zero comes
// first (big-endian); nothing where the bytes do not look so.
std::optional<bool> Utf16WithoutMarkIsBigEndian(std::string_view bytes) noexcept;

// The number of characters (code points) in UTF-8 text.
std::size_t Utf8Length(std::string_view text) noexcept;

} // namespace roster
