// Showing the reminder window over a roster where everybody is due: one entry
// of three controls per person is built at every showing.
#include "forms/EditFormU.h"
#include "support/TestMoment.h"
#include "forms/MainFormU.h"
#include "forms/MessFormU.h"
#include "forms/Startup.h"

#include "platform/core/Environment.h"
#include "platform/core/PathBytes.h"
#include "platform/gui/Application.h"
#include "platform/gui/ErrorBox.h"
#include "OffscreenApplication.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace platform;

void BM_ShowReminderWindow(benchmark::State& state)
{
    EnsureOffscreenApplication();
    QTemporaryDir dir;
    const roster::FixedClock clock(test::TestMoment);
    std::string data;
    for (int i = 0; i < state.range(0); ++i)
        data += "Name Person " + std::to_string(i) + "\r\nContactInterval 25\r\nLastContact 36960.375\r\n\r\n";
    QFile file(dir.filePath(QStringLiteral("pelnor.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(data.data(), static_cast<qint64>(data.size())) < 0) {
        state.SkipWithError("cannot write the data file");
        return;
    }
    file.close();
    SetClockForTest(&clock);
    SetFormatsForTest(roster::FormatSettings{});
    QStringList errors;
    SetErrorBoxHook([&errors](const QString& text, const QString&, const QString&) { errors << text; });

    {
        TApplication application;
        CreateForms({TStartMode::Normal, platform::PathBytes(file.fileName()), nullptr});

        for (auto _ : state) {
            MessForm->Show();
            QCoreApplication::processEvents();  // lay out and paint
            state.PauseTiming();
            MessForm->Hide();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        state.counters["controls"] = static_cast<double>(MessForm->BoxControls().size());
    }
    if (!errors.isEmpty())
        state.SkipWithError(qPrintable(errors.first()));
    SetErrorBoxHook({});
    SetFormatsForTest(std::nullopt);
    SetClockForTest(nullptr);
}

} // namespace

BENCHMARK(BM_ShowReminderWindow)->Arg(1000)->ArgName("due")->Unit(benchmark::kMillisecond);
