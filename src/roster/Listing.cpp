#include "roster/Listing.h"

#include "roster/Convert.h"
#include "roster/DateText.h"

#include <algorithm>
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

std::string SortKey(const TPerson& person, TSortMode sortMode, const FormatSettings& settings)
{
    if (sortMode != TSortMode::ByNextContact)
        return person.Name;
    std::string key;
    key.reserve(KeyDecimals + 4 + person.Name.size());
    AppendKeyNumber(key, static_cast<long double>(NextContact(person)) * 0.000001L,
                    settings.DecimalSeparator);
    key += person.Name;
    return key;
}

namespace {

// The positions of the persons `chosen` (roster positions, ascending) in the
// order of their sort keys; persons whose keys compare equal keep roster order.
std::vector<std::size_t> SortOrder(const TRoster& persons, const std::vector<std::size_t>& chosen,
                                   TSortMode sortMode, const FormatSettings& settings,
                                   const Collation& collation)
{
    const std::size_t count = chosen.size();
    const auto inRoster = [&](std::vector<std::size_t> order) {
        for (std::size_t& position : order)
            position = chosen[position];
        return order;
    };
    std::vector<std::string> names;
    names.reserve(count);
    for (const std::size_t index : chosen)
        names.push_back(persons[index].Name);
    if (sortMode != TSortMode::ByNextContact)
        return inRoster(collation.StableOrder(names));

    // When every number part has the same form (one digit, the separator and
    // 18 decimals: next contacts from 0 to below 10^7), a key compares as its
    // number part's characters, then by its name. Ordering on that pair costs
    // a collation key per name instead of one per much longer key.
    std::vector<std::string> numbers(count);
    bool uniform = true;
    for (std::size_t i = 0; i < count; ++i) {
        AppendKeyNumber(numbers[i], static_cast<long double>(NextContact(persons[chosen[i]])) * 0.000001L,
                        settings.DecimalSeparator);
        uniform = uniform && numbers[i].size() == KeyDecimals + 2
            && numbers[i][0] >= '0' && numbers[i][0] <= '9';
    }
    if (!uniform) {
        for (std::size_t i = 0; i < count; ++i)
            numbers[i] += names[i];
        return inRoster(collation.StableOrder(numbers));
    }
    const std::vector<std::size_t> nameRanks = collation.Ranks(names);
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byNumber = numbers[a].compare(numbers[b]);
        return byNumber != 0 ? byNumber < 0 : nameRanks[a] < nameRanks[b];
    });
    return inRoster(std::move(order));
}

// The roster positions of the persons whose names contain `find`.
std::vector<std::size_t> Matching(const TRoster& persons, std::string_view find, const Collation& collation)
{
    std::vector<std::size_t> chosen;
    chosen.reserve(persons.Count());
    const std::string key = find.empty() ? std::string() : collation.FindKey(find);
    for (std::size_t i = 0; i < persons.Count(); ++i) {
        if (key.empty() || collation.FindKey(persons[i].Name).find(key) != std::string::npos)
            chosen.push_back(i);
    }
    return chosen;
}

} // namespace

std::vector<ListingRow> Listing(TRoster& persons, TSortMode sortMode, const FormatSettings& settings,
                                const Collation& collation, const Clock& clock, std::string_view find)
{
    const std::vector<std::size_t> chosen = Matching(persons, find, collation);
    std::vector<ListingRow> rows;
    rows.reserve(chosen.size());
    // One moment for the whole listing: the local clock costs a look at the
    // time zone per reading.
    const DaySerial now = clock.Now();
    for (const std::size_t index : SortOrder(persons, chosen, sortMode, settings, collation)) {
        TPerson& person = persons[index];
        std::string nextText = DateToText(NextContact(person), settings);
        const TDue due = DueState(person, now);
        if (due != TDue::No)
            nextText += DueMarker;
        if (due == TDue::Postponed)
            nextText += PostponedMarker;
        rows.push_back(ListingRow{&person, person.Name, IntToStr(person.Interval),
                                  DateToText(person.LastContact, settings), std::move(nextText)});
    }
    return rows;
}

} // namespace roster
