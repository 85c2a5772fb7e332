// Helpers the roster window and person dialog tests share: the windows shown
// as after start-up, clicks on grid rows, and checks of designed places.
#pragma once

#include "support/FormsFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest>

#include <span>

// The fixture with the roster window shown, as after start-up.
struct Shown : FormsFixture {
    explicit Shown(const FixtureOptions& options = {}) : FormsFixture(options)
    {
        MainForm->Show();
        if (!QTest::qWaitForWindowExposed(MainForm))
            qWarning("roster window not exposed");
    }
};

// Centre of a grid cell, rows counted as the grid counts them (row 0 is the
// heading row).
inline QPoint CellCentre(int col, int row)
{
    platform::TStringGrid* grid = MainForm->Grid;
    return grid->visualRect(grid->model()->index(row - grid->FixedRows(), col)).center();
}

inline void ClickCell(int col, int row, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(MainForm->Grid->viewport(), button, {}, CellCentre(col, row));
}

// The texts of one grid column, data rows only.
inline QStringList Column(int col)
{
    QStringList texts;
    for (int row = MainForm->Grid->FixedRows(); row < MainForm->Grid->RowCount(); ++row)
        texts << MainForm->Grid->Cell(col, row);
    return texts;
}

// A component's name, the name of its parent and its designed rectangle.
struct Place {
    const char* name;
    const char* parent;
    QRect rect;
};

// Labels take the size of their text once shown; their place stays.
inline void CheckPlaces(const QWidget* window, std::span<const Place> places, bool shown)
{
    for (const Place& place : places) {
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(place.name));
        QVERIFY2(widget, place.name);
        QCOMPARE(widget->parentWidget()->objectName(), QString::fromLatin1(place.parent));
        if (shown && qobject_cast<QLabel*>(widget))
            QCOMPARE(widget->pos(), place.rect.topLeft());
        else
            QCOMPARE(widget->geometry(), place.rect);
    }
}

// Each component that takes part in the dialogue with the user has a name a
// screen reader can say: its caption, or the role it was given.
inline void CheckAccessibleNames(const QWidget* window, std::span<const Place> places)
{
    for (const Place& place : places) {
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(place.name));
        QVERIFY2(widget, place.name);
        if (widget->testAttribute(Qt::WA_TransparentForMouseEvents) && widget->focusPolicy() == Qt::NoFocus)
            continue;  // a mere line, like a bevel
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(), place.name);
    }
}
