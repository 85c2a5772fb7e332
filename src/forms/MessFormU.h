// The reminder window: the persons due for contact, each with a "Done"
// button that records a contact made now.
#pragma once

#include "platform/gui/Form.h"
#include "ui_MessFormU.h"

#include "roster/Person.h"

#include <optional>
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
    void LaterButtonClick(QPushButton* Sender);
    void UndoButtonClick(QPushButton* Sender);
    void CloseButtonClick();
    void RunButtonClick();

    // One entry of the list, its controls made in this order: a due
    // person's name, their last contact, their note's first line where they
    // have one, the "Done" that records a contact
    // with them (its Tag the person's place in the roster), "Later", which
    // postpones them to tomorrow, and "Undo", shown in Later's place once
    // either was pressed, which gives back what the person had before.
    struct TEntry {
        QLabel* NameLabel = nullptr;
        QLabel* DateLabel = nullptr;
        QLabel* NoteLabel = nullptr;  // the note's first line; none without a note
        QPushButton* DoneButton = nullptr;
        QPushButton* LaterButton = nullptr;
        QPushButton* UndoButton = nullptr;
        // What Done or Later changed, for Undo.
        roster::DaySerial LastContactBefore = 0.0;
        std::optional<roster::DaySerial> RemindFromBefore;
    };
    // The entries as listed when the window was last shown.
    const std::vector<TEntry>& Entries() const { return entries_; }

    // The entries' controls in the order they were placed.
    QList<QWidget*> BoxControls() const;

    // What a screen reader hears when "Done" is pressed.
    platform::TNotice* Notice = nullptr;

private:
    TEntry* EntryOf(QPushButton* button);
    // The person an entry stands for (its Done button's Tag).
    static roster::TPerson& PersonOf(const TEntry& entry);
    // Keeps what Done or Later is about to change, for Undo.
    static void Remember(TEntry& entry, const roster::TPerson& person);
    // Who is still listed as due, by name.
    QStringList StillDue() const;
    // Says `what` was done, then who is still due.
    void Announce(const QString& what);

    std::vector<TEntry> entries_;
};

extern TMessForm* MessForm;
