#include "platform/gui/Form.h"

#include "platform/gui/Accessibility.h"
#include "platform/gui/Guard.h"
#include "platform/gui/Run.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

namespace platform {

namespace {
// Frame of a sizeable window with a caption, used for the outer size until
// the window system has told the real one (and where it has none, offscreen).
constexpr QSize EstimatedFrame(8, 27);
} // namespace

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(800, 600);
}

QFont FormFont()
{
    // The windows are laid out in pixels for an 11-pixel sans serif; prefer
    // faces of that width over the desktop's default, which is often wider.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Helvetica")});
    font.setPixelSize(11);
    return font;
}

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    TellAs(this, QAccessible::Window);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(FormFont());
}

TForm::~TForm() = default;

void TForm::DoCreate()
{
    if (OnCreate)
        Guarded(OnCreate);
}

void TForm::EnsureWidgets()
{
    if (widgetsBuilt_)
        return;
    widgetsBuilt_ = true;
    Guarded([this] { BuildWidgets(); });
}

void TForm::RunShowHandler()
{
    EnsureWidgets();
    inShowHandler_ = true;
    closeRequested_ = false;
    if (OnShow)
        Guarded(OnShow);
    inShowHandler_ = false;
}

void TForm::Show()
{
    if (isVisible() || inModal_) {
        raise();
        activateWindow();
        return;
    }
    RunShowHandler();
    if (closeRequested_) {
        closeRequested_ = false;
        // Never mapped: a failing close handler must not leave an invisible
        // process behind, so this close always goes through.
        CloseNow(true);
        return;
    }
    Map();
}

int TForm::ShowModal()
{
    if (isVisible() || inModal_) {
        raise();
        activateWindow();
        return mrNone;
    }
    // The window the user came from gets the activation back at the end, as
    // a dialog's owner does on Windows; without a window manager (a bare X
    // server) no window would be active, and the keyboard would reach none.
    QPointer<QWidget> cameFrom = QApplication::activeWindow();
    RunShowHandler();
    modalResult_ = mrNone;  // a close asked for while showing has no effect
    setWindowModality(Qt::ApplicationModal);
    Map();
    inModal_ = true;
    // A terminated application ends its modal showings, also one that
    // starts after the termination.
    QMetaObject::Connection terminating;
    if (TRun* run = TRun::Current()) {
        if (run->Terminated())
            modalResult_ = mrCancel;
        terminating = connect(run, &TRun::Terminating, this, [this] {
            if (modalResult_ == mrNone)
                SetModalResult(mrCancel);
        });
    }
    for (;;) {
        if (modalResult_ == mrNone) {
            QEventLoop loop;
            modalLoop_ = &loop;
            loop.exec();
            modalLoop_ = nullptr;
        }
        if (modalResult_ == mrNone)
            continue;
        // The modal showing ends: the close handler runs, and a first failure
        // keeps the window open with the error reported.
        const bool ok = OnClose ? Guarded(OnClose) : true;
        if (ok || closeFailedBefore_ || (TRun::Current() && TRun::Current()->Terminated())) {
            closeFailedBefore_ = false;
            break;
        }
        closeFailedBefore_ = true;
        modalResult_ = mrNone;
    }
    disconnect(terminating);
    inModal_ = false;
    QWidget::hide();
    setWindowModality(Qt::NonModal);
    if (cameFrom && cameFrom != this && cameFrom->isVisible())
        cameFrom->activateWindow();
    return modalResult_;
}

void TForm::Hide()
{
    QWidget::hide();
}

void TForm::Close()
{
    if (inModal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (inShowHandler_) {
        closeRequested_ = true;
        return;
    }
    CloseNow(false);
}

void TForm::CloseNow(bool mustGoThrough)
{
    if (OnClose) {
        if (mustGoThrough || closeFailedBefore_) {
            Guarded(OnClose);
        } else {
            try {
                OnClose();
            } catch (...) {
                closeFailedBefore_ = true;
                throw;
            }
        }
    }
    closeFailedBefore_ = false;
    emit Closed();
    QWidget::hide();
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != mrNone && modalLoop_)
        modalLoop_->quit();
}

QSize TForm::FrameExtra() const
{
    if (const QWindow* window = windowHandle()) {
        const QMargins m = window->frameMargins();
        if (!m.isNull())
            return QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    return EstimatedFrame;
}

int TForm::Left() const { return pos().x(); }
int TForm::Top() const { return pos().y(); }
int TForm::Width() const { return width() + FrameExtra().width(); }
int TForm::Height() const { return height() + FrameExtra().height(); }
void TForm::SetLeft(int left) { move(left, pos().y()); }
void TForm::SetTop(int top) { move(pos().x(), top); }

void TForm::SetWindowRole(TWindowRole role)
{
    windowRole_ = role;
    TellAs(this, role == TWindowRole::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    if (style == TBorderStyle::Dialog) {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                       | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        setFixedSize(size());
    } else {
        setWindowFlags(Qt::Window);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::PlaceForShowing()
{
    if (!shownBefore_) {
        // Labels take the size of their text, whatever the font turned out
        // to be; a word-wrapped one keeps the size its text wraps in.
        for (QLabel* label : findChildren<QLabel*>())
            if (!label->wordWrap())
                label->resize(label->sizeHint());
    }
    if (position_ == TPosition::ScreenCenter && !shownBefore_) {
        // Where the window system tells the frame before the window is
        // mapped, centre by the real outer size rather than the estimate.
        create();
        const QSize screen = ScreenSize();
        move((screen.width() - Width()) / 2, (screen.height() - Height()) / 2);
    }
    shownBefore_ = true;
}

void TForm::Map()
{
    PlaceForShowing();
    QWidget::show();
    raise();
    activateWindow();
}

void TForm::SetDefaultButton(QAbstractButton* button)
{
    defaultButton_ = button;
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setDefault(true);
}

void TForm::SetButtonModalResult(QAbstractButton* button, int result)
{
    // Connected before any click handler, so it runs first.
    connect(button, &QAbstractButton::clicked, this, [this, result] { SetModalResult(result); });
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The close box asks; Close decides what happens.
    event->ignore();
    Guarded([this] { Close(); });
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A read-only text field ignores Enter; it must not fall through to a button.
        if (qobject_cast<QPlainTextEdit*>(focusWidget()) || qobject_cast<QTextEdit*>(focusWidget()))
            return;
        QAbstractButton* button = qobject_cast<QPushButton*>(focusWidget());
        if (!button || !button->isEnabled() || !button->isVisibleTo(this))
            button = defaultButton_;
        if (button && button->isEnabled() && button->isVisible()) {
            button->click();
            return;
        }
    }
    if (key == Qt::Key_Escape && cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible()) {
        cancelButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm::focusNextPrevChild(bool next)
{
    // Qt hands the focus of a control that is hidden or disabled to the next
    // one, where Enter would then press a button the user never chose.
    QWidget* focused = focusWidget();
    if (focused && focused != this && (!focused->isVisibleTo(this) || !focused->isEnabled())) {
        focused->clearFocus();
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

} // namespace platform
