// Import and Export in the roster window: the file chosen, whom to add
// chosen in the import dialog by keys, and the error box captured in place
// of the user.
#include "support/FormsDrive.h"
#include "support/TestMoment.h"

#include "forms/ImportFormU.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/Notice.h"
#include "platform/gui/QuestionBox.h"

#include <QFile>
#include <QtTest>

#include <filesystem>

namespace {

// A phone's export: two new names, one already in the roster, one card
// with an e-mail address alone.
const char* const PhoneExport =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:x@example.org\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Stone;Zo\xC3\xAB;;;\r\nEND:VCARD\r\n";

// Chooses `path` in every file dialog and answers every box with `yes`,
// noting what the boxes said.
class UserStandIn {
public:
    UserStandIn(const QString& path, bool yes)
    {
        platform::SetFileDialogHook([path](const QString&) { return std::optional<QString>(path); });
        platform::SetQuestionBoxHook([this, yes](const QString& text, const QString&) {
            said << text;
            return yes;
        });
    }
    ~UserStandIn()
    {
        platform::SetFileDialogHook({});
        platform::SetQuestionBoxHook({});
    }
    QStringList said;
};

// The import dialog's names as shown, each with its check box.
QStringList Names()
{
    QStringList names;
    for (int i = 0; i < ImportForm->ListNames->count(); ++i) {
        const QListWidgetItem* item = ImportForm->ListNames->item(i);
        if (!item->isHidden())
            names << (item->checkState() == Qt::Checked ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) + item->text();
    }
    return names;
}

// Runs `steps` in the import dialog once it shows; a failed check returns
// from them early, and the dialog then ends as cancelled, not hanging.
void InImportForm(std::function<void()> steps)
{
    WhenModal([steps = std::move(steps)](QWidget* modal) {
        if (modal == ImportForm)
            steps();
        if (ImportForm->ModalResult() == platform::mrNone)
            static_cast<platform::TForm*>(modal)->Close();
    });
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class ImportExportTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsAsLaidOutAndInTabOrder()
    {
        Shown f({.data = Block("Bob", 40, "46360")});
        QCOMPARE(MainForm->size(), QSize(692, 589));
        const Place places[] = {
            {"GroupBox6", "MainForm", {432, 520, 249, 57}},
            {"ImportButton", "GroupBox6", {16, 24, 105, 25}},
            {"ExportButton", "GroupBox6", {128, 24, 105, 25}},
        };
        CheckPlaces(MainForm, places, true);
        CheckAccessibleNames(MainForm, places);
        QCOMPARE(MainForm->ImportButton->text(), QStringLiteral("Import…"));
        MainForm->EditFind->setFocus();
        QTest::keyClick(MainForm->EditFind, Qt::Key_Tab);
        QCOMPARE(MainForm->focusWidget(), MainForm->ImportButton);
        QTest::keyClick(MainForm->ImportButton, Qt::Key_Tab);
        QCOMPARE(MainForm->focusWidget(), MainForm->ExportButton);
        QTest::keyClick(MainForm->ExportButton, Qt::Key_Tab);
        QCOMPARE(MainForm->focusWidget(), MainForm->Grid);
    }

    // The dialog comes before anything changes: Esc (Cancel) changes
    // nothing, Enter (Add) adds the new names as "Add" would, their first
    // reminders spread, and a second import of the same file adds nothing.
    void importChoosesThenAddsOnce()
    {
        Shown f({.data = Block("Bob", 40, "46360")});
        const QString path = f.dir.filePath(QStringLiteral("phone.vcf"));
        WriteFile(path, PhoneExport);
        MainForm->EditFind->setText(QStringLiteral("bo"));
        UserStandIn user(path, true);
        QStringList shown;
        InImportForm([&shown] {
            shown = Names();
            QCOMPARE(ImportForm->LabelSummary->text(), QStringLiteral(
                "phone.vcf:\n2 new persons\n1 skipped: that name is in the roster already, or earlier in the file\n"
                "1 without a name, skipped"));
            QCOMPARE(ImportForm->LabelChosen->text(), QStringLiteral("2 of 2 new persons chosen"));
            QCOMPARE(ImportForm->LabelSpread->text(),
                     QStringLiteral("Their first reminders are spread over the next 25 days, at most 1 a day."));
            QCOMPARE(ImportForm->focusWidget(), ImportForm->ListNames);
            QTest::keyClick(ImportForm->ListNames, Qt::Key_Escape);
            QCOMPARE(ImportForm->ModalResult(), int(platform::mrCancel));
        });
        MainForm->ImportButton->click();
        QCOMPARE(shown, (QStringList{QStringLiteral("☑ Ann Lee"), QStringLiteral("☑ Zoë Stone")}));
        QCOMPARE(MainForm->Persons.Count(), 1u);
        QCOMPARE(MainForm->EditFind->text(), QStringLiteral("bo"));

        InImportForm([] { QTest::keyClick(ImportForm->ListNames, Qt::Key_Return); });
        MainForm->ImportButton->click();
        QCOMPARE(MainForm->Persons.Count(), 3u);
        QCOMPARE(MainForm->Persons[1].Name, std::string("Ann Lee"));
        QCOMPARE(MainForm->Persons[2].Name, std::string("Zo\xC3\xAB Stone"));
        QCOMPARE(MainForm->Persons[2].Interval, 25);
        QCOMPARE(MainForm->Persons[1].LastContact, test::TestMoment);
        QCOMPARE(MainForm->Persons[2].LastContact, test::TestMoment - 12);
        QCOMPARE(MainForm->EditFind->text(), QString());
        QCOMPARE(MainForm->Grid->RowCount(), 4);
        QTRY_COMPARE(MainForm->Notice->accessibleName(), QStringLiteral("2 persons added"));
        QVERIFY(user.said.isEmpty());

        MainForm->ImportButton->click();
        QCOMPARE(MainForm->Persons.Count(), 3u);
        QCOMPARE(user.said.size(), 1);
        QVERIFY(user.said.last().startsWith(QStringLiteral("phone.vcf:\n0 new persons")));
        QVERIFY(user.said.last().endsWith(QStringLiteral("Nothing was added.")));
        QVERIFY(f.errors.isEmpty());
    }

    // Two of five chosen by keyboard alone, found as typed, with an interval
    // typed: exactly those two are added. Esc empties Find before it
    // cancels, and Enter in Find goes on to the names, not to Add.
    void twoOfFiveChosenByKeyboard()
    {
        Shown f({.data = Block("Bob", 40, "46360")});
        const QString path = f.dir.filePath(QStringLiteral("five.csv"));
        WriteFile(path, "Name\r\nAnn Lee\r\nCy Dane\r\nDan Moe\r\nEve\r\nJan Roe\r\n");
        UserStandIn user(path, true);
        QStringList steps;
        InImportForm([&steps] {
            QVERIFY(QTest::qWaitForWindowActive(ImportForm));
            // Everyone starts chosen; Tab, Tab and Space press "Choose none".
            QTest::keyClick(ImportForm->ListNames, Qt::Key_Tab);
            QTest::keyClick(ImportForm->focusWidget(), Qt::Key_Tab);
            QCOMPARE(ImportForm->focusWidget(), ImportForm->ButtonNone);
            QTest::keyClick(ImportForm->ButtonNone, Qt::Key_Space);
            steps << ImportForm->LabelChosen->text();
            // Ctrl+F reaches Find; "an" leaves Ann Lee, Cy Dane, Dan Moe, Jan Roe.
            QTest::keyClick(ImportForm->ButtonNone, Qt::Key_F, Qt::ControlModifier);
            QCOMPARE(ImportForm->focusWidget(), ImportForm->EditFind);
            QTest::keyClicks(ImportForm->EditFind, QStringLiteral("an"));
            QTest::keyClick(ImportForm->EditFind, Qt::Key_Return);
            QCOMPARE(ImportForm->focusWidget(), ImportForm->ListNames);
            QCOMPARE(ImportForm->ListNames->currentItem()->text(), QStringLiteral("Ann Lee"));
            // Down, Space: Cy Dane; Down, Down, Space: Jan Roe.
            QTest::keyClick(ImportForm->ListNames, Qt::Key_Down);
            QTest::keyClick(ImportForm->ListNames, Qt::Key_Space);
            QTest::keyClick(ImportForm->ListNames, Qt::Key_Down);
            QTest::keyClick(ImportForm->ListNames, Qt::Key_Down);
            QTest::keyClick(ImportForm->ListNames, Qt::Key_Space);
            steps << ImportForm->LabelChosen->text();
            // Esc empties Find first, and all five show again, two chosen.
            QTest::keyClick(ImportForm->ListNames, Qt::Key_F, Qt::ControlModifier);
            QTest::keyClick(ImportForm->EditFind, Qt::Key_Escape);
            QVERIFY(ImportForm->isVisible());
            steps << Names().join(u'|');
            // The interval, typed: Tab from the names past both buttons.
            ImportForm->ListNames->setFocus();
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(ImportForm->focusWidget(), Qt::Key_Tab);
            QCOMPARE(ImportForm->focusWidget(), ImportForm->EditInterval);
            QTest::keyClick(ImportForm->EditInterval, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(ImportForm->EditInterval, QStringLiteral("10"));
            steps << ImportForm->LabelSpread->text();
            QTest::keyClick(ImportForm->EditInterval, Qt::Key_Return);
        });
        MainForm->ImportButton->click();
        QCOMPARE(steps, (QStringList{
            QStringLiteral("0 of 5 new persons chosen"), QStringLiteral("2 of 5 new persons chosen"),
            QStringLiteral("☐ Ann Lee|☑ Cy Dane|☐ Dan Moe|☐ Eve|☑ Jan Roe"),
            QStringLiteral("Their first reminders are spread over the next 10 days, at most 1 a day.")}));
        QCOMPARE(MainForm->Persons.Count(), 3u);
        QCOMPARE(MainForm->Persons[1].Name, std::string("Cy Dane"));
        QCOMPARE(MainForm->Persons[2].Name, std::string("Jan Roe"));
        QCOMPARE(MainForm->Persons[1].Interval, 10);
        QCOMPARE(MainForm->Persons[2].LastContact, test::TestMoment - 5);
        QTRY_COMPARE(MainForm->Notice->accessibleName(), QStringLiteral("2 persons added"));
        QVERIFY(f.errors.isEmpty());
    }

    // A phone's whole address book starts with nobody chosen; "Choose all"
    // takes the names Find shows, and the rest stay out.
    void aLargeFileStartsWithNobodyChosen()
    {
        Shown f({.data = Block("Bob", 40, "46360")});
        const QString path = f.dir.filePath(QStringLiteral("phone.csv"));
        QByteArray csv = "Name\r\n";
        for (int i = 1; i <= TImportForm::AllChosenUpTo + 10; ++i)
            csv += (i % 10 == 0 ? "Friend " : "Shop ") + QByteArray::number(i) + "\r\n";
        WriteFile(path, csv);
        UserStandIn user(path, true);
        QStringList said;
        InImportForm([&said] {
            said << ImportForm->LabelChosen->text() << ImportForm->LabelSpread->text();
            ImportForm->EditFind->setText(QStringLiteral("friend"));
            ImportForm->ButtonAll->click();
            said << ImportForm->LabelChosen->text() << ImportForm->LabelSpread->text();
            ImportForm->ButtonAdd->click();
        });
        MainForm->ImportButton->click();
        QCOMPARE(said, (QStringList{
            QStringLiteral("0 of 60 new persons chosen"), QStringLiteral("Check the persons to keep in touch with."),
            QStringLiteral("6 of 60 new persons chosen"),
            QStringLiteral("Their first reminders are spread over the next 25 days, at most 1 a day.")}));
        QCOMPARE(MainForm->Persons.Count(), 7u);
        QCOMPARE(MainForm->Persons[6].Name, std::string("Friend 60"));
    }

    // An address book imported again gives its birthdays to the persons
    // here who have none, after a question, and changes no birthday that is
    // set; the new persons chosen come with theirs.
    void birthdaysComeInForPersonsWhoHaveNone()
    {
        std::string ann = Block("Ann Lee", 25, "46360");
        ann.insert(ann.size() - 2, "Birthday 1980-01-02\r\n");
        Shown f({.data = ann + Block("Bob", 40, "46360")});
        const QString path = f.dir.filePath(QStringLiteral("again.vcf"));
        WriteFile(path, "BEGIN:VCARD\r\nFN:Ann Lee\r\nBDAY:1990-05-06\r\nEND:VCARD\r\n"
                        "BEGIN:VCARD\r\nFN:Bob\r\nBDAY:--0415\r\nEND:VCARD\r\n");
        {
            UserStandIn user(path, true);
            MainForm->ImportButton->click();
            QCOMPARE(user.said, QStringList{QStringLiteral(
                "again.vcf:\n0 new persons\n1 birthday to add to a person you have, who has none\n"
                "2 skipped: those names are in the roster already, or earlier in the file\n\n"
                "Add the birthday to the person you have?")});
        }
        QCOMPARE(MainForm->Persons[0].Birthday, (roster::TBirthday{1980, 1, 2}));
        QCOMPARE(MainForm->Persons[1].Birthday, (roster::TBirthday{0, 4, 15}));
        QTRY_COMPARE(MainForm->Notice->accessibleName(), QStringLiteral("1 birthday added to a person you have"));

        WriteFile(path, "BEGIN:VCARD\r\nFN:Cy\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-08-20\r\nEND:VCARD\r\n");
        UserStandIn user(path, true);
        InImportForm([] { ImportForm->ButtonAdd->click(); });
        MainForm->ImportButton->click();
        QCOMPARE(MainForm->Persons.Count(), 3u);
        QCOMPARE(MainForm->Persons[2].Birthday, (roster::TBirthday{0, 8, 20}));
        QVERIFY(f.errors.isEmpty());
    }

    // What the file holds shows as text: the first names, read through the
    // platform's decoder (the Shift_JIS card), markup as typed, and the
    // names it cannot take, counted.
    void importSummaryShowsWhatIsComing()
    {
        Shown f({.data = Block("Bob", 40, "46360")});
        const QString path = f.dir.filePath(QStringLiteral("book.vcf"));
        QByteArray cards;
        for (const char* name : {"FN;CHARSET=Shift_JIS:\x8E\x52\x93\x63", "FN:Ann", "FN:<b>Cy</b>",
                                 "FN;CHARSET=x-none:\xC8\xE2"})
            cards += QByteArray("BEGIN:VCARD\r\n") + name + "\r\nEND:VCARD\r\n";
        cards += "BEGIN:VCARD\r\nFN:" + QByteArray(301, 'x') + "\r\nEND:VCARD\r\n";
        WriteFile(path, cards);
        UserStandIn user(path, true);
        QStringList shown;
        QString summary;
        InImportForm([&] {
            shown = Names();
            summary = ImportForm->LabelSummary->text();
            ImportForm->ButtonCancel->click();
        });
        MainForm->ImportButton->click();
        QCOMPARE(shown, (QStringList{QStringLiteral("☑ 山田"), QStringLiteral("☑ Ann"), QStringLiteral("☑ <b>Cy</b>")}));
        QCOMPARE(summary, QStringLiteral(
            "book.vcf:\n3 new persons\n"
            "1 with a name in a character set Pelnor cannot read, skipped\n"
            "1 with a name longer than 300 characters, skipped"));
        QCOMPARE(ImportForm->ListNames->item(2)->data(Qt::DisplayRole).toString(), QStringLiteral("<b>Cy</b>"));
        QCOMPARE(MainForm->Persons.Count(), 1u);
    }

    // A file that cannot be read or is no address book: the error box says
    // which file and why, and nothing changes.
    void unreadableFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // null: no such file
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("File not found");
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
                                << QStringLiteral("not an address book");
        QTest::newRow("empty") << QByteArray("") << QStringLiteral("not an address book");
        QTest::newRow("CSV without names") << QByteArray("Phone,E-mail\r\n123,a@b.c\r\n")
                                           << QStringLiteral("not an address book");
        QTest::newRow("a quote that never closes") << QByteArray("Name\r\nAnn\r\n\"Bob\r\nCy\r\n")
                                                   << QStringLiteral("a quoted field opened on line 3 never closes");
    }

    void unreadableFilesChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const std::string data = Block("Bob", 40, "46360");
        Shown f({.data = data});
        const QString path = f.dir.filePath(QStringLiteral("contacts.vcf"));
        if (!bytes.isNull())
            WriteFile(path, bytes);
        UserStandIn user(path, true);
        MainForm->ImportButton->click();
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].startsWith(QStringLiteral("Cannot import %1.\n").arg(path)), qPrintable(f.errors[0]));
        QVERIFY2(f.errors[0].contains(why), qPrintable(f.errors[0]));
        QVERIFY(user.said.isEmpty());
        QCOMPARE(MainForm->Persons.Count(), 1u);
        QCOMPARE(f.ReadData(), data);
    }

    // Export writes everyone, a name a spreadsheet would run guarded; the
    // file reads back to the same names.
    void exportThenImportGivesTheSameNames()
    {
        std::string ann = Block("Ann, \"the\" Lee", 25, "46360");
        ann.insert(ann.size() - 2, "Note line 1\\nline 2\r\n");
        Shown f({.data = ann + Block("M\xFCller", 40, "46360.25") + Block("=HYPERLINK(\"x\")", 7, "46360")});
        const QString path = f.dir.filePath(QStringLiteral("out.csv"));
        {
            UserStandIn user(path, true);
            MainForm->ExportButton->click();
        }
        QVERIFY(f.errors.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray csv = file.readAll();
        QVERIFY(csv.startsWith("\xEF\xBB\xBFName,Interval,Last contact,Next contact,Note,Birthday\r\n"));
        QVERIFY(csv.contains("\"Ann, \"\"the\"\" Lee\",25,2026-12-04T00:00:00,2026-12-29T00:00:00,\"line 1\nline 2\",\r\n"));
        QVERIFY(csv.contains("M\xC3\xBCller,40,2026-12-04T06:00:00,2027-01-13T06:00:00,,\r\n"));
        QVERIFY(csv.contains("\r\n\"'=HYPERLINK(\"\"x\"\")\",7,"));
        QTRY_COMPARE(MainForm->Notice->accessibleName(), QStringLiteral("3 persons exported to out.csv"));

        UserStandIn user(path, true);
        MainForm->ImportButton->click();
        QCOMPARE(MainForm->Persons.Count(), 3u);
        QVERIFY(user.said.last().startsWith(QStringLiteral("out.csv:\n0 new persons")));
        QVERIFY(user.said.last().contains(QStringLiteral("3 skipped")));
    }

    // After a load that stopped at a bad value, the export holds the persons
    // before it and says so plainly, with the lines kept unread; the data
    // file keeps them.
    void exportAfterAStoppedLoadSaysWhatIsMissing()
    {
        const std::string data = Block("Ann", 25, "46360") + "Name Bob\r\nContactInterval abc\r\nLastContact 46000\r\n\r\n"
            + Block("Cy", 7, "46360");
        Shown f({.data = data});
        QCOMPARE(f.errors.size(), 1);
        const QString path = f.dir.filePath(QStringLiteral("out.csv"));
        UserStandIn user(path, true);
        MainForm->ExportButton->click();
        QCOMPARE(user.said, QStringList{QStringLiteral(
            "1 person exported to out.csv\n\nThe persons after the value Pelnor could not read in the data file are "
            "not in the export: the 8 lines from that value on are kept unread, as they were.")});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray csv = file.readAll();
        QVERIFY(csv.contains("\r\nAnn,25,"));
        QVERIFY(!csv.contains("Cy"));
        QCOMPARE(f.ReadData(), data);
    }

    // Export never writes over the data file, whatever path leads to it, nor
    // over a save's temporary file: it says so, and nothing is written.
    void exportNeverWritesOverTheDataFile_data()
    {
        QTest::addColumn<QString>("name");  // in the data file's folder
        QTest::addColumn<QString>("made");  // how that name leads to the data file
        QTest::newRow("its own path") << QStringLiteral("pelnor.txt") << QString();
        QTest::newRow("a second hard link") << QStringLiteral("roster.csv") << QStringLiteral("hard link");
        QTest::newRow("a save's leftover") << QStringLiteral(".pelnor.txt.Ab12Cd") << QStringLiteral("leftover");
#if defined(Q_OS_WIN)
        // The same file by another spelling: Windows' names ignore letter case.
        QTest::newRow("in capitals") << QStringLiteral("PELNOR.TXT") << QString();
#else
        QTest::newRow("a link to it") << QStringLiteral("roster.csv") << QStringLiteral("link");
        QTest::newRow("by a folder link") << QStringLiteral("again/pelnor.txt") << QStringLiteral("folder link");
#endif
    }

    void exportNeverWritesOverTheDataFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, made);
        const std::string data = Block("Bob", 40, "46360");
        Shown f({.data = data});
        const QString dataPath = QString::fromStdString(f.DataPath());
        const QString path = f.dir.filePath(name);
        if (made == QStringLiteral("link"))
            QVERIFY(QFile::link(dataPath, path));
        else if (made == QStringLiteral("hard link"))
            std::filesystem::create_hard_link(std::filesystem::path(dataPath.toStdWString()),
                                              std::filesystem::path(path.toStdWString()));
        else if (made == QStringLiteral("folder link"))
            QVERIFY(QFile::link(f.dir.path(), f.dir.filePath(QStringLiteral("again"))));
        else if (made == QStringLiteral("leftover"))
            WriteFile(path, QByteArray::fromStdString(data));
        {
            UserStandIn user(path, true);
            MainForm->ExportButton->click();
        }
        QCOMPARE(f.errors, QStringList{QStringLiteral("Cannot write %1.\nPelnor keeps its roster there; choose another name.").arg(path)});
        QCOMPARE(f.ReadData(), data);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().toStdString(), data);
        QCOMPARE(MainForm->Notice->accessibleName(), QString());
    }

    // A leftover of an export killed before its rename goes with the next
    // export to that file.
    void exportRemovesWhatAKilledExportLeft()
    {
        Shown f({.data = Block("Bob", 40, "46360")});
        const QString leftover = f.dir.filePath(QStringLiteral(".out.csv.Ab12Cd"));
        WriteFile(leftover, "Name,Interval\r\nBo");
        UserStandIn user(f.dir.filePath(QStringLiteral("out.csv")), true);
        MainForm->ExportButton->click();
        QVERIFY(f.errors.isEmpty());
        QVERIFY(QFile::exists(f.dir.filePath(QStringLiteral("out.csv"))));
        QVERIFY(!QFile::exists(leftover));
    }

    void exportToAFolderItCannotWriteSaysSo()
    {
        Shown f({.data = Block("Bob", 40, "46360")});
        UserStandIn user(f.dir.filePath(QStringLiteral("no such folder/out.csv")), true);
        MainForm->ExportButton->click();
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].startsWith(QStringLiteral("Cannot write ")), qPrintable(f.errors[0]));
    }
};

QTEST_MAIN(ImportExportTest)
#include "ImportExportTest.moc"
