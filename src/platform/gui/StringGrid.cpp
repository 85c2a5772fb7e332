#include "platform/gui/StringGrid.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace platform {

// Serves the grid's cells to the view; the fixed row, when there is one, is
// shown as the horizontal header.
class TStringGridModel final : public QAbstractTableModel {
public:
    explicit TStringGridModel(TStringGrid& grid) : QAbstractTableModel(&grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : grid_.rowCount_ - grid_.fixedRows_;
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : grid_.colCount_;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int row = index.row() + grid_.fixedRows_;
        if (role == Qt::DisplayRole)
            return grid_.Cell(index.column(), row);
        if (role == Qt::AccessibleTextRole && grid_.SpokenText)
            return grid_.SpokenText(index.column(), row);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || grid_.fixedRows_ == 0)
            return {};
        if (role == Qt::DisplayRole)
            return grid_.Cell(section, 0);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    void CellChanged(int col, int viewRow)
    {
        const QModelIndex at = index(viewRow, col);
        emit dataChanged(at, at, {Qt::DisplayRole});
    }
    void HeaderChanged(int col) { emit headerDataChanged(Qt::Horizontal, col, col); }

private:
    TStringGrid& grid_;
};

TStringGrid::TStringGrid(QWidget* parent)
    : QTableView(parent), model_(new TStringGridModel(*this))
{
    cells_.resize(static_cast<std::size_t>(rowCount_ * colCount_));
    objects_.resize(static_cast<std::size_t>(rowCount_));
    colWidths_.assign(static_cast<std::size_t>(colCount_), defaultColWidth_);
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setStretchLastSection(false);
    // A release over the fixed row is a release over the grid too.
    horizontalHeader()->viewport()->installEventFilter(this);
    SetDefaultRowHeight(24);
    SyncView();
}

TStringGrid::~TStringGrid()
{
    // The model reads this grid's cells: it goes while they are still here,
    // and the view falls back to an empty model.
    delete model_;
}

void TStringGrid::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count == colCount_)
        return;
    std::vector<QString> cells(static_cast<std::size_t>(rowCount_ * count));
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < std::min(count, colCount_); ++c)
            cells[static_cast<std::size_t>(r * count + c)] = std::move(cells_[static_cast<std::size_t>(CellIndex(c, r))]);
    cells_ = std::move(cells);
    colWidths_.resize(static_cast<std::size_t>(count), defaultColWidth_);
    colCount_ = count;
    col_ = std::min(col_, count - 1);
    ResetModel();
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count == rowCount_)
        return;
    rowCount_ = count;
    cells_.resize(static_cast<std::size_t>(rowCount_ * colCount_));
    objects_.resize(static_cast<std::size_t>(rowCount_));
    if (fixedRows_ >= rowCount_)
        fixedRows_ = rowCount_ - 1;
    ResetModel();
    if (row_ >= rowCount_)
        MoveTo(col_, rowCount_ - 1, true);
}

void TStringGrid::SetFixedRows(int count)
{
    count = std::clamp(count, 0, std::min(1, rowCount_ - 1));
    if (count == fixedRows_)
        return;
    fixedRows_ = count;
    ResetModel();
    if (row_ < fixedRows_)
        MoveTo(col_, fixedRows_, false);
}

QString TStringGrid::Cell(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return {};
    return cells_[static_cast<std::size_t>(CellIndex(col, row))];
}

void TStringGrid::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return;
    cells_[static_cast<std::size_t>(CellIndex(col, row))] = text;
    if (updating_)
        return;
    if (row < fixedRows_)
        model_->HeaderChanged(col);
    else
        model_->CellChanged(col, row - fixedRows_);
}

const std::any* TStringGrid::RowObject(int row) const
{
    return row >= 0 && row < rowCount_ ? &objects_[static_cast<std::size_t>(row)] : nullptr;
}

void TStringGrid::SetRowObject(int row, std::any object)
{
    if (row >= 0 && row < rowCount_)
        objects_[static_cast<std::size_t>(row)] = std::move(object);
}

int TStringGrid::ColWidth(int col) const
{
    return col >= 0 && col < colCount_ ? colWidths_[static_cast<std::size_t>(col)] : 0;
}

void TStringGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= colCount_)
        return;
    colWidths_[static_cast<std::size_t>(col)] = width;
    horizontalHeader()->resizeSection(col, width);
}

void TStringGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = width;
    std::fill(colWidths_.begin(), colWidths_.end(), width);
    SyncView();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

void TStringGrid::BeginUpdate()
{
    ++updating_;
}

void TStringGrid::EndUpdate()
{
    if (updating_ > 0 && --updating_ == 0)
        ResetModel();
}

void TStringGrid::ResetModel()
{
    if (updating_)
        return;
    model_->Reset();
    SyncView();
}

void TStringGrid::SyncView()
{
    horizontalHeader()->setVisible(fixedRows_ > 0);
    for (int c = 0; c < colCount_; ++c)
        horizontalHeader()->resizeSection(c, colWidths_[static_cast<std::size_t>(c)]);
    const QModelIndex current = model_->index(row_ - fixedRows_, col_);
    if (current.isValid() && currentIndex() != current)
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::MoveTo(int col, int row, bool report)
{
    if (report)
        emit SelectCell(col, row);
    col_ = col;
    row_ = row;
    if (!updating_) {
        SyncView();
        scrollTo(model_->index(row_ - fixedRows_, col_));
    }
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid())
        return;
    selecting_ = true;
    MoveTo(at.column(), at.row() + fixedRows_, true);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    // Only a left press that selected a cell drags the selection along.
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && (at.column() != col_ || at.row() + fixedRows_ != row_))
        MoveTo(at.column(), at.row() + fixedRows_, true);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        selecting_ = false;
    const QPoint p = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click selects nothing anew, and dragging
    // on from it does not either.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        selecting_ = false;
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Up: action = MoveUp; break;
    case Qt::Key_Down: action = MoveDown; break;
    case Qt::Key_Left: action = MoveLeft; break;
    case Qt::Key_Right: action = MoveRight; break;
    case Qt::Key_PageUp: action = MovePageUp; break;
    case Qt::Key_PageDown: action = MovePageDown; break;
    case Qt::Key_Home: action = MoveHome; break;
    case Qt::Key_End: action = MoveEnd; break;
    default:
        emit KeyDown(event->key(), event->modifiers());
        event->ignore();
        return;
    }
    const QModelIndex to = moveCursor(action, event->modifiers());
    if (to.isValid() && (to.column() != col_ || to.row() + fixedRows_ != row_))
        MoveTo(to.column(), to.row() + fixedRows_, true);
    event->accept();
}

void TStringGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Qt tells of the grid's focus once this returns, and of no cell: a
    // screen reader would know only the table, not where in it the user is.
    QMetaObject::invokeMethod(this, [this] { TellCurrentCell(); }, Qt::QueuedConnection);
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Told here rather than by QTableView, which tells of a new current cell
    // whatever has the focus: a refill after a sort change would take a
    // screen reader away from the sort button.
    QAbstractItemView::currentChanged(current, previous);
    TellCurrentCell();
}

void TStringGrid::TellCurrentCell()
{
    const QModelIndex current = currentIndex();
    if (!QAccessible::isActive() || !hasFocus() || !current.isValid())
        return;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
    if (QAccessibleInterface* cell = table ? table->cellAt(current.row(), current.column()) : nullptr) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = viewport()->mapFromGlobal(mouse->globalPosition().toPoint());
        emit MouseUp(mouse->button(), mouse->modifiers(), p.x(), p.y());
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace platform
