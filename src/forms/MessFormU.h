// The reminder window: the persons due for contact, each with a "Done"
// button that records a contact made now.
#pragma once

#include "platform/gui/Form.h"
#include "ui_MessFormU.h"

#include <vector>

class QLabel;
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

    // One entry of the list, its controls made in this order: a due
    // person's name, their last contact, and the "Done" that records a
    // contact with them (its Tag the person's place in the roster).
    struct TEntry {
        QLabel* NameLabel = nullptr;
        QLabel* DateLabel = nullptr;
        QPushButton* DoneButton = nullptr;
    };
    // The entries as listed when the window was last shown.
    const std::vector<TEntry>& Entries() const { return entries_; }

    // The entries' controls in the order they were placed.
    QList<QWidget*> BoxControls() const;

    // What a screen reader hears when "Done" is pressed.
    platform::TNotice* Notice = nullptr;

private:
    std::vector<TEntry> entries_;
};

extern TMessForm* MessForm;
