#include "roster/Convert.h"

#include "roster/Errors.h"

#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace roster {

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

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

// The powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Longest general form: sign, 15 digits, separator, "0.000" or "E-324".
static_assert(NumberTextCapacity >= 1 + 15 + 1 + 5);

// 10^-4 .. 10^15, the bounds of the fixed notation's decimal exponents.
// Comparing a double with them is exact in effect: the four below 1 are the
// doubles just above the true powers, with no double in between.
constexpr double PowersOfTen[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6,
                                  1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// 5^0 .. 5^18: 10^k = 5^k * 2^k for the scalings the fixed notation needs.
constexpr std::uint64_t PowersOfFive[] = {
    1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625, 48828125,
    244140625, 1220703125, 6103515625, 30517578125, 152587890625, 762939453125,
    3814697265625};

constexpr std::uint64_t Pow10_14 = 100000000000000;

// Full 128-bit product of two 64-bit numbers, as high and low words (in
// standard C++: no 128-bit type on every compiler the program is built with).
void Multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) noexcept
{
    constexpr std::uint64_t Mask = 0xFFFFFFFF;
    const std::uint64_t ll = (a & Mask) * (b & Mask);
    const std::uint64_t lh = (a & Mask) * (b >> 32);
    const std::uint64_t hl = (a >> 32) * (b & Mask);
    const std::uint64_t hh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (ll >> 32) + (lh & Mask) + (hl & Mask);
    high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
    low = (middle << 32) | (ll & Mask);
}

// For 1e-4 <= magnitude < 1e15, the range of the fixed notation and of the
// day serials: the 15 significant digits as an integer in [10^14, 10^15) and
// the decimal exponent of the first, rounded half to even from the exact
// binary value. That value is mantissa * 2^binary, so scaling it by
// 10^k = 5^k * 2^k leaves an integer product and a shift: nothing is rounded
// on the way, and ties are seen as ties. Much cheaper than the standard
// library's general rounding.
bool RoundFixedRange(double magnitude, std::uint64_t& significand, int& exponent) noexcept
{
    if (!(magnitude >= 1e-4 && magnitude < 1e15))
        return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    constexpr std::uint64_t Hidden = std::uint64_t{1} << 52;
    const std::uint64_t mantissa = (bits & (Hidden - 1)) | Hidden;
    const int binary = static_cast<int>(bits >> 52) - 1075;

    // floor(log10) from floor(log2) (1233 / 4096 ~ log10 2): one too small
    // at most.
    exponent = ((binary + 52) * 1233) >> 12;
    if (magnitude >= PowersOfTen[exponent + 5])
        ++exponent;
    const int scale = 14 - exponent;                   // 0 .. 18
    const int shift = -(binary + scale);               // 3 .. 48 in this range
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    Multiply(mantissa, PowersOfFive[scale], high, low);
    significand = (high << (64 - shift)) | (low >> shift);
    const std::uint64_t rest = low & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && significand % 2 == 1))
        ++significand;
    if (significand == 10 * Pow10_14) {  // 9.99...95 and up became 10.00...0
        significand = Pow10_14;
        ++exponent;
    }
    return true;
}

// "00", "01", .. "99".
constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The digits of 10^14 <= value < 10^15, two at a time from 32-bit halves.
void WriteFifteenDigits(std::uint64_t value, char (&out)[15]) noexcept
{
    auto high = static_cast<std::uint32_t>(value / 100000000);  // 7 digits
    auto low = static_cast<std::uint32_t>(value % 100000000);   // 8 digits
    for (int i = 13; i >= 7; i -= 2, low /= 100)
        std::memcpy(out + i, &DigitPairs[2 * (low % 100)], 2);
    for (int i = 5; i >= 1; i -= 2, high /= 100)
        std::memcpy(out + i, &DigitPairs[2 * (high % 100)], 2);
    out[0] = static_cast<char>('0' + high);
}

// `magnitude` (positive, finite) correctly rounded to 15 significant digits:
// fills `digits` and returns the decimal exponent of the first one.
int RoundTo15Digits(double magnitude, char (&digits)[15]) noexcept
{
    std::uint64_t significand = 0;
    int exponent = 0;
    if (RoundFixedRange(magnitude, significand, exponent)) {
        WriteFifteenDigits(significand, digits);
        return exponent;
    }
    // d.dddddddddddddde+xxx, through the standard library's exact rounding.
    char sci[32];
    const auto converted = std::to_chars(sci, sci + sizeof sci, magnitude,
                                         std::chars_format::scientific, 14);
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 14);
    std::from_chars(sci + 18, converted.ptr, exponent);  // after "e" and the sign
    return sci[17] == '-' ? -exponent : exponent;
}

} // namespace

char* FloatToChars(char* out, double value, char decimalSeparator) noexcept
{
    char* p = out;
    if (std::isnan(value)) {
        // Cannot come from the file or the dialogs; written so that a save
        // still goes through, and refused again on reading.
        std::memcpy(p, "NAN", 3);
        return p + 3;
    }
    if (std::signbit(value) && value != 0.0)
        *p++ = '-';
    if (std::isinf(value)) {
        std::memcpy(p, "INF", 3);
        return p + 3;
    }
    if (value == 0.0) {
        *p++ = '0';
        return p;
    }

    char digits[15];
    int exponent = RoundTo15Digits(std::fabs(value), digits);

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
    return p;
}

char* IntToChars(char* out, std::int32_t value) noexcept
{
    return std::to_chars(out, out + NumberTextCapacity, value).ptr;
}

std::string IntToStr(std::int32_t value)
{
    char buffer[NumberTextCapacity];
    return std::string(buffer, IntToChars(buffer, value));
}

std::int32_t StrToInt(std::string_view text)
{
    const std::size_t at = SkipSpaces(text, 0);
    const std::string_view rest = text.substr(at);
    std::int32_t result = 0;
    const bool ok = !rest.empty() && rest[0] == '$' ? ParseHex(rest.substr(1), result)
                                                     : ParseDecimal(rest, result);
    if (!ok)
        throw EConvertError(TMessage{TMessageKind::NotAnInteger, std::string(text)});
    return result;
}

std::string FloatToStr(double value, char decimalSeparator)
{
    char buffer[NumberTextCapacity];
    return std::string(buffer, FloatToChars(buffer, value, decimalSeparator));
}

double StrToFloat(std::string_view text, char decimalSeparator)
{
    const auto fail = [&]() { return EConvertError(TMessage{TMessageKind::NotAFloat, std::string(text)}); };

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
        // What the program writes itself: at most 15 digits, a short scale.
        // The digits and 10^|scale| are then exact doubles, and one IEEE
        // multiplication or division rounds their exact result correctly.
        if (kept <= 15 && scale >= -22 && scale <= 22 && FLT_EVAL_METHOD == 0) {
            std::uint64_t digits = 0;
            for (std::size_t i = 0; i < kept; ++i)
                digits = digits * 10 + static_cast<std::uint64_t>(buffer[i] - '0');
            const double whole = static_cast<double>(digits);
            magnitude = scale < 0 ? whole / ExactPowersOfTen[-scale] : whole * ExactPowersOfTen[scale];
            return negative ? -magnitude : magnitude;
        }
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

} // namespace roster
