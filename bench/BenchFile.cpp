// The data file's reader and writer on a large roster, next to copying the
// same bytes through a buffered stream.
#include "roster/RosterFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>

using namespace roster;

namespace {

constexpr int PersonCount = 100000;

// Persons with clock-set last contacts (to the millisecond), as a roster
// kept for years would hold.
const TRoster& SampleRoster()
{
    static const TRoster persons = [] {
        TRoster result;
        std::mt19937 random(42);
        for (int i = 0; i < PersonCount; ++i) {
            auto person = std::make_unique<TPerson>();
            person->Name = "Person " + std::to_string(i) + " Lastname";
            person->Interval = static_cast<std::int32_t>(random() % 400);
            person->LastContact = 40000.0 + static_cast<double>(random() % 10000) +
                                  static_cast<double>(random() % 86400000) / 86400000.0;
            result.Add(std::move(person));
        }
        return result;
    }();
    return persons;
}

const std::string& SampleText()
{
    static const std::string text = WriteRoster(SampleRoster(), FormatSettings{});
    return text;
}

void BM_ReadRoster(benchmark::State& state)
{
    const std::string& text = SampleText();
    const FormatSettings settings;
    for (auto _ : state) {
        TRoster persons;
        std::string tail;
        ReadRoster(text, settings, persons, tail);
        benchmark::DoNotOptimize(persons.Count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadRoster)->Unit(benchmark::kMillisecond);

void BM_WriteRoster(benchmark::State& state)
{
    const TRoster& persons = SampleRoster();
    const FormatSettings settings;
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = WriteRoster(persons, settings);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_WriteRoster)->Unit(benchmark::kMillisecond);

// Baseline: the same bytes read line by line from one stream and written
// line by line to another.
void BM_CopyLinesBaseline(benchmark::State& state)
{
    const std::string& text = SampleText();
    for (auto _ : state) {
        std::istringstream in(text);
        std::ostringstream out;
        std::string line;
        while (std::getline(in, line, '\n'))
            out << line << '\n';
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CopyLinesBaseline)->Unit(benchmark::kMillisecond);

// Lower bound: the whole text through one stream in a single copy.
void BM_CopyWholeTextBaseline(benchmark::State& state)
{
    const std::string& text = SampleText();
    for (auto _ : state) {
        std::istringstream in(text);
        std::ostringstream out;
        out << in.rdbuf();
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CopyWholeTextBaseline)->Unit(benchmark::kMillisecond);

} // namespace
