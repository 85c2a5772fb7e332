#include "forms/ImportFormU.h"

#include "platform/core/Environment.h"
#include "platform/core/NameText.h"
#include "platform/gui/FindKeys.h"
#include "platform/gui/Guard.h"
#include "platform/gui/Notice.h"
#include "roster/Collation.h"

#include <QEvent>
#include <QListWidgetItem>
#include <QSignalBlocker>

using namespace platform;

TImportForm* ImportForm = nullptr;

TImportForm::TImportForm() : Ui::ImportForm()
{
    SetPosition(TPosition::ScreenCenter);
    SetWindowRole(TWindowRole::Dialog);
    OnShow = [this] { FormShow(); };
}

TImportForm::~TImportForm() = default;

void TImportForm::BuildWidgets()
{
    setupUi(this);
    Notice = new TNotice(this);
    SetBorderStyle(TBorderStyle::Sizeable);
    SetDefaultButton(ButtonAdd);
    SetCancelButton(ButtonCancel);
    SetButtonModalResult(ButtonAdd, mrOk);
    SetButtonModalResult(ButtonCancel, mrCancel);
    EditFind->setAccessibleName(LabelFind->text());
    UseAsFindField(EditFind, ListNames);
    ListNames->setAccessibleName(tr("New persons"));
    ButtonAll->setAccessibleDescription(tr("Checks every name shown"));
    ButtonNone->setAccessibleDescription(tr("Unchecks every name shown"));
    EditInterval->setAccessibleName(LabelInterval->text());
    LabelFind->setBuddy(EditFind);
    LabelInterval->setBuddy(EditInterval);

    Connect(EditFind, &QLineEdit::textChanged, this, [this] { EditFindChange(); });
    Connect(ListNames, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { ItemChanged(item); });
    Connect(ButtonAll, &QPushButton::clicked, this, [this] { ButtonAllClick(); });
    Connect(ButtonNone, &QPushButton::clicked, this, [this] { ButtonNoneClick(); });
    Connect(EditInterval, &QSpinBox::valueChanged, this, [this] { DescribeChoice(); });
}

void TImportForm::FormShow()
{
    // A screen reader reads it with the dialog's title as the dialog opens.
    LabelSummary->setText(Summary);
    const QSignalBlocker quiet(ListNames);
    const QSignalBlocker quietFind(EditFind);
    EditFind->clear();
    ListNames->clear();
    findKeys_.clear();
    const int count = static_cast<int>(Plan->New.size());
    const Qt::CheckState start = count <= AllChosenUpTo ? Qt::Checked : Qt::Unchecked;
    for (const std::string& name : Plan->New) {
        // Item texts are plain text: a name's markup shows as typed. Made
        // whole before it joins the list, which then hears of it once.
        auto* item = new QListWidgetItem(DecodeName(name));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(start);
        TellState(item);
        ListNames->addItem(item);
    }
    // No current name yet: the list makes the first one current as it gets
    // the focus, and a screen reader then hears that name with its state.
    EditInterval->setValue(roster::NewPersonInterval);
    DescribeChoice();
    ListNames->setFocus();
    announceCurrent_ = true;
}

