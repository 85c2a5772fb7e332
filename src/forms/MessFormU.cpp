#include "forms/MessFormU.h"

#include "forms/MainFormU.h"

#include "platform/core/Environment.h"
#include "platform/core/NameText.h"
#include "platform/gui/Application.h"
#include "platform/gui/Guard.h"
#include "platform/gui/Notice.h"
#include "roster/DateText.h"

#include <QLabel>
#include <QPushButton>

using namespace platform;

TMessForm* MessForm = nullptr;

namespace {
// The roster position a "Done" button stands for.
const char* const TagProperty = "Tag";

QLabel* AddLabel(QWidget* box, const QString& text, int left, int top, bool bold)
{
    auto* label = new QLabel(box);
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
    label->show();
    return label;
}
} // namespace

TMessForm::TMessForm()
{
    setupUi(this);
    SetPosition(TPosition::Designed);
    SetBorderStyle(TBorderStyle::Sizeable);
    SetDefaultButton(CloseButton);
    SetWindowRole(TWindowRole::Dialog);
    // Heard as the window opens; the entries are read from their buttons.
    setAccessibleDescription(Label1->text());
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
    SetLeft(-1000);
}

void TMessForm::FormShow()
{
    SetTop((ScreenSize().height() - Height()) / 2);
    qDeleteAll(BoxControls());

    int y = 0;
    QRect extent;
    // One moment for the whole list: the local clock costs a look at the
    // time zone per reading.
    const roster::DaySerial now = CurrentClock().Now();
    for (std::size_t i = 0; i < MainForm->Persons.Count(); ++i) {
        const roster::TPerson& person = MainForm->Persons[i];
        if (!roster::IsDue(person, now))
            continue;
        const QString name = DecodeName(person.Name);
        const QString lastContacted = QStringLiteral("Last contacted: ")
            + QString::fromUtf8(roster::DateToText(person.LastContact, CurrentFormats()));
        AddLabel(BoxContents, name, 80, y + 5, true);
        AddLabel(BoxContents, lastContacted, 80, y + 20, false);
        auto* done = new QPushButton(QStringLiteral("Done"), BoxContents);
        // A screen reader reaches the entry through its button: whose
        // contact it records, and when the last one was.
        done->setAccessibleName(QStringLiteral("Done: ") + name);
        done->setAccessibleDescription(lastContacted);
        done->setGeometry(0, y + 7, 70, 25);
        done->setProperty(TagProperty, static_cast<int>(i));
        Connect(done, &QPushButton::clicked, done, [this, done] { DoneButtonClick(done); });
        done->show();
        y += 40;
    }
    for (const QWidget* control : BoxControls())
        extent |= control->geometry();
    // The box scrolls when its entries reach beyond it.
    BoxContents->resize(extent.right() + 1, extent.bottom() + 1);

    CloseButton->setFocus();
    if (BoxControls().isEmpty() && Application->MainForm() == this) {
        Close();
        return;
    }
    SetLeft((ScreenSize().width() - Width()) / 2);
}

void TMessForm::DoneButtonClick(QPushButton* Sender)
{
    const int position = Sender->property(TagProperty).toInt();
    roster::TPerson& person = MainForm->Persons[static_cast<std::size_t>(position)];
    person.LastContact = CurrentClock().Now();
    Sender->hide();
    // The hidden button leaves no focus to read: say what was recorded.
    Notice->Announce(QStringLiteral("Contact with %1 recorded").arg(DecodeName(person.Name)));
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
