// The reminder window: the persons due for contact, each with their note's
// first line, a "Done" button that records a contact made now, a "Later"
// that puts them off until tomorrow, and an "Undo" for either.
#pragma once

#include "platform/gui/Form.h"
#include "ui_MessFormU.h"

#include "roster/Person.h"
#include "roster/Reminder.h"

#include <cstddef>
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
    // The buttons of the entry at `Entry` in Entries().
    void DoneButtonClick(std::size_t Entry);
    void LaterButtonClick(std::size_t Entry);
    void UndoButtonClick(std::size_t Entry);
    void CloseButtonClick();
    void RunButtonClick();

    // One entry of the list, its controls made in this order: a due
    // person's name, their last contact, their birthday where the reminder
    // lists one, their note's first line where they have one, the "Done"
    // that records a contact with them, "Later", which postpones them to
    // tomorrow, and "Undo", shown in Later's place once either was pressed,
    // which gives back what the person had before.
    struct TEntry {
        std::size_t Position = 0;  // the person's place in the roster
        QLabel* NameLabel = nullptr;
        QLabel* DateLabel = nullptr;
        QLabel* BirthdayLabel = nullptr;  // "Birthday tomorrow"; none without a birthday to remind
        QLabel* NoteLabel = nullptr;  // the note's first line; none without a note
        QPushButton* DoneButton = nullptr;
        QPushButton* LaterButton = nullptr;
        QPushButton* UndoButton = nullptr;
        // What Done or Later changed, for Undo.
        std::optional<roster::TReminderChange> Change;
        // The birthday's line in full, as a screen reader says it; empty
        // without one.
        QString BirthdayHeard;
    };
    // The entries as listed when the window was last shown.
    const std::vector<TEntry>& Entries() const { return entries_; }

    // After a merge of the data file with another computer's changes: each
    // entry follows its person to their new place (`fromMine`: old → new
    // position, -1 where deleted there). An entry whose person was deleted
    // there, or whom a contact or "Later" there took off the list, keeps its
    // lines but loses its buttons; one changed here keeps its Undo. Whom the
    // merge made due gets an entry at the foot.
    void PersonsMoved(const std::vector<int>& fromMine);

    // The entries' controls in the order they were placed.
    QList<QWidget*> BoxControls() const;

    // What a screen reader hears when "Done" is pressed.
    platform::TNotice* Notice = nullptr;

private:
    // An entry for the person at `position`, below the others, as listed at `now`.
    void AddEntry(std::size_t position, roster::DaySerial now);
    // The widest a note's line may be: a wider one is cut, so that Later,
    // right of it, stays in the box's view beside its scroll bar. The
    // tooltip shows the whole note.
    int NoteLineWidth() const;
    // Later's column right of the widest entry, and the box's size.
    void LayOutEntries();
    static roster::TPerson& PersonOf(const TEntry& entry);
    // Done or Later pressed: both go, and Undo stands in Later's place.
    static void ShowUndo(TEntry& entry, QPushButton* pressed);
    // Who is still listed as due, by name, each with the birthday that lists them.
    QStringList StillDue() const;
    // Says `what` was done, then who is still due.
    void Announce(const QString& what);

    std::vector<TEntry> entries_;
};

extern TMessForm* MessForm;
