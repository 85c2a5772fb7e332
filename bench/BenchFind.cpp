// Find as you type in the roster window: each keystroke narrows and refills
// the table, and a person is opened from the narrowed table, next to the same
// work with a small roster.
#include "forms/EditFormU.h"
#include "support/TestMoment.h"
#include "forms/MainFormU.h"
#include "forms/MessFormU.h"
#include "forms/Startup.h"

#include "platform/core/Environment.h"
#include "platform/core/LocaleCollation.h"
#include "platform/core/PathBytes.h"
#include "platform/gui/Application.h"
#include "platform/gui/ErrorBox.h"
#include "OffscreenApplication.h"
#include "SampleNames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>


namespace {

using namespace platform;

// Some persons have a note.
std::string DataFile(int persons)
{
    SampleNames names;
    std::string data;
    for (int i = 0; i < persons; ++i) {
        data += "Name " + names.Next() + "\r\nContactInterval " + std::to_string(10 + i % 300)
            + "\r\nLastContact " + std::to_string(46000 + i % 400) + "\r\n";
        if (i % 7 == 0)
            data += "Note Asked about the new job\\nCall in the evening\r\n";
        data += "\r\n";
    }
    return data;
}

// The roster window over a data file of `persons`, shown, with the user's
// collation as en_US has it.
class FindBench {
public:
    explicit FindBench(int persons)
    {
        EnsureOffscreenApplication();
        QFile file(dir_.filePath(QStringLiteral("pelnor.txt")));
        const std::string data = DataFile(persons);
        if (file.open(QIODevice::WriteOnly))
            file.write(data.data(), static_cast<qint64>(data.size()));
        file.close();
        SetClockForTest(&clock_);
        SetFormatsForTest(roster::FormatSettings{});
        SetCollationForTest(&collation_);
        SetErrorBoxHook([this](const QString& text, const QString&, const QString&) { errors << text; });
        CreateForms({TStartMode::Normal, platform::PathBytes(file.fileName()), nullptr});
        MainForm->Show();
        QCoreApplication::processEvents();
    }
    ~FindBench()
    {
        application_.reset();
        SetErrorBoxHook({});
        SetCollationForTest(nullptr);
        SetFormatsForTest(std::nullopt);
        SetClockForTest(nullptr);
    }

    QStringList errors;

private:
    QTemporaryDir dir_;
    const roster::FixedClock clock_{test::TestMoment};
    const LocaleCollation collation_{QLocale(QStringLiteral("en_US"))};
    std::unique_ptr<TApplication> application_ = std::make_unique<TApplication>();
};

// One keystroke: typing "müll" letter by letter, then taking it back.
void BM_FindKeystroke(benchmark::State& state)
{
    FindBench bench(static_cast<int>(state.range(0)));
    const QStringList typed = {QStringLiteral("m"), QStringLiteral("mü"), QStringLiteral("mül"),
                               QStringLiteral("müll"), QStringLiteral("mül"), QStringLiteral("mü"),
                               QStringLiteral("m"), QString()};
    qsizetype step = 0;
    for (auto _ : state) {
        MainForm->EditFind->setText(typed[step]);
        QCoreApplication::processEvents();  // lay out and paint the visible rows
        step = (step + 1) % typed.size();
    }
    state.counters["persons"] = static_cast<double>(MainForm->Persons.Count());
    if (!bench.errors.isEmpty())
        state.SkipWithError(qPrintable(bench.errors.first()));
}

// Opening the person dialog from the narrowed table and closing it, which
// refills the table.
void BM_OpenFromNarrowedTable(benchmark::State& state)
{
    FindBench bench(static_cast<int>(state.range(0)));
    MainForm->EditFind->setText(QStringLiteral("müll"));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QTimer::singleShot(0, EditForm, [] { EditForm->Button2->click(); });
        MainForm->EditPersonInRow(1);
        QCoreApplication::processEvents();
    }
    state.counters["shown"] = MainForm->Grid->RowCount() - 1;
    if (!bench.errors.isEmpty())
        state.SkipWithError(qPrintable(bench.errors.first()));
}

} // namespace

BENCHMARK(BM_FindKeystroke)->Arg(100)->Arg(5000)->ArgName("persons")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFromNarrowedTable)->Arg(100)->Arg(5000)->ArgName("persons")->Unit(benchmark::kMillisecond);
