#include "forms/EditFormU.h"

#include "forms/BirthdayText.h"
#include "forms/MainFormU.h"

#include "platform/core/Environment.h"
#include "platform/core/MessageText.h"
#include "platform/core/NameText.h"
#include "platform/gui/Guard.h"
#include "roster/Birthday.h"
#include "roster/Convert.h"
#include "roster/DateText.h"

#include <QTextDocument>

#include <limits>

using namespace platform;

TEditForm* EditForm = nullptr;

TEditForm::TEditForm() : Ui::EditForm()
{
    SetPosition(TPosition::ScreenCenter);
    SetWindowRole(TWindowRole::Dialog);
    setAccessibleDescription(tr("The name, contact interval and last contact of one person"));
    OnShow = [this] { FormShow(); };
}

void TEditForm::BuildWidgets()
{
    setupUi(this);
    SetBorderStyle(TBorderStyle::Sizeable);
    SetDefaultButton(Button1);
    SetButtonModalResult(Button1, mrOk);
    SetButtonModalResult(Button2, mrCancel);
    SetButtonModalResult(Button3, mrCancel);
    // A name of any length must come back unchanged from "Ok".
    EditName->setMaxLength(std::numeric_limits<int>::max());
    EditName->setAccessibleName(Label1->text());
    EditInterval->setAccessibleName(tr("Interval in days"));
    EditLastContact->setAccessibleName(Label3->text());
    // "Later" from the reminder, seen and cleared here, or set to a later day.
    EditRemindFrom->setAccessibleName(Label4->text());
    EditRemindFrom->setAccessibleDescription(tr("Empty: reminded whenever due"));
    EditBirthday->setAccessibleName(Label6->text());
    // Enter starts a new line here and Tab moves on, so neither presses Ok.
    EditNote->setAccessibleName(Label5->text());
    EditNote->setAccessibleDescription(tr("Shown in the reminder"));

    Connect(EditLastContact, &QLineEdit::textChanged, this, [this] { DescribeLastContact(); });
    Connect(EditBirthday, &QLineEdit::textChanged, this, [this] { DescribeBirthday(); });
    Connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

TEditForm::~TEditForm() = default;

void TEditForm::FormShow()
{
    ShowField(EditName, DecodeName(Person->Name));
    ShowField(EditInterval, QString::fromLatin1(roster::IntToStr(Person->Interval)));
    ShowField(EditLastContact, QString::fromUtf8(roster::DateToText(Person->LastContact, CurrentFormats())));
    ShowField(EditRemindFrom, Person->RemindFrom
                                  ? QString::fromUtf8(roster::DateToText(*Person->RemindFrom, CurrentFormats()))
                                  : QString());
    ShowField(EditBirthday, Person->Birthday
                                ? QString::fromUtf8(roster::BirthdayToText(*Person->Birthday, CurrentFormats()))
                                : QString());
    EditNote->setPlainText(DecodeName(Person->Note));
    noteShown_ = EditNote->document()->toRawText();
    DescribeLastContact();
    DescribeBirthday();
    EditName->setFocus();
}

void TEditForm::DescribeLastContact()
{
    // The date as "Ok" would take it, said in full, and how to type one: the
    // short form leaves day and month and the century open to the ear.
    const roster::FormatSettings& formats = CurrentFormats();
    std::optional<roster::DaySerial> date;
    if (!Edited(EditLastContact))
        date = Person ? std::optional(Person->LastContact) : std::nullopt;
    else
        date = roster::TryTextToDate(EditLastContact->text().toStdString(), formats, CurrentYear());
    const QString form = MessageText(roster::TypedDateMessage(formats));
    const QString said = date ? QString::fromUtf8(roster::DateToLongText(*date, formats)) : QString();
    EditLastContact->setAccessibleDescription(said.isEmpty() ? form : tr("%1; %2").arg(said, form));
}

void TEditForm::DescribeBirthday()
{
    // As the last contact: the birthday as Ok would take it, said in full,
    // and how to type one, the year left out or not.
    const roster::FormatSettings& formats = CurrentFormats();
    QString said;
    const QString typed = EditBirthday->text().trimmed();
    if (!typed.isEmpty()) {
        if (const auto birthday = roster::TryTextToBirthday(typed.toStdString(), formats, CurrentYear())) {
            said = birthday->Year != 0
                ? QString::fromUtf8(roster::DateToLongText(
                      double(roster::DaysFromCivil(birthday->Year, birthday->Month, birthday->Day)), formats))
                : MonthDayText(birthday->Month, birthday->Day, formats, true);
        }
    }
    const QString form = tr("%1; the year may be left out, as %2")
                             .arg(MessageText(roster::TypedDateMessage(formats)),
                                  QString::fromUtf8(roster::BirthdayToText({0, 12, 20}, formats)));
    EditBirthday->setAccessibleDescription(said.isEmpty() ? form : tr("%1; %2").arg(said, form));
}

void TEditForm::Button1Click()
{
    if (Edited(EditName))
        Person->Name = EncodeName(EditName->text());
    if (Edited(EditInterval))
        Person->Interval = roster::StrToInt(EditInterval->text().toStdString());
    if (Edited(EditLastContact))
        Person->LastContact = roster::TextToDate(EditLastContact->text().toStdString(),
                                                 CurrentFormats(), CurrentYear());
    if (Edited(EditRemindFrom)) {
        const QString typed = EditRemindFrom->text().trimmed();
        if (typed.isEmpty())
            Person->RemindFrom.reset();
        else
            Person->RemindFrom = roster::TextToDate(typed.toStdString(), CurrentFormats(), CurrentYear());
    }
    if (EditNote->document()->toRawText() != noteShown_)
        Person->Note = NoteText();
    // Last: a birthday that is no day is said, and loses no other field.
    if (Edited(EditBirthday)) {
        const QString typed = EditBirthday->text().trimmed();
        if (typed.isEmpty())
            Person->Birthday.reset();
        else
            Person->Birthday = roster::TextToBirthday(typed.toStdString(), CurrentFormats(), CurrentYear());
    }
}

std::string TEditForm::NoteText() const
{
    // The raw text keeps what plain text would change (no-break spaces);
    // its paragraph and line separators are the note's line breaks.
    QString text = EditNote->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return text.toStdString();
}

void TEditForm::ShowField(QLineEdit* field, const QString& text)
{
    field->setText(text);
    shown_[field] = text;
}

bool TEditForm::Edited(const QLineEdit* field) const
{
    return field->text() != shown_.value(field);
}

void TEditForm::Button3Click()
{
    MainForm->DeletePerson(Person);
    Person = nullptr;
    Close();
}
