// The import dialog: the new persons an address book would add, each with a
// check box and found as typed, whom of them to add and the interval they
// start with.
#pragma once

#include "platform/gui/Form.h"
#include "roster/Import.h"
#include "ui_ImportFormU.h"

#include <QString>

#include <string>
#include <vector>

class QListWidgetItem;

namespace platform {
class TNotice;
}

class TImportForm : public platform::TForm, public Ui::ImportForm {
    Q_OBJECT

public:
    TImportForm();
    ~TImportForm() override;

    // A file of up to this many new persons starts with all of them chosen;
    // a larger one, a phone's whole address book say, with none, so that
    // the plumber is not added unasked.
    static constexpr int AllChosenUpTo = 50;

    // Set by the caller before every showing: what the import would add,
    // and what it skips, said in lines.
    const roster::TImportPlan* Plan = nullptr;
    QString Summary;

    // Whom the user chose and the interval: what "Add" adds.
    roster::TImportChoice Choice() const;

    void FormShow();
    void EditFindChange();
    void ButtonAllClick();
    void ButtonNoneClick();

    // Says what a screen reader is told beyond what Qt tells it: the
    // current name as the dialog opens, and each check or uncheck.
    platform::TNotice* Notice = nullptr;

protected:
    // Made at the first import, not at every start.
    void BuildWidgets() override;
    void changeEvent(QEvent* event) override;

private:
    // "Choose all" and "Choose none" act on the names Find shows.
    void CheckShown(Qt::CheckState state);
    void DescribeChoice();
    // A name as a screen reader is told it: a screen reader says
    // "checked" by itself, but not "not checked".
    void TellState(QListWidgetItem* item);
    static QString SpokenState(const QListWidgetItem* item);
    void ItemChanged(QListWidgetItem* item);

    bool announceCurrent_ = false;

    std::vector<std::string> findKeys_;
};

extern TImportForm* ImportForm;
