// Text forms of the numbers in the data file and the dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace roster {

// Decimal integer: optional "-", digits, no leading zeros ("0" for zero).
std::string IntToStr(std::int32_t value);

// Leading spaces, then an optional sign and decimal digits in
// [-2147483647, 2147483647], or "$" and at most eight significant hex digits
// taken as a 32-bit pattern. Nothing may follow. Throws EConvertError
// "'%s' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// General number form: 15 significant digits, trailing zeros dropped, fixed
// notation for 0.0001 <= |value| < 1e15, exponent notation otherwise.
std::string FloatToStr(double value, char decimalSeparator);

// Room for the longest text of IntToStr or FloatToStr.
inline constexpr std::size_t NumberTextCapacity = 32;

// The texts of IntToStr and FloatToStr written to `out` (NumberTextCapacity
// bytes), for writers of many numbers that should not allocate a string for
// each; return the end of the text.
char* IntToChars(char* out, std::int32_t value) noexcept;
char* FloatToChars(char* out, double value, char decimalSeparator) noexcept;

// Spaces, optional sign, digits with at most one decimal separator, optional
// exponent, spaces. Throws EConvertError "'%s' is not a valid floating point
// value", or EOverflow when the value does not fit a double.
double StrToFloat(std::string_view text, char decimalSeparator);

// The value of a hexadecimal digit of either letter case; -1 for any other
// character.
int HexValue(char c) noexcept;

} // namespace roster
