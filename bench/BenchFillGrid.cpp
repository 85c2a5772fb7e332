// Refilling the roster window's grid, as after every "Add", dialog and sort
// change: the listing, the cell texts and the view's reset, up to the repaint.
#include "forms/MainFormU.h"
#include "support/TestMoment.h"

#include "platform/core/Environment.h"
#include "platform/core/LocaleCollation.h"
#include "OffscreenApplication.h"
#include "SampleNames.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <random>

namespace {

using namespace platform;

constexpr int PersonCount = 100'000;

// Next contacts spread over decades, a part of them due.
void FillRoster(roster::TRoster& persons)
{
    SampleNames names;
    std::uniform_int_distribution<int> interval(-30, 400);
    std::uniform_real_distribution<double> lastContact(30000.0, 46400.0);
    for (int i = 0; i < PersonCount; ++i) {
        const std::string name = names.Next();
        std::mt19937& random = names.Random();
        persons.Add(std::make_unique<roster::TPerson>(roster::TPerson{name, interval(random), lastContact(random), std::nullopt}));
    }
}

// range(0): sort mode; range(1): 0 ASCII collation, 1 the en_US locale's.
void BM_FillGrid(benchmark::State& state)
{
    EnsureOffscreenApplication();
    const auto mode = static_cast<roster::TSortMode>(state.range(0));
    const roster::AsciiCollation ascii;
    const LocaleCollation english(QLocale(QStringLiteral("en_US")));
    const roster::FixedClock clock(test::TestMoment);
    SetCollationForTest(state.range(1) ? static_cast<const roster::Collation*>(&english) : &ascii);
    SetClockForTest(&clock);
    SetFormatsForTest(roster::FormatSettings{});
    {
        TMainForm form;
        FillRoster(form.Persons);
        form.Show();
        form.FillGrid(mode);  // the first fill grows the grid to its size
        QCoreApplication::processEvents();
        for (auto _ : state) {
            form.FillGrid(mode);
            QCoreApplication::processEvents();  // lay out and paint the visible rows
        }
        state.counters["rows"] = form.Grid->RowCount();
        form.Hide();
    }
    state.SetItemsProcessed(state.iterations() * PersonCount);
    SetFormatsForTest(std::nullopt);
    SetClockForTest(nullptr);
    SetCollationForTest(nullptr);
}

} // namespace

BENCHMARK(BM_FillGrid)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"mode", "locale"})
    ->Unit(benchmark::kMillisecond);
