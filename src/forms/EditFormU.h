// The person dialog: edits one person's name, interval and last contact
// date, the day "Later" put them off to, their birthday and their note, or
// deletes the person.
#pragma once

#include "platform/gui/Form.h"
#include "roster/Person.h"
#include "ui_EditFormU.h"

#include <QHash>

#include <string>

class TEditForm : public platform::TForm, public Ui::EditForm {
    Q_OBJECT

public:
    TEditForm();
    ~TEditForm() override;

    // The person shown; set by the caller before every showing.
    roster::TPerson* Person = nullptr;

    void FormShow();
    void Button1Click();
    void Button3Click();

protected:
    // The controls are made at the first showing, so a start that never
    // opens the dialog does not pay for them.
    void BuildWidgets() override;

private:
    // "Ok" takes back only the fields whose text the user changed: a text
    // cannot carry every value exactly (a name's undecodable bytes, a time
    // of day, a year outside the century a two-digit year reads into).
    void ShowField(QLineEdit* field, const QString& text);
    bool Edited(const QLineEdit* field) const;
    void DescribeLastContact();
    void DescribeBirthday();
    // The note as typed, its line breaks LF.
    std::string NoteText() const;

    QHash<const QLineEdit*, QString> shown_;
    QString noteShown_;
};

extern TEditForm* EditForm;
