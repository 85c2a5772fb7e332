// The roster window's "Import…" and "Export…": another program's address
// book in, after a summary and a question, and the roster out as CSV.
#include "forms/MainFormU.h"

#include "platform/core/Environment.h"
#include "platform/core/FileStore.h"
#include "platform/core/PathBytes.h"
#include "platform/gui/Application.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/Notice.h"
#include "platform/gui/QuestionBox.h"
#include "roster/AddressBook.h"
#include "roster/CsvExport.h"
#include "roster/Import.h"

#include <QFileInfo>

using namespace platform;

namespace {
// Bigger files are refused unread: no address book comes near this.
constexpr qint64 MaxAddressBookBytes = 64 * 1024 * 1024;

// An address book's names; every failure says which file it was.
roster::TAddressBook ReadAddressBookFile(const QString& path)
{
    const auto failed = [&path](const QString& why) {
        return roster::Exception(QStringLiteral("Cannot import %1.\n%2").arg(path, why).toStdString());
    };
    const QFileInfo info(path);
    if (info.isFile() && info.size() > MaxAddressBookBytes)
        throw failed(QStringLiteral("The file is larger than any address book (%1 MB).").arg(info.size() / (1024 * 1024)));
    std::string bytes;
    try {
        bytes = ReadWholeFile(PathBytes(path));
    } catch (const roster::EInOutError& error) {
        throw failed(QString::fromUtf8(error.what()));
    }
    try {
        return roster::ReadAddressBook(bytes);
    } catch (const roster::EImportError& error) {
        throw failed(QString::fromUtf8(error.what()));
    }
}

// `one` for a count of 1, else `many` with the count for its %1.
QString Counted(std::size_t count, const char* one, const char* many)
{
    return count == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(count);
}

// What an import would do, before it does it.
QString ImportSummary(const roster::TImportPlan& plan, const QString& fileName)
{
    QStringList lines;
    lines << QStringLiteral("%1:").arg(fileName);
    lines << QStringLiteral("%1, to be added with an interval of %2 days and a last contact of now")
                 .arg(Counted(plan.New.size(), "1 new person", "%1 new persons"))
                 .arg(roster::NewPersonInterval);
    if (plan.Existing > 0)
        lines << Counted(plan.Existing, "1 skipped: that name is in the roster already, or earlier in the file",
                         "%1 skipped: those names are in the roster already, or earlier in the file");
    if (plan.Nameless > 0)
        lines << Counted(plan.Nameless, "1 without a name, skipped", "%1 without a name, skipped");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TMainForm::ImportButtonClick()
{
    const std::optional<QString> path = AskFileToOpen(
        this, QStringLiteral("Import"),
        QStringLiteral("Address books (*.vcf *.vcard *.csv);;vCard files (*.vcf *.vcard);;CSV files (*.csv);;All files (*)"));
    if (!path)
        return;
    const roster::TImportPlan plan = roster::PlanImport(Persons, ReadAddressBookFile(*path));
    const QString summary = ImportSummary(plan, QFileInfo(*path).fileName());
    if (plan.New.empty()) {
        Inform(summary + QStringLiteral("\n\nNothing was added."), Application->Title());
        return;
    }
    const QString question = Counted(plan.New.size(), "Add the new person?", "Add the %1 new persons?");
    if (!AskYesNo(summary + QStringLiteral("\n\n") + question, Application->Title()))
        return;
    roster::ApplyImport(plan, Persons, CurrentClock().Now());
    ClearFind();
    FillGrid(SortMode);
    Notice->Announce(Counted(plan.New.size(), "1 person added", "%1 persons added"));
}

void TMainForm::ExportButtonClick()
{
    const std::optional<QString> path = AskFileToSave(this, QStringLiteral("Export"), QStringLiteral("pelnor.csv"),
                                                      QStringLiteral("CSV files (*.csv);;All files (*)"));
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
        throw roster::Exception(QStringLiteral("Cannot write %1.\n%2").arg(*path, QString::fromUtf8(error.what())).toStdString());
    }
    // What an export killed before its rename left beside the file.
    RemoveLeftovers(target);
    Notice->Announce(QStringLiteral("%1 exported to %2")
                         .arg(Counted(Persons.Count(), "1 person", "%1 persons"), QFileInfo(*path).fileName()));
}
