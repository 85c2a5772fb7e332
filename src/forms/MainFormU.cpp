#include "forms/MainFormU.h"

#include "forms/BirthdayText.h"
#include "forms/EditFormU.h"
#include "forms/MessFormU.h"

#include "platform/core/Environment.h"
#include "platform/core/NameText.h"
#include "platform/core/PathBytes.h"
#include "platform/gui/Accessibility.h"
#include "platform/gui/Application.h"
#include "platform/gui/FindKeys.h"
#include "platform/gui/Guard.h"
#include "platform/gui/Notice.h"
#include "platform/gui/RadioGroupKeys.h"
#include "roster/DateText.h"
#include "roster/Listing.h"
#include "roster/Reminder.h"

#include <QEvent>
#include <QLabel>
#include <QToolTip>
#include <QTimer>

using namespace platform;
using roster::TPerson;

TMainForm* MainForm = nullptr;

namespace {
// The note of what a merge brought in: its height over the table's foot,
// and how long it stays.
constexpr int MergeNoteHeight = 48;
constexpr int MergeNoteMs = 20000;
// After the name of a person who has a note, or whose birthday is within a
// week: the others' names stay as they are.
const char* const NoteMarker = QT_TRANSLATE_NOOP("TMainForm", "%1 (note)");
const char* const BirthdayMarker = QT_TRANSLATE_NOOP("TMainForm", "%1 (birthday)");
const char* const NoteBirthdayMarker = QT_TRANSLATE_NOOP("TMainForm", "%1 (note, birthday)");
// How long typing in the find field pauses before the count is said.
constexpr int FindPauseMs = 400;
// The table's columns, each as wide as its widest text needs.
constexpr int NameColWidth = 146;
constexpr int IntervalColWidth = 56;
constexpr int LastContactColWidth = 84;
constexpr int NextContactColWidth = 104;
} // namespace

TMainForm::TMainForm() : Ui::MainForm()
{
    SetPosition(TPosition::ScreenCenter);
    OnCreate = [this] { FormCreate(); };
    OnClose = [this] { FormClose(); };
}

