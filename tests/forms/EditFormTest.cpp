// The person dialog opened as the user opens it (a click on a row, or "Add")
// and answered with keys and clicks on its real widgets.
#include "support/FormsDrive.h"

#include "platform/core/LocaleFormats.h"
#include "platform/gui/Form.h"
#include "roster/Calendar.h"

#include <QApplication>
#include <QtTest>

#include <optional>

namespace {

// Adds a person by name through the entry field and Enter.
void AddByName(const QString& name)
{
    MainForm->Edit1->setFocus();
    QTest::keyClicks(MainForm->Edit1, name);
    QTest::keyClick(MainForm->Edit1, Qt::Key_Return);
}

// Replaces a field's text by typing, as a user does.
void Retype(QLineEdit* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            // QtTest types only ASCII; other letters come as the text of a key.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &key);
        }
    }
}

QString Shown3()
{
    return EditForm->EditName->text() + u'|' + EditForm->EditInterval->text() + u'|'
        + EditForm->EditLastContact->text();
}

// Runs `action` on the person dialog once it is showing; whatever the action
// leaves open (a failed check returns early) is cancelled, so no test hangs.
void WhenDialog(std::function<void()> action)
{
    WhenModal([action = std::move(action)](QWidget*) {
        if (QApplication::activeModalWidget() == EditForm)
            action();
        if (EditForm->Modal() && EditForm->ModalResult() == platform::mrNone)
            EditForm->Close();
    });
}

bool DialogClosed()
{
    return !EditForm->isVisible() && !QApplication::activeModalWidget();
}

} // namespace

class EditFormTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndComponentsAsLaidOut()
    {
        const Place places[] = {
            {"Bevel1", "EditForm", {0, 0, 209, 161}},
            {"Label1", "EditForm", {16, 16, 28, 13}},
            {"Label2", "EditForm", {16, 64, 35, 13}},
            {"Label3", "EditForm", {112, 64, 59, 13}},
            {"EditName", "EditForm", {16, 32, 177, 21}},
            {"EditInterval", "EditForm", {16, 80, 81, 21}},
            {"EditLastContact", "EditForm", {112, 80, 81, 21}},
            {"Button1", "EditForm", {112, 120, 81, 25}},
            {"Button2", "EditForm", {16, 120, 81, 25}},
            {"Button3", "EditForm", {16, 168, 177, 25}},
            {"Label4", "EditForm", {16, 212, 90, 13}},
            {"EditRemindFrom", "EditForm", {112, 208, 81, 21}},
            {"Label6", "EditForm", {16, 240, 90, 13}},
            {"EditBirthday", "EditForm", {112, 236, 81, 21}},
            {"Label5", "EditForm", {16, 268, 28, 13}},
            {"EditNote", "EditForm", {16, 284, 177, 65}},
        };
        Shown f({.data = Block("Ann", 25, "46360")});
        QCOMPARE(EditForm->objectName(), QStringLiteral("EditForm"));
        QCOMPARE(EditForm->windowTitle(), QStringLiteral("Edit Person"));
        QCOMPARE(EditForm->Label1->text(), QStringLiteral("Name"));
        QCOMPARE(EditForm->Label2->text(), QStringLiteral("Interval"));
        QCOMPARE(EditForm->Label3->text(), QStringLiteral("Last contact"));
        QCOMPARE(EditForm->Button1->text(), QStringLiteral("Ok"));
        QCOMPARE(EditForm->Button2->text(), QStringLiteral("Cancel"));
        QCOMPARE(EditForm->Button3->text(), QStringLiteral("Delete person"));
        QVERIFY(EditForm->Button1->isDefault());
        CheckPlaces(EditForm, places, false);
        CheckAccessibleNames(EditForm, places);
        // The outer size counts the frame, estimated until the window system
        // reports its own.
        QCOMPARE(EditForm->Width(), 217);
        QCOMPARE(EditForm->Height(), 392);

        const QSize screen = platform::ScreenSize();
        QPoint centred;
        QStringList tabOrder;
        QPoint placed;
        WhenDialog([&] {
            QCOMPARE(EditForm->size(), QSize(209, 365));
            placed = EditForm->pos();
            centred = QPoint((screen.width() - EditForm->Width()) / 2,
                             (screen.height() - EditForm->Height()) / 2);
            CheckPlaces(EditForm, places, true);
            EditForm->EditName->setFocus();
            for (int i = 0; i < 10; ++i) {
                tabOrder << EditForm->focusWidget()->objectName();
                QTest::keyClick(EditForm->focusWidget(), Qt::Key_Tab);
            }
            // Resizable; the bevel keeps the full width along the top.
            QVERIFY(EditForm->minimumSize() != EditForm->maximumSize());
            EditForm->resize(320, 260);
            QTRY_COMPARE(EditForm->Bevel1->geometry(), QRect(0, 0, 320, 161));
            EditForm->resize(209, 365);
            EditForm->move(centred + QPoint(40, 30));
            QTest::mouseClick(EditForm->Button2, Qt::LeftButton);
        });
        ClickCell(0, 1);
        QCOMPARE(placed, centred);
        QCOMPARE(tabOrder, (QStringList{"EditName", "EditInterval", "EditLastContact", "EditRemindFrom",
                                        "EditBirthday", "EditNote", "Button1", "Button2", "Button3", "EditName"}));

        // Later showings come up where the dialog was last hidden.
        WhenDialog([&] {
            placed = EditForm->pos();
            QTest::mouseClick(EditForm->Button2, Qt::LeftButton);
        });
        ClickCell(0, 1);
        QCOMPARE(placed, centred + QPoint(40, 30));
    }

    // A postponement ("Later") is seen in the dialog, cleared by emptying
    // the field, and set to another day by typing one; left as shown, it
    // keeps its exact moment.
    void remindFromIsShownClearedAndTyped()
    {
        Shown f({.data = "Name Ann\r\nContactInterval 25\r\nLastContact 36960.375\r\nRemindFrom 46372.25\r\n\r\n"});
        const struct {
            const char* typed;  // null: left as shown
            std::optional<double> remindFrom;
        } steps[] = {
            {nullptr, 46372.25},
            {"12/20/26", double(roster::DaysFromCivil(2026, 12, 20))},
            {"", std::nullopt},
        };
        QStringList shown;
        for (const auto& step : steps) {
            WhenDialog([&] {
                shown << EditForm->EditRemindFrom->text();
                if (step.typed)
                    EditForm->EditRemindFrom->setText(QString::fromLatin1(step.typed));
                QTest::mouseClick(EditForm->Button1, Qt::LeftButton);
            });
            ClickCell(0, 1);
            QCOMPARE(MainForm->Persons[0].RemindFrom, step.remindFrom);
        }
        QCOMPARE(shown, (QStringList{"12/16/26", "12/16/26", "12/20/26"}));
        QVERIFY(f.errors.isEmpty());
    }

    // The birthday in the regional format, with the year or without: shown,
    // typed, refused when it is no day (the other fields kept), and gone
    // when emptied; the data file keeps the vCard's form.
    void birthdayIsShownTypedAndCleared_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("shown");   // before each step
        QTest::addColumn<QStringList>("typed");   // each step's text
        QTest::addColumn<QString>("refused");     // the step's text that is no day
        QTest::newRow("en_US") << QStringLiteral("en_US")
                               << QStringList{"12/20/1986", "2/29", "2/29"}
                               << QStringList{"2/29", "4/31/1990", ""} << QStringLiteral("4/31/1990");
        QTest::newRow("de_DE") << QStringLiteral("de_DE")
                               << QStringList{"20.12.1986", "29.02.", "29.02."}
                               << QStringList{"29.2.", "31.04.1990", ""} << QStringLiteral("31.04.1990");
    }

    void birthdayIsShownTypedAndCleared()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, typed);
        QFETCH(QString, refused);
        Shown f({.data = "Name Ann\r\nContactInterval 25\r\nLastContact 46360\r\nBirthday 1986-12-20\r\n\r\n",
                 .formats = platform::FormatSettingsFromLocale(QLocale(locale))});
        const std::optional<roster::TBirthday> after[] = {roster::TBirthday{0, 2, 29}, roster::TBirthday{0, 2, 29},
                                                          std::nullopt};
        QStringList seen;
        QString described;
        for (int i = 0; i < typed.size(); ++i) {
            WhenDialog([&] {
                seen << EditForm->EditBirthday->text();
                Retype(EditForm->EditBirthday, typed[i]);
                if (i == 0)
                    described = EditForm->EditBirthday->accessibleDescription();
                // Typed with the note: a refused birthday keeps the note.
                if (typed[i] == refused)
                    EditForm->EditNote->setPlainText(QStringLiteral("kept"));
                QTest::mouseClick(EditForm->Button1, Qt::LeftButton);
            });
            ClickCell(0, 1);
            QCOMPARE(MainForm->Persons[0].Birthday, after[i]);
        }
        QCOMPARE(seen, shown);
        QCOMPARE(f.errors, QStringList{QStringLiteral("'%1' is not a valid date.").arg(refused)});
        QCOMPARE(MainForm->Persons[0].Note, std::string("kept"));
        QVERIFY2(described.startsWith(locale == QLatin1String("de_DE") ? QStringLiteral("29. Februar; ")
                                                                        : QStringLiteral("February 29; ")),
                 qPrintable(described));
        MainForm->SaveFile();
        QVERIFY(f.ReadData().find("\r\nBirthday") == std::string::npos);
    }

    // The note: shown with its line breaks, kept byte for byte when left as
    // shown, typed with Enter for a new line and Tab to move on, and gone
    // when emptied.
    void noteIsShownTypedAndCleared()
    {
        Shown f({.data = "Name Ann\r\nContactInterval 25\r\nLastContact 36960.375\r\nNote caf\xE9\\nline 2\r\n\r\n"});
        QString shown;
        WhenDialog([&] {
            shown = EditForm->EditNote->toPlainText();
            QTest::mouseClick(EditForm->Button1, Qt::LeftButton);
        });
        ClickCell(0, 1);
        QCOMPARE(shown, QStringLiteral("café\nline 2"));
        QCOMPARE(MainForm->Persons[0].Note, std::string("caf\xE9\nline 2"));

        bool stillOpen = false;
        QString tabbedTo;
        WhenDialog([&] {
            EditForm->EditNote->setFocus();
            EditForm->EditNote->selectAll();
            QTest::keyClicks(EditForm->EditNote, "Ask about");
            QTest::keyClick(EditForm->EditNote, Qt::Key_Return);
            QTest::keyClicks(EditForm->EditNote, "the\u00a0move");
            stillOpen = EditForm->isVisible();
            QTest::keyClick(EditForm->EditNote, Qt::Key_Tab);
            tabbedTo = EditForm->focusWidget()->objectName();
            QTest::keyClick(EditForm->focusWidget(), Qt::Key_Return);
        });
        ClickCell(0, 1);
        QVERIFY(stillOpen);
        QCOMPARE(tabbedTo, QStringLiteral("Button1"));
        QCOMPARE(MainForm->Persons[0].Note, std::string("Ask about\nthe\xC2\xA0move"));

        WhenDialog([&] {
            EditForm->EditNote->clear();
            QTest::mouseClick(EditForm->Button1, Qt::LeftButton);
        });
        ClickCell(0, 1);
        QCOMPARE(MainForm->Persons[0].Note, std::string());
        QVERIFY(f.errors.isEmpty());
    }

    // What "Ok" and "Delete person" leave behind. The dialog opens on the
    // person added by name when `added` is given, else on the data file's
    // only person; the fields are retyped where a text is given.
    void okAndDelete_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("typed");  // name, interval, date; null: untouched
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("interval");
        QTest::addColumn<double>("lastContact");
        QTest::addColumn<QString>("error");

        const QByteArray bob = QByteArray::fromStdString(Block("Bob", 10, "46000"));
        const QByteArray ann = QByteArray::fromStdString(Block("Ann", 25, "46360.375"));
        const QStringList untouched = {QString(), QString(), QString()};
        QTest::newRow("Ok unchanged keeps the time of day")
            << bob << "Ann" << "Ann|25|12/15/26" << untouched << "Enter"
            << true << QByteArray("Ann") << 25 << test::TestMoment << QString();
        QTest::newRow("a date typed again is taken at midnight")
            << ann << "" << "Ann|25|12/4/26" << QStringList{QString(), QString(), "12/04/26"} << "Enter"
            << true << QByteArray("Ann") << 25 << 46360.0 << QString();
        QTest::newRow("interval abc")
            << ann << "" << "Ann|25|12/4/26" << QStringList{"Bea", "abc", QString()} << "Enter"
            << true << QByteArray("Bea") << 25 << 46360.375
            << "'abc' is not a valid integer value.";
        QTest::newRow("date 31.12.2001 under /")
            << ann << "" << "Ann|25|12/4/26" << QStringList{"Zoë", "7", "31.12.2001"} << "Ok"
            << true << QByteArray("Zo\xC3\xAB") << 7 << 46360.375 << "'31.12.2001' is not a valid date.";
        QTest::newRow("empty name")
            << ann << "" << "Ann|25|12/4/26" << QStringList{"", "-3", "1/2/03"} << "Ok"
            << true << QByteArray() << -3 << double(roster::DaysFromCivil(2003, 1, 2)) << QString();
        QTest::newRow("a typed two-digit year is read into this century")
            << ann << "" << "Ann|25|12/4/26" << QStringList{QString(), QString(), "12/30/99"} << "Enter"
            << true << QByteArray("Ann") << 25 << double(roster::DaysFromCivil(2099, 12, 30))
            << QString();
        QTest::newRow("Delete person just added")
            << bob << "Ann" << "Ann|25|12/15/26" << untouched << "Delete person"
            << false << QByteArray() << 0 << 0.0 << QString();
    }

    void okAndDelete()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, added);
        QFETCH(QString, shown);
        QFETCH(QStringList, typed);
        QFETCH(QString, press);
        QFETCH(bool, kept);
        QFETCH(QByteArray, name);
        QFETCH(int, interval);
        QFETCH(double, lastContact);
        QFETCH(QString, error);

        Shown f({.data = data.toStdString()});
        const std::size_t before = MainForm->Persons.Count();
        QString seen;
        WhenDialog([&] {
            seen = Shown3();
            QLineEdit* fields[] = {EditForm->EditName, EditForm->EditInterval, EditForm->EditLastContact};
            for (int i = 0; i < 3; ++i)
                if (!typed[i].isNull())
                    Retype(fields[i], typed[i]);
            if (press == QLatin1String("Enter"))
                QTest::keyClick(EditForm->focusWidget(), Qt::Key_Return);
            else if (press == QLatin1String("Ok"))
                QTest::mouseClick(EditForm->Button1, Qt::LeftButton);
            else
                QTest::mouseClick(EditForm->Button3, Qt::LeftButton);
        });
        if (added.isEmpty())
            ClickCell(0, 1);
        else
            AddByName(added);

        QCOMPARE(seen, shown);
        QVERIFY(DialogClosed());
        QCOMPARE(f.errors, error.isEmpty() ? QStringList() : QStringList{error});
        const std::size_t count = MainForm->Persons.Count();
        QCOMPARE(count, before + (!added.isEmpty() && kept ? 1 : 0));
        QCOMPARE(MainForm->Grid->RowCount(), static_cast<int>(count) + 1);
        if (!kept) {
            QVERIFY(!Column(0).contains(added));
            return;
        }
        const roster::TPerson& person = MainForm->Persons[count - 1];
        QCOMPARE(QByteArray::fromStdString(person.Name), name);
        QCOMPARE(person.Interval, interval);
        QCOMPARE(person.LastContact, lastContact);
        QVERIFY(Column(0).contains(QString::fromUtf8(name)));  // the table was refilled
    }

    void cancelCloseBoxAndEscChangeNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Esc, then Cancel") << "Esc";
    }

    void cancelCloseBoxAndEscChangeNothing()
    {
        QFETCH(QString, way);
        Shown f({.data = Block("Ann", 25, "46360.375")});
        bool openAfterEsc = false;
        WhenDialog([&] {
            Retype(EditForm->EditName, "Zed");
            Retype(EditForm->EditInterval, "9");
            Retype(EditForm->EditLastContact, "1/2/03");
            if (way == QLatin1String("Esc")) {
                QTest::keyClick(EditForm->EditLastContact, Qt::Key_Escape);
                QCoreApplication::processEvents();
                openAfterEsc = EditForm->ModalResult() == platform::mrNone && EditForm->isVisible();
            }
            if (way == QLatin1String("close box"))
                EditForm->close();
            else
                QTest::mouseClick(EditForm->Button2, Qt::LeftButton);
        });
        ClickCell(0, 1);
        QVERIFY(DialogClosed());
        QCOMPARE(openAfterEsc, way == QLatin1String("Esc"));
        const roster::TPerson& ann = MainForm->Persons[0];
        QCOMPARE(ann.Name, std::string("Ann"));
        QCOMPARE(ann.Interval, 25);
        QCOMPARE(ann.LastContact, 46360.375);
        QVERIFY(f.errors.isEmpty());
    }

    // "Ok" with nothing changed leaves the data file as it was, values the
    // fields cannot show exactly included. Written with "." for the decimal
    // separator, which the locale's replaces.
    void okWithNothingChangedKeepsTheFile_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("saved");  // empty: `data` itself
        for (const char* locale : {"en_US", "de_DE"}) {
            QTest::addRow("%s, 24 July 1998 at 18:00", locale)
                << locale << QByteArray::fromStdString(Block("Ann Lee", 30, "36000.75")) << QByteArray();
            QTest::addRow("%s, no LastContact line", locale)
                << locale << QByteArray("Name Bob\r\nContactInterval 7\r\n\r\n")
                << QByteArray::fromStdString(Block("Bob", 7, "0"));
            QTest::addRow("%s, a name that is no UTF-8, contacted just now", locale)
                << locale << QByteArray::fromStdString(Block("Zo\xEB", -2, "46371.4999884259")) << QByteArray();
        }
    }

    void okWithNothingChangedKeepsTheFile()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, saved);
        const roster::FormatSettings formats = platform::FormatSettingsFromLocale(QLocale(locale));
        const auto local = [&](QByteArray bytes) { return bytes.replace('.', formats.DecimalSeparator).toStdString(); };
        Shown f({.data = local(data), .formats = formats});
        QString shownDate;
        WhenDialog([&] {
            shownDate = EditForm->EditLastContact->text();
            QTest::keyClick(EditForm->focusWidget(), Qt::Key_Return);
        });
        ClickCell(0, 1);
        QVERIFY(DialogClosed());
        QVERIFY(f.errors.isEmpty());
        QVERIFY(!shownDate.isEmpty());
        MainForm->SaveFile();
        QCOMPARE(f.ReadData(), local(saved.isEmpty() ? data : saved));
    }

    // The date field says its date in full and how a date is typed, in the
    // user's order and with the user's separator, and follows what is typed;
    // the box for a bad date tells that form too. The interval says its unit.
    void fieldsAreReadInFull_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("read");  // at opening, then as typed
        QTest::newRow("en_US") << "en_US" << "12/4/26" << "2/1/2003" << "month, day and year as 12/15/2026"
            << QStringList{"December 4, 2026", "February 1, 2003"};
        QTest::newRow("de_DE") << "de_DE" << "04.12.26" << "1.2.2003" << "day, month and year as 15.12.2026"
            << QStringList{"4. Dezember 2026", "1. Februar 2003"};
    }

    void fieldsAreReadInFull()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, form);
        QFETCH(QStringList, read);
        Shown f({.data = Block("Ann", 25, "46360"), .formats = platform::FormatSettingsFromLocale(QLocale(locale))});
        QStringList seen;
        WhenDialog([&] {
            QAccessibleInterface* date = QAccessible::queryAccessibleInterface(EditForm->EditLastContact);
            seen << EditForm->EditLastContact->text() << date->text(QAccessible::Description);
            Retype(EditForm->EditLastContact, typed);
            seen << date->text(QAccessible::Description);
            Retype(EditForm->EditLastContact, "31.31.2001");
            seen << date->text(QAccessible::Description);
            seen << QAccessible::queryAccessibleInterface(EditForm->EditInterval)->text(QAccessible::Name);
            QTest::keyClick(EditForm->EditLastContact, Qt::Key_Return);
        });
        ClickCell(0, 1);
        QVERIFY(DialogClosed());
        QCOMPARE(seen, (QStringList{shown, read[0] + "; " + form, read[1] + "; " + form, form, "Interval in days"}));
        QCOMPARE(EditForm->Label2->text(), QStringLiteral("Interval"));
        QCOMPARE(f.errors, QStringList{"'31.31.2001' is not a valid date."});
        QCOMPARE(f.errorDescriptions, QStringList{form});
    }

    // Deleted persons are released; nothing may read them afterwards (run
    // under AddressSanitizer).
    void deleteThenOpenOtherRows()
    {
        Shown f({.data = Block("Bob", 10, "46000") + Block("Cid", 30, "46360")});
        const auto answerWith = [](QAbstractButton* button, QString* name) {
            WhenDialog([button, name] {
                *name = EditForm->EditName->text();
                QTest::mouseClick(button, Qt::LeftButton);
            });
        };
        QString opened;
        // A person just added, deleted again.
        answerWith(EditForm->Button3, &opened);
        AddByName("Ann");
        QCOMPARE(opened, QStringLiteral("Ann"));
        // A person opened from the last row, deleted.
        answerWith(EditForm->Button3, &opened);
        ClickCell(0, 2);
        QCOMPARE(opened, QStringLiteral("Cid"));
        QCOMPARE(Column(0), QStringList{"Bob"});

        // The row left opens its own person; a key move and then a release of
        // any button over the grid opens the person moved to, nobody freed.
        answerWith(EditForm->Button1, &opened);
        ClickCell(0, 1);
        QCOMPARE(opened, QStringLiteral("Bob"));
        QCOMPARE(EditForm->Person, &MainForm->Persons[0]);
        MainForm->Grid->setFocus();
        QTest::keyClick(MainForm->Grid, Qt::Key_Right);
        answerWith(EditForm->Button2, &opened);
        opened.clear();
        QTest::mouseClick(MainForm->Grid->viewport(), Qt::RightButton);
        QCOMPARE(opened, QStringLiteral("Bob"));
        QCOMPARE(MainForm->Persons.Count(), 1u);
        QCOMPARE(MainForm->Persons[0].Interval, 10);
        QVERIFY(f.errors.isEmpty());
    }
};

QTEST_MAIN(EditFormTest)
#include "EditFormTest.moc"
