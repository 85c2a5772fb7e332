// What a screen reader and a keyboard-only user get: whose contact each
// "Done" button records and the word that it was, the windows' roles, the
// table's keyboard path to the person dialog, and texts read as meant.
// Queried through QAccessible, as the accessibility bridge does.

#include "support/FormsDrive.h"
#include "support/TestMoment.h"

#include "platform/core/Environment.h"
#include "platform/core/LocaleFormats.h"
#include "platform/gui/Notice.h"
#include "roster/Calendar.h"
#include "roster/DateText.h"

#include <QAccessible>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace platform;

namespace {

QAccessibleInterface* Face(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Counts the times a widget is shown, each of which a screen reader hears.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        shows += event->type() == QEvent::Show;
        return false;
    }
};

QPushButton* DoneButton(int entry)
{
    const auto& entries = MessForm->Entries();
    return entry < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(entry)].DoneButton : nullptr;
}

const std::string AnnAndBobDue = Block("Ann Lee", 25, "36960.375") + Block("Cid", 25, test::TestMidnightText)
    + Block("Bob <b>", 25, "46000");

// A date as the program says it in full, in the user's long date format.
QString LongDate(int year, int month, int day)
{
    return QString::fromUtf8(
        roster::DateToLongText(static_cast<roster::DaySerial>(roster::DaysFromCivil(year, month, day)),
                               platform::CurrentFormats()));
}

