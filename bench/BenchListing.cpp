// Listing a roster, as the roster window does on every refill.
#include "platform/core/SystemClock.h"
#include "roster/Listing.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Persons with mixed-case names, some shared, and next contacts spread over
// a few decades, in no particular order.
roster::TRoster MakeRoster(int count)
{
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> interval(-30, 400);
    std::uniform_real_distribution<double> lastContact(30000.0, 46000.0);
    roster::TRoster persons;
    for (int i = 0; i < count; ++i) {
        std::string name;
        name += static_cast<char>((letter(random) % 2 ? 'A' : 'a') + letter(random));
        for (int k = 0; k < 7; ++k)
            name += static_cast<char>('a' + letter(random));
        if (i % 10 == 0)
            name = "Same Name";
        persons.Add(std::make_unique<roster::TPerson>(
            roster::TPerson{name, interval(random), lastContact(random), std::nullopt}));
    }
    return persons;
}

void BM_ListingAscii(benchmark::State& state)
{
    roster::TRoster persons = MakeRoster(static_cast<int>(state.range(0)));
    const auto sortMode = static_cast<roster::TSortMode>(state.range(1));
    const roster::FormatSettings settings;
    const roster::AsciiCollation collation;
    const roster::FixedClock clock(45000.0);
    for (auto _ : state) {
        auto rows = roster::Listing(persons, sortMode, settings, collation, clock);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// With the local clock the program reads, which looks at the time zone on
// every reading.
void BM_ListingLocalClock(benchmark::State& state)
{
    roster::TRoster persons = MakeRoster(static_cast<int>(state.range(0)));
    const roster::FormatSettings settings;
    const roster::AsciiCollation collation;
    const platform::SystemClock clock;
    for (auto _ : state) {
        auto rows = roster::Listing(persons, roster::TSortMode::ByNextContact, settings, collation, clock);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ListingLocalClock)->Arg(100000)->ArgName("persons")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingAscii)
    ->ArgsProduct({{1000, 100000}, {int(roster::TSortMode::ByName), int(roster::TSortMode::ByNextContact)}})
    ->ArgNames({"persons", "mode"})
    ->Unit(benchmark::kMillisecond);
