#include "Convert.h"

#include "Errors.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace roster {

namespace {

constexpr const char* IntegerMessage = "'%s' is not a valid integer value";
constexpr const char* FloatMessage = "'%s' is not a valid floating point value";

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

int HexValue(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) noexcept
{
    while (at < text.size() && text[at] == ' ')
        ++at;
    return at;
}

// "$" followed by hex digits; at most eight of them count after leading zeros.
bool ParseHex(std::string_view digits, std::int32_t& result) noexcept
{
    if (digits.empty())
        return false;
    std::uint32_t value = 0;
    int significant = 0;
    for (const char c : digits) {
        const int v = HexValue(c);
        if (v < 0)
            return false;
        if (value != 0 || v != 0) {
            if (++significant > 8)
                return false;
        }
        value = (value << 4) | static_cast<std::uint32_t>(v);
    }
    result = static_cast<std::int32_t>(value);
    return true;
}

// Optional sign and decimal digits within +-2147483647.
bool ParseDecimal(std::string_view text, std::int32_t& result) noexcept
{
    bool negative = false;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size())
        return false;
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (!IsDigit(text[at]))
            return false;
        value = value * 10 + (text[at] - '0');
        if (value > limit)
            return false;
    }
    result = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

// Significant digits beyond what decides the rounding of any double (767) are
// folded into one sticky digit, so the parse buffer stays small for any input.
constexpr std::size_t KeptDigits = 780;

// Longest general form: sign, 15 digits, separator, "0.000" or "E-324".
constexpr std::size_t FloatTextCapacity = 32;


// Writes the general number form of `value` to `out` (FloatTextCapacity bytes).
std::size_t FormatFloat(char* out, double value, char decimalSeparator) noexcept
{
    char* p = out;
    if (std::isnan(value)) {
        // Cannot come from the file or the dialogs; written so that a save
        // still goes through, and refused again on reading.
        std::memcpy(p, "NAN", 3);
        return 3;
    }
    if (std::signbit(value) && value != 0.0)
        *p++ = '-';
    if (std::isinf(value)) {
        std::memcpy(p, "INF", 3);
        return static_cast<std::size_t>(p + 3 - out);
    }
    if (value == 0.0) {
        *p++ = '0';
        return static_cast<std::size_t>(p - out);
    }

    // d.dddddddddddddde+xxx: the value correctly rounded to 15 digits.
    char sci[32];
    const auto converted = std::to_chars(sci, sci + sizeof sci, std::fabs(value),
                                         std::chars_format::scientific, 14);
    char digits[15];
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 14);
    int exponent = 0;
    std::from_chars(sci + 18, converted.ptr, exponent);  // after "e" and the sign
    if (sci[17] == '-')
        exponent = -exponent;

    // The largest doubles round up past the largest double; cut them instead so
    // that what is written can always be read back.
    if (exponent == 308 && std::memcmp(digits, "179769313486232", 15) == 0)
        digits[14] = '1';

    int count = 15;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            *p++ = '0';
            *p++ = decimalSeparator;
            for (int i = -1; i > exponent; --i)
                *p++ = '0';
            std::memcpy(p, digits, static_cast<std::size_t>(count));
            p += count;
        } else {
            const int whole = exponent + 1;
            for (int i = 0; i < whole; ++i)
                *p++ = i < count ? digits[i] : '0';
            if (count > whole) {
                *p++ = decimalSeparator;
                std::memcpy(p, digits + whole, static_cast<std::size_t>(count - whole));
                p += count - whole;
            }
        }
    } else {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = decimalSeparator;
            std::memcpy(p, digits + 1, static_cast<std::size_t>(count - 1));
            p += count - 1;
        }
        *p++ = 'E';
        if (exponent < 0)
            *p++ = '-';
        p = std::to_chars(p, p + 4, exponent < 0 ? -exponent : exponent).ptr;
    }
    return static_cast<std::size_t>(p - out);
}

} // namespace

std::string IntToStr(std::int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::int32_t StrToInt(std::string_view text)
{
    const std::size_t at = SkipSpaces(text, 0);
    const std::string_view rest = text.substr(at);
    std::int32_t result = 0;
    const bool ok = !rest.empty() && rest[0] == '$' ? ParseHex(rest.substr(1), result)
                                                     : ParseDecimal(rest, result);
    if (!ok)
        throw EConvertError(FormatMessage(IntegerMessage, text));
    return result;
}

std::string FloatToStr(double value, char decimalSeparator)
{
    char buffer[FloatTextCapacity];
    return std::string(buffer, FormatFloat(buffer, value, decimalSeparator));
}

double StrToFloat(std::string_view text, char decimalSeparator)
{
    const auto fail = [&]() { return EConvertError(FormatMessage(FloatMessage, text)); };

    std::size_t at = SkipSpaces(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }

    // The significant digits go to `buffer` (leading zeros dropped, the tail
    // beyond KeptDigits folded into a sticky '1'); the value is then
    // buffer * 10^scale.
    char buffer[KeptDigits + 1 + 24];
    std::size_t kept = 0;
    bool sticky = false;
    std::int64_t scale = 0;
    bool anyDigit = false;
    bool separatorSeen = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (IsDigit(c)) {
            anyDigit = true;
            if (separatorSeen)
                --scale;
            if (kept == 0 && c == '0')
                continue;
            if (kept < KeptDigits) {
                buffer[kept++] = c;
            } else {
                ++scale;
                sticky = sticky || c != '0';
            }
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
        } else {
            break;
        }
    }
    if (!anyDigit && !separatorSeen)
        throw fail();

    int exponent = 0;
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negativeExponent = text[at] == '-';
            ++at;
        }
        // Digits are taken only while the exponent stays below 500.
        while (at < text.size() && IsDigit(text[at]) && exponent * 10 + (text[at] - '0') < 500) {
            exponent = exponent * 10 + (text[at] - '0');
            ++at;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    at = SkipSpaces(text, at);
    if (at != text.size())
        throw fail();

    double magnitude = 0.0;
    if (kept > 0) {
        if (sticky) {
            buffer[kept++] = '1';
            --scale;
        }
        scale += exponent;
        // Decimal exponent of the leading digit; far outside the double range
        // the answer is known without parsing.
        const std::int64_t leading = scale + static_cast<std::int64_t>(kept) - 1;
        if (leading > 400)
            throw EOverflow();
        if (leading >= -400) {
            char* end = buffer + kept;
            *end++ = 'e';
            end = std::to_chars(end, buffer + sizeof buffer, scale).ptr;
            const auto parsed = std::from_chars(buffer, end, magnitude, std::chars_format::scientific);
            if (parsed.ec == std::errc::result_out_of_range) {
                if (leading > 0)
                    throw EOverflow();
                magnitude = 0.0;  // underflow
            } else if (std::isinf(magnitude)) {
                throw EOverflow();
            }
        }
    }
    return negative ? -magnitude : magnitude;
}

} // namespace roster
