#include "Listing.h"

#include "Convert.h"
#include "DateText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace roster {

namespace {

constexpr int KeyDecimals = 18;

// `value` in fixed notation with exactly 18 decimals: rounded once to 18
// significant digits, or to 20 decimal places where that keeps fewer digits,
// and then cut after the 18th decimal. Next contacts from 0 to below 10^7
// thus all give keys of one length that order as the serials do.
void AppendKeyNumber(std::string& out, long double value, char decimalSeparator)
{
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return;
    }

    // "-d.ddddddddddddddddde+XXXX": the 18 significant digits and the
    // exponent, exactly rounded by the C library.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", value);
    const bool negative = value < 0;
    const char* p = buf;
    if (*p == '-')
        ++p;
    std::string digits;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            digits += *p;
    }
    long exponent = std::strtol(p + 1, nullptr, 10);

    if (exponent < -3) {
        // Below 0.001 the 20th decimal place comes before the 18th
        // significant digit: round there instead, again exactly.
        char fixed[64];
        std::snprintf(fixed, sizeof fixed, "%.20Lf", std::fabs(value));
        digits.assign(fixed + 2);  // "0." dropped; the 20 decimal places remain
        exponent = -1;
    }

    if (negative)
        out += '-';
    // The value is 0.<digits> * 10^(exponent + 1).
    std::string fraction;
    if (exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() < intDigits)
            digits.append(intDigits - digits.size(), '0');
        out.append(digits, 0, intDigits);
        fraction = digits.substr(intDigits);
    } else {
        out += '0';
        fraction.assign(static_cast<std::size_t>(-exponent - 1), '0');
        fraction += digits;
    }
    fraction.resize(KeyDecimals, '0');
    out += decimalSeparator;
    out += fraction;
}

} // namespace

std::string SortKey(const TPerson& person, int sortMode, const FormatSettings& settings)
{
    if (sortMode != SortByNextContact)
        return person.Name;
    std::string key;
    key.reserve(KeyDecimals + 4 + person.Name.size());
    AppendKeyNumber(key, static_cast<long double>(NextContact(person)) * 0.000001L,
                    settings.DecimalSeparator);
    key += person.Name;
    return key;
}

std::vector<ListingRow> Listing(TRoster& persons, int sortMode, const FormatSettings& settings,
                                const Collation& collation, const Clock& clock)
{
    std::vector<std::string> keys;
    keys.reserve(persons.Count());
    for (std::size_t i = 0; i < persons.Count(); ++i)
        keys.push_back(SortKey(persons[i], sortMode, settings));

    std::vector<ListingRow> rows;
    rows.reserve(persons.Count());
    for (const std::size_t index : collation.StableOrder(keys)) {
        TPerson& person = persons[index];
        const DaySerial next = NextContact(person);
        std::string nextText = DateToText(next, settings);
        if (IsDue(person, clock.Now()))
            nextText += DueMarker;
        rows.push_back(ListingRow{&person, person.Name, IntToStr(person.Interval),
                                  DateToText(person.LastContact, settings), std::move(nextText)});
    }
    return rows;
}

} // namespace roster
