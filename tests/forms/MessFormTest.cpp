#include "support/FormsFixture.h"
#include "support/TestMoment.h"

#include "platform/gui/Form.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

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
        const QList<QWidget*> controls = MessForm->BoxControls();
        QCOMPARE(controls.size(), 9);
        const QStringList names{"Eve", "Cid", "Abe"};
        for (int entry = 0; entry < 3; ++entry) {
            const int y = 40 * entry;
            const auto* name = qobject_cast<QLabel*>(controls[3 * entry]);
            const auto* last = qobject_cast<QLabel*>(controls[3 * entry + 1]);
            const auto* done = qobject_cast<QPushButton*>(controls[3 * entry + 2]);
            QVERIFY(name && last && done);
            QCOMPARE(name->text(), names[entry]);
            QVERIFY(name->font().bold());
            QCOMPARE(name->pos(), QPoint(80, y + 5));
            QCOMPARE(last->text(), QStringLiteral("Last contacted: 3/10/01"));
            QVERIFY(!last->font().bold());
            QCOMPARE(last->pos(), QPoint(80, y + 20));
            QCOMPARE(done->text(), QStringLiteral("Done"));
            QCOMPARE(done->geometry(), QRect(0, y + 7, 70, 25));
            QVERIFY(done->isVisible());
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
        QCOMPARE(MessForm->BoxControls().size(), 6);
        for (QWidget* label : MessForm->BoxControls().mid(3, 2))
            QVERIFY(label->isVisible());
        QCOMPARE(f.ReadData(), Roster({{"Eve", true}, {"Ann", false}, {"Cid", true}}));

        MessForm->CloseButton->click();
        QVERIFY(!MessForm->isVisible());
        QCOMPARE(f.ReadData(), Roster({{"Eve", true}, {"Ann", false}}) + Block("Cid", 25, test::TestMomentText));
        QVERIFY(f.errors.isEmpty());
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
        QCOMPARE(MessForm->BoxControls().size(), 3 * due);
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
        QCOMPARE(controls.size(), 6);
        QCOMPARE(MessForm->BoxContents->findChildren<QWidget*>().size(), 6);
        QCOMPARE(qobject_cast<QLabel*>(controls[0])->text(), QStringLiteral("P1"));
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
        for (int i = 0; i < 4; ++i) {
            PressKey(Qt::Key_Tab);
            order << MessForm->focusWidget();
        }
        QCOMPARE(order, (QList<QWidget*>{MessForm->RunButton, DoneButton(0), DoneButton(1),
                                         MessForm->CloseButton}));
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
            entries = static_cast<int>(MessForm->BoxControls().size());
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
            seen.entries = static_cast<int>(MessForm->BoxControls().size());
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
        QCOMPARE(afterClose.entries, 3);  // Bob only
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
