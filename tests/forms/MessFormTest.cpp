#include "support/FormsFixture.h"
#include "support/TestMoment.h"

#include "platform/core/LocaleFormats.h"
#include "platform/gui/Form.h"
#include "platform/gui/Notice.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace platform;

namespace {

constexpr double Now = test::TestMoment;
// Contacted in 2001 every 25 days: long overdue.
const std::string LongAgo = "36960.375";
// Contacted this morning every 25 days: not due.
const std::string ThisMorning = test::TestMidnightText;

std::string Roster(const std::vector<std::pair<std::string, bool>>& persons)
{
    std::string data;
    for (const auto& [name, due] : persons)
        data += Block(name, 25, due ? LongAgo : ThisMorning);
    return data;
}

std::string DuePersons(int count)
{
    std::vector<std::pair<std::string, bool>> persons;
    for (int i = 0; i < count; ++i)
        persons.emplace_back("P" + std::to_string(i), true);
    return Roster(persons);
}

QPushButton* DoneButton(int entry)
{
    const auto& entries = MessForm->Entries();
    return entry < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(entry)].DoneButton : nullptr;
}

// Where the reminder window's own code puts it at its first showing: its
// outer size is the designed one until the window system has told its frame.
QPoint Centred()
{
    const QSize screen = ScreenSize();
    return {(screen.width() - 341) / 2, (screen.height() - 378) / 2};
}

// Runs the message loop as the program does, with `driver` called once it
// runs. Returns false when the loop had to be stopped from outside.
bool RunApplication(const std::function<void()>& driver)
{
    bool stuck = false;
    QTimer::singleShot(0, Application, driver);
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&stuck] {
        stuck = true;
        Application->Terminate();
    });
    safety.start(20000);
    Application->Run();
    return !stuck;
}

// Makes the data file unwritable: a directory stands where it would go.
void BlockDataFile(const FormsFixture& f)
{
    QVERIFY(QFile::remove(QString::fromStdString(f.DataPath())));
    QVERIFY(QDir().mkdir(QString::fromStdString(f.DataPath())));
}

void RemoveDataFile(const FormsFixture& f)
{
    QVERIFY(QFile::remove(QString::fromStdString(f.DataPath())));
}

void UnblockDataFile(const FormsFixture& f)
{
    QVERIFY(QDir().rmdir(QString::fromStdString(f.DataPath())));
}

// A key where the window system sends it: the focused control, else the window.
void PressKey(Qt::Key key)
{
    QWidget* focused = MessForm->focusWidget();
    QTest::keyClick(focused ? focused : static_cast<QWidget*>(MessForm), key);
}

// `block` (Block's) with `lines` before its blank line: a note, a birthday.
std::string With(std::string block, const std::string& lines)
{
    block.insert(block.size() - 2, lines);
    return block;
}

// Ann, contacted this morning, is listed for her 40th birthday on Sunday
// 20 December alone.
const std::string AnnsBirthday = With(Block("Ann", 25, ThisMorning), "Birthday 1986-12-20\r\n");

// Days as the data file and the clock count them.
constexpr double Dec16 = 46372.0;
constexpr double Dec20 = 46376.0;

// The rows of a test run once after "Done" and once after "Later".
void DoneOrLater()
{
    QTest::addColumn<bool>("done");
    QTest::newRow("after Done") << true;
    QTest::newRow("after Later") << false;
}

} // namespace

class MessFormTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndComponents()
    {
        FormsFixture f;
        QCOMPARE(MessForm->windowTitle(), QStringLiteral("Quorvane"));
        QCOMPARE(MessForm->Width(), 341);
        QCOMPARE(MessForm->Height(), 378);
        QCOMPARE(MessForm->Left(), -1000);

        QCOMPARE(MessForm->Label1->text(), QStringLiteral("Keep in touch with..."));
        QCOMPARE(MessForm->Label1->pos(), QPoint(8, 8));
        QVERIFY(MessForm->Label1->font().bold());
        QCOMPARE(MessForm->Box->geometry(), QRect(8, 32, 313, 280));
        QCOMPARE(MessForm->Box->frameShape(), QFrame::NoFrame);
        QCOMPARE(MessForm->CloseButton->text(), QStringLiteral("Close"));
        QCOMPARE(MessForm->CloseButton->geometry(), QRect(248, 320, 75, 25));
        QVERIFY(MessForm->CloseButton->isDefault());
        QCOMPARE(MessForm->RunButton->text(), QStringLiteral("Run"));
        QCOMPARE(MessForm->RunButton->geometry(), QRect(168, 320, 75, 25));
    }

    void listsTheDuePersonsInRosterOrder()
    {
        // Sorted by name or by next contact, the table's order differs from
        // the roster's; the list follows the roster.
        FormsFixture f({.data = Roster({{"Eve", true}, {"Ann", false}, {"Cid", true},
                                        {"Bob", false}, {"Abe", true}})});
        MainForm->SortMode = roster::TSortMode::ByName;
        MainForm->FillGrid(roster::TSortMode::ByName);
        MessForm->Show();

        QVERIFY(MessForm->isVisible());
        QCOMPARE(QPoint(MessForm->Left(), MessForm->Top()), Centred());
        QCOMPARE(MessForm->focusWidget(), MessForm->CloseButton);
        const auto& entries = MessForm->Entries();
        QCOMPARE(entries.size(), 3u);
        QCOMPARE(MessForm->BoxControls().size(), 15);
        const QStringList names{"Eve", "Cid", "Abe"};
        int widest = 0;
        for (const auto& entry : entries)
            widest = std::max({widest, entry.NameLabel->geometry().right(), entry.DateLabel->geometry().right()});
        for (int i = 0; i < 3; ++i) {
            const int y = 40 * i;
            const auto& entry = entries[static_cast<std::size_t>(i)];
            // Made in this order: name, date, Done, Later, Undo.
            QCOMPARE(MessForm->BoxControls().mid(5 * i, 5),
                     (QList<QWidget*>{entry.NameLabel, entry.DateLabel, entry.DoneButton, entry.LaterButton,
                                      entry.UndoButton}));
            QCOMPARE(entry.NameLabel->text(), names[i]);
            QVERIFY(entry.NameLabel->font().bold());
            QCOMPARE(entry.NameLabel->pos(), QPoint(80, y + 5));
            QCOMPARE(entry.DateLabel->text(), QStringLiteral("Last contacted: 3/10/01"));
            QVERIFY(!entry.DateLabel->font().bold());
            QCOMPARE(entry.DateLabel->pos(), QPoint(80, y + 20));
            QCOMPARE(entry.DoneButton->text(), QStringLiteral("Done"));
            QCOMPARE(entry.DoneButton->geometry(), QRect(0, y + 7, 70, 25));
            QVERIFY(entry.DoneButton->isVisible());
            // Later in a column right of every entry's labels; Undo in its place, hidden.
            QCOMPARE(entry.LaterButton->text(), QStringLiteral("Later"));
            QCOMPARE(entry.LaterButton->geometry(), QRect(widest + 10, y + 7, 70, 25));
            QVERIFY(entry.LaterButton->isVisible());
            QCOMPARE(entry.UndoButton->geometry(), entry.LaterButton->geometry());
            QVERIFY(!entry.UndoButton->isVisible());
            QCOMPARE(entry.LaterButton->accessibleName(), QStringLiteral("Later: ") + names[i]);
            QCOMPARE(entry.UndoButton->accessibleName(), QStringLiteral("Undo: ") + names[i]);
        }
    }

    void doneRecordsNowAndCloseSavesIt()
    {
        FormsFixture f({.data = Roster({{"Eve", true}, {"Ann", false}, {"Cid", true}})});
        MessForm->Show();
        DoneButton(1)->click();  // Cid, third in the roster

        QCOMPARE(MainForm->Persons[2].LastContact, Now);
        QCOMPARE(MainForm->Persons[0].LastContact, 36960.375);
        QVERIFY(!DoneButton(1)->isVisible());
        QVERIFY(DoneButton(0)->isVisible());
        const auto& cid = MessForm->Entries()[1];
        QVERIFY(cid.NameLabel->isVisible() && cid.DateLabel->isVisible());
        QCOMPARE(f.ReadData(), Roster({{"Eve", true}, {"Ann", false}, {"Cid", true}}));

        MessForm->CloseButton->click();
        QVERIFY(!MessForm->isVisible());
        QCOMPARE(f.ReadData(), Roster({{"Eve", true}, {"Ann", false}}) + Block("Cid", 25, test::TestMomentText));
        QVERIFY(f.errors.isEmpty());
    }

    // "Later" leaves the person out of every showing until the next day
    // starts; they are then listed again. "Done" clears a postponement.
    void laterListsThePersonAgainTomorrow()
    {
        FormsFixture f({.data = DuePersons(2)});
        MessForm->Show();
        MessForm->Entries()[0].LaterButton->click();
        const auto& p0 = MessForm->Entries()[0];
        QVERIFY(!p0.DoneButton->isVisible() && !p0.LaterButton->isVisible() && p0.UndoButton->isVisible());
        MessForm->CloseButton->click();
        const std::string p0Later = "Name P0\r\nContactInterval 25\r\nLastContact " + LongAgo
            + "\r\nRemindFrom 46372\r\n\r\n";
        QCOMPARE(f.ReadData(), p0Later + Block("P1", 25, LongAgo));

        MessForm->Show();
        QCOMPARE(MessForm->Entries().size(), 1u);
        QCOMPARE(MessForm->Entries()[0].NameLabel->text(), QStringLiteral("P1"));
        MessForm->Hide();
        f.clock.Set(46372.0);  // midnight
        MessForm->Show();
        QCOMPARE(MessForm->Entries().size(), 2u);
        MessForm->Entries()[0].DoneButton->click();
        MessForm->CloseButton->click();
        QCOMPARE(f.ReadData(), Block("P0", 25, "46372") + Block("P1", 25, LongAgo));
    }

    // Undo gives back the person's last contact and postponement exactly:
    // the file is saved as if nothing had been pressed, and the entry offers
    // Done and Later again.
    void undoGivesBackTheFileByteForByte_data() { DoneOrLater(); }

    void undoGivesBackTheFileByteForByte()
    {
        QFETCH(bool, done);
        // Postponed before, to a moment already past.
        const std::string data = "Name Ann\r\nContactInterval 25\r\nLastContact 36960.375\r\n"
                                 "RemindFrom 46000.125\r\n\r\n" + Block("Bob", 25, LongAgo);
        FormsFixture f({.data = data});
        MessForm->Show();
        const auto& ann = MessForm->Entries()[0];
        (done ? ann.DoneButton : ann.LaterButton)->click();
        QVERIFY(ann.UndoButton->isVisible());
        ann.UndoButton->click();
        QVERIFY(ann.DoneButton->isVisible() && ann.LaterButton->isVisible() && !ann.UndoButton->isVisible());
        QCOMPARE(ann.NameLabel->accessibleName(), QStringLiteral("Ann, last contacted March 10, 2001"));
        MessForm->CloseButton->click();
        QCOMPARE(f.ReadData(), data);
    }

    // After Done or Later no control keeps the focus: Enter presses Close,
    // Space presses nothing, and Undo is reached by Tab alone.
    void afterLaterOrDoneUndoIsReachedByTabOnly_data() { DoneOrLater(); }

    void afterLaterOrDoneUndoIsReachedByTabOnly()
    {
        QFETCH(bool, done);
        FormsFixture f({.data = DuePersons(1)});
        RemoveDataFile(f);
        MessForm->Show();
        QVERIFY(QTest::qWaitForWindowActive(MessForm));
        const auto& p0 = MessForm->Entries()[0];
        (done ? p0.DoneButton : p0.LaterButton)->setFocus();
        PressKey(Qt::Key_Space);
        QVERIFY(p0.UndoButton->isVisible());
        PressKey(Qt::Key_Space);
        QVERIFY(p0.UndoButton->isVisible());
        for (int tab = 0; tab < 3 && MessForm->focusWidget() != p0.UndoButton; ++tab)
            PressKey(Qt::Key_Tab);
        QCOMPARE(MessForm->focusWidget(), p0.UndoButton);
        QVERIFY(MessForm->isVisible());
        PressKey(Qt::Key_Space);
        QVERIFY(p0.DoneButton->isVisible());
        QCOMPARE(MainForm->Persons[0].LastContact, 36960.375);
        QVERIFY(!MainForm->Persons[0].RemindFrom);

        (done ? p0.DoneButton : p0.LaterButton)->click();
        PressKey(Qt::Key_Return);
        QVERIFY(!MessForm->isVisible());
        QCOMPARE(f.ReadData(), done ? Block("P0", 25, test::TestMomentText)
                                    : "Name P0\r\nContactInterval 25\r\nLastContact " + LongAgo
                                          + "\r\nRemindFrom 46372\r\n\r\n");
    }

    void boxScrollsWhenTheEntriesNeedMoreRoom_data()
    {
        QTest::addColumn<int>("due");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("seven fit") << 7 << false;
        QTest::newRow("eight overflow") << 8 << true;
    }

    void boxScrollsWhenTheEntriesNeedMoreRoom()
    {
        QFETCH(int, due);
        QFETCH(bool, scrolls);
        FormsFixture f({.data = DuePersons(due)});
        MessForm->Show();
        QCoreApplication::processEvents();
        QCOMPARE(static_cast<int>(MessForm->Entries().size()), due);
        QCOMPARE(MessForm->Box->verticalScrollBar()->maximum() > 0, scrolls);
    }

    void entriesAreRebuiltAtEachShowing()
    {
        FormsFixture f({.data = DuePersons(3)});
        MessForm->Show();
        DoneButton(0)->click();
        MessForm->Hide();
        MessForm->Show();

        const QList<QWidget*> controls = MessForm->BoxControls();
        QCOMPARE(MessForm->Entries().size(), 2u);
        QCOMPARE(controls.size(), 10);
        QCOMPARE(MessForm->BoxContents->findChildren<QWidget*>().size(), 10);
        QCOMPARE(MessForm->Entries()[0].NameLabel->text(), QStringLiteral("P1"));
        QCOMPARE(controls[0]->pos(), QPoint(80, 5));
        QVERIFY(DoneButton(0)->isVisible() && DoneButton(1)->isVisible());
    }

    void enterPressesClose()
    {
        FormsFixture f({.data = DuePersons(1)});
        RemoveDataFile(f);
        MessForm->Show();
        QTest::keyClick(MessForm, Qt::Key_Return);
        QVERIFY(!MessForm->isVisible());
        QCOMPARE(f.ReadData(), DuePersons(1));
    }

    // "Done" hides its button; Enter then presses "Close", however "Done" was
    // pressed, and records nobody else.
    void enterAfterDonePressesClose_data()
    {
        QTest::addColumn<int>("press");  // Key_unknown: a mouse click
        QTest::newRow("mouse click") << int(Qt::Key_unknown);
        QTest::newRow("Space on the focused button") << int(Qt::Key_Space);
        QTest::newRow("Enter on the focused button") << int(Qt::Key_Return);
    }

    void enterAfterDonePressesClose()
    {
        QFETCH(int, press);
        FormsFixture f({.data = DuePersons(3)});
        RemoveDataFile(f);
        MessForm->Show();
        QVERIFY(QTest::qWaitForWindowActive(MessForm));
        if (press == Qt::Key_unknown) {
            QTest::mouseClick(DoneButton(0), Qt::LeftButton);
        } else {
            DoneButton(0)->setFocus();
            PressKey(Qt::Key(press));
        }
        QVERIFY(!DoneButton(0)->isVisible());
        PressKey(Qt::Key_Return);
        QVERIFY(!MessForm->isVisible());
        QCOMPARE(f.ReadData(), Block("P0", 25, test::TestMomentText) + Block("P1", 25, LongAgo)
                                   + Block("P2", 25, LongAgo));
    }

    void tabSkipsTheScrollBox()
    {
        FormsFixture f({.alert = true, .data = DuePersons(2)});
        MessForm->Show();
        QVERIFY(QTest::qWaitForWindowActive(MessForm));
        QList<QWidget*> order;
        for (int i = 0; i < 6; ++i) {
            PressKey(Qt::Key_Tab);
            order << MessForm->focusWidget();
        }
        const auto& entries = MessForm->Entries();
        QCOMPARE(order, (QList<QWidget*>{MessForm->RunButton, entries[0].DoneButton, entries[0].LaterButton,
                                         entries[1].DoneButton, entries[1].LaterButton, MessForm->CloseButton}));
    }

    // A name that looks like markup is shown, and read out, as it is.
    void namesAreShownAsTyped()
    {
        const std::string name = "Ann <u>Lee</u> &amp; <font color=red>Bob</font>";
        FormsFixture f({.data = Block(name, 25, LongAgo)});
        MessForm->Show();
        auto* label = qobject_cast<QLabel*>(MessForm->BoxControls().value(0));
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), QString::fromStdString(name));
        QVERIFY(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name).startsWith(
            QString::fromStdString(name) + QStringLiteral(", last contacted ")));
    }

    // A note's first line under the entry's date, the whole note as the
    // tooltip and with the entry's phrase, its markup shown as typed; the
    // entries below move down, and entries without a note keep their height.
    void noteShowsUnderTheEntry()
    {
        // The note's block: Block's lines with a Note line before the blank one.
        std::string ann = Block("Ann", 25, LongAgo);
        ann.insert(ann.size() - 2, "Note Ask about <b>it</b>\\nand the new job\r\n");
        FormsFixture f({.data = ann + Block("Bob", 25, LongAgo)});
        MessForm->Show();
        const auto& entries = MessForm->Entries();
        QCOMPARE(entries.size(), 2u);
        const QLabel* note = entries[0].NoteLabel;
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->textFormat(), Qt::PlainText);
        QCOMPARE(note->text(), QStringLiteral("Ask about <b>it</b> \u2026"));
        QCOMPARE(note->pos(), QPoint(80, 35));
        QVERIFY(note->toolTip().contains(QStringLiteral("&lt;b&gt;it&lt;/b&gt;")));
        QVERIFY(note->toolTip().contains(QStringLiteral("and the new job")));
        const QString heard = QStringLiteral("Ann, last contacted March 10, 2001; note: "
                                             "Ask about <b>it</b> and the new job");
        QCOMPARE(entries[0].NameLabel->accessibleName(), heard);
        QCOMPARE(entries[0].DoneButton->accessibleDescription(), heard.mid(5));
        QCOMPARE(entries[1].NoteLabel, nullptr);
        QCOMPARE(entries[1].NameLabel->pos(), QPoint(80, 55 + 5));
        // Said with the entry, not again as a loose label.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(note));
        QVERIFY(!face->relations(QAccessible::Label).isEmpty());
    }

    // A birthday's line under the date, short, also for a person not due
    // otherwise; what a screen reader hears of the entry and of who is still
    // due has it in full. A note goes below it, and the next entry below both.
    void birthdayShowsUnderTheDate_data()
    {
        QTest::addColumn<QLocale>("language");
        QTest::addColumn<QStringList>("shown");  // Ann's line, Bob's line
        QTest::addColumn<QStringList>("heard");  // Ann's phrase, Bob's phrase, after Done for Cid
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("en_US") << english
                               << QStringList{"Birthday on Sun, Dec 20, turns 40", "Birthday tomorrow"}
                               << QStringList{"Ann, last contacted December 15, 2026; Birthday on Sunday, December 20, "
                                              "turns 40",
                                              "Bob, last contacted March 10, 2001; Birthday tomorrow; note: Call him "
                                              "back",
                                              "Contact with Cid recorded. 2 still due: Ann (Birthday on Sunday, "
                                              "December 20, turns 40), Bob (Birthday tomorrow)."};
        QTest::newRow("de_DE") << german
                               << QStringList{"Geburtstag am So., 20. Dez., wird 40", "Morgen Geburtstag"}
                               << QStringList{"Ann, letzter Kontakt am 15. Dezember 2026; Geburtstag am "
                                              "Sonntag, 20. Dezember, wird 40",
                                              "Bob, letzter Kontakt am 10. März 2001; Morgen Geburtstag; "
                                              "Notiz: Call him back",
                                              "Kontakt mit Cid eingetragen. Noch 2 fällig: Ann (Geburtstag am Sonntag, "
                                              "20. Dezember, wird 40), Bob (Morgen Geburtstag)."};
    }

    void birthdayShowsUnderTheDate()
    {
        QFETCH(QLocale, language);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, heard);
        // Bob is due, with a birthday tomorrow (year unknown) and a note;
        // Cid is due, his birthday on Thursday greeted already; Dan's
        // birthday is eight days off.
        const std::string data = AnnsBirthday
            + With(Block("Bob", 25, LongAgo), "Note Call him\\nback\r\nBirthday --12-16\r\n")
            + With(Block("Cid", 25, LongAgo), "Birthday 1970-12-17\r\nBirthdayGreeted 2026-12-14\r\n")
            + With(Block("Dan", 25, ThisMorning), "Birthday 1990-12-23\r\n");
        FormsFixture f({.data = data, .formats = platform::FormatSettingsFromLocale(language), .language = language});
        MessForm->Show();
        const auto& entries = MessForm->Entries();
        QCOMPARE(entries.size(), 3u);
        const auto& ann = entries[0];
        const auto& bob = entries[1];
        const auto& cid = entries[2];
        QVERIFY(ann.BirthdayLabel && ann.BirthdayLabel->isVisible());
        QCOMPARE(ann.BirthdayLabel->text(), shown[0]);
        QCOMPARE(ann.BirthdayLabel->pos(), QPoint(80, 35));
        QVERIFY(!ann.BirthdayLabel->font().bold());
        QCOMPARE(ann.DateLabel->pos(), QPoint(80, 20));
        QCOMPARE(ann.NoteLabel, nullptr);
        QCOMPARE(bob.NameLabel->pos(), QPoint(80, 55 + 5));
        QCOMPARE(bob.BirthdayLabel->text(), shown[1]);
        QCOMPARE(bob.BirthdayLabel->pos(), QPoint(80, 55 + 35));
        QCOMPARE(bob.NoteLabel->pos(), QPoint(80, 55 + 50));
        QCOMPARE(cid.BirthdayLabel, nullptr);
        QCOMPARE(cid.NameLabel->pos(), QPoint(80, 55 + 70 + 5));
        // Made in the order they are read: name, date, birthday, note, buttons.
        QCOMPARE(MessForm->BoxControls().mid(6, 5),
                 (QList<QWidget*>{bob.NameLabel, bob.DateLabel, bob.BirthdayLabel, bob.NoteLabel, bob.DoneButton}));

        QCOMPARE(ann.NameLabel->accessibleName(), heard[0]);
        QCOMPARE(bob.NameLabel->accessibleName(), heard[1]);
        QCOMPARE(bob.DoneButton->accessibleDescription(), heard[1].mid(5));
        // Said with the entry, not again as a loose label.
        QVERIFY(!QAccessible::queryAccessibleInterface(ann.BirthdayLabel)->relations(QAccessible::Label).isEmpty());

        cid.DoneButton->click();
        QCOMPARE(MessForm->Notice->accessibleName(), heard[2]);
        QCOMPARE(MessForm->accessibleDescription(), language.language() == QLocale::German
                                                        ? QStringLiteral("2 Personen fällig")
                                                        : QStringLiteral("2 persons due"));
    }

    // "Done" in the week before greets the birthday: a new showing that day
    // leaves Ann out, the day itself lists her again, and "Done" on the day
    // is the last until next year.
    void doneGreetsTheBirthdayAndTheDayItselfListsItAgain()
    {
        FormsFixture f({.data = AnnsBirthday});
        MessForm->Show();
        MessForm->Entries().at(0).DoneButton->click();
        MessForm->CloseButton->click();
        QCOMPARE(f.ReadData(), With(Block("Ann", 25, test::TestMomentText),
                                    "Birthday 1986-12-20\r\nBirthdayGreeted 2026-12-15\r\n"));
        MessForm->Show();
        QCOMPARE(MessForm->Entries().size(), 0u);
        MessForm->Hide();

        f.clock.Set(Dec20 + 0.25);
        MessForm->Show();
        QCOMPARE(MessForm->Entries().size(), 1u);
        QCOMPARE(MessForm->Entries()[0].BirthdayLabel->text(), QStringLiteral("Birthday today, turns 40"));
        MessForm->Entries()[0].DoneButton->click();
        MessForm->CloseButton->click();
        QCOMPARE(f.ReadData(), With(Block("Ann", 25, "46376.25"),
                                    "Birthday 1986-12-20\r\nBirthdayGreeted 2026-12-20\r\n"));
        f.clock.Set(Dec20 + 0.75);
        MessForm->Show();
        QCOMPARE(MessForm->Entries().size(), 0u);
    }

    // "Later" puts the birthday off to tomorrow as it does any entry.
    void laterPutsTheBirthdayOffToTomorrow()
    {
        FormsFixture f({.data = AnnsBirthday});
        MessForm->Show();
        MessForm->Entries().at(0).LaterButton->click();
        MessForm->CloseButton->click();
        QCOMPARE(f.ReadData(), With(Block("Ann", 25, ThisMorning), "RemindFrom 46372\r\nBirthday 1986-12-20\r\n"));
        MessForm->Show();
        QCOMPARE(MessForm->Entries().size(), 0u);
        MessForm->Hide();
        f.clock.Set(Dec16);
        MessForm->Show();
        QCOMPARE(MessForm->Entries().size(), 1u);
        QCOMPARE(MessForm->Entries()[0].BirthdayLabel->text(), QStringLiteral("Birthday on Sun, Dec 20, turns 40"));
    }

    // Undo gives back the greeting of last year's birthday with the rest.
    void undoGivesBackTheBirthdayExactly_data() { DoneOrLater(); }

    void undoGivesBackTheBirthdayExactly()
    {
        QFETCH(bool, done);
        const std::string data = With(Block("Ann", 25, ThisMorning),
                                      "RemindFrom 46000.125\r\nBirthday 1986-12-20\r\nBirthdayGreeted 2025-12-20\r\n");
        FormsFixture f({.data = data});
        MessForm->Show();
        const auto& ann = MessForm->Entries().at(0);
        const QString heard = ann.NameLabel->accessibleName();
        (done ? ann.DoneButton : ann.LaterButton)->click();
        ann.UndoButton->click();
        QCOMPARE(ann.NameLabel->accessibleName(), heard);
        QCOMPARE(MessForm->Notice->accessibleName(),
                 QStringLiteral("%1 for Ann undone; Ann is due again. 1 still due: Ann (Birthday on Sunday, "
                                "December 20, turns 40).")
                     .arg(done ? QStringLiteral("Contact") : QStringLiteral("Later")));
        MessForm->CloseButton->click();
        QCOMPARE(f.ReadData(), data);
    }

    void messagesInNormalModeOpensModallyAndCloseReturns()
    {
        FormsFixture f({.data = Roster({{"Ann", false}})});
        RemoveDataFile(f);
        MainForm->Show();
        bool modal = false;
        bool hasRun = true;
        int entries = -1;
        QPoint place;
        WhenModal([&](QWidget* window) {
            modal = window == MessForm && MessForm->Modal();
            hasRun = MessForm->RunButton->isVisible();
            entries = static_cast<int>(MessForm->Entries().size());
            place = QPoint(MessForm->Left(), MessForm->Top());
            MessForm->CloseButton->click();
        });
        MainForm->Button1->click();

        QVERIFY(modal);
        QVERIFY(!hasRun);
        QCOMPARE(entries, 0);
        QCOMPARE(place, Centred());
        QVERIFY(!MessForm->isVisible());
        QVERIFY(MainForm->isVisible());
        QVERIFY(!Application->Terminated());
        QCOMPARE(f.ReadData(), Roster({{"Ann", false}}));
    }

    void alertModeCloseSavesAndEnds()
    {
        FormsFixture f({.alert = true, .data = Roster({{"Ann", true}, {"Bob", false}})});
        RemoveDataFile(f);
        bool shown = false;
        QPoint place;
        QVERIFY(RunApplication([&] {
            shown = MessForm->isVisible() && !MessForm->Modal();
            place = QPoint(MessForm->Left(), MessForm->Top());
            MessForm->CloseButton->click();
        }));
        QVERIFY(shown);
        QCOMPARE(place, Centred());
        QVERIFY(Application->Terminated());
        QVERIFY(!MainForm->isVisible());
        QCOMPARE(f.ReadData(), Roster({{"Ann", true}, {"Bob", false}}));
    }

    void alertModeRunShowsTheRefilledRosterWindowWhoseCloseEnds()
    {
        FormsFixture f({.alert = true, .data = Roster({{"Ann", true}})});
        RemoveDataFile(f);
        bool messHidden = false;
        bool mainShown = false;
        bool terminatedEarly = true;
        QString lastContact;
        QVERIFY(RunApplication([&] {
            DoneButton(0)->click();
            MessForm->RunButton->click();
            messHidden = !MessForm->isVisible();
            mainShown = MainForm->isVisible();
            terminatedEarly = Application->Terminated();
            lastContact = MainForm->Grid->Cell(2, 1);
            QVERIFY(f.ReadData().empty());  // "Run" saves nothing
            MainForm->close();              // the close box
        }));
        QVERIFY(messHidden);
        QVERIFY(mainShown);
        QVERIFY(!terminatedEarly);
        QCOMPARE(lastContact, QStringLiteral("12/15/26"));
        QVERIFY(Application->Terminated());
        QCOMPARE(f.ReadData(), Block("Ann", 25, test::TestMomentText));
        QVERIFY(f.errors.isEmpty());
    }

    void alertModeAfterRunMessagesComesBackToTheRosterWindow()
    {
        FormsFixture f({.alert = true, .data = Roster({{"Ann", true}, {"Bob", true}})});
        struct Seen {
            bool modal = false;
            int entries = -1;
            int left = 0;
            bool mainShown = false;
            bool messHidden = false;
            bool going = false;
            bool noModal = false;
        };
        Seen afterClose, afterRun;
        std::string savedAfterClose;
        const auto look = [](Seen& seen) {
            seen.mainShown = MainForm->isVisible() && MainForm->isEnabled();
            seen.messHidden = !MessForm->isVisible() && !MessForm->Modal();
            seen.going = !Application->Terminated();
            seen.noModal = QApplication::activeModalWidget() == nullptr;
        };
        const auto lookAtModal = [](Seen& seen, QWidget* window) {
            seen.modal = window == MessForm;
            seen.entries = static_cast<int>(MessForm->Entries().size());
            seen.left = MessForm->Left();
        };
        QVERIFY(RunApplication([&] {
            DoneButton(0)->click();  // Ann
            MessForm->RunButton->click();
            RemoveDataFile(f);

            WhenModal([&](QWidget* window) {
                lookAtModal(afterClose, window);
                DoneButton(0)->click();  // Bob
                MessForm->CloseButton->click();
            });
            MainForm->Button1->click();
            look(afterClose);
            savedAfterClose = f.ReadData();

            // "Run" in the modal showing ends it and leaves the roster window usable.
            WhenModal([&](QWidget* window) {
                lookAtModal(afterRun, window);
                MessForm->RunButton->click();
            });
            MainForm->Button1->click();
            look(afterRun);
            MainForm->close();
        }));
        QVERIFY(afterClose.modal);
        QCOMPARE(afterClose.entries, 1);  // Bob only
        QVERIFY(afterClose.mainShown && afterClose.messHidden && afterClose.going);
        QVERIFY(afterClose.noModal);
        const std::string bothDone = Block("Ann", 25, test::TestMomentText) + Block("Bob", 25, test::TestMomentText);
        QCOMPARE(savedAfterClose, bothDone);

        // Nobody is due any more: the close that the showing asks for has no
        // effect in a modal showing, and the window keeps its place.
        QVERIFY(afterRun.modal);
        QCOMPARE(afterRun.entries, 0);
        QCOMPARE(afterRun.left, afterClose.left);
        QVERIFY(afterRun.mainShown && afterRun.messHidden && afterRun.going);
        QVERIFY(afterRun.noModal);

        QVERIFY(Application->Terminated());
        QCOMPARE(f.ReadData(), bothDone);
        QVERIFY(f.errors.isEmpty());
    }

    void normalModeClosingTheRosterWindowSaves()
    {
        FormsFixture f({.data = Roster({{"Ann", true}})});
        RemoveDataFile(f);
        QVERIFY(RunApplication([] { MainForm->close(); }));
        QVERIFY(Application->Terminated());
        QVERIFY(!MainForm->isVisible());
        QCOMPARE(f.ReadData(), Roster({{"Ann", true}}));
        QVERIFY(f.errors.isEmpty());
    }

    // A save that went through between two failing closes of the roster
    // window makes the second failure a first one again: the window stays.
    void aSaveInBetweenMakesTheNextFailedCloseAFirstOne()
    {
        FormsFixture f({.data = Roster({{"Ann", true}})});
        BlockDataFile(f);
        bool openAfterFirst = false;
        bool openAfterSecond = false;
        QVERIFY(RunApplication([&] {
            MainForm->close();
            openAfterFirst = MainForm->isVisible();
            UnblockDataFile(f);
            WhenModal([](QWidget*) { MessForm->CloseButton->click(); });
            MainForm->Button1->click();  // "Messages", "Close": saved
            BlockDataFile(f);
            MainForm->close();
            openAfterSecond = MainForm->isVisible() && !Application->Terminated();
            UnblockDataFile(f);
            MainForm->close();
        }));
        QVERIFY(openAfterFirst);
        QVERIFY(openAfterSecond);
        QCOMPARE(f.errors, (QStringList{"File access denied.", "File access denied."}));
        QCOMPARE(f.ReadData(), Roster({{"Ann", true}}));
    }

    void failingSaveIsReportedAndASecondCloseGoesThrough_data()
    {
        QTest::addColumn<bool>("alert");
        QTest::addColumn<int>("how");
        QTest::newRow("alert mode, Close") << true << 0;
        QTest::newRow("normal mode, Close in Messages") << false << 1;
        QTest::newRow("normal mode, roster window's close box") << false << 2;
    }

    void failingSaveIsReportedAndASecondCloseGoesThrough()
    {
        QFETCH(bool, alert);
        QFETCH(int, how);
        FormsFixture f({.alert = alert, .data = Roster({{"Ann", true}})});
        BlockDataFile(f);
        TForm* const window = how == 2 ? static_cast<TForm*>(MainForm) : MessForm;
        const auto close = [how] {
            if (how == 2)
                MainForm->close();
            else
                MessForm->CloseButton->click();
        };
        QStringList errorsAfterFirst;
        bool openAfterFirst = false;
        bool goingAfterFirst = false;
        bool openAfterSecond = true;
        const auto afterFirst = [&] {
            errorsAfterFirst = f.errors;
            openAfterFirst = window->isVisible();
            goingAfterFirst = !Application->Terminated();
        };
        QVERIFY(RunApplication([&] {
            if (how == 1) {
                // A modal showing ends, and its close handler runs, once the
                // loop has seen the click.
                WhenModal([&](QWidget*) {
                    close();
                    WhenModal([&](QWidget*) {
                        afterFirst();
                        close();
                    });
                });
                MainForm->Button1->click();
            } else {
                close();
                afterFirst();
                close();
            }
            openAfterSecond = window->isVisible();
            // Still running after Messages: the roster window's close saves
            // through the reminder window again, which fails once more.
            if (!Application->Terminated()) {
                MainForm->close();
                MainForm->close();
            }
        }));
        QCOMPARE(errorsAfterFirst, QStringList{QStringLiteral("File access denied.")});
        QVERIFY(openAfterFirst);
        QVERIFY(goingAfterFirst);
        QVERIFY(!openAfterSecond);
        QVERIFY(Application->Terminated());
        QVERIFY(f.errors.size() >= 2);
        for (const QString& title : f.errorTitles)
            QCOMPARE(title, QStringLiteral("Pelnor"));
    }
};

QTEST_MAIN(MessFormTest)
#include "MessFormTest.moc"
