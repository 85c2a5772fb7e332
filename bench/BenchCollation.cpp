// Ordering names by the user's collation (ICU under QCollator), alone and
// within a listing, as the roster window does on every refill.
#include "platform/core/LocaleCollation.h"
#include "platform/core/LocaleFormats.h"
#include "roster/Listing.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int PersonCount = 100'000;

// Mixed-case names, some with UTF-8 umlauts, a tenth of them shared.
std::vector<std::string> MakeNames(int count)
{
    static const char* const Syllables[] = {"an", "be", "Ca", "do", "El", "fi", "Gu", "ha", "\xC3\xBC", "\xC3\x96z",
                                            "li", "Ma", "no", "pe", "Ri", "sa", "To", "vu", "We", "zi"};
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> syllable(0, 19);
    std::uniform_int_distribution<int> length(2, 5);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string name;
        for (int k = length(random); k > 0; --k)
            name += Syllables[syllable(random)];
        name += ' ';
        for (int k = length(random); k > 0; --k)
            name += Syllables[syllable(random)];
        names.push_back(i % 10 == 0 ? "Same Name" : name);
    }
    return names;
}

void BM_StableOrder(benchmark::State& state)
{
    const std::vector<std::string> names = MakeNames(PersonCount);
    const platform::LocaleCollation collation(QLocale(QStringLiteral("en_US")));
    for (auto _ : state) {
        auto order = collation.StableOrder(names);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * PersonCount);
}

void BM_ListingLocale(benchmark::State& state)
{
    const std::vector<std::string> names = MakeNames(PersonCount);
    std::mt19937 random(815);
    std::uniform_int_distribution<int> interval(-30, 400);
    std::uniform_real_distribution<double> lastContact(30000.0, 46000.0);
    roster::TRoster persons;
    for (const std::string& name : names)
        persons.Add(std::make_unique<roster::TPerson>(roster::TPerson{name, interval(random), lastContact(random), std::nullopt}));

    const QLocale locale(QStringLiteral("en_US"));
    const roster::FormatSettings settings = platform::FormatSettingsFromLocale(locale);
    const platform::LocaleCollation collation(locale);
    const roster::FixedClock clock(45000.0);
    const auto sortMode = static_cast<roster::TSortMode>(state.range(0));
    for (auto _ : state) {
        auto rows = roster::Listing(persons, sortMode, settings, collation, clock);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * PersonCount);
}

} // namespace

BENCHMARK(BM_StableOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingLocale)
    ->Arg(static_cast<int>(roster::TSortMode::ByName))
    ->Arg(static_cast<int>(roster::TSortMode::ByNextContact))
    ->ArgName("mode")
    ->Unit(benchmark::kMillisecond);
