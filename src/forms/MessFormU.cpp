#include "forms/MessFormU.h"

#include "forms/BirthdayText.h"
#include "forms/MainFormU.h"

#include "platform/core/Environment.h"
#include "platform/core/NameText.h"
#include "platform/gui/Accessibility.h"
#include "platform/gui/Application.h"
#include "platform/gui/Guard.h"
#include "platform/gui/Notice.h"
#include "roster/DateText.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QStringList>

#include <algorithm>

using namespace platform;

TMessForm* MessForm = nullptr;

namespace {
// Left of the primary screen: a reminder that closes itself while it is
// shown (nobody due) is never seen there; one that stays is centred.
constexpr int OffScreenLeft = -1000;

// Shown by the caller once its accessible name is set. A label that
// repeats what `readWith` says is told so before its text: a screen reader's
// first look at it comes with the text.
QLabel* AddLabel(QWidget* box, const QString& text, int left, int top, bool bold, QWidget* readWith = nullptr)
{
    auto* label = new QLabel(box);
    if (readWith)
        ReadWith(label, readWith);
    // Names come from the data file: shown as typed, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->move(left, top);
    label->resize(label->sizeHint());
    return label;
}

// An entry's labels start right of Done; Later stands right of the widest
// entry's labels, as wide as Done.
constexpr int LabelLeft = 80;
constexpr int LaterGap = 10;
constexpr int EntryButtonWidth = 70;

// A note's first line as the entry shows it, cut with an ellipsis where the
// note goes on or is wider than `width`.
QString FirstLine(const QString& note, const QFontMetrics& metrics, int width)
{
    const auto end = std::find_if(note.begin(), note.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    const QString line = end == note.end() ? note : note.left(end - note.begin()) + QStringLiteral(" \u2026");
    return metrics.elidedText(line, Qt::ElideRight, width);
}

// Said for the window as it opens, after the entries.
QString DueCount(qsizetype count)
{
    if (count == 0)
        return TMessForm::tr("Nobody is due");
    return TMessForm::tr("%n persons due", nullptr, static_cast<int>(count));
}
} // namespace

TMessForm::TMessForm()
{
    setupUi(this);
    SetPosition(TPosition::Designed);
    SetBorderStyle(TBorderStyle::Sizeable);
    SetDefaultButton(CloseButton);
    SetWindowRole(TWindowRole::Dialog);
    // The heading is heard as the window's first loose label; its
    // description says how many entries follow it.
    setAccessibleDescription(DueCount(0));
    Box->setAccessibleName(Label1->text());
    Notice = new TNotice(this);

    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    OnClose = [this] { FormClose(); };
    Connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
    Connect(RunButton, &QPushButton::clicked, this, [this] { RunButtonClick(); });
}

TMessForm::~TMessForm() = default;

QList<QWidget*> TMessForm::BoxControls() const
{
    return BoxContents->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

void TMessForm::FormCreate()
{
    SetLeft(OffScreenLeft);
}

void TMessForm::FormShow()
{
    SetTop((ScreenSize().height() - Height()) / 2);
    entries_.clear();
    qDeleteAll(BoxControls());

    // One moment for the whole list: the local clock costs a look at the
    // time zone per reading.
    const roster::DaySerial now = CurrentClock().Now();
    for (const std::size_t position : roster::PersonsToRemind(MainForm->Persons, now))
        AddEntry(position, now);
    LayOutEntries();

    CloseButton->setFocus();
    if (entries_.empty() && Application->MainForm() == this) {
        Close();
        return;
    }
    SetLeft((ScreenSize().width() - Width()) / 2);
}

void TMessForm::DoneButtonClick(std::size_t Entry)
{
    TEntry& entry = entries_.at(Entry);
    roster::TPerson& person = PersonOf(entry);
    entry.Change = roster::RecordContact(person, CurrentClock().Now());
    ShowUndo(entry, entry.DoneButton);

    // The hidden button leaves no focus to read: say what was recorded and
    // who is left, and keep the entry's phrase true when the window is read
    // again.
    const QString name = DecodeName(person.Name);
    entry.NameLabel->setAccessibleName(tr("%1, contact recorded").arg(name));
    Announce(tr("Contact with %1 recorded.").arg(name));
}

void TMessForm::LaterButtonClick(std::size_t Entry)
{
    TEntry& entry = entries_.at(Entry);
    roster::TPerson& person = PersonOf(entry);
    entry.Change = roster::Postpone(person, CurrentClock().Now());
    ShowUndo(entry, entry.LaterButton);

    const QString name = DecodeName(person.Name);
    const QString from = QString::fromUtf8(roster::DateToLongText(*person.RemindFrom, CurrentFormats()));
    entry.NameLabel->setAccessibleName(tr("%1, reminded again from %2").arg(name, from));
    Announce(tr("%1 is reminded again from %2.").arg(name, from));
}

void TMessForm::UndoButtonClick(std::size_t Entry)
{
    TEntry& entry = entries_.at(Entry);
    if (!entry.Change)
        return;
    roster::TPerson& person = PersonOf(entry);
    const bool wasDone = entry.Change->Kind == roster::TReminderChange::TKind::Contact;
    roster::Undo(person, *entry.Change);
    entry.Change.reset();
    entry.DoneButton->show();
    entry.LaterButton->show();
    // Undo goes last, and with it the focus: no key presses Done again.
    entry.UndoButton->hide();

    const QString name = DecodeName(person.Name);
    entry.NameLabel->setAccessibleName(tr("%1, %2").arg(name, entry.DoneButton->accessibleDescription()));
    Announce(wasDone ? tr("Contact for %1 undone; %1 is due again.").arg(name)
                     : tr("Later for %1 undone; %1 is due again.").arg(name));
}

void TMessForm::ShowUndo(TEntry& entry, QPushButton* pressed)
{
    // The other button first: the focus stays with the pressed one until it
    // goes, and then with nothing, so that Enter presses Close and no key
    // presses Undo.
    (pressed == entry.DoneButton ? entry.LaterButton : entry.DoneButton)->hide();
    pressed->hide();
    entry.UndoButton->show();
}

int TMessForm::NoteLineWidth() const
{
    const int shown = Box->width() - Box->verticalScrollBar()->sizeHint().width();
    return shown - LabelLeft - LaterGap - EntryButtonWidth;
}

void TMessForm::AddEntry(std::size_t position, roster::DaySerial now)
{
    // Below the last entry: 40 px each, 15 more for a birthday's line and
    // for a note's.
    int y = 0;
    if (!entries_.empty()) {
        const TEntry& last = entries_.back();
        y = last.DoneButton->y() - 7 + 40 + (last.BirthdayLabel ? 15 : 0) + (last.NoteLabel ? 15 : 0);
    }
    const roster::TPerson& person = MainForm->Persons[position];
    const std::size_t index = entries_.size();
    const QString name = DecodeName(person.Name);
    const QString lastContacted
        = tr("Last contacted: %1").arg(QString::fromUtf8(roster::DateToText(person.LastContact, CurrentFormats())));
    // Said in full: the short date leaves day and month and the century open.
    const QString lastContactedInFull = tr("last contacted %1")
                                            .arg(QString::fromUtf8(roster::DateToLongText(person.LastContact, CurrentFormats())));
    // A birthday lists the person on its own: its line says why they are here.
    const std::optional<roster::TBirthdayDue> birthday = roster::BirthdayToRemind(person, now);
    const QString birthdayInFull = birthday ? BirthdayNews(*birthday, CurrentFormats(), true) : QString();
    const QString note = DecodeName(person.Note);
    // Heard with the entry in the order it is seen: the birthday in full,
    // then the whole note, its line breaks as pauses.
    QString about = lastContactedInFull;
    if (birthday)
        about = tr("%1; %2").arg(about, birthdayInFull);
    if (!note.isEmpty())
        about = tr("%1; note: %2").arg(about, note.simplified());
    QLabel* nameLabel = AddLabel(BoxContents, name, LabelLeft, y + 5, true);
    // A screen reader reads the window's loose labels as it opens: one
    // phrase per entry, with the dates in full, and the date, birthday and
    // note labels are not read again on their own.
    QLabel* dateLabel = AddLabel(BoxContents, lastContacted, LabelLeft, y + 20, false, nameLabel);
    nameLabel->setAccessibleName(tr("%1, %2").arg(name, about));
    nameLabel->show();
    dateLabel->show();
    // The birthday under the date it goes with; the note, free text, last.
    int nextLine = y + 35;
    QLabel* birthdayLabel = nullptr;
    if (birthday) {
        birthdayLabel = AddLabel(BoxContents, BirthdayNews(*birthday, CurrentFormats(), false), LabelLeft, nextLine,
                                 false, nameLabel);
        birthdayLabel->show();
        nextLine += 15;
    }
    QLabel* noteLabel = nullptr;
    if (!note.isEmpty()) {
        noteLabel = AddLabel(BoxContents, FirstLine(note, dateLabel->fontMetrics(), NoteLineWidth()), LabelLeft, nextLine,
                             false, nameLabel);
        // Escaped into the tooltip's markup: the note is shown as typed.
        noteLabel->setToolTip(Qt::convertFromPlainText(note, Qt::WhiteSpaceNormal));
        noteLabel->show();
    }
    auto* done = new QPushButton(tr("Done"), BoxContents);
    // A screen reader reaches the entry through its button: whose
    // contact it records, when the last one was, and the note.
    done->setAccessibleName(tr("Done: %1").arg(name));
    done->setAccessibleDescription(about);
    done->setGeometry(0, y + 7, EntryButtonWidth, 25);
    Connect(done, &QPushButton::clicked, done, [this, index] { DoneButtonClick(index); });
    done->show();
    auto* later = new QPushButton(tr("Later"), BoxContents);
    later->setAccessibleName(tr("Later: %1").arg(name));
    later->setAccessibleDescription(tr("Remind me again tomorrow"));
    Connect(later, &QPushButton::clicked, later, [this, index] { LaterButtonClick(index); });
    auto* undo = new QPushButton(tr("Undo"), BoxContents);
    undo->setAccessibleName(tr("Undo: %1").arg(name));
    undo->hide();
    Connect(undo, &QPushButton::clicked, undo, [this, index] { UndoButtonClick(index); });
    TEntry& entry = entries_.emplace_back();
    entry.Position = position;
    entry.NameLabel = nameLabel;
    entry.DateLabel = dateLabel;
    entry.BirthdayLabel = birthdayLabel;
    entry.NoteLabel = noteLabel;
    entry.BirthdayHeard = birthdayInFull;
    entry.DoneButton = done;
    entry.LaterButton = later;
    entry.UndoButton = undo;
}

void TMessForm::LayOutEntries()
{
    // Later, and Undo in its place, in a column right of the widest entry's
    // labels: the rest of the entry stays where it always was. A birthday's
    // line, below the buttons' row, runs on under that column: cut, it would
    // lose the day or the age, and the column pushed right would leave the
    // box's view.
    int column = 0;
    for (const TEntry& entry : entries_) {
        column = std::max({column, entry.NameLabel->geometry().right(), entry.DateLabel->geometry().right()});
        if (entry.NoteLabel)
            column = std::max(column, entry.NoteLabel->geometry().right());
    }
    for (const TEntry& entry : entries_) {
        const QRect place(column + LaterGap, entry.DoneButton->y(), EntryButtonWidth, 25);
        entry.LaterButton->setGeometry(place);
        entry.UndoButton->setGeometry(place);
        // Not where Done or Later was pressed, or the entry was settled elsewhere.
        if (!entry.DoneButton->isHidden())
            entry.LaterButton->show();
    }
    QRect extent;
    for (const QWidget* control : BoxControls())
        extent |= control->geometry();
    setAccessibleDescription(DueCount(StillDue().size()));
    // The box scrolls when its entries reach beyond it.
    BoxContents->resize(extent.right() + 1, extent.bottom() + 1);
}

void TMessForm::PersonsMoved(const std::vector<int>& fromMine)
{
    const roster::DaySerial now = CurrentClock().Now();
    std::vector<std::size_t> listedPositions;
    for (TEntry& entry : entries_) {
        const int moved = fromMine.at(entry.Position);
        const bool gone = moved < 0;
        if (!gone) {
            entry.Position = static_cast<std::size_t>(moved);
            listedPositions.push_back(entry.Position);
        }
        if (gone) {
            entry.UndoButton->hide();
            entry.Change.reset();
        }
        if (entry.Change)
            continue;
        const bool settled = gone || !roster::IsListedByReminder(PersonOf(entry), now);
        if (settled) {
            entry.DoneButton->hide();
            entry.LaterButton->hide();
        }
        if (!gone)
            entry.DateLabel->setText(tr("Last contacted: %1")
                                         .arg(QString::fromUtf8(roster::DateToText(PersonOf(entry).LastContact,
                                                                                   CurrentFormats()))));
    }
    // Whom the other computer made due (added there, or their interval
    // shortened there) joins the list at its foot; a hidden list is made
    // afresh when it shows.
    if (!isVisible())
        return;
    std::vector<bool> listed(MainForm->Persons.Count(), false);
    for (const std::size_t position : listedPositions)
        listed.at(position) = true;
    for (const std::size_t position : roster::PersonsToRemind(MainForm->Persons, now))
        if (!listed[position])
            AddEntry(position, now);
    LayOutEntries();
}

roster::TPerson& TMessForm::PersonOf(const TEntry& entry)
{
    return MainForm->Persons[entry.Position];
}

QStringList TMessForm::StillDue() const
{
    QStringList names;
    for (const TEntry& entry : entries_) {
        if (entry.DoneButton->isHidden())
            continue;
        const QString name = DecodeName(PersonOf(entry).Name);
        names << (entry.BirthdayHeard.isEmpty() ? name : tr("%1 (%2)").arg(name, entry.BirthdayHeard));
    }
    return names;
}

void TMessForm::Announce(const QString& what)
{
    const QStringList stillDue = StillDue();
    setAccessibleDescription(DueCount(stillDue.size()));
    Notice->Announce(stillDue.isEmpty()
                         ? tr("%1 Nobody else is due; Enter closes.").arg(what)
                         : tr("%1 %2 still due: %3.").arg(what, QString::number(stillDue.size()), stillDue.join(tr(", "))));
}

void TMessForm::CloseButtonClick()
{
    Close();
}

void TMessForm::RunButtonClick()
{
    // Hiding a modal showing would leave nothing usable, so that one ends.
    if (Application->MainForm() == this && !Modal())
        Hide();
    else
        Close();
    // Contacts recorded with "Done" show at once.
    MainForm->FillGrid(MainForm->SortMode);
    MainForm->Show();
}

void TMessForm::FormClose()
{
    MainForm->SaveFile();
}
