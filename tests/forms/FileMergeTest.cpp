// Another computer's Pelnor changes the data file (through a sync tool, which
// writes a new file and renames it over the old) while the windows are open:
// what it wrote comes in, and no save writes over it.

#include "support/FormsFixture.h"

#include "platform/gui/Notice.h"

#include <QTest>

#include <filesystem>
#include <fstream>

namespace {

const std::string LongAgo = "36960.375";  // due, every 25 days
const std::string Recent = "46371";       // the fixed day's midnight: not due

// As a sync tool brings the other computer's file: whole, by a rename.
void ArriveFromElsewhere(const FormsFixture& f, const std::string& bytes)
{
    const std::string incoming = f.DataPath() + ".syncing";
    std::ofstream(incoming, std::ios::binary) << bytes;
    std::filesystem::rename(incoming, f.DataPath());
}

bool GridHolds(const QString& name)
{
    for (int row = 1; row < MainForm->Grid->RowCount(); ++row)
        if (MainForm->Grid->Cell(0, row) == name)
            return true;
    return false;
}

} // namespace

class FileMergeTest : public QObject {
    Q_OBJECT

private slots:
    // Both computers' changes end in the file, whether the window saw the
    // change while open or only at its close.
    void closeKeepsBothSidesChanges_data()
    {
        QTest::addColumn<bool>("watched");
        QTest::newRow("seen while open") << true;
        QTest::newRow("first seen at the close") << false;
    }

    void closeKeepsBothSidesChanges()
    {
        QFETCH(bool, watched);
        FormsFixture f({.data = Block("Ann", 25, LongAgo) + Block("Bob", 25, LongAgo)});
        MainForm->Show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        // Here: a new person. There: a contact with Bob, and Cleo added.
        MainForm->Edit1->setText(QStringLiteral("Dan"));
        WhenModal([](QWidget*) { QTest::mouseClick(EditForm->Button1, Qt::LeftButton); });
        QTest::mouseClick(MainForm->AddBtn, Qt::LeftButton);
        const std::string there = Block("Ann", 25, LongAgo) + Block("Bob", 25, Recent) + Block("Cleo", 10, Recent);
        ArriveFromElsewhere(f, there);
        if (watched) {
            QTRY_VERIFY_WITH_TIMEOUT(GridHolds(QStringLiteral("Cleo")), 5000);
            const QString news = QStringLiteral("From another copy of the file: a contact with Bob, Cleo added");
            QCOMPARE(MainForm->Notice->accessibleName(), news);
            QVERIFY(MainForm->MergeNote->isVisible());
            QCOMPARE(MainForm->MergeNote->text(), news);
        }
        MainForm->close();
        QVERIFY(!MainForm->isVisible());
        const std::string saved = f.ReadData();
        QVERIFY2(saved.starts_with(there + "Name Dan\r\n"), saved.c_str());
        QVERIFY(f.errors.isEmpty());
    }

    // The person dialog holds its person: the change waits for it to close,
    // and then comes in beside what the dialog changed.
    void theDialogHoldsTheMergeUntilItCloses()
    {
        FormsFixture f({.data = Block("Ann", 25, LongAgo)});
        MainForm->Show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        bool mergedWhileOpen = true;
        WhenModal([&](QWidget*) {
            ArriveFromElsewhere(f, Block("Ann", 25, LongAgo) + Block("Cleo", 10, Recent));
            QTest::qWait(1500);
            mergedWhileOpen = MainForm->Persons.Count() != 1;
            EditForm->EditInterval->setText(QStringLiteral("14"));
            QTest::mouseClick(EditForm->Button1, Qt::LeftButton);
        });
        MainForm->EditPersonInRow(1);
        QVERIFY(!mergedWhileOpen);
        QCOMPARE(MainForm->Persons.Count(), 2u);
        QVERIFY(GridHolds(QStringLiteral("Cleo")));
        MainForm->close();
        QCOMPARE(f.ReadData(), Block("Ann", 14, LongAgo) + Block("Cleo", 10, Recent));
    }