// What a screen reader reads as a window opens besides its focused control:
// its labels that are tied to nothing else (no relation), in tree order.
QStringList LooseLabels(QAccessibleInterface* node)
{
    QStringList names;
    if (node->role() == QAccessible::StaticText && node->relations().isEmpty() && !node->state().invisible)
        names << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i)
        names << LooseLabels(node->child(i));
    return names;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void doneButtonsSayWhoseContactTheyRecord()
    {
        FormsFixture f({.alert = true, .data = AnnAndBobDue});
        MessForm->Show();
        QCOMPARE(DoneButton(0)->text(), QStringLiteral("Done"));
        QCOMPARE(Face(DoneButton(0))->text(QAccessible::Name), QStringLiteral("Done: Ann Lee"));
        QCOMPARE(Face(DoneButton(0))->text(QAccessible::Description), QStringLiteral("last contacted ") + LongDate(2001, 3, 10));
        QCOMPARE(Face(DoneButton(1))->text(QAccessible::Name), QStringLiteral("Done: Bob <b>"));
        QCOMPARE(Face(DoneButton(1))->text(QAccessible::Description), QStringLiteral("last contacted ") + LongDate(2025, 12, 9));
        QCOMPARE(Face(MessForm)->text(QAccessible::Description), QStringLiteral("2 persons due"));
    }

    // Each entry is one phrase, its date in full, after the heading; the
    // date label beside the name says the same for the eye and is tied to
    // the name, so that it is not read twice. What is seen stays as it was.
    void theReminderIsReadAsItOpens()
    {
        FormsFixture f({.alert = true, .data = AnnAndBobDue});
        MessForm->Show();
        QCOMPARE(LooseLabels(Face(MessForm)),
                 (QStringList{QStringLiteral("Keep in touch with..."),
                              QStringLiteral("Ann Lee, last contacted ") + LongDate(2001, 3, 10),
                              QStringLiteral("Bob <b>, last contacted ") + LongDate(2025, 12, 9)}));
        const QList<QWidget*> controls = MessForm->BoxControls();
        QCOMPARE(qobject_cast<QLabel*>(controls[0])->text(), QStringLiteral("Ann Lee"));
        QCOMPARE(qobject_cast<QLabel*>(controls[1])->text(), QStringLiteral("Last contacted: 3/10/01"));
        const auto related = Face(controls[1])->relations(QAccessible::Label);
        QCOMPARE(related.size(), 1);
        QCOMPARE(related[0].first->object(), controls[0]);
        QCOMPARE(Face(controls[1])->text(QAccessible::Name), QStringLiteral("Last contacted: 3/10/01"));
    }

    void theReminderSaysWhenNobodyIsDue()
    {
        Shown f({.data = Block("Cid", 25, test::TestMidnightText)});
        QString description;
        QStringList loose;
        WhenModal([&](QWidget*) {
            description = Face(MessForm)->text(QAccessible::Description);
            loose = LooseLabels(Face(MessForm));
            MessForm->CloseButton->click();
        });
        MainForm->Button1->click();
        QCOMPARE(description, QStringLiteral("Nobody is due"));
        QCOMPARE(loose, QStringList{QStringLiteral("Keep in touch with...")});
    }

    // The pressed button hides and takes the focus with it: a notification
    // says what was recorded and who is still due, nobody sees it, and the
    // entry and the window, read again, say so too.
    void doneAnnouncesTheContactAndWhoIsLeft()
    {
        FormsFixture f({.alert = true, .data = AnnAndBobDue + Block("Eve Moe", 25, "46000")});
        MessForm->Show();
        ShowCounter counter(MessForm->Notice);
        QAccessibleInterface* notice = Face(MessForm->Notice);
        const struct {
            int entry;
            QString said;
            QString left;
            QStringList loose;
        } presses[] = {
            {1, "Contact with Bob <b> recorded. 2 still due: Ann Lee, Eve Moe.", "2 persons due",
             {"Ann Lee, last contacted " + LongDate(2001, 3, 10), "Bob <b>, contact recorded",
              "Eve Moe, last contacted " + LongDate(2025, 12, 9)}},
            {0, "Contact with Ann Lee recorded. 1 still due: Eve Moe.", "1 person due",
             {"Ann Lee, contact recorded", "Bob <b>, contact recorded", "Eve Moe, last contacted " + LongDate(2025, 12, 9)}},
            {2, "Contact with Eve Moe recorded. Nobody else is due; Enter closes.", "Nobody is due",
             {"Ann Lee, contact recorded", "Bob <b>, contact recorded", "Eve Moe, contact recorded"}},
        };
        int shows = 0;
        for (const auto& press : presses) {
            QTest::mouseClick(DoneButton(press.entry), Qt::LeftButton);
            QCOMPARE(counter.shows, ++shows);
            QCOMPARE(notice->role(), QAccessible::Notification);
            QCOMPARE(notice->text(QAccessible::Name), press.said);
            QCOMPARE(Face(MessForm)->text(QAccessible::Description), press.left);
            QCOMPARE(LooseLabels(Face(MessForm)), QStringList{"Keep in touch with..."} + press.loose);
        }
        QVERIFY(MessForm->Notice->size().isEmpty());
        QVERIFY(notice->parent() && notice->parent()->object() == MessForm);
        QCOMPARE(qobject_cast<QLabel*>(MessForm->BoxControls()[0])->text(), QStringLiteral("Ann Lee"));
    }

    // Frame and dialogs, each with a description that tells it from the others.
    void windowsSayWhatTheyAre()
    {
        FormsFixture f;
        EditForm->EnsureWidgets();
        MainForm->EnsureWidgets();
        const QList<QPair<QWidget*, QAccessible::Role>> windows{
            {MainForm, QAccessible::Window}, {EditForm, QAccessible::Dialog}, {MessForm, QAccessible::Dialog}};
        QStringList descriptions;
        for (const auto& [window, role] : windows) {
            QAccessibleInterface* face = Face(window);
            QCOMPARE(face->role(), role);
            QCOMPARE(face->text(QAccessible::Name), window->windowTitle());
            descriptions << face->text(QAccessible::Description);
            QVERIFY(!descriptions.back().isEmpty());
        }
        QCOMPARE(descriptions.removeDuplicates(), 0);
    }

    void keysOnATableRowOpenThePersonDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("F2") << int(Qt::Key_F2);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("menu key") << int(Qt::Key_Menu);
    }

    void keysOnATableRowOpenThePersonDialog()
    {
        QFETCH(int, key);
        Shown f({.data = Block("Cid", 10, "46360") + Block("Ann", 10, "46360") + Block("Bob", 10, "46360")});
        MainForm->RadioButton1->click();  // by name: Ann, Bob, Cid
        MainForm->Grid->setFocus();
        QTest::keyClick(MainForm->Grid, Qt::Key_Down);  // to Bob's row
        QString edited;
        WhenModal([&edited](QWidget* modal) {
            edited = modal == EditForm ? EditForm->EditName->text() : modal->objectName();
            QTest::mouseClick(EditForm->Button2, Qt::LeftButton);
        });
        QTest::keyClick(MainForm->Grid, Qt::Key(key));
        QCOMPARE(edited, QStringLiteral("Bob"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Return belongs to the window's default button ("Add", disabled while
    // the name entry is empty), not to the table.
    void returnOnTheTableOpensNothing()
    {
        Shown f({.data = Block("Ann", 10, "46360")});
        MainForm->Grid->setFocus();
        bool opened = false;
        WhenModal([&opened](QWidget* modal) {
            opened = true;
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::keyClick(MainForm->Grid, Qt::Key_Return);
        QTest::qWait(20);
        QVERIFY(!opened);
        QCOMPARE(MainForm->Persons.Count(), 1u);
    }

    // Cells are read in full: dates in the user's long format, the
    // interval with its unit, the due marker as a word. The cells show
    // what they showed.
    void cellsAreReadInFull_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("shown");  // Ann's interval, last and next contact, then Cid's
        QTest::addColumn<QStringList>("read");
        QTest::newRow("en_US") << "en_US"
            << QStringList{"10", "12/9/25", "12/19/25 ***", "1", "12/15/26", "12/16/26"}
            << QStringList{"10 days", "December 9, 2025", "December 19, 2025, overdue",
                           "1 day", "December 15, 2026", "December 16, 2026"};
        QTest::newRow("de_DE") << "de_DE"
            << QStringList{"10", "09.12.25", "19.12.25 ***", "1", "15.12.26", "16.12.26"}
            << QStringList{"10 days", "9. Dezember 2025", "19. Dezember 2025, overdue",
                           "1 day", "15. Dezember 2026", "16. Dezember 2026"};
    }

    void cellsAreReadInFull()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, read);
        Shown f({.data = Block("Ann", 10, "46000") + Block("Cid", 1, "46371"),
                 .formats = FormatSettingsFromLocale(QLocale(locale))});
        MainForm->RadioButton1->click();
        QAccessibleTableInterface* table = Face(MainForm->Grid)->tableInterface();
        QVERIFY(table);
        QStringList cells, spoken;
        for (int row = 0; row < 2; ++row) {
            for (int col = 1; col < 4; ++col) {
                cells << MainForm->Grid->Cell(col, row + 1);
                spoken << table->cellAt(row, col)->text(QAccessible::Name);
            }
        }
        QCOMPARE(cells, shown);
        QCOMPARE(spoken, read);
        QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Ann"));
    }

    // The current row and its place are announced as the window opens, as
    // it comes back from the person dialog and from the reminder, and as
    // the order changes: what F2 or Space would open.
    void theCurrentRowIsAnnounced()
    {
        // By next contact Cid, Bob, Ann; by name Ann, Bob, Cid. A name is
        // said as it is, whatever it holds.
        Shown f({.data = Block("Ann", 30, "46360") + Block("Bob", 20, "46360") + Block("Cid %2", 10, "46360")});
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        QAccessibleInterface* notice = Face(MainForm->Notice);
        QCOMPARE(notice->role(), QAccessible::Notification);
        QTRY_COMPARE(notice->text(QAccessible::Name), QStringLiteral("Cid %2, row 1 of 3"));
        ShowCounter counter(MainForm->Notice);

        MainForm->Grid->setFocus();
        QTest::keyClick(MainForm->Grid, Qt::Key_Down);
        WhenModal([](QWidget*) { QTest::mouseClick(EditForm->Button2, Qt::LeftButton); });
        QTest::keyClick(MainForm->Grid, Qt::Key_F2);
        QTRY_COMPARE(counter.shows, 1);
        QVERIFY(MainForm->isActiveWindow());
        QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("Bob, row 2 of 3"));

        QTest::keyClick(MainForm->Grid, Qt::Key_Up);
        MainForm->RadioButton1->setFocus();
        QTest::keyClick(MainForm->RadioButton1, Qt::Key_Space);  // by name
        QTRY_COMPARE(counter.shows, 2);
        QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("Ann, row 1 of 3"));

        WhenModal([](QWidget*) { QTest::mouseClick(MessForm->CloseButton, Qt::LeftButton); });
        QTest::mouseClick(MainForm->Button1, Qt::LeftButton);
        QTRY_COMPARE(counter.shows, 3);
        QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("Ann, row 1 of 3"));
        QVERIFY(MainForm->Notice->size().isEmpty());
        QVERIFY(f.errors.isEmpty());
    }

    void anEmptyTableIsAnnounced()
    {
        Shown f;
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        QTRY_COMPARE(Face(MainForm->Notice)->text(QAccessible::Name), QStringLiteral("No persons"));
    }

    void messagesButtonIsReadWithoutTheProgramsFileName()
    {
        Shown f;
        QCOMPARE(MainForm->Button1->text(), QStringLiteral("Messages (\"Pelnor.exe -m\")"));
        QCOMPARE(Face(MainForm->Button1)->text(QAccessible::Name), QStringLiteral("Messages"));
    }

    // Read-only, yet the arrow keys move through it line by line, and Tab
    // goes on to the next control.
    void helpTextIsReadWithTheKeyboard()
    {
        Shown f;
        QPlainTextEdit* memo = MainForm->Memo1;
        const QString text = memo->toPlainText();
        memo->setFocus();
        QCOMPARE(memo->textCursor().position(), 0);
        QTest::keyClick(memo, Qt::Key_Down);
        QVERIFY(memo->textCursor().position() > 0);
        QTest::keyClicks(memo, "x");
        QTest::keyClick(memo, Qt::Key_Delete);
        QCOMPARE(memo->toPlainText(), text);
        QTest::keyClick(memo, Qt::Key_Tab);
        QVERIFY(!memo->hasFocus());
    }

    void textFieldsAnswerEveryOffset_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* text : {"Eve", "Ann Lee", "a", "", "Hello world.", "12/15/26", " Eve ", "Zoë Åström"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    // Word, character, sentence and line queries at every offset, the end
    // and the cursor included, where Qt's own interface spins for ever at
    // the end of a word: each item is the text's own, at its place, and the
    // items of a kind cover the text once, in order. One attribute run
    // covers the whole text, so that no character is left unread.
    void textFieldsAnswerEveryOffset()
    {
        QFETCH(QString, text);
        FormsFixture f;
        EditForm->EnsureWidgets();
        QLineEdit* edit = EditForm->EditName;
        edit->setText(text);
        QAccessibleTextInterface* face = Face(edit)->textInterface();
        QVERIFY(face);
        const int length = static_cast<int>(text.size());
        QCOMPARE(face->characterCount(), length);
        QCOMPARE(face->text(0, -1), text);

        for (const auto type : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                QAccessible::SentenceBoundary, QAccessible::LineBoundary}) {
            QString covered;
            int start = -1, end = -1;
            for (int offset = 0; offset < length; offset = end) {
                const QString item = face->textAtOffset(offset, type, &start, &end);
                QVERIFY2(start == offset && end > offset, qPrintable(QStringLiteral("type %1 at %2").arg(type).arg(offset)));
                QCOMPARE(item, text.mid(start, end - start));
                covered += item;
                if (end < length) {
                    int nextStart = -1, nextEnd = -1;
                    const QString after = face->textAfterOffset(offset, type, &nextStart, &nextEnd);
                    QCOMPARE(nextStart, end);
                    QCOMPARE(after, text.mid(end, nextEnd - end));
                    int backStart = -1, backEnd = -1;
                    QCOMPARE(face->textBeforeOffset(end, type, &backStart, &backEnd), item);
                    QCOMPARE(QPair(backStart, backEnd), QPair(start, end));
                }
            }
            QCOMPARE(covered, text);
            for (const int offset : {length, -1, -2}) {
                edit->setCursorPosition(length);
                const QString at = face->textAtOffset(offset, type, &start, &end);
                if (type == QAccessible::CharBoundary || length == 0) {
                    QCOMPARE(at, QString());
                    QCOMPARE(QPair(start, end), QPair(-1, -1));
                } else {
                    QCOMPARE(end, length);
                    QCOMPARE(at, text.mid(start));
                }
                face->textAfterOffset(offset, type, &start, &end);
                QCOMPARE(QPair(start, end), QPair(-1, -1));
            }
        }

        for (int offset = 0; offset <= length; ++offset) {
            int start = -1, end = -1;
            face->attributes(offset, &start, &end);
            QCOMPARE(QPair(start, end), QPair(0, length));
        }
        int start = 0, end = 0;
        QCOMPARE(face->textAtOffset(length + 1, QAccessible::WordBoundary, &start, &end), QString());
        QCOMPARE(QPair(start, end), QPair(-1, -1));
    }

    void theWordAtTheEndOfAName()
    {
        FormsFixture f;
        EditForm->EnsureWidgets();
        EditForm->EditName->setText(QStringLiteral("Ann Lee"));
        QAccessibleTextInterface* face = Face(EditForm->EditName)->textInterface();
        int start = -1, end = -1;
        QCOMPARE(face->textAtOffset(7, QAccessible::WordBoundary, &start, &end), QStringLiteral("Lee"));
        QCOMPARE(QPair(start, end), QPair(4, 7));
        QCOMPARE(face->textBeforeOffset(7, QAccessible::WordBoundary, &start, &end), QStringLiteral(" "));
        QCOMPARE(face->textBeforeOffset(7, QAccessible::CharBoundary, &start, &end), QStringLiteral("e"));
        QCOMPARE(QPair(start, end), QPair(6, 7));
        QCOMPARE(Face(EditForm->EditName)->text(QAccessible::Value), QStringLiteral("Ann Lee"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
