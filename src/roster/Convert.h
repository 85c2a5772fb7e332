// Text forms of the numbers in the data file and the dialogs.
#pragma once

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

// Spaces, optional sign, digits with at most one decimal separator, optional
// exponent, spaces. Throws EConvertError "'%s' is not a valid floating point
// value", or EOverflow when the value does not fit a double.
double StrToFloat(std::string_view text, char decimalSeparator);

} // namespace roster
