#include "platform/gui/LineEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <utility>
#include <vector>

namespace platform {

namespace {

using Span = std::pair<int, int>;  // [first, second)

// The items of `type` that make up `text` one after the other: characters,
// words and the gaps between them, sentences; a line edit has one line.
std::vector<Span> Items(const QString& text, QAccessible::TextBoundaryType type)
{
    const int length = static_cast<int>(text.size());
    std::vector<Span> items;
    QTextBoundaryFinder::BoundaryType finderType;
    switch (type) {
    case QAccessible::CharBoundary: finderType = QTextBoundaryFinder::Grapheme; break;
    case QAccessible::WordBoundary: finderType = QTextBoundaryFinder::Word; break;
    case QAccessible::SentenceBoundary: finderType = QTextBoundaryFinder::Sentence; break;
    default:
        if (length > 0)
            items.emplace_back(0, length);
        return items;
    }
    QTextBoundaryFinder finder(finderType, text);
    int start = 0;
    // The finder ends with -1 past the last boundary; every step must move on.
    for (int next = finder.toNextBoundary(); next > start && next <= length; next = finder.toNextBoundary()) {
        items.emplace_back(start, next);
        start = next;
    }
    if (start < length)
        items.emplace_back(start, length);
    return items;
}

QString None(int* startOffset, int* endOffset)
{
    *startOffset = *endOffset = -1;
    return {};
}

} // namespace

LineEditAccessible::LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* LineEditAccessible::Edit() const
{
    return static_cast<QLineEdit*>(widget());
}

QString LineEditAccessible::Shown() const
{
    return Edit()->displayText();
}

int LineEditAccessible::Resolve(int offset) const
{
    const int length = characterCount();
    if (offset == -1)
        return length;
    if (offset == -2)
        return cursorPosition();
    return offset >= 0 && offset <= length ? offset : -1;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString LineEditAccessible::text(QAccessible::Text which) const
{
    switch (which) {
    case QAccessible::Value:
        return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : Shown();
    case QAccessible::Description:
        if (!widget()->accessibleDescription().isEmpty())
            return widget()->accessibleDescription();
        return Edit()->placeholderText();
    default:
        return QAccessibleWidget::text(which);
    }
}

void LineEditAccessible::setText(QAccessible::Text which, const QString& text)
{
    if (which == QAccessible::Value)
        Put(text);
    else
        QAccessibleWidget::setText(which, text);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Edit()->isReadOnly();
    state.readOnly = Edit()->isReadOnly();
    state.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    if (selectionIndex != 0 || !Edit()->hasSelectedText()) {
        None(startOffset, endOffset);
        return;
    }
    *startOffset = Edit()->selectionStart();
    *endOffset = Edit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const
{
    return Edit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Edit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    const int start = Resolve(startOffset);
    const int end = Resolve(endOffset);
    if (selectionIndex == 0 && start >= 0 && end >= 0)
        Edit()->setSelection(start, end - start);
}

int LineEditAccessible::cursorPosition() const
{
    return Edit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    Edit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    const int start = Resolve(startOffset);
    const int end = Resolve(endOffset);
    if (start < 0 || end < start)
        return {};
    return Shown().mid(start, end - start);
}

QString LineEditAccessible::Item(int offset, QAccessible::TextBoundaryType type, int step, int* startOffset,
                                 int* endOffset) const
{
    const int at = Resolve(offset);
    if (at < 0)
        return None(startOffset, endOffset);
    const QString shown = Shown();
    const std::vector<Span> items = Items(shown, type);
    // The item holding `at`; at the end, the last word or sentence (there is
    // no character there, so none, with the last one before it).
    auto index = static_cast<std::ptrdiff_t>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (at < items[i].second) {
            index = static_cast<std::ptrdiff_t>(i);
            break;
        }
    }
    if (index == static_cast<std::ptrdiff_t>(items.size()) && type != QAccessible::CharBoundary && !items.empty())
        --index;
    index += step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(items.size()))
        return None(startOffset, endOffset);
    const Span& item = items[static_cast<std::size_t>(index)];
    *startOffset = item.first;
    *endOffset = item.second;
    return shown.mid(item.first, item.second - item.first);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                             int* endOffset) const
{
    return Item(offset, type, -1, startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                            int* endOffset) const
{
    return Item(offset, type, 1, startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                         int* endOffset) const
{
    return Item(offset, type, 0, startOffset, endOffset);
}

int LineEditAccessible::characterCount() const
{
    return static_cast<int>(Shown().size());
}

QRect LineEditAccessible::characterRect(int offset) const
{
    const int at = Resolve(offset);
    if (at < 0)
        return {};
    // From the cursor's rectangle, moved by the width of the text between.
    const QString shown = Shown();
    const QFontMetrics metrics(Edit()->font());
    const QRect cursor = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = cursor.x() + metrics.horizontalAdvance(shown.left(at))
        - metrics.horizontalAdvance(shown.left(cursorPosition()));
    const int width = at < shown.size() ? metrics.horizontalAdvance(shown.at(at)) : 1;
    return {Edit()->mapToGlobal(QPoint(x, cursor.y())), QSize(width, cursor.height())};
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const
{
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // A line edit's text is of one format throughout: one run over it all.
    if (Resolve(offset) < 0)
        return None(startOffset, endOffset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void LineEditAccessible::Put(const QString& text)
{
    if (Edit()->isReadOnly())
        return;
    QString checked = text;
    int position = 0;
    if (const QValidator* validator = Edit()->validator();
        validator && validator->validate(checked, position) != QValidator::Acceptable)
        return;
    Edit()->setText(checked);
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    const int start = Resolve(startOffset);
    const int end = Resolve(endOffset);
    if (start >= 0 && end >= start)
        Put(Edit()->text().remove(start, end - start));
}

void LineEditAccessible::insertText(int offset, const QString& text)
{
    const int at = Resolve(offset);
    if (at >= 0)
        Put(Edit()->text().insert(at, text));
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    const int start = Resolve(startOffset);
    const int end = Resolve(endOffset);
    if (start >= 0 && end >= start)
        Put(Edit()->text().replace(start, end - start, text));
}

} // namespace platform
