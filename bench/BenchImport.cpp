// Import through the roster window, and working with the roster it makes:
// the import itself (file read, every new person chosen in the import
// dialog, persons added, table refilled), opening the window on that roster, a sort switch and "Add",
// each with 100 and with 5,000 cards.
#include "forms/EditFormU.h"
#include "forms/ImportFormU.h"
#include "support/TestMoment.h"
#include "forms/MainFormU.h"
#include "forms/MessFormU.h"
#include "forms/Startup.h"

#include "platform/core/Environment.h"
#include "platform/core/LocaleCollation.h"
#include "platform/core/PathBytes.h"
#include "platform/gui/Application.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/QuestionBox.h"
#include "OffscreenApplication.h"
#include "SampleNames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace platform;

// A phone's export of `cards` persons: names, a telephone number and an
// e-mail address each.
std::string VCards(int cards)
{
    SampleNames names;
    std::string vcf;
    for (int i = 0; i < cards; ++i) {
        vcf += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + names.Next() + ' ' + std::to_string(i)
            + "\r\nTEL;TYPE=CELL:+49 170 " + std::to_string(1000000 + i) + "\r\nEMAIL:p" + std::to_string(i)
            + "@example.org\r\nEND:VCARD\r\n";
    }
    return vcf;
}

bool WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), static_cast<qint64>(bytes.size())) >= 0;
}

// The program's windows over an empty data file, the user's collation as
// en_US has it, every file dialog choosing the address book and every box
// answered Yes.
class ImportBench {
public:
    explicit ImportBench(int cards)
    {
        EnsureOffscreenApplication();
        dataPath = dir_.filePath(QStringLiteral("pelnor.txt"));
        bookPath = dir_.filePath(QStringLiteral("phone.vcf"));
        ok = WriteFile(dataPath, "") && WriteFile(bookPath, VCards(cards));
        SetClockForTest(&clock_);
        SetFormatsForTest(roster::FormatSettings{});
        SetCollationForTest(&collation_);
        SetErrorBoxHook([this](const QString& text, const QString&, const QString&) { errors << text; });
        SetFileDialogHook([this](const QString&) { return std::optional<QString>(bookPath); });
        SetQuestionBoxHook([](const QString&, const QString&) { return true; });
    }
    ~ImportBench()
    {
        SetQuestionBoxHook({});
        SetFileDialogHook({});
        SetErrorBoxHook({});
        SetCollationForTest(nullptr);
        SetFormatsForTest(std::nullopt);
        SetClockForTest(nullptr);
    }

    // Creates and shows the roster window on the data file.
    void Open()
    {
        CreateForms({TStartMode::Normal, PathBytes(dataPath), nullptr});
        MainForm->Show();
        QCoreApplication::processEvents();
    }

    QString dataPath;
    QString bookPath;
    bool ok = false;
    QStringList errors;

private:
    QTemporaryDir dir_;
    const roster::FixedClock clock_{test::TestMoment};
    const LocaleCollation collation_{QLocale(QStringLiteral("en_US"))};
};

// "Import…" with everyone in the file chosen and added.
void ImportEveryone()
{
    QTimer::singleShot(0, ImportForm, [] {
        ImportForm->ButtonAll->click();
        ImportForm->ButtonAdd->click();
    });
    MainForm->ImportButton->click();
}

void Finish(benchmark::State& state, const ImportBench& bench)
{
    state.counters["persons"] = MainForm ? static_cast<double>(MainForm->Persons.Count()) : 0;
    if (!bench.ok)
        state.SkipWithError("cannot write the files");
    else if (!bench.errors.isEmpty())
        state.SkipWithError(qPrintable(bench.errors.first()));
}

void BM_Import(benchmark::State& state)
{
    ImportBench bench(static_cast<int>(state.range(0)));
    TApplication application;
    bench.Open();
    std::size_t added = 0;
    for (auto _ : state) {
        ImportEveryone();
        QCoreApplication::processEvents();  // lay out and paint
        state.PauseTiming();
        added = MainForm->Persons.Count();
        MainForm->Persons = roster::TRoster{};
        MainForm->FillGrid(MainForm->SortMode);
        state.ResumeTiming();
    }
    Finish(state, bench);
    state.counters["persons"] = static_cast<double>(added);
}

// Opening: the data file the import saved read, and the window shown.
void BM_OpenImported(benchmark::State& state)
{
    ImportBench bench(static_cast<int>(state.range(0)));
    {
        TApplication application;
        bench.Open();
        ImportEveryone();
        MainForm->SaveFile();
    }
    for (auto _ : state) {
        TApplication application;
        bench.Open();
        state.PauseTiming();
        Finish(state, bench);
        state.ResumeTiming();
    }
}

void BM_SortSwitchImported(benchmark::State& state)
{
    ImportBench bench(static_cast<int>(state.range(0)));
    TApplication application;
    bench.Open();
    ImportEveryone();
    bool byName = true;
    for (auto _ : state) {
        (byName ? MainForm->RadioButton1 : MainForm->RadioButton2)->click();
        QCoreApplication::processEvents();
        byName = !byName;
    }
    Finish(state, bench);
}

// "Add": the person added, the dialog shown and cancelled, the table refilled.
void BM_AddToImported(benchmark::State& state)
{
    ImportBench bench(static_cast<int>(state.range(0)));
    TApplication application;
    bench.Open();
    ImportEveryone();
    for (auto _ : state) {
        MainForm->Edit1->setText(QStringLiteral("New Person"));
        QTimer::singleShot(0, EditForm, [] { EditForm->Button2->click(); });
        MainForm->AddBtn->click();
        QCoreApplication::processEvents();
    }
    Finish(state, bench);
}

} // namespace

BENCHMARK(BM_Import)->Arg(100)->Arg(5000)->ArgName("cards")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenImported)->Arg(100)->Arg(5000)->ArgName("cards")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortSwitchImported)->Arg(100)->Arg(5000)->ArgName("cards")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddToImported)->Arg(100)->Arg(5000)->ArgName("cards")->Unit(benchmark::kMillisecond);
