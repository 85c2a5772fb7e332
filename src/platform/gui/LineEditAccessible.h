// A text field as a screen reader sees it. Qt 6.4's own interface for line
// edits spins for ever when asked for the word or sentence at the end of
// the text (as Orca asks on Ctrl+Left), and reports attribute runs of no
// length, after which Orca drops a field's last character. This one answers
// every query from the text shown, at every offset, the end included.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace platform {

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text which) const override;
    void setText(QAccessible::Text which, const QString& text) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface. Offsets count UTF-16 units of the shown
    // text; -1 stands for its end and -2 for the cursor. A range is
    // [start, end); none is "" from -1 to -1.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface: through the field's own rules (read
    // only, validator), as typing would.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* Edit() const;
    QString Shown() const;
    // The offset meant, or -1 outside the text.
    int Resolve(int offset) const;
    // Replaces the whole text if the field takes it.
    void Put(const QString& text);
    // The item of `type` at, before (step -1) or after (step 1) `offset`.
    QString Item(int offset, QAccessible::TextBoundaryType type, int step, int* startOffset,
                 int* endOffset) const;
};

} // namespace platform
