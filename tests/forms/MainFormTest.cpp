// The roster window driven as a user drives it: mouse and keys on the real
// widgets, the person dialog answered from the event loop.
#include "support/FormsDrive.h"
#include "support/TestMoment.h"

#include "platform/core/Environment.h"
#include "platform/core/LocaleCollation.h"
#include "platform/gui/Notice.h"

#include <QApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using platform::TStringGrid;

namespace {

// Every modal window that opens while a watch lives is noted (the name the
// person dialog shows) and cancelled, so a click that must open nothing cannot
// hang the test, and a click that must open a person shows whom it opened.
class ModalWatch {
public:
    // Starts polling at once, so a watch has to be constructed before the click it observes. The
    // timer ticks only while an event loop runs, and the loop of the modal window itself counts,
    // which is how a window that blocks the click still gets answered.
    ModalWatch()
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == handled_)
                return;
            // Closing a window can run events, and with them this handler, before the outer call
            // is done. Remembering the window makes such a nested tick return early, so one
            // opening is not noted or cancelled twice.
            handled_ = modal;
            // The name is read before the click below, while the dialog still shows the person it
            // was opened for. Any other window is noted by its object name, so an unexpected one
            // shows up in the failure message.
            opened << (modal == EditForm ? EditForm->EditName->text() : modal->objectName());
            if (modal == EditForm)
                QTest::mouseClick(EditForm->Button2, Qt::LeftButton);
            else
                modal->close();
            // Cleared so that the same window object can be noted again: EditForm serves one
            // person after another, and a test that opens Bob and then Ann expects both names.
            handled_ = nullptr;
        });
        timer_.start();
    }

    // Names in the order the windows opened; it grows over the life of the watch, so a later check
    // in the same scope sees the earlier entries too.
    QStringList opened;

private:
    // The connected lambda holds `this`, and the connection ends with the timer, so no tick can
    // reach a watch that is gone. As a QObject the timer also keeps the watch from being copied.
    QTimer timer_;
    QWidget* handled_ = nullptr;
};

// Rows are counted as the grid counts them: row 0 is the heading and row 1 the first person, so
// RowCount() is one more than the persons shown.
TStringGrid* Grid() { return MainForm->Grid; }

// Types `text` key by key, letters beyond ASCII as a keyboard layout gives them.
void Type(QWidget* widget, const QString& text)
{
    // The letter travels as the event's text and the key code stays unknown, since a line edit
    // inserts the text. The loop goes by UTF-16 unit, so each letter has to fit in one, as a
    // precomposed "ë" does.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A click on the fixed heading row, which is drawn as the grid's header.
void ClickHeading(int col)
{
    QHeaderView* header = Grid()->horizontalHeader();
    // Aims at the middle of the section, in viewport coordinates: a section that starts at 100 and
    // is 50 wide is hit at x = 125.
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2,
                    header->height() / 2);
    // The viewport is the widget that receives a scroll area's mouse events, so the click goes
    // there and not to the header itself.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Joins the blocks in the order given, which is the order of MainForm->Persons. The table sorts
// for itself, so a person's row and roster index often differ, and several tests depend on that.
std::string Roster(std::initializer_list<std::tuple<const char*, int, const char*>> persons)
{
    std::string data;
    for (const auto& [name, interval, lastContact] : persons)
        data += Block(name, interval, lastContact);
    return data;
}

// The roster window's components where they were designed.
const Place Places[] = {
    {"Grid", "MainForm", {0, 0, 417, 589}},
    {"GroupBox1", "MainForm", {432, 80, 249, 81}},
    {"Label1", "GroupBox1", {16, 24, 28, 13}},
    {"Edit1", "GroupBox1", {16, 40, 137, 21}},
    {"AddBtn", "GroupBox1", {168, 40, 67, 22}},
    {"GroupBox2", "MainForm", {432, 8, 249, 57}},
    {"RadioButton1", "GroupBox2", {16, 24, 88, 17}},
    {"RadioButton2", "GroupBox2", {104, 24, 139, 17}},
    {"GroupBox3", "MainForm", {432, 176, 249, 65}},
    {"Button1", "GroupBox3", {16, 24, 217, 25}},
    {"GroupBox4", "MainForm", {432, 256, 249, 177}},
    {"Memo1", "GroupBox4", {8, 24, 233, 145}},
    {"GroupBox5", "MainForm", {432, 448, 249, 57}},
    {"EditFind", "GroupBox5", {16, 24, 137, 21}},
};

// 15 December 2026, 12:00, the fixture's moment.
constexpr double Now = test::TestMoment;

} // namespace