void TMainForm::BuildWidgets()
{
    setupUi(this);
    SetBorderStyle(TBorderStyle::Dialog);
    SetDefaultButton(AddBtn);
    Grid->SetColCount(4);
    Grid->SetDefaultColWidth(80);
    Grid->SetDefaultRowHeight(16);
    Grid->SetRowCount(2);
    Grid->SetFixedRows(1);
    QPalette buttonFace = Memo1->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    Memo1->setPalette(buttonFace);
    // Tab enters the sort group at the checked button, not at the first one;
    // the arrow keys go round the group.
    RadioButton1->setFocusPolicy(Qt::ClickFocus);
    MoveWithArrowKeys({RadioButton1, RadioButton2});
    Grid->setAccessibleName(tr("Persons"));
    Grid->SpokenText = [this](int col, int row) { return SpokenCell(col, row); };
    Notice = new TNotice(this);
    // What a merge brought in, over the foot of the table for a while: a
    // note, not a question, so it takes no focus and no key.
    MergeNote = new QLabel(this);
    MergeNote->setObjectName(QStringLiteral("MergeNote"));
    MergeNote->setTextFormat(Qt::PlainText);
    MergeNote->setWordWrap(true);
    MergeNote->setMargin(4);
    MergeNote->setFrameShape(QFrame::Box);
    MergeNote->setAutoFillBackground(true);
    MergeNote->setPalette(QToolTip::palette());
    MergeNote->setGeometry(0, Grid->geometry().bottom() + 1 - MergeNoteHeight, Grid->width(), MergeNoteHeight);
    MergeNote->hide();
    mergeNoteShown_ = new QTimer(this);
    mergeNoteShown_->setSingleShot(true);
    mergeNoteShown_->setInterval(MergeNoteMs);
    Connect(mergeNoteShown_, &QTimer::timeout, MergeNote, [this] { MergeNote->hide(); });
    announcePending_ = true;
    Edit1->setAccessibleName(Label1->text());
    Memo1->setAccessibleName(GroupBox4->title());
    // The help text is read line by line with the arrow keys, and left with Tab.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Memo1->setTabChangesFocus(true);
    // Read without the program's file name that the caption shows.
    Button1->setAccessibleName(tr("Messages"));
    setAccessibleDescription(tr("Everyone you keep in touch with, and when each is next due"));

    Connect(Grid, &TStringGrid::SelectCell, this, [this](int col, int row) { GridSelectCell(col, row); });
    Connect(Grid, &TStringGrid::MouseUp, this, [this] { GridMouseUp(); });
    Connect(Grid, &TStringGrid::KeyDown, this, [this](int key, Qt::KeyboardModifiers) { GridKeyDown(key); });
    Connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    Connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    // A click on the button already checked changes nothing and refills nothing.
    const auto sortChanged = [this](bool checked) {
        if (checked)
            RadioButton1Click();
    };
    Connect(RadioButton1, &QRadioButton::toggled, this, sortChanged);
    Connect(RadioButton2, &QRadioButton::toggled, this, sortChanged);
    Connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Last in the tab order, where it sits on screen, so that every Tab
    // between the other controls stays as it was; Shift+Tab from the table
    // and Ctrl+F reach it at once.
    EditFind->setAccessibleName(GroupBox5->title());
    ReadWith(FindCount, EditFind);
    UseAsFindField(EditFind, Grid);
    findPause_ = new QTimer(this);
    findPause_->setSingleShot(true);
    findPause_->setInterval(FindPauseMs);
    Connect(findPause_, &QTimer::timeout, this, [this] {
        const QString count = FindCountText();
        Notice->Announce(count.isEmpty() ? tr("All %1 shown").arg(Persons.Count()) : count);
    });
    Connect(EditFind, &QLineEdit::textChanged, this, [this] { EditFindChange(); });
    // After Find in the tab order, where they sit.
    ImportButton->setAccessibleName(tr("Import"));
    ImportButton->setAccessibleDescription(tr("Adds the persons of a vCard or CSV file"));
    ExportButton->setAccessibleName(tr("Export"));
    ExportButton->setAccessibleDescription(tr("Writes everyone to a CSV file"));
    Connect(ImportButton, &QPushButton::clicked, this, [this] { ImportButtonClick(); });
    Connect(ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });

    // The fill that creation asked for, now that there is a grid.
    FillGrid(SortMode);
}

TMainForm::~TMainForm() = default;

QString TMainForm::SpokenCell(int col, int row) const
{
    // Dates are said in full, where the short form leaves day and month and
    // the century open; the interval with its unit; the due marker, which is
    // punctuation to a screen reader, as a word.
    const auto* person = Grid->Object<TPerson>(row);
    if (!person)
        return QString();
    if (col == 0) {
        // The birthday the name's marker stands for, said in full.
        const auto birthday = roster::UpcomingBirthday(*person, CurrentClock().Now());
        return birthday ? tr("%1; %2").arg(Grid->Cell(col, row), BirthdayNews(*birthday, CurrentFormats(), true))
                        : QString();
    }
    if (col == 1)
        return tr("%n days", nullptr, person->Interval);
    const roster::DaySerial date = col == 2 ? person->LastContact : roster::NextContact(*person);
    const QString text = QString::fromUtf8(roster::DateToLongText(date, CurrentFormats()));
    if (col == 3 && Grid->Cell(col, row).endsWith(QLatin1String(roster::DueMarker)))
        return tr("%1, overdue").arg(text);
    return text;
}

QString TMainForm::CurrentRowText() const
{
    const int first = Grid->FixedRows();
    const int row = Grid->Row();
    if (!Grid->Object<TPerson>(row))
        return tr("No persons");
    // One pass: a name may hold "%2" itself.
    return tr("%1, row %2 of %3")
        .arg(Grid->Cell(0, row), QString::number(row - first + 1), QString::number(Grid->RowCount() - first));
}

