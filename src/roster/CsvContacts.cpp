#include "roster/CsvContacts.h"

#include "roster/ContactText.h"
#include "roster/Csv.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace roster {
namespace {

constexpr std::size_t NoColumn = SIZE_MAX;

// Where the parts of a name stand: Google's legacy export and ours have
// "Name", Google's also "Given Name", "Additional Name", "Family Name";
// Outlook and Google's newer export "First Name", "Middle Name", "Last Name".
struct TNameColumns {
    std::size_t Whole = NoColumn;
    std::array<std::size_t, 3> GivenAdditionalFamily{NoColumn, NoColumn, NoColumn};
    std::array<std::size_t, 3> FirstMiddleLast{NoColumn, NoColumn, NoColumn};

    bool Any() const noexcept
    {
        for (const std::size_t column : {Whole, GivenAdditionalFamily[0], GivenAdditionalFamily[1], GivenAdditionalFamily[2],
                                         FirstMiddleLast[0], FirstMiddleLast[1], FirstMiddleLast[2]})
            if (column != NoColumn)
                return true;
        return false;
    }
};

TNameColumns NameColumnsOf(const std::vector<std::string>& header)
{
    TNameColumns columns;
    const struct {
        std::string_view Label;
        std::size_t* Column;
    } labels[] = {
        {"Name", &columns.Whole},
        {"Given Name", &columns.GivenAdditionalFamily[0]},
        {"Additional Name", &columns.GivenAdditionalFamily[1]},
        {"Family Name", &columns.GivenAdditionalFamily[2]},
        {"First Name", &columns.FirstMiddleLast[0]},
        {"Middle Name", &columns.FirstMiddleLast[1]},
        {"Last Name", &columns.FirstMiddleLast[2]},
    };
    for (std::size_t i = 0; i < header.size(); ++i)
        for (const auto& label : labels)
            if (*label.Column == NoColumn && EqualNoCase(Trimmed(header[i], BlankCharacters), label.Label))
                *label.Column = i;
    return columns;
}

std::string NameOfRow(const std::vector<std::string>& fields, const TNameColumns& columns)
{
    const auto field = [&](std::size_t column) {
        return column < fields.size() ? std::string_view(fields[column]) : std::string_view{};
    };
    std::string name = CleanName(field(columns.Whole));
    for (const auto& parts : {columns.GivenAdditionalFamily, columns.FirstMiddleLast})
        if (name.empty())
            for (const std::size_t column : parts)
                AppendNamePart(name, field(column));
    return name;
}

bool IsBlankRecord(const std::vector<std::string>& fields) noexcept
{
    for (const std::string& field : fields)
        if (field.find_first_not_of(BlankCharacters) != std::string::npos)
            return false;
    return true;
}

} // namespace

TAddressBook ReadCsv(std::string_view text)
{
    TAddressBook book;
    book.Format = TAddressBookFormat::Csv;
    text.remove_prefix(std::min(text.size(), text.find_first_not_of("\r\n")));
    const bool hint = HasSeparatorHint(text);
    const char separator = hint ? text[4] : SeparatorOf(text);
    if (hint)
        text.remove_prefix(5);
    TCsvReader reader(text, separator);
    std::vector<std::string> fields;
    bool header = true;
    TNameColumns columns;
    while (reader.Next(fields)) {
        if (IsBlankRecord(fields))
            continue;
        if (header) {
            columns = NameColumnsOf(fields);
            if (!columns.Any())
                throw EImportError(TImportRefusal::NoNameColumn);
            header = false;
            continue;
        }
        std::string name = NameOfRow(fields, columns);
        if (name.empty())
            ++book.Nameless;
        else
            book.Names.push_back(std::move(name));
    }
    return book;
}

} // namespace roster