// Each test builds its own fixture, so none relies on another's roster. Dates are day numbers,
// with 46371.5 for the fixture's moment; next contact is last contact plus interval, so 46360 with
// 25 days gives 46385, and the rows sort by that sum unless a test switches to names. A slot
// ending in _data feeds its rows to the slot of the same name.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndComponentsAsLaidOut()
    {
        FormsFixture f({.data = Block("Ann", 25, "46360")});
        QCOMPARE(MainForm->objectName(), QStringLiteral("MainForm"));
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Quorvane"));
        // Checked before and after showing, because a style or layout may still move or resize
        // widgets when the window first appears.
        for (bool shown : {false, true}) {
            if (shown) {
                MainForm->Show();
                QVERIFY(QTest::qWaitForWindowExposed(MainForm));
            }
            QCOMPARE(MainForm->size(), QSize(692, 589));
            // Minimum and maximum equal to the size are what keep the user from resizing the
            // window.
            QCOMPARE(MainForm->minimumSize(), QSize(692, 589));
            QCOMPARE(MainForm->maximumSize(), QSize(692, 589));
            CheckPlaces(MainForm, Places, shown);
        }
        const Qt::WindowFlags flags = MainForm->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    void componentSettings()
    {
        FormsFixture f({.data = Block("Ann", 25, "46360")});
        TStringGrid* grid = Grid();
        QCOMPARE(grid->ColCount(), 4);
        QCOMPARE(grid->ColWidth(0), 146);
        QCOMPARE(grid->ColWidth(1), 56);
        QCOMPARE(grid->ColWidth(2), 84);
        QCOMPARE(grid->ColWidth(3), 104);
        QCOMPARE(grid->rowHeight(0), 16);
        // With one fixed row the heading is drawn by the header, so the header has to be as high
        // as an ordinary row.
        QCOMPARE(grid->horizontalHeader()->height(), 16);
        QCOMPARE(grid->FixedRows(), 1);
        QVERIFY(!grid->verticalHeader()->isVisible());  // no fixed column
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grid->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectItems);
        QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
        QVERIFY(grid->showGrid());

        QVERIFY(MainForm->AddBtn->isDefault());
        // The button follows the entry: it is disabled as long as Edit1 is empty.
        QVERIFY(!MainForm->AddBtn->isEnabled());
        QVERIFY(MainForm->Edit1->text().isEmpty());
        QVERIFY(!MainForm->RadioButton1->isChecked());
        QVERIFY(MainForm->RadioButton2->isChecked());
        // The mode has to agree with the checked button, or the first fill would sort differently
        // from what the window shows.
        QCOMPARE(MainForm->SortMode, roster::TSortMode::ByNextContact);

        QCOMPARE(MainForm->GroupBox1->title(), QStringLiteral("Add new person"));
        QCOMPARE(MainForm->Label1->text(), QStringLiteral("Name"));
        QCOMPARE(MainForm->AddBtn->text(), QStringLiteral("Add"));
        QCOMPARE(MainForm->GroupBox2->title(), QStringLiteral("Sort"));
        QCOMPARE(MainForm->RadioButton1->text(), QStringLiteral("by Name"));
        QCOMPARE(MainForm->RadioButton2->text(), QStringLiteral("by next contact date"));
        QCOMPARE(MainForm->GroupBox3->title(), QStringLiteral("Alert"));
        QCOMPARE(MainForm->Button1->text(), QStringLiteral("Messages (\"Pelnor.exe -m\")"));
        QCOMPARE(MainForm->GroupBox4->title(), QStringLiteral("What is PELNOR?"));

        QVERIFY(MainForm->Memo1->isReadOnly());
        QCOMPARE(MainForm->Memo1->frameShape(), QFrame::NoFrame);
        QVERIFY(MainForm->Memo1->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
        // A text edit paints its background from the Base role. Giving it the form's button
        // colour, together with no frame, makes the help read as plain text and not as an entry
        // field.
        QCOMPARE(MainForm->Memo1->palette().color(QPalette::Base),
                 MainForm->palette().color(QPalette::Button));
    }

    void helpTextLineByLine()
    {
        FormsFixture f({.data = Block("Ann", 25, "46360")});
        // Lines are compared exactly, so the trailing spaces in the list below are part of what is
        // expected.
        const QStringList lines = MainForm->Memo1->toPlainText().split(u'\n');
        const QStringList first = {
            "You have friends you don't see very often?",
            "Or other people you'd like to stay in touch ",
            "with? ",
            "",
            "And you're so forgetful (like me) that you ",
            "never mail, write or call them in time? Then ",
            "this program is for you: PELNOR - The ",
            "Quorvane.",
            "",
            "For each person enter their name, the date ",
            "you last contacted them and the frequency in ",
            "which you would like to keep in touch ",
            "(contact interval in days). Pelnor automatically ",
            "calculates when you should drop them a line ",
            "again.",
            "",
            "Put \"Pelnor.exe -m\" in your Startup folder ",
            "(Autostart) and Pelnor will automatically inform ",
            "you if it's time to contact somebody.",
            "",
        };
        // The 20 lines above are compared word for word and six more have to follow, 26 in all; of
        // those six the test asks only that none is blank.
        QCOMPARE(lines.size(), first.size() + 6);
        for (qsizetype i = 0; i < first.size(); ++i)
            QCOMPARE(lines[i], first[i]);
        for (qsizetype i = first.size(); i < lines.size(); ++i)
            QVERIFY2(!lines[i].trimmed().isEmpty(), qPrintable(QString::number(i + 1)));
    }

    void firstStartWithoutDataFile()
    {
        // A fixture given no data starts without a data file, which leads to the message checked
        // next.
        Shown f;
        QCOMPARE(f.errors, QStringList{"File not found."});
        QCOMPARE(f.errorTitles, QStringList{"Pelnor"});
        QCOMPARE(Grid()->RowCount(), 1);
        // With no person in the table the heading is the sole row and cannot be a fixed one, so it
        // becomes an ordinary row that can be clicked. The clicks below therefore have to prove
        // that row 0 opens nobody.
        QCOMPARE(Grid()->FixedRows(), 0);
        QVERIFY(!Grid()->horizontalHeader()->isVisible());
        // The heading row is an ordinary row of the view.
        QCOMPARE(Grid()->model()->rowCount(), 1);
        const QStringList headings = {"Name", "Interval", "Last contact", "Next contact"};
        for (int col = 0; col < 4; ++col) {
            QCOMPARE(Grid()->Cell(col, 0), headings[col]);
            QCOMPARE(Grid()->model()->index(0, col).data().toString(), headings[col]);
        }

        ModalWatch watch;
        for (int col = 0; col < 4; ++col)
            ClickCell(col, 0);
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, QPoint(200, 300));  // below the rows
        QCOMPARE(watch.opened, QStringList());
        // Row 0 stands for no person, even when it is an ordinary row that takes clicks.
        QCOMPARE(MainForm->SelRow, 0);
        // Still the one message from the start: the clicks on an empty table raised no further
        // error.
        QCOMPARE(f.errors.size(), 1);
    }

    void typingAnnAndEnterAddsHerAndOpensTheDialog()
    {
        Shown f({.data = Block("Bob", 10, "46000")});
        MainForm->Edit1->setFocus();
        QVERIFY(!MainForm->AddBtn->isEnabled());
        QTest::keyClicks(MainForm->Edit1, "Ann");
        QVERIFY(MainForm->AddBtn->isEnabled());

        QStringList seen;
        // Armed before Enter is pressed, because the dialog is answered while it is open. What is
        // recorded here shows the state behind the dialog, so a window that added the person only
        // after the dialog closed would fail.
        WhenModal([&seen](QWidget* modal) {
            // By now Ann is in the roster and the table, the entry emptied.
            seen << (modal == EditForm ? "EditForm" : modal->objectName()) << EditForm->EditName->text()
                 << EditForm->EditInterval->text() << EditForm->EditLastContact->text()
                 << MainForm->Edit1->text() << QString::number(MainForm->AddBtn->isEnabled())
                 << Column(0).join(u',');
            QTest::mouseClick(EditForm->Button2, Qt::LeftButton);
        });
        QTest::keyClick(MainForm->Edit1, Qt::Key_Return);

        // A dialog that never opened would leave `seen` empty and fail here. The new person gets
        // 25 days and today's date. Bob comes first because he is due at 46000 + 10 = 46010, Ann
        // at 46371.5 + 25 = 46396.5.
        QCOMPARE(seen, (QStringList{"EditForm", "Ann", "25", "12/15/26", "", "0", "Bob,Ann"}));
        // The dialog was left through Button2, yet Ann stays: she was added before it opened, and
        // leaving it that way does not take her out again.
        QCOMPARE(MainForm->Persons.Count(), 2u);
        const roster::TPerson& ann = MainForm->Persons[1];
        QCOMPARE(ann.Name, std::string("Ann"));
        QCOMPARE(ann.Interval, 25);
        QCOMPARE(ann.LastContact, Now);
        QVERIFY(MainForm->Edit1->text().isEmpty());
        QVERIFY(!MainForm->AddBtn->isEnabled());
        QCOMPARE(Column(0), (QStringList{"Bob", "Ann"}));
        // Bob's day 46010 is 19 December 2025, long past and so marked with asterisks; Ann's
        // 46396.5 is 9 January 2027.
        QCOMPARE(Column(3), (QStringList{"12/19/25 ***", "1/9/27"}));

        // Spaces are a name too; Enter with an empty entry adds nobody.
        QTest::keyClick(MainForm->Edit1, Qt::Key_Space);
        // The entry is not trimmed before it is judged empty, so one space is enough to enable the
        // button.
        QVERIFY(MainForm->AddBtn->isEnabled());
        QTest::keyClick(MainForm->Edit1, Qt::Key_Backspace);
        QVERIFY(!MainForm->AddBtn->isEnabled());
        ModalWatch watch;
        QTest::keyClick(MainForm->Edit1, Qt::Key_Return);
        QCOMPARE(watch.opened, QStringList());
        QCOMPARE(MainForm->Persons.Count(), 2u);
        QVERIFY(f.errors.isEmpty());
    }

    void clickOnARowOpensThatPersonAndTheHeadingNothing()
    {
        Shown f({.data = Roster({{"Ann", 30, "46360"}, {"Bob", 10, "46360"}, {"Cid", 20, "46360"}})});
        // Due at 46370, 46380 and 46390. In the roster the order is Ann, Bob, Cid, so a row number
        // taken for a roster index would open the wrong person.
        QCOMPARE(Column(0), (QStringList{"Bob", "Cid", "Ann"}));
        {
            ModalWatch watch;
            ClickCell(2, 2);
            QCOMPARE(watch.opened, QStringList{"Cid"});
        }
        {
            // After the dialog: the heading row, other buttons and a bare
            // release open nothing.
            ModalWatch watch;
            ClickHeading(0);
            ClickHeading(3);
            ClickCell(0, 1, Qt::RightButton);
            // The release lands on Ann's row but no press came before it. A release alone must not
            // count as a click.
            QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton, {}, CellCentre(1, 3));
            QCOMPARE(watch.opened, QStringList());
            // Any column of a row opens its person: the last column for Bob, the first for Ann.
            ClickCell(3, 1);
            ClickCell(0, 3);
            QCOMPARE(watch.opened, (QStringList{"Bob", "Ann"}));
        }
        QVERIFY(f.errors.isEmpty());
    }

    void pressOnOneRowReleaseOnAnotherOpensWhereReleased()
    {
        Shown f({.data = Roster({{"Ann", 30, "46360"}, {"Bob", 10, "46360"}, {"Cid", 20, "46360"}})});
        ModalWatch watch;
        QWidget* viewport = Grid()->viewport();
        // Press, moves and release are sent one by one, since a ready-made click would press and
        // release in the same place.
        QTest::mousePress(viewport, Qt::LeftButton, {}, CellCentre(0, 1));
        // Moves with the button held, over the middle row to the last.
        for (int row : {2, 3})
            QTest::mouseMove(viewport, CellCentre(1, row));
        // The selection has followed the held button from row 1 to row 3 before the release, and
        // the release then opens the person of that row.
        QCOMPARE(MainForm->SelRow, 3);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, CellCentre(1, 3));
        QCOMPARE(watch.opened, QStringList{"Ann"});
        // A move without a button selects nothing.
        QTest::mouseMove(viewport, CellCentre(0, 1));
        // -1 stands for no selected column. It is the state after the dialog, and a move over a
        // cell with no button held has to leave it so.
        QCOMPARE(MainForm->SelCol, -1);
    }

    void sortSwitchResortsAtOnceAndBack()
    {
        // Next contacts: bob first, then Carol, then ann; by name letter case
        // does not count.
        Shown f({.data = Roster({{"ann", 30, "46360"}, {"Carol", 20, "46360"}, {"bob", 10, "46360"}})});
        const QStringList byNext = {"bob", "Carol", "ann"};
        const QStringList byName = {"ann", "bob", "Carol"};
        QCOMPARE(Column(0), byNext);
        // A click on the button already checked changes no order: no refill.
        Grid()->SetCell(0, 1, QStringLiteral("marked"));
        // Any refill would write the name back over "marked", so the text surviving the click
        // proves that the table was not filled again.
        QTest::mouseClick(MainForm->RadioButton2, Qt::LeftButton);
        QCOMPARE(Grid()->Cell(0, 1), QStringLiteral("marked"));
        QTest::mouseClick(MainForm->RadioButton1, Qt::LeftButton);
        QCOMPARE(MainForm->SortMode, roster::TSortMode::ByName);
        QCOMPARE(Column(0), byName);
        // The intervals follow their names: ann 30, bob 10, Carol 20. Sorting the name column
        // alone would leave 10, 20, 30.
        QCOMPARE(Column(1), (QStringList{"30", "10", "20"}));  // rows move whole
        QTest::mouseClick(MainForm->RadioButton2, Qt::LeftButton);
        QCOMPARE(MainForm->SortMode, roster::TSortMode::ByNextContact);
        QCOMPARE(Column(0), byNext);
        // The keyboard switches too.
        MainForm->RadioButton2->setFocus();
        QTest::keyClick(MainForm->RadioButton2, Qt::Key_Left);
        QVERIFY(MainForm->RadioButton1->isChecked());
        QCOMPARE(Column(0), byName);
        ModalWatch watch;  // the rows still open their own persons
        ClickCell(0, 2);
        // Sorted by name, row 2 is bob, who is third in the roster. Counting rows straight into
        // the roster would have opened Carol, the second.
        QCOMPARE(watch.opened, QStringList{"bob"});
    }

    // A birthday within a week reads so after the name, the note's marker
    // kept; a screen reader hears when, and the age. On 15 December 2026, a
    // Tuesday.
    void aBirthdayWithinAWeekReadsSoAfterTheName()
    {
        // Puts the line ahead of the block's last two characters, so that it lands inside the
        // person's block and not after it. The block is taken by value, so the caller's string
        // stays as it was.
        auto with = [](std::string block, const std::string& line) { return block.insert(block.size() - 2, line); };
        Shown f({.data = with(Block("Ann", 25, "46360"), "Birthday 1986-12-18\r\n")
                     + with(Block("Bob", 25, "46361"), "Birthday --12-23\r\n")
                     + with(Block("Cy", 25, "46362"), "Note x\r\nBirthday --12-15\r\n")
                     + with(Block("Dee", 25, "46363"), "Birthday 2026-12-14\r\n")});
        // Ann's birthday is three days off and Cy's is today. Bob's is eight days off, just
        // outside the week, and Dee's was yesterday, so neither is marked.
        QCOMPARE(Column(0), (QStringList{"Ann (birthday)", "Bob", "Cy (note, birthday)", "Dee"}));
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(Grid())->tableInterface();
        QVERIFY(table);
        QStringList spoken;
        // Rows count from 0 here: the accessible table leaves out the heading, so its row 0 is the
        // grid's row 1.
        for (int row = 0; row < 4; ++row)
            spoken << table->cellAt(row, 0)->text(QAccessible::Name);
        // The age needs a year of birth: Ann's 1986 gives 40 in 2026, while Cy's date has none and
        // is spoken without an age.
        QCOMPARE(spoken, (QStringList{"Ann (birthday); Birthday on Friday, December 18, turns 40", "Bob",
                                      "Cy (note, birthday); Birthday today", "Dee"}));
    }

    void dueMarkerAsOfTheLastFill()
    {
        // Next contact exactly now: not yet due.
        Shown f({.data = Roster({{"Ann", 25, "46346.5"}, {"Bob", 40, "46360"}})});
        // Ann is due at 46346.5 + 25 = 46371.5, the very moment of the clock. The marker needs a
        // time strictly past, so she has none yet.
        QCOMPARE(Column(3), (QStringList{"12/15/26", "1/13/27"}));
        // One millisecond as a fraction of a day, the day having 86400000 of them: the smallest
        // step that makes Ann overdue.
        f.clock.Set(Now + 1.0 / 86400000.0);
        // Lets pending events run, so that a refill waiting in the queue would show in the next
        // check.
        QTest::qWait(0);
        QCOMPARE(Column(3), (QStringList{"12/15/26", "1/13/27"}));  // no timer refills
        // Switching the sort order refills the table, and the fill is what compares the dates with
        // the clock; the marker appears now and not when the time passed.
        QTest::mouseClick(MainForm->RadioButton1, Qt::LeftButton);
        QCOMPARE(Column(3), (QStringList{"12/15/26 ***", "1/13/27"}));
    }

    void deletingAStrangerChangesNothing()
    {
        Shown f({.data = Roster({{"Ann", 25, "46360"}, {"Bob", 40, "46360"}})});
        // Equal to Ann in name, interval and last contact, but another object. Persons are told
        // apart by address, so equal values must not be enough to delete her.
        roster::TPerson stranger{"Ann", 25, 46360.0, std::nullopt};
        Grid()->SetCell(0, 1, QStringLiteral("marked"));
        MainForm->DeletePerson(&stranger);
        QCOMPARE(MainForm->Persons.Count(), 2u);
        QCOMPARE(Grid()->Cell(0, 1), QStringLiteral("marked"));  // no refill
        MainForm->DeletePerson(&MainForm->Persons[0]);
        QCOMPARE(MainForm->Persons.Count(), 1u);
        QCOMPARE(Column(0), QStringList{"Bob"});
    }

    void tabOrderAndKeyboard()
    {
        Shown f({.data = Roster({{"Ann", 25, "46360"}, {"Bob", 40, "46360"}})});
        // Keyboard focus exists only in an active window; without the wait
        // QApplication::focusWidget() could be null.
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        MainForm->Edit1->setFocus();
        QTest::keyClicks(MainForm->Edit1, "x");  // so that Add takes part
        const auto tabOrder = [] {
            Grid()->setFocus();
            QStringList order;
            // Ten steps for nine stops: the tenth entry has to be the grid again, which proves
            // that the order closes into a ring.
            for (int i = 0; i < 10; ++i) {
                order << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            return order;
        };
        // The sort group is entered at its checked button.
        QCOMPARE(tabOrder(), (QStringList{"Grid", "Edit1", "AddBtn", "RadioButton2", "Button1",
                                          "Memo1", "EditFind", "ImportButton", "ExportButton", "Grid"}));
        MainForm->RadioButton2->setFocus();
        QTest::keyClick(MainForm->RadioButton2, Qt::Key_Left);
        QVERIFY(MainForm->RadioButton1->isChecked());
        QCOMPARE(MainForm->SortMode, roster::TSortMode::ByName);
        QCOMPARE(tabOrder(), (QStringList{"Grid", "Edit1", "AddBtn", "RadioButton1", "Button1",
                                          "Memo1", "EditFind", "ImportButton", "ExportButton", "Grid"}));

        // Arrow keys move the current cell and report it; nothing opens
        // until a release over the grid.
        Grid()->setFocus();
        ModalWatch watch;
        QTest::keyClick(Grid(), Qt::Key_Down);
        // The current cell was in row 1, so one step down reaches row 2, and SelRow has to report
        // the same row as the grid.
        QCOMPARE(Grid()->Row(), 2);
        QCOMPARE(MainForm->SelRow, 2);
        QTest::keyClick(Grid(), Qt::Key_Right);
        QCOMPARE(MainForm->SelCol, 1);
        QCOMPARE(watch.opened, QStringList());
        // Enter in the grid presses the default button.
        QTest::keyClick(Grid(), Qt::Key_Return);
        // "x" is still in the entry from the start of the test, so the default button is enabled
        // and adds that person.
        QCOMPARE(watch.opened, QStringList{"x"});
    }

    // Each arrow key moves round the sort group, checking the button it
    // reaches (and so sorting); Tab and Shift+Tab then leave the group.
    void arrowKeysGoRoundTheSortGroup_data()
    {
        // Stored as int because QFETCH has to name exactly the type of the column; the test casts
        // it back to Qt::Key.
        QTest::addColumn<int>("key");
        QTest::newRow("Up") << int(Qt::Key_Up);
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Left") << int(Qt::Key_Left);
        QTest::newRow("Right") << int(Qt::Key_Right);
    }

    void arrowKeysGoRoundTheSortGroup()
    {
        QFETCH(int, key);
        Shown f({.data = Roster({{"ann", 30, "46360"}, {"bob", 10, "46360"}})});
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        QRadioButton* byName = MainForm->RadioButton1;
        QRadioButton* byNext = MainForm->RadioButton2;
        byNext->setFocus();
        // With two buttons in the group every arrow leads to the other one, so a first press
        // reaches byName and a second comes back round.
        QTest::keyClick(byNext, Qt::Key(key));
        QVERIFY(byName->hasFocus());
        QVERIFY(byName->isChecked() && !byNext->isChecked());
        QCOMPARE(Column(0), (QStringList{"ann", "bob"}));
        QTest::keyClick(byName, Qt::Key(key));
        QVERIFY(byNext->hasFocus());
        QVERIFY(byNext->isChecked());
        QCOMPARE(Column(0), (QStringList{"bob", "ann"}));

        // A third press leaves byName checked, which differs from the state at the start.
        // Shift+Tab from Button1 has to return to the button checked now, not to the initial one.
        QTest::keyClick(byNext, Qt::Key(key));
        QTest::keyClick(byName, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), MainForm->Button1);
        QTest::keyClick(MainForm->Button1, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), byName);
        QTest::keyClick(byName, Qt::Key_Backtab);  // "Add" is disabled
        QCOMPARE(QApplication::focusWidget(), MainForm->Edit1);
    }

    // The read-only help text keeps Enter for itself, as a multi-line field does.
    void enterInTheHelpTextAddsNobody()
    {
        Shown f({.data = Block("Ann", 25, "46360")});
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        MainForm->Edit1->setFocus();
        // Without this text the default button would be disabled and the test would pass even if
        // Enter went through to it.
        QTest::keyClicks(MainForm->Edit1, "x");  // "Add" is enabled
        MainForm->Memo1->setFocus();
        ModalWatch watch;
        QTest::keyClick(MainForm->Memo1, Qt::Key_Return);
        QCOMPARE(watch.opened, QStringList());
        // One person, as at the start: had the memo let Enter through, "x" would have been added
        // as a second.
        QCOMPARE(MainForm->Persons.Count(), 1u);
    }

    // Names that differ only in accents or case are found by one typed text,
    // in the table's order, and a row of the narrowed table opens its own
    // person; Esc gives back the whole table.
    void findNarrowsOpensAndClears_data()
    {
        // The same steps have to give the same names in the same order under both locales.
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << QStringLiteral("en_US");
        QTest::newRow("de_DE") << QStringLiteral("de_DE");
    }

    void findNarrowsOpensAndClears()
    {
        QFETCH(QString, locale);
        // Due soonest first: Zoë, then ZOE, then Zoe; Müller is found by "mul".
        Shown f({.data = Roster({{"Ann", 25, "46360"}, {"Zoe Baker", 30, "46360"}, {"Bob Zoeller", 40, "46360"},
                                 {"ZOE CLARK", 20, "46360"}, {"Zo\xC3\xAB Adams", 10, "46360"},
                                 {"M\xC3\xBCller", 5, "46360"}})});
        const platform::LocaleCollation collation{QLocale(locale)};
        // Makes the comparisons follow the locale of the data row and not that of the machine the
        // test runs on.
        platform::SetCollationForTest(&collation);
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        // The shortcut is sent to the window and not to the find field, since it has to work from
        // elsewhere.
        QTest::keyClick(MainForm, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), MainForm->EditFind);
        Type(MainForm->EditFind, QStringLiteral("zoë"));
        // Due at 46370, 46380, 46390 and 46400. The match ignores case and accents and may lie
        // inside the name, which is why Bob Zoeller is found too.
        QCOMPARE(Column(0), (QStringList{"Zoë Adams", "ZOE CLARK", "Zoe Baker", "Bob Zoeller"}));
        // Persons found out of all in the roster; the heading row is not counted.
        QCOMPARE(MainForm->FindCount->text(), QStringLiteral("4 of 6"));
        QCOMPARE(MainForm->FindCount->pos(), QPoint(168, 27));
        QCOMPARE(MainForm->FindCount->size(), MainForm->FindCount->sizeHint());
        // Retried until it holds, as the notice may be set a little after the table has been
        // narrowed.
        QTRY_COMPARE(MainForm->Notice->accessibleName(), QStringLiteral("4 of 6"));
        MainForm->RadioButton1->click();
        // Sorting again keeps the table narrowed: the same four persons, now by name.
        QCOMPARE(Column(0), (QStringList{"Bob Zoeller", "Zoë Adams", "Zoe Baker", "ZOE CLARK"}));

        // Enter goes on to the table, whose second row is Zoë whatever her
        // place in the roster or in the whole table.
        QTest::keyClick(MainForm->EditFind, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Grid());
        ModalWatch watch;
        // Zoë Adams is fifth in the roster and would stand in row 4 of the whole table sorted by
        // name, so row 2 finds her only if the narrowed rows keep track of their persons.
        ClickCell(0, 2);
        QTRY_COMPARE(watch.opened, QStringList{"Zoë Adams"});
        QCOMPARE(MainForm->FindCount->text(), QStringLiteral("4 of 6"));

        MainForm->EditFind->setFocus();
        QTest::keyClicks(MainForm->EditFind, "x");
        // No name contains an "x", so the heading alone is left, and the click on row 0 below must
        // add nothing to the watch's list.
        QCOMPARE(Grid()->RowCount(), 1);
        QCOMPARE(MainForm->FindCount->text(), QStringLiteral("0 of 6"));
        ClickCell(0, 0);
        QCOMPARE(watch.opened, QStringList{"Zoë Adams"});
        MainForm->EditFind->clear();
        QTest::keyClicks(MainForm->EditFind, "MUL");
        QCOMPARE(Column(0), QStringList{"Müller"});

        QTest::keyClick(MainForm->EditFind, Qt::Key_Escape);
        QCOMPARE(MainForm->EditFind->text(), QString());
        // Six persons and the heading. With nothing to find the count is emptied, and the notice
        // says instead that all are shown.
        QCOMPARE(Grid()->RowCount(), 7);
        QCOMPARE(MainForm->FindCount->text(), QString());
        QTRY_COMPARE(MainForm->Notice->accessibleName(), QStringLiteral("All 6 shown"));
    }

    void aNoteIsMarkedBesideTheNameAlone()
    {
        std::string ann = Block("Ann", 25, "46360");
        // Placed ahead of the block's last two characters, as in the birthday test, so the note
        // belongs to Ann.
        ann.insert(ann.size() - 2, "Note Call back\r\n");
        Shown f({.data = ann + Block("Bob", 40, "46360")});
        QCOMPARE(Column(0), (QStringList{"Ann (note)", "Bob"}));
        // The spoken position counts persons: Ann is in the grid's row 1 and is row 1 of 2, not of
        // 3.
        QCOMPARE(MainForm->CurrentRowText(), QStringLiteral("Ann (note), row 1 of 2"));
    }

    // "Add" shows whom it added, though the table was narrowed to others.
    void addClearsTheFind()
    {
        Shown f({.data = Roster({{"Ann", 25, "46360"}, {"Bob", 40, "46360"}})});
        // "bo" finds Bob alone, leaving two rows with the heading. Cid would not match it, so he
        // could not be seen if the find stayed.
        MainForm->EditFind->setText(QStringLiteral("bo"));
        QCOMPARE(Grid()->RowCount(), 2);
        WhenModal([](QWidget*) { QTest::mouseClick(EditForm->Button2, Qt::LeftButton); });
        MainForm->Edit1->setText(QStringLiteral("Cid"));
        QTest::mouseClick(MainForm->AddBtn, Qt::LeftButton);
        QCOMPARE(MainForm->EditFind->text(), QString());
        // The heading and three persons: the whole table is back, with Cid in it.
        QCOMPARE(Grid()->RowCount(), 4);
    }

    void everyControlHasAnAccessibleName()
    {
        FormsFixture f({.data = Block("Ann", 25, "46360")});
        CheckAccessibleNames(MainForm, Places);
    }

    // A name keeps its bytes through the table and the dialog's "Ok".
    void namesKeepTheirBytes_data()
    {
        // `name` holds the bytes as they stand in the data file and `shown` the text expected on
        // screen. The byte FC alone is not valid UTF-8, so the first row has to be read as
        // Windows-1252, and the second as UTF-8.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Windows-1252") << QByteArray("M\xFCller") << QStringLiteral("Müller");
        QTest::newRow("UTF-8") << QByteArray("Zo\xC3\xAB") << QStringLiteral("Zoë");
        QTest::newRow("spaces and a tab") << QByteArray(" Ann\tLee  ") << QStringLiteral(" Ann\tLee  ");
        // Longer than the 32767 characters a QLineEdit takes by default, so an edit left at that
        // limit would cut the name short.
        const QByteArray longName(40000, 'a');
        QTest::newRow("40 000 letters") << longName << QString::fromLatin1(longName);
    }

    void namesKeepTheirBytes()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        const std::string data = Block(name.toStdString(), 25, "46360");
        Shown f({.data = data});
        QCOMPARE(Grid()->Cell(0, 1), shown);
        QString edited;
        WhenModal([&edited](QWidget*) {
            edited = EditForm->EditName->text();
            // Enter accepts the dialog without a change, which sends the shown text back through
            // the conversion to bytes.
            QTest::keyClick(EditForm->EditName, Qt::Key_Return);
        });
        ClickCell(0, 1);
        QCOMPARE(edited, shown);
        // Compared as bytes: a Windows-1252 name rewritten as UTF-8 would look the same in the
        // table but fail here.
        QCOMPARE(QByteArray::fromStdString(MainForm->Persons[0].Name), name);
        MainForm->SaveFile();
        // The saved file has to equal the original data in full, so neither the name nor the
        // fields around it may change on the way.
        QCOMPARE(QByteArray::fromStdString(f.ReadData()), QByteArray::fromStdString(data));
        QVERIFY(f.errors.isEmpty());
    }
};

// Supplies main() with the QApplication the widgets need. The class is declared in a .cpp file, so
// its moc output has to be included below for the test slots to be found.
QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
