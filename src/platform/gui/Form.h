// The base of the program's windows: showing, modal showing, closing with a
// close handler, modal results set by buttons, default and cancel buttons,
// and placement by outer edges.
#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QEventLoop;

namespace platform {

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };
enum class TPosition { Designed, ScreenCenter };
enum class TBorderStyle { Sizeable, Dialog };
// What a screen reader announces the window as: the program's main window
// (a frame) or a dialog.
enum class TWindowRole { Frame, Dialog };

class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // The window's events; each form wires its handlers here.
    std::function<void()> OnCreate;
    std::function<void()> OnShow;
    std::function<void()> OnClose;

    // Makes the window visible (its show handler runs first) and brings it
    // to the front. A close asked for by the show handler is carried out
    // before the window is ever mapped.
    void Show();
    // Shows the window modally and returns its modal result. Close requests
    // made by the show handler have no effect.
    int ShowModal();
    void Hide();
    // Modal: ends the modal showing. Otherwise runs the close handler; then
    // the main window terminates the application and any other window hides.
    // A close handler that throws stops the close once; a second failing
    // close in a row is reported and goes through, so nobody is trapped.
    void Close();

    bool Modal() const noexcept { return inModal_; }
    int ModalResult() const noexcept { return modalResult_; }
    void SetModalResult(int result);
    // A save went through since the last failed close: the next failing
    // close is again a first failure, which keeps the window open.
    void ForgetFailedClose() noexcept { closeFailedBefore_ = false; }

    // Outer edges and size, the frame included.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);

    void SetPosition(TPosition position) { position_ = position; }
    TWindowRole WindowRole() const noexcept { return windowRole_; }
    void SetWindowRole(TWindowRole role);
    void SetBorderStyle(TBorderStyle style);

    // Enter presses the default button (or the focused push button), except
    // in a multi-line text field, which keeps it; Esc in a dialog does
    // nothing, as no window of the program closes on it. A control hidden or
    // disabled while it has the focus leaves the window with no focused
    // control, so that Enter then reaches the default button.
    void SetDefaultButton(QAbstractButton* button);
    // Esc presses this button where one is set (a dialog with a Cancel, as
    // dialogs elsewhere close on Esc); without one Esc does nothing, as above.
    void SetCancelButton(QAbstractButton* button) { cancelButton_ = button; }
    // The button sets this modal result before its click handlers run; call
    // it before connecting them, as connections run in the order made.
    void SetButtonModalResult(QAbstractButton* button, int result);

    // Runs the creation handler; called once by the application object.
    void DoCreate();

    // Makes the window's controls if they are not made yet; every showing
    // does this first.
    void EnsureWidgets();

signals:
    // A close went through (not the end of a modal showing): the application
    // object ends the run when its main window sends this.
    void Closed();

protected:
    // Makes the controls of a window that defers them until it is needed.
    virtual void BuildWidgets() {}

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void RunShowHandler();
    void PlaceForShowing();
    void Map();
    void CloseNow(bool mustGoThrough);
    QSize FrameExtra() const;

    int modalResult_ = mrNone;
    bool inModal_ = false;
    bool inShowHandler_ = false;
    bool closeRequested_ = false;
    bool closeFailedBefore_ = false;
    bool shownBefore_ = false;
    bool widgetsBuilt_ = false;
    QEventLoop* modalLoop_ = nullptr;
    TPosition position_ = TPosition::Designed;
    TWindowRole windowRole_ = TWindowRole::Frame;
    QAbstractButton* defaultButton_ = nullptr;
    QAbstractButton* cancelButton_ = nullptr;
};

// The font the windows are laid out for.
QFont FormFont();

// The size of the primary screen in pixels.
QSize ScreenSize();

} // namespace platform
