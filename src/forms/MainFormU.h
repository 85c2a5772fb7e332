// The roster window: the table of persons, adding by name, the sort order,
// the help text, and the way to the person dialog and the reminder window.
#pragma once

#include "Form.h"
#include "Roster.h"
#include "ui_MainFormU.h"

#include <string>

class TMainForm : public platform::TForm, public Ui::MainForm {
    Q_OBJECT

public:
    TMainForm();
    ~TMainForm() override;

    int SortMode = 1;  // 0 by name, 1 by next contact date
    int SelCol = 0;    // -1 once the reported selection has opened the dialog
    int SelRow = 0;
    roster::TRoster Persons;

    void FillGrid(int Mode);
    void DeletePerson(roster::TPerson* Person);
    void LoadFile();
    void SaveFile();

    void FormCreate();
    void FormClose();
    void Edit1Change();
    void AddBtnClick();
    void RadioButton1Click();
    void GridSelectCell(int ACol, int ARow);
    void GridMouseUp();
    void GridKeyDown(int Key);
    // Opens the person dialog on the person of a table row, then refills.
    void EditPersonInRow(int Row);
    void Button1Click();

protected:
    // The controls are made at the first showing: an alert-mode start with
    // nobody due never shows this window and so never pays for its table.
    void BuildWidgets() override;

private:
    // The bytes a failed load could not read, written back after the roster.
    std::string unreadTail_;
    // An error that kept the existing data file from being read: the file must
    // not be replaced by what little this run holds.
    int unreadableFileError_ = 0;
};

extern TMainForm* MainForm;
