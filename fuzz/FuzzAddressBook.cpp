// Feeds arbitrary bytes to the address book reader. What it reads must plan
// an import sanely, and a roster of the names and birthdays read must
// export to a CSV file in which no cell begins as a formula would (the
// guard's apostrophe before it) and that reads back to the same names and
// birthdays; what it refuses must be
// refused with an import error, never anything worse.
#include "roster/AddressBook.h"
#include "roster/Import.h"
#include "roster/CsvExport.h"

#include "roster/Csv.h"
#include "roster/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace roster;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Add(TRoster& roster, std::string name)
{
    auto person = std::make_unique<TPerson>();
    person->Name = std::move(name);
    person->Interval = NewPersonInterval;
    person->LastContact = 46371.5;
    roster.Add(std::move(person));
}

// A name as the roster may take it: UTF-8, no control character, no space
// at either end, not empty.
void CheckName(std::string_view name)
{
    Check(!name.empty() && name.front() != ' ' && name.back() != ' ');
    Check(IsValidUtf8(name));
    Check(Utf8Length(name) <= MaxNameLength);
    for (const char c : name)
        Check(static_cast<unsigned char>(c) >= 0x20 && c != '\x7F');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    TAddressBook book;
    try {
        book = ReadAddressBook(data);
    } catch (const EImportError&) {
        return 0;
    }
    Check(!book.Names.empty() || book.Nameless + book.Unreadable + book.TooLong > 0);
    Check(book.Birthdays.size() == book.Names.size());
    for (const std::optional<TBirthday>& birthday : book.Birthdays)
        Check(!birthday || IsValidBirthday(*birthday));
    for (const std::string& name : book.Names)
        CheckName(name);

    // Against a small roster: one name of the file's, one in Windows-1252.
    TRoster small;
    if (!book.Names.empty())
        Add(small, book.Names.front());
    Add(small, "M\xFCller");
    const TImportPlan plan = PlanImport(small, book);
    Check(plan.New.size() + plan.Existing == book.Names.size());
    Check(plan.NewBirthdays.size() == plan.New.size());
    Check(plan.BirthdaysAdded.size() <= small.Count());
    Check(plan.Nameless == book.Nameless && plan.Unreadable == book.Unreadable && plan.TooLong == book.TooLong);
    Check(book.Names.empty() || plan.Existing >= 1);

    if (book.Names.empty())
        return 0;
    TRoster imported;
    for (std::size_t i = 0; i < book.Names.size(); ++i) {
        Add(imported, book.Names[i]);
        imported[i].Birthday = book.Birthdays[i];
    }
    const std::string exported = ExportCsv(imported);
    TCsvReader cells(std::string_view(exported).substr(Utf8ByteOrderMark.size()), ',');
    std::vector<std::string> fields;
    while (cells.Next(fields))
        for (const std::string& field : fields)
            Check(field.empty() || std::string_view("=+-@\t\r").find(field.front()) == std::string_view::npos);
    const TAddressBook again = ReadAddressBook(exported);
    Check(again.Format == TAddressBookFormat::Csv);
    Check(again.Names == book.Names);
    Check(again.Birthdays == book.Birthdays);
    Check(again.Nameless == 0);
    // Importing what was just imported adds no one.
    const TImportPlan reimport = PlanImport(imported, again);
    Check(reimport.New.empty() && reimport.BirthdaysAdded.empty());
    return 0;
}