    // The reminder: a contact recorded there takes its entry off the list,
    // a person made due there joins it; "Done" here and there both end in
    // the file.
    void theReminderFollowsTheOtherComputer()
    {
        FormsFixture f({.alert = true, .data = Block("Ann", 25, LongAgo) + Block("Bob", 25, LongAgo)});
        MessForm->Show();
        QCOMPARE(MessForm->Entries().size(), 2u);
        QTest::mouseClick(MessForm->Entries()[0].DoneButton, Qt::LeftButton);
        ArriveFromElsewhere(f, Block("Ann", 25, LongAgo) + Block("Bob", 25, Recent) + Block("Cleo", 25, LongAgo));
        QTRY_VERIFY_WITH_TIMEOUT(MessForm->Entries()[1].DoneButton->isHidden(), 5000);
        QVERIFY(MessForm->Entries()[1].LaterButton->isHidden());
        QVERIFY(!MessForm->Entries()[0].UndoButton->isHidden());
        // Cleo, added there and due, joins the list at its foot.
        QCOMPARE(MessForm->Entries().size(), 3u);
        QCOMPARE(MessForm->Entries()[2].NameLabel->text(), QStringLiteral("Cleo"));
        QVERIFY(MessForm->Entries()[2].DoneButton->isVisible() && MessForm->Entries()[2].LaterButton->isVisible());
        QCOMPARE(MessForm->Entries()[2].DoneButton->y(), MessForm->Entries()[1].DoneButton->y() + 40);
        QCOMPARE(MessForm->accessibleDescription(), QStringLiteral("1 person due"));
        QCOMPARE(MessForm->Notice->accessibleName(),
                 QStringLiteral("From another copy of the file: a contact with Bob, Cleo added"));
        MessForm->CloseButton->click();
        const std::string saved = f.ReadData();
        QVERIFY2(saved.find("Name Bob\r\nContactInterval 25\r\nLastContact 46371\r\n") != std::string::npos, saved.c_str());
        QVERIFY2(saved.find("Name Ann\r\nContactInterval 25\r\nLastContact 46371.5\r\n") != std::string::npos,
                 saved.c_str());
    }

    // An entry listed for a birthday alone stays due through a change to
    // someone else, and is settled once the birthday was greeted there.
    void aBirthdayEntryIsSettledByItsGreetingThere()
    {
        const auto bea = [](const std::string& lastContact, const std::string& greeted) {
            return "Name Bea\r\nContactInterval 25\r\nLastContact " + lastContact + "\r\nBirthday 1986-12-20\r\n"
                + greeted + "\r\n";
        };
        FormsFixture f({.alert = true, .data = bea(Recent, "") + Block("Bob", 25, LongAgo)});
        MessForm->Show();
        QCOMPARE(MessForm->Entries().size(), 2u);
        ArriveFromElsewhere(f, bea(Recent, "") + Block("Bob", 25, Recent));
        QTRY_VERIFY_WITH_TIMEOUT(MessForm->Entries()[1].DoneButton->isHidden(), 5000);
        QVERIFY(!MessForm->Entries()[0].DoneButton->isHidden());
        QCOMPARE(MessForm->accessibleDescription(), QStringLiteral("1 person due"));

        ArriveFromElsewhere(f, bea("46371.25", "BirthdayGreeted 2026-12-15\r\n") + Block("Bob", 25, Recent));
        QTRY_VERIFY_WITH_TIMEOUT(MessForm->Entries()[0].DoneButton->isHidden(), 5000);
        QVERIFY(MessForm->Entries()[0].LaterButton->isHidden());
        QCOMPARE(MessForm->accessibleDescription(), QStringLiteral("Nobody is due"));
    }

    // A file emptied elsewhere is taken for an accident: everyone stays in
    // the table, the window says so, and the close writes them all back.
    void anEmptiedFileKeepsEveryoneHere()
    {
        const std::string both = Block("Ann", 25, LongAgo) + Block("Bob", 25, Recent);
        FormsFixture f({.data = both});
        MainForm->Show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        ArriveFromElsewhere(f, "");
        const QString news = QStringLiteral("The data file was emptied by another program or on another computer; "
                                            "everyone here is kept and saved to it.");
        QTRY_COMPARE_WITH_TIMEOUT(MainForm->Notice->accessibleName(), news, 5000);
        QVERIFY(GridHolds(QStringLiteral("Ann")) && GridHolds(QStringLiteral("Bob")));
        MainForm->close();
        QCOMPARE(f.ReadData(), both);
        QVERIFY(f.errors.isEmpty());
    }

    // A file the other side left unreadable (a value that does not convert)
    // is never written over: the close says so and nothing is saved; once
    // mended, the close merges and saves.
    void anUnreadableChangeIsNotWrittenOver()
    {
        FormsFixture f({.data = Block("Ann", 25, LongAgo)});
        MainForm->Show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        const std::string broken = Block("Ann", 25, LongAgo) + Block("Cleo", 10, "yesterday");
        ArriveFromElsewhere(f, broken);
        MainForm->close();
        QCOMPARE(f.ReadData(), broken);
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].contains(QStringLiteral("Pelnor cannot read it now")), qPrintable(f.errors[0]));
        QVERIFY(MainForm->isVisible());

        const std::string mended = Block("Ann", 25, LongAgo) + Block("Cleo", 10, Recent);
        ArriveFromElsewhere(f, mended);
        MainForm->close();
        QVERIFY(!MainForm->isVisible());
        QCOMPARE(f.ReadData(), mended);
    }
};

QTEST_MAIN(FileMergeTest)
#include "FileMergeTest.moc"