void TImportForm::changeEvent(QEvent* event)
{
    TForm::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !announceCurrent_ || !isActiveWindow())
        return;
    announceCurrent_ = false;
    // Qt tells a screen reader the list as it gets the focus, not the name
    // it makes current then: said once both are told.
    QMetaObject::invokeMethod(this, [this] {
        QMetaObject::invokeMethod(this, [this] {
            if (const QListWidgetItem* item = ListNames->currentItem(); item && ListNames->hasFocus())
                Notice->Announce(SpokenState(item));
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void TImportForm::TellState(QListWidgetItem* item)
{
    item->setData(Qt::AccessibleTextRole,
                  item->checkState() == Qt::Checked ? item->text() : tr("%1, not checked").arg(item->text()));
}

QString TImportForm::SpokenState(const QListWidgetItem* item)
{
    return item->checkState() == Qt::Checked ? tr("%1, checked").arg(item->text())
                                             : tr("%1, not checked").arg(item->text());
}

void TImportForm::ItemChanged(QListWidgetItem* item)
{
    {
        const QSignalBlocker quiet(ListNames);
        TellState(item);
    }
    DescribeChoice();
    // Qt does not tell a screen reader that a name's check changed.
    if (item == ListNames->currentItem() && ListNames->hasFocus())
        Notice->Announce(tr("%1; %2").arg(SpokenState(item), LabelChosen->text()));
}

roster::TImportChoice TImportForm::Choice() const
{
    roster::TImportChoice choice;
    choice.Interval = EditInterval->value();
    for (int i = 0; i < ListNames->count(); ++i)
        if (ListNames->item(i)->checkState() == Qt::Checked)
            choice.Chosen.push_back(static_cast<std::size_t>(i));
    return choice;
}

void TImportForm::EditFindChange()
{
    // Keyed at the first letter typed: most imports never narrow the list.
    if (findKeys_.empty()) {
        findKeys_.reserve(Plan->New.size());
        for (const std::string& name : Plan->New)
            findKeys_.push_back(CurrentCollation().FindKey(name));
    }
    const std::string find = CurrentCollation().FindKey(EditFind->text().toStdString());
    int shown = 0;
    for (int i = 0; i < ListNames->count(); ++i) {
        const bool match = findKeys_[static_cast<std::size_t>(i)].find(find) != std::string::npos;
        ListNames->item(i)->setHidden(!match);
        shown += match ? 1 : 0;
    }
    // The current name may have been hidden: the first one shown takes its place.
    if (QListWidgetItem* current = ListNames->currentItem(); !current || current->isHidden()) {
        for (int i = 0; i < ListNames->count(); ++i)
            if (!ListNames->item(i)->isHidden()) {
                ListNames->setCurrentRow(i);
                break;
            }
    }
    EditFind->setAccessibleDescription(EditFind->text().isEmpty()
                                           ? QString()
                                           : tr("%1 of %2 shown").arg(shown).arg(ListNames->count()));
}

void TImportForm::ButtonAllClick()
{
    CheckShown(Qt::Checked);
}

void TImportForm::ButtonNoneClick()
{
    CheckShown(Qt::Unchecked);
}

void TImportForm::CheckShown(Qt::CheckState state)
{
    {
        // One repaint for all, not one per name.
        const QSignalBlocker quiet(ListNames);
        const QSignalBlocker quietModel(ListNames->model());
        for (int i = 0; i < ListNames->count(); ++i)
            if (QListWidgetItem* item = ListNames->item(i); !item->isHidden()) {
                item->setCheckState(state);
                TellState(item);
            }
    }
    // The blocked signals left the view unpainted.
    ListNames->viewport()->update();
    DescribeChoice();
}

void TImportForm::DescribeChoice()
{
    const roster::TImportChoice choice = Choice();
    const auto chosen = static_cast<int>(choice.Chosen.size());
    const QString chosenText = tr("%1 of %n new persons chosen", nullptr, ListNames->count()).arg(chosen);
    LabelChosen->setText(chosenText);
    ListNames->setAccessibleDescription(chosenText);
    QString spread;
    if (chosen == 0)
        spread = tr("Check the persons to keep in touch with.");
    else if (chosen == 1)
        spread = tr("The first reminder falls due in %n days.", nullptr, choice.Interval);
    else
        spread = tr("Their first reminders are spread over the next %n days, at most %1 a day.", nullptr,
                    choice.Interval)
                     .arg(roster::FirstRemindersADay(choice.Chosen.size(), choice.Interval));
    LabelSpread->setText(spread);
    EditInterval->setAccessibleDescription(spread);
}
