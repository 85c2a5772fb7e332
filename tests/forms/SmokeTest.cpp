#include "support/FormsFixture.h"

#include <QtTest>

// Checks that the fixture builds the windows as the program does; the
// behaviour of each window has a test program of its own.
class SmokeTest : public QObject {
    Q_OBJECT

private slots:
    void createsTheWindowsAroundTheDataFile()
    {
        FormsFixture f({.data = Block("Ann", 25, "36960.375")});
        QCOMPARE(platform::Application->MainForm(), MainForm);
        QCOMPARE(MainForm->Persons.Count(), 1u);
        QCOMPARE(MainForm->Grid->Cell(0, 1), QStringLiteral("Ann"));
        QVERIFY(f.errors.isEmpty());
    }

    void editsAPersonThroughTheModalDialog()
    {
        FormsFixture f({.data = Block("Ann", 25, "36960.375")});
        WhenModal([](QWidget* modal) {
            QCOMPARE(modal, EditForm);
            EditForm->EditInterval->setText(QStringLiteral("7"));
            QTest::keyClick(EditForm, Qt::Key_Return);
        });
        MainForm->GridSelectCell(0, 1);
        MainForm->GridMouseUp();
        QCOMPARE(MainForm->Persons[0].Interval, 7);
        QCOMPARE(MainForm->Persons[0].LastContact, 36960.375);  // untouched, time of day and all
    }
};

QTEST_MAIN(SmokeTest)
#include "SmokeTest.moc"
