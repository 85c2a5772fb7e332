// Listing a roster, as the roster window does on every refill; and who the
// reminder lists, as every alert start asks before it shows anything.
#include "platform/core/SystemClock.h"
#include "roster/Listing.h"
#include "roster/Reminder.h"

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

// The quiet alert start's question over 5,000 persons, with and without
// birthdays (every fifth person's, spread over the year): one reading of
// the clock, then each person's rule.
void BM_PersonsToRemind(benchmark::State& state)
{
    roster::TRoster persons = MakeRoster(5000);
    const platform::SystemClock clock;
    // A yearly contact, last made over the past 400 days: some are due, and
    // the birthday is asked of the others.
    for (std::size_t i = 0; i < persons.Count(); ++i) {
        persons[i].Interval = 365;
        persons[i].LastContact = clock.Now() - static_cast<double>(i % 400);
    }
    std::mt19937 random(815);
    std::uniform_int_distribution<int> month(1, 12);
    std::uniform_int_distribution<int> day(1, 28);
    std::uniform_int_distribution<int> year(0, 2000);
    for (std::size_t i = 0; i < persons.Count() && i / 5 < static_cast<std::size_t>(state.range(0)); i += 5) {
        const int born = year(random);
        persons[i].Birthday = roster::TBirthday{born < 1930 ? 0 : born, month(random), day(random)};
    }
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto positions = roster::PersonsToRemind(persons, clock.Now());
        listed = positions.size();
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["listed"] = static_cast<double>(listed);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(persons.Count()));
}

} // namespace

BENCHMARK(BM_PersonsToRemind)->Arg(0)->Arg(1000)->ArgName("birthdays")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListingLocalClock)->Arg(100000)->ArgName("persons")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingAscii)
    ->ArgsProduct({{1000, 100000}, {int(roster::TSortMode::ByName), int(roster::TSortMode::ByNextContact)}})
    ->ArgNames({"persons", "mode"})
    ->Unit(benchmark::kMillisecond);
