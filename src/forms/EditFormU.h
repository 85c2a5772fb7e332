// The person dialog: edits one person's name, interval and last contact date,
// or deletes the person.
#pragma once

#include "platform/Form.h"
#include "roster/Person.h"
#include "ui_EditFormU.h"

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
    // The name as shown, so that an unchanged name keeps its exact bytes.
    QString shownName_;
};

extern TEditForm* EditForm;
