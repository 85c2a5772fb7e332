// The reminder window: the persons due for contact, each with a "Done"
// button that records a contact made now.
#pragma once

#include "platform/gui/Form.h"
#include "ui_MessFormU.h"

class QPushButton;

namespace platform {
class TNotice;
}

class TMessForm : public platform::TForm, public Ui::MessForm {
    Q_OBJECT

public:
    TMessForm();
    ~TMessForm() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void DoneButtonClick(QPushButton* Sender);
    void CloseButtonClick();
    void RunButtonClick();

    // The entries' controls in the order they were placed.
    QList<QWidget*> BoxControls() const;

    // What a screen reader hears when "Done" is pressed.
    platform::TNotice* Notice = nullptr;
};

extern TMessForm* MessForm;
