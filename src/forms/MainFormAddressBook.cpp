// The roster window's "Import…" and "Export…": another program's address
// book in, whom of it the user chooses, and the roster out as CSV.
#include "forms/MainFormU.h"

#include "forms/ImportFormU.h"

#include "platform/core/CharsetDecoding.h"
#include "platform/core/Environment.h"
#include "platform/core/FileStore.h"
#include "platform/core/MessageText.h"
#include "platform/core/NameText.h"
#include "platform/core/PathBytes.h"
#include "platform/gui/Application.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/Notice.h"
#include "platform/gui/QuestionBox.h"
#include "platform/gui/Translations.h"
#include "roster/AddressBook.h"
#include "roster/CsvExport.h"
#include "roster/Import.h"

#include <QFileInfo>


using namespace platform;

namespace {
// Bigger files are refused unread: no address book comes near this.
constexpr qint64 MaxAddressBookBytes = 64 * 1024 * 1024;

QString RefusalText(roster::TImportRefusal reason, std::size_t line)
{
    switch (reason) {
    case roster::TImportRefusal::Binary:
        return TMainForm::tr("This file is not an address book Pelnor can read: it holds binary data, not text.");
    case roster::TImportRefusal::Empty:
        return TMainForm::tr("This file is not an address book Pelnor can read: it is empty.");
    case roster::TImportRefusal::NoContacts:
        return TMainForm::tr("This file is not an address book Pelnor can read: it holds no contacts.");
    case roster::TImportRefusal::UnclosedQuote:
        return TMainForm::tr("This file is not an address book Pelnor can read: a quoted field opened on line %1 "
                             "never closes.").arg(line);
    case roster::TImportRefusal::Charset:
        return TMainForm::tr("This file is not an address book Pelnor can read: it is in a character set Pelnor "
                             "cannot read.");
    case roster::TImportRefusal::NoNameColumn:
        break;
    }
    return TMainForm::tr("This file is not an address book Pelnor can read: it is neither a vCard file nor a CSV "
                         "file with a column of names (\"Name\", or \"First Name\" and \"Last Name\").");
}

// An address book's names; every failure says which file it was.
roster::TAddressBook ReadAddressBookFile(const QString& path)
{
    const auto failed = [&path](const QString& why) {
        return roster::Exception(TMainForm::tr("Cannot import %1.\n%2").arg(path, why).toStdString());
    };
    const QFileInfo info(path);
    if (info.isFile() && info.size() > MaxAddressBookBytes)
        throw failed(TMainForm::tr("The file is larger than any address book (%1 MB).").arg(info.size() / (1024 * 1024)));
    std::string bytes;
    try {
        bytes = ReadWholeFile(PathBytes(path));
    } catch (const roster::EInOutError& error) {
        throw failed(ErrorText(error));
    }
    try {
        return roster::ReadAddressBook(bytes, DecodeCharset, CurrentFormats());
    } catch (const roster::EImportError& error) {
        throw failed(RefusalText(error.Reason(), error.Line()));
    }
}

// What an import would add and what it skips, before it does anything.
QString ImportSummary(const roster::TImportPlan& plan, const QString& fileName)
{
    QStringList lines;
    lines << TMainForm::tr("%1:").arg(fileName);
    lines << TMainForm::tr("%n new persons", nullptr, PluralCount(plan.New.size()));
    if (!plan.BirthdaysAdded.empty())
        lines << TMainForm::tr("%n birthdays to add to persons you have, who have none", nullptr,
                               PluralCount(plan.BirthdaysAdded.size()));
    if (plan.Existing > 0)
        lines << TMainForm::tr("%n skipped: those names are in the roster already, or earlier in the file", nullptr,
                               PluralCount(plan.Existing));
    if (plan.Nameless > 0)
        lines << TMainForm::tr("%n without a name, skipped", nullptr, PluralCount(plan.Nameless));
    if (plan.Unreadable > 0)
        lines << TMainForm::tr("%n with a name in a character set Pelnor cannot read, skipped", nullptr,
                               PluralCount(plan.Unreadable));
    if (plan.TooLong > 0)
        lines << TMainForm::tr("%n with a name longer than %1 characters, skipped", nullptr, PluralCount(plan.TooLong))
                     .arg(roster::MaxNameLength);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TMainForm::ImportButtonClick()
{
    const std::optional<QString> path = AskFileToOpen(
        this, tr("Import"),
        tr("Address books (*.vcf *.vcard *.csv);;vCard files (*.vcf *.vcard);;CSV files (*.csv);;All files (*)"));
    if (!path)
        return;
    const roster::TImportPlan plan = roster::PlanImport(Persons, ReadAddressBookFile(*path));
    const QString summary = ImportSummary(plan, QFileInfo(*path).fileName());
    const QString birthdaysAdded
        = tr("%n birthdays added to persons you have", nullptr, PluralCount(plan.BirthdaysAdded.size()));
    if (plan.New.empty()) {
        if (plan.BirthdaysAdded.empty()) {
            Inform(tr("%1\n\nNothing was added.").arg(summary), Application->Title());
            return;
        }
        const QString question
            = tr("Add the %n birthdays to persons you have?", nullptr, PluralCount(plan.BirthdaysAdded.size()));
        if (!AskYesNo(tr("%1\n\n%2").arg(summary, question), Application->Title()))
            return;
        roster::ApplyImport(plan, {}, Persons, CurrentClock().Now());
        FillGrid(SortMode);
        Notice->Announce(birthdaysAdded);
        return;
    }
    ImportForm->Plan = &plan;
    ImportForm->Summary = summary;
    const int answer = ImportForm->ShowModal();
    ImportForm->Plan = nullptr;
    if (answer != mrOk)
        return;
    const roster::TImportChoice choice = ImportForm->Choice();
    roster::ApplyImport(plan, choice, Persons, CurrentClock().Now());
    ClearFind();
    FillGrid(SortMode);
    const QString added = tr("%n persons added", nullptr, PluralCount(choice.Chosen.size()));
    Notice->Announce(plan.BirthdaysAdded.empty() ? added : tr("%1; %2").arg(added, birthdaysAdded));
}

void TMainForm::ExportButtonClick()
{
    const std::optional<QString> path = AskFileToSave(this, tr("Export"), QStringLiteral("pelnor.csv"),
                                                      tr("CSV files (*.csv);;All files (*)"));
    if (!path)
        return;
    const std::string target = PathBytes(*path);
    // A CSV in place of the roster would be all that is left of it after a kill.
    if (store_.Holds(target))
        throw roster::Exception(tr("Cannot write %1.\nPelnor keeps its roster there; choose another name.")
                                    .arg(*path).toStdString());
    try {
        ReplaceFile(target, roster::ExportCsv(Persons));
    } catch (const roster::EInOutError& error) {
        throw roster::Exception(tr("Cannot write %1.\n%2").arg(*path, ErrorText(error)).toStdString());
    }
    // What an export killed before its rename left beside the file.
    RemoveLeftovers(target);
    const QString exported =
        tr("%n persons exported to %1", nullptr, PluralCount(Persons.Count())).arg(QFileInfo(*path).fileName());
    // After a load that stopped at a bad value, the roster held is not the
    // whole file: the export must not pass for all of it.
    if (const std::size_t unread = store_.UnreadLines(); unread > 0) {
        Inform(tr("%1\n\n%2").arg(exported, tr("The persons after the value Pelnor could not read in the data file are "
                                                "not in the export: the %n lines from that value on are kept unread, "
                                                "as they were.", nullptr, PluralCount(unread))),
               Application->Title());
        return;
    }
    Notice->Announce(exported);
}
