// A grid of text cells over Qt's model/view: one optional fixed heading row,
// an object attached to the first cell of each row, and a report of every
// cell selection the user makes with the mouse or the keyboard.
#pragma once

#include <QTableView>

#include <any>
#include <functional>
#include <vector>

namespace platform {

class TStringGridModel;

class TStringGrid : public QTableView {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const noexcept { return colCount_; }
    void SetColCount(int count);
    int RowCount() const noexcept { return rowCount_; }
    // Rows beyond the new count are dropped; a current cell beyond them moves
    // to the last row, which is reported. One row leaves no fixed row.
    void SetRowCount(int count);
    int FixedRows() const noexcept { return fixedRows_; }
    // 0 or 1; must be below the row count. The fixed row stays visible while
    // the others scroll and cannot be selected.
    void SetFixedRows(int count);

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // What a screen reader reads for a cell whose shown text says less than
    // it does to the eye; none, or an empty text, reads the cell as shown.
    std::function<QString(int col, int row)> SpokenText;
    // The object attached to a row, as the type it was attached as: nullptr
    // for a row without one, or when asked for another type.
    template <class T>
    T* Object(int row) const
    {
        const std::any* object = RowObject(row);
        T* const* typed = object ? std::any_cast<T*>(object) : nullptr;
        return typed ? *typed : nullptr;
    }
    template <class T>
    void SetObject(int row, T* object)
    {
        SetRowObject(row, object);
    }

    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);

    // The current cell.
    int Col() const noexcept { return col_; }
    int Row() const noexcept { return row_; }

    // Many cell changes at once: the view is told once, at the end.
    void BeginUpdate();
    void EndUpdate();

signals:
    void SelectCell(int col, int row);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // A key the grid does not move by; the window still gets it after.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // Tells a screen reader that the current cell has the focus, while the
    // grid has it.
    void TellCurrentCell();
    friend class TStringGridModel;

    void MoveTo(int col, int row, bool report);
    void SyncView();
    void ResetModel();
    int CellIndex(int col, int row) const { return row * colCount_ + col; }
    const std::any* RowObject(int row) const;
    void SetRowObject(int row, std::any object);

    TStringGridModel* model_;
    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedRows_ = 1;
    int col_ = 0;
    int row_ = 1;
    int defaultColWidth_ = 64;
    int updating_ = 0;
    bool selecting_ = false;  // a left press on a cell is being dragged
    std::vector<QString> cells_;
    std::vector<std::any> objects_;
    std::vector<int> colWidths_;
};

} // namespace platform
