// The string grid as the roster window uses it: which mouse and keyboard
// actions report a cell selection, the release report, the heading row, row
// count changes and a bulk fill served by the model. Driven with QtTest's
// mouse and key events on the offscreen platform.

#include "platform/gui/StringGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QtTest>

#include <memory>

using platform::TStringGrid;

namespace {

// Send turns the place into a target widget and a point: Cell uses col and row, Heading uses col
// alone, Below uses neither.
enum class Place { Cell, Heading, Below };

// Rows are counted as the grid counts them, heading included: row 0 is the heading and row 1 the
// first row under it.
struct Where {
    Place place = Place::Cell;
    int col = 0;
    int row = 0;
};

Where At(int col, int row) { return {Place::Cell, col, row}; }
const Where Heading{Place::Heading, 1, 0};
const Where Below{Place::Below, 0, 0};  // the empty area under the last row

// One raw mouse event or click; a drag is spelled out as a press, moves and a release, so that a
// test can stop at each stage.
struct Step {
    QTest::MouseAction action;
    Qt::MouseButton button;
    Where where;
};
using Steps = QList<Step>;

// The four columns and 16-pixel rows of the roster window, cells named "col,row".
std::unique_ptr<TStringGrid> MakeGrid(int rows, int height)
{
    auto grid = std::make_unique<TStringGrid>();
    grid->SetColCount(4);
    grid->SetDefaultColWidth(80);
    grid->SetDefaultRowHeight(16);
    // The row count has to be set before the fixed row, since a grid with a single row stays
    // without one; singleRowIsAnOrdinaryRow relies on that.
    grid->SetRowCount(rows);
    grid->SetFixedRows(1);
    // Row 0 is filled like the others, so the heading texts are "0,0" to "3,0".
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            grid->SetCell(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    // Four columns of 80 take 320 of the 417 pixels, so they fit side by side. The height decides
    // how many rows show and whether the grid has to scroll.
    grid->resize(417, height);
    grid->show();
    return grid;
}

// The model leaves out the fixed rows. With one fixed row, grid row 3 is model row 2; with none,
// both numbers are the same.
QModelIndex ViewIndex(const TStringGrid& grid, int col, int row)
{
    return grid.model()->index(row - grid.FixedRows(), col);
}

// Sends one step to the widget that would get it from a real mouse. The point is worked out at the
// time of sending, so it follows any scrolling done by earlier steps.
void Send(TStringGrid& grid, const Step& step)
{
    QWidget* target = grid.viewport();
    QPoint point;
    switch (step.where.place) {
    case Place::Cell:
        point = grid.visualRect(ViewIndex(grid, step.where.col, step.where.row)).center();
        break;
    case Place::Heading: {
        QHeaderView* header = grid.horizontalHeader();
        target = header->viewport();
        // The middle of the section: with columns of 80, column 1 starts at 80 when unscrolled and
        // is hit at 120.
        point = QPoint(header->sectionViewportPosition(step.where.col)
                           + header->sectionSize(step.where.col) / 2,
                       header->height() / 2);
        break;
    }
    case Place::Below:
        // Four pixels above the bottom edge. This is empty only while the rows don't fill the
        // view: mouse() has three rows of 16 under the heading, 48 pixels in a window 200 high.
        point = QPoint(40, grid.viewport()->height() - 4);
        break;
    }
    QTest::mouseEvent(step.action, target, step.button, Qt::NoModifier, point);
}

// Turns each recorded signal into a point with the column as x and the row as y, in the order of
// emission, so a whole list can be compared at once.
QList<QPoint> Reports(const QSignalSpy& spy)
{
    QList<QPoint> cells;
    for (const QList<QVariant>& args : spy)
        cells << QPoint(args.at(0).toInt(), args.at(1).toInt());
    return cells;
}

// Counts the cells the view paints.
class CountingDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Mutable because paint is const in the base class.
    mutable int painted = 0;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        ++painted;
        QStyledItemDelegate::paint(painter, option, index);
    }
};

} // namespace

// Lets the steps travel in a QVariant, as test table columns do. It has to stand outside the
// unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Steps)

class GridTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs mouse() once for each row below. The column names must match those that mouse()
    // fetches.
    void mouse_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QList<QPoint>>("selections");
        QTest::addColumn<QList<int>>("releases");
        using QTest::MouseClick, QTest::MousePress, QTest::MouseRelease, QTest::MouseDClick,
            QTest::MouseMove;
        const Qt::MouseButton L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
        QTest::newRow("left press on a cell")
            << Steps{{MousePress, L, At(2, 3)}, {MouseRelease, L, At(2, 3)}}
            << QList<QPoint>{{2, 3}} << QList<int>{L};
        // The grid starts on cell 0,1, so both clicks hit the cell that is already current. Each
        // still reports: a press counts even when nothing changes.
        QTest::newRow("the current cell again")
            << Steps{{MouseClick, L, At(0, 1)}, {MouseClick, L, At(0, 1)}}
            << QList<QPoint>{{0, 1}, {0, 1}} << QList<int>{L, L};
        // MouseDClick sends just the double-click event, so the release is a step of its own. It
        // adds a second release report but no second selection.
        QTest::newRow("double click")
            << Steps{{MouseClick, L, At(1, 2)}, {MouseDClick, L, At(1, 2)}, {MouseRelease, L, At(1, 2)}}
            << QList<QPoint>{{1, 2}} << QList<int>{L, L};
        QTest::newRow("right and middle buttons")
            << Steps{{MouseClick, R, At(1, 2)}, {MouseClick, M, At(2, 3)}}
            << QList<QPoint>{} << QList<int>{R, M};
        QTest::newRow("heading row")
            << Steps{{MouseClick, L, Heading}, {MouseClick, R, Heading}}
            << QList<QPoint>{} << QList<int>{L, R};
        QTest::newRow("empty area below the rows")
            << Steps{{MouseClick, L, Below}} << QList<QPoint>{} << QList<int>{L};
        // The second move inside 1,1 adds no report, but coming back from 1,2 to 1,1 does: a move
        // is held against the cell before it, not against all cells visited.
        QTest::newRow("drag across cells")
            << Steps{{MousePress, L, At(0, 1)}, {MouseMove, L, At(1, 1)}, {MouseMove, L, At(1, 1)},
                     {MouseMove, L, At(1, 2)}, {MouseMove, L, At(1, 1)}, {MouseRelease, L, At(1, 1)}}
            << QList<QPoint>{{0, 1}, {1, 1}, {1, 2}, {1, 1}} << QList<int>{L};
        QTest::newRow("drag on to the empty area")
            << Steps{{MousePress, L, At(1, 3)}, {MouseMove, L, Below}, {MouseRelease, L, Below}}
            << QList<QPoint>{{1, 3}} << QList<int>{L};
        // A drag selects only if its press was on a cell; entering the rows later with the button
        // down is not enough.
        QTest::newRow("drag from the empty area")
            << Steps{{MousePress, L, Below}, {MouseMove, L, At(1, 2)}, {MouseRelease, L, At(1, 2)}}
            << QList<QPoint>{} << QList<int>{L};
        // The one selection is from the first click. Moving on to 2,2 after the double click
        // reports nothing.
        QTest::newRow("drag after a double click")
            << Steps{{MouseClick, L, At(1, 2)}, {MouseDClick, L, At(1, 2)},
                     {MouseMove, L, At(2, 2)}, {MouseRelease, L, At(2, 2)}}
            << QList<QPoint>{{1, 2}} << QList<int>{L, L};
        QTest::newRow("right drag")
            << Steps{{MousePress, R, At(0, 1)}, {MouseMove, R, At(1, 2)}, {MouseRelease, R, At(1, 2)}}
            << QList<QPoint>{} << QList<int>{R};
    }

    // Which presses report a selection, and that every release over the
    // grid, heading included, is reported with its button.
    void mouse()
    {
        QFETCH(Steps, steps);
        QFETCH(QList<QPoint>, selections);
        QFETCH(QList<int>, releases);
        const auto grid = MakeGrid(4, 200);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        // The first row under the heading is current from the start. The spies are made after
        // this, so reports during the setup don't count.
        QCOMPARE(grid->Row(), 1);
        QSignalSpy selected(grid.get(), &TStringGrid::SelectCell);
        QSignalSpy released(grid.get(), &TStringGrid::MouseUp);
        for (const Step& step : steps)
            Send(*grid, step);
        QCOMPARE(Reports(selected), selections);
        QList<int> buttons;
        for (const QList<QVariant>& args : released)
            buttons << args.at(0).value<Qt::MouseButton>();
        QCOMPARE(buttons, releases);
        // The last report must agree with the grid's own current cell. Rows that expect no
        // selection leave that cell unchecked.
        if (!selections.isEmpty())
            QCOMPARE(QPoint(grid->Col(), grid->Row()), selections.back());
    }

    // The grid of keyboard() has rows 1 to 10 under the heading and starts on 0,1. A key that
    // can't move the current cell reports nothing.
    void keyboard_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QList<QPoint>>("selections");
        QTest::newRow("down") << QKeySequence(Qt::Key_Down) << QList<QPoint>{{0, 2}};
        QTest::newRow("right, down") << QKeySequence(Qt::Key_Right, Qt::Key_Down)
                                     << QList<QPoint>{{1, 1}, {1, 2}};
        QTest::newRow("up from the first row") << QKeySequence(Qt::Key_Up) << QList<QPoint>{};
        QTest::newRow("left from the first column") << QKeySequence(Qt::Key_Left) << QList<QPoint>{};
        QTest::newRow("end, home") << QKeySequence(Qt::Key_End, Qt::Key_Home)
                                   << QList<QPoint>{{3, 1}, {0, 1}};
        // Three keys but two reports: Down on the last row, 10, goes nowhere. Ctrl+Home stops at
        // row 1, as the heading can't become current.
        QTest::newRow("ctrl+end, down, ctrl+home")
            << QKeySequence(QStringLiteral("Ctrl+End, Down, Ctrl+Home"))
            << QList<QPoint>{{3, 10}, {0, 1}};
    }

    void keyboard()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QList<QPoint>, selections);
        const auto grid = MakeGrid(11, 120);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        QSignalSpy selected(grid.get(), &TStringGrid::SelectCell);
        QTest::keySequence(grid.get(), keys);
        QCOMPARE(Reports(selected), selections);
    }

    void pageKeysMoveAndScroll()
    {
        // Forty rows of 16 pixels need 640, far more than the window's 120, so a page down has to
        // scroll.
        const auto grid = MakeGrid(41, 120);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        QSignalSpy selected(grid.get(), &TStringGrid::SelectCell);
        QTest::keyClick(grid.get(), Qt::Key_PageDown);
        QCOMPARE(selected.size(), 1);
        const QPoint down = Reports(selected).back();
        QCOMPARE(down, QPoint(grid->Col(), grid->Row()));
        // The size of a page depends on the heights of heading and frame, so the test asks only
        // that the jump from row 1 goes past row 3.
        QVERIFY2(down.y() > 3, qPrintable(QString::number(down.y())));
        QVERIFY(grid->viewport()->rect().contains(
            grid->visualRect(ViewIndex(*grid, down.x(), down.y()))));
        QTest::keyClick(grid.get(), Qt::Key_PageUp);
        QCOMPARE(selected.size(), 2);
        QVERIFY(Reports(selected).back().y() < down.y());
    }

    // Rows beyond a smaller count are gone: a larger count later brings
    // back empty rows without their objects, and a current cell beyond the
    // end moves to the last row with a report.
    void rowCountChanges()
    {
        const auto grid = MakeGrid(11, 200);
        int person = 0;
        grid->SetObject(9, &person);
        QCOMPARE(grid->Object<int>(9), &person);
        QCOMPARE(grid->Object<double>(9), nullptr);  // asked as another type
        // The click makes 2,9 current before the spy exists, so its own report is not among those
        // counted below.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(ViewIndex(*grid, 2, 9)).center());
        QSignalSpy selected(grid.get(), &TStringGrid::SelectCell);
        // Rows 0 to 4 remain. The current cell keeps its column and moves from row 9 to row 4.
        grid->SetRowCount(5);
        QCOMPARE(Reports(selected), (QList<QPoint>{{2, 4}}));
        QCOMPARE(grid->Row(), 4);
        // Growing moves nothing and so reports nothing. Row 6 held "2,6" before the cut and must
        // now be empty, while row 4 was never cut and keeps its text.
        grid->SetRowCount(8);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(grid->Cell(2, 6), QString());
        QCOMPARE(grid->Object<int>(9), nullptr);
        QCOMPARE(grid->Cell(2, 4), QStringLiteral("2,4"));
        // Also inside an update, as a refill does it.
        grid->BeginUpdate();
        grid->SetRowCount(3);
        grid->EndUpdate();
        QCOMPARE(Reports(selected).back(), QPoint(2, 2));
        // With one row left the heading row turns into an ordinary row, so the current cell can
        // move to row 0. That makes three reports in all, for rows 4, 2 and 0.
        grid->SetRowCount(1);
        QCOMPARE(Reports(selected).back(), QPoint(2, 0));
        QCOMPARE(grid->FixedRows(), 0);
        QCOMPARE(selected.size(), 3);
    }

    // With one row there is no fixed row: the heading row is an ordinary,
    // selectable row; with more rows it becomes the fixed heading again.
    void singleRowIsAnOrdinaryRow()
    {
        const auto grid = MakeGrid(4, 200);
        grid->SetRowCount(1);
        grid->SetFixedRows(1);
        QCOMPARE(grid->FixedRows(), 0);
        QVERIFY(grid->horizontalHeader()->isHidden());
        // The former heading now counts as a model row; were it still fixed, the count would be 0.
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("1,0"));
        QSignalSpy selected(grid.get(), &TStringGrid::SelectCell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 1)).center());
        QCOMPARE(Reports(selected), (QList<QPoint>{{1, 0}}));

        grid->SetRowCount(3);
        grid->SetFixedRows(1);
        QVERIFY(grid->horizontalHeader()->isVisible());
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("1,0"));
        // The current cell was on row 0, which is the heading again, so it has to move down to row
        // 1.
        QCOMPARE(grid->Row(), 1);
    }

    void headingStaysVisibleWhileScrolling()
    {
        const auto grid = MakeGrid(100, 200);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        QHeaderView* header = grid->horizontalHeader();
        const QRect headerPlace = header->geometry();
        QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        // rowAt gives the model row at the top edge of the view; above 0 means that the first row
        // has scrolled away.
        QVERIFY(grid->rowAt(0) > 0);
        QVERIFY(header->isVisible());
        QCOMPARE(header->geometry(), headerPlace);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), grid->Cell(c, 0));
        // Writing to row 0 must reach the heading at once, since the header reads its texts from
        // the model.
        grid->SetCell(2, 0, QStringLiteral("Last contact"));
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Last contact"));
    }

    // A refill of 100 000 rows tells the view once, adds no objects per
    // cell, and the view asks only for the rows it shows.
    void bulkFillIsServedByTheModel()
    {
        const auto grid = MakeGrid(2, 445);
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        // The view does not take ownership of a delegate, so the grid is made its parent. It is
        // created before the objects are counted and is thus in both counts.
        auto* delegate = new CountingDelegate(grid.get());
        grid->setItemDelegate(delegate);
        const auto objectsBefore = grid->findChildren<QObject*>().size();
        QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);

        constexpr int rows = 100'000;
        // Between these two calls 399,996 cells are written; the view must hear of them as one
        // reset and no dataChanged.
        grid->BeginUpdate();
        grid->SetRowCount(rows);
        for (int r = 1; r < rows; ++r)
            for (int c = 0; c < 4; ++c)
                grid->SetCell(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        grid->EndUpdate();

        QCOMPARE(resets.size(), 1);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(grid->model()->rowCount(), rows - 1);
        QCOMPARE(grid->findChildren<QObject*>().size(), objectsBefore);
        // Set back here so that only the painting done by grab() is counted.
        delegate->painted = 0;
        grid->grab();
        // Two rows more than fit, for rows cut off at the top and bottom edges. A view 420 pixels
        // high gives 26 + 2 rows, so at most 112 cells.
        const int visibleRows = grid->viewport()->height() / 16 + 2;
        QVERIFY(delegate->painted > 0);
        QVERIFY2(delegate->painted <= 4 * visibleRows, qPrintable(QString::number(delegate->painted)));
        QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->Row(), rows - 1);
        // Model row 99,998 is grid row 99,999, the last one.
        QCOMPARE(grid->model()->index(rows - 2, 3).data().toString(), QStringLiteral("3,99999"));
    }
};

// Supplies main() with an application object. The moc include after it is needed because the class
// with Q_OBJECT is defined in a source file.
QTEST_MAIN(GridTest)
#include "GridTest.moc"