QString TMainForm::FindCountText() const
{
    if (!EditFind || EditFind->text().isEmpty())
        return QString();
    return tr("%1 of %2").arg(shownCount_).arg(Persons.Count());
}

void TMainForm::AnnounceCurrentRow()
{
    announcePending_ = !isActiveWindow();
    if (announcePending_)
        return;
    // Twice queued: behind the focus the activation gives, and behind the
    // grid's current cell, which the grid tells once its focus is told.
    QMetaObject::invokeMethod(this, [this] {
        QMetaObject::invokeMethod(this, [this] {
            if (isActiveWindow())
                Notice->Announce(CurrentRowText());
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void TMainForm::changeEvent(QEvent* event)
{
    TForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && announcePending_ && Grid)
        AnnounceCurrentRow();
}

void TMainForm::FormCreate()
{
    SortMode = roster::TSortMode::ByNextContact;
    // A failed load is reported and the window goes on with what was read.
    Guarded([this] { LoadFile(); });
    FillGrid(SortMode);
    // Not a child: the window's children are its controls.
    watch_ = std::make_unique<platform::TFileWatch>(store_.Path(), nullptr);
    Connect(watch_.get(), &platform::TFileWatch::Changed, this, [this] { MergeFile(); });
}

void TMainForm::LoadFile()
{
    store_.Load(Persons);
}

void TMainForm::SaveFile()
{
    const std::optional<platform::TFileMerge> merge = store_.Save(Persons);
    if (Application)
        Application->ForgetFailedCloses();
    if (merge)
        ShowMerge(*merge);
}

void TMainForm::MergeFile()
{
    // The dialog holds its person; the merge waits for it to close.
    if (EditForm && EditForm->isVisible()) {
        mergePending_ = true;
        return;
    }
    mergePending_ = false;
    std::optional<platform::TFileMerge> merge;
    try {
        merge = store_.Refresh(Persons);
    } catch (const std::exception&) {
        // Half written, or held for a moment: the next change or the save
        // reads it again, and the save says what stands in its way.
        return;
    }
    if (merge)
        ShowMerge(*merge);
}

void TMainForm::ShowMerge(const platform::TFileMerge& merge)
{
    FillGrid(SortMode);
    if (MessForm)
        MessForm->PersonsMoved(merge.FromMine);
    const QString news = MergeNews(merge.Report);
    if (news.isEmpty())
        return;
    if (MergeNote) {
        MergeNote->setText(news);
        MergeNote->raise();
        MergeNote->show();
        mergeNoteShown_->start();
    }
    // Heard from the window in front: the reminder, where it is open.
    TNotice* notice = MessForm && MessForm->isVisible() ? MessForm->Notice : Notice;
    if (notice)
        notice->Announce(news);
}

void TMainForm::FillGrid(roster::TSortMode Mode)
{
    // Until the window is first shown it has no grid; building it fills one.
    if (!Grid)
        return;
    const auto rows = roster::Listing(Persons, Mode, CurrentFormats(), CurrentCollation(),
                                      CurrentClock(), EditFind->text().toStdString());
    shownCount_ = static_cast<int>(rows.size());
    const roster::DaySerial now = CurrentClock().Now();
    Grid->BeginUpdate();
    // The next contact shows whole with its due mark and "later", in the
    // widest short dates and a word as long as German's; the interval, a
    // few digits, gives it the room. The last contact's German heading
    // takes four pixels of the name's.
    Grid->SetColWidth(0, NameColWidth);
    Grid->SetColWidth(1, IntervalColWidth);
    Grid->SetColWidth(2, LastContactColWidth);
    Grid->SetColWidth(3, NextContactColWidth);
    Grid->SetCell(0, 0, tr("Name"));
    Grid->SetCell(1, 0, tr("Interval"));
    Grid->SetCell(2, 0, tr("Last contact"));
    Grid->SetCell(3, 0, tr("Next contact"));
    Grid->SetRowCount(shownCount_ + 1);
    if (Grid->RowCount() != 1)
        Grid->SetFixedRows(1);
    int row = 1;
    for (const roster::ListingRow& item : rows) {
        Grid->SetObject(row, item.Person);
        const bool birthday = roster::UpcomingBirthday(*item.Person, now).has_value();
        const char* const marker = item.Person->Note.empty() ? (birthday ? BirthdayMarker : nullptr)
                                                             : (birthday ? NoteBirthdayMarker : NoteMarker);
        const QString name = DecodeName(item.NameText);
        Grid->SetCell(0, row, marker ? tr(marker).arg(name) : name);
        Grid->SetCell(1, row, QString::fromLatin1(item.IntervalText));
        Grid->SetCell(2, row, QString::fromUtf8(item.LastContactText));
        Grid->SetCell(3, row, QString::fromUtf8(item.NextContactText));
        ++row;
    }
    Grid->EndUpdate();
    const QString count = FindCountText();
    FindCount->setText(count);
    // As the window sized its labels: to their text.
    FindCount->resize(FindCount->sizeHint());
    EditFind->setAccessibleDescription(count);
}

void TMainForm::DeletePerson(TPerson* Person)
{
    const int index = Persons.IndexOf(Person);
    if (index < 0)
        return;
    // Held until the grid no longer refers to it.
    const auto removed = Persons.Extract(static_cast<std::size_t>(index));
    FillGrid(SortMode);
}

void TMainForm::Edit1Change()
{
    AddBtn->setEnabled(!Edit1->text().isEmpty());
}

void TMainForm::EditFindChange()
{
    FillGrid(SortMode);
    findPause_->start();
}

void TMainForm::ClearFind()
{
    const QSignalBlocker quiet(EditFind);
    EditFind->clear();
}

void TMainForm::AddBtnClick()
{
    TPerson& person = Persons.Add(roster::NewPerson(EncodeName(Edit1->text()), CurrentClock().Now()));
    Edit1->clear();
    // A narrowed table might hide whom the user just added.
    ClearFind();
    FillGrid(SortMode);
    EditForm->Person = &person;
    EditForm->ShowModal();
    if (mergePending_)
        MergeFile();
    FillGrid(SortMode);
    AnnounceCurrentRow();
}

void TMainForm::RadioButton1Click()
{
    if (RadioButton1->isChecked())
        SortMode = roster::TSortMode::ByName;
    if (RadioButton2->isChecked())
        SortMode = roster::TSortMode::ByNextContact;
    FillGrid(SortMode);
    AnnounceCurrentRow();
}

void TMainForm::GridSelectCell(int ACol, int ARow)
{
    SelCol = ACol;
    SelRow = ARow;
}

void TMainForm::GridMouseUp()
{
    if (SelCol == -1 || SelRow < 1)
        return;
    EditPersonInRow(SelRow);
    SelCol = -1;
}

void TMainForm::GridKeyDown(int Key)
{
    // The keyboard's way to what a click on a row does.
    if (Key != Qt::Key_F2 && Key != Qt::Key_Space && Key != Qt::Key_Menu)
        return;
    if (Grid->Row() >= Grid->FixedRows() && Grid->Object<TPerson>(Grid->Row()))
        EditPersonInRow(Grid->Row());
}

void TMainForm::EditPersonInRow(int Row)
{
    EditForm->Person = Grid->Object<TPerson>(Row);
    EditForm->ShowModal();
    if (mergePending_)
        MergeFile();
    FillGrid(SortMode);
    AnnounceCurrentRow();
}

void TMainForm::Button1Click()
{
    MessForm->ShowModal();
    FillGrid(SortMode);
    AnnounceCurrentRow();
}

void TMainForm::FormClose()
{
    MessForm->Close();
}
