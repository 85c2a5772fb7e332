#include "roster/CsvContacts.h"

#include "roster/ContactText.h"
#include "roster/Csv.h"
#include "roster/CsvExport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace roster {
namespace {

constexpr std::size_t NoColumn = SIZE_MAX;

// Where the parts of a name stand. A whole name ("Name": Google's legacy
// export and ours) wins over Google's parts, those over the first, middle
// and last names of the other exports, and those over a display name
// (Thunderbird's, where a card often has nothing else).
struct TNameColumns {
    std::size_t Whole = NoColumn;
    std::array<std::size_t, 3> GivenAdditionalFamily{NoColumn, NoColumn, NoColumn};
    std::array<std::size_t, 3> FirstMiddleLast{NoColumn, NoColumn, NoColumn};
    std::size_t Display = NoColumn;

    bool Any() const noexcept
    {
        for (const std::size_t column : {Whole, GivenAdditionalFamily[0], GivenAdditionalFamily[1], GivenAdditionalFamily[2],
                                         FirstMiddleLast[0], FirstMiddleLast[1], FirstMiddleLast[2], Display})
            if (column != NoColumn)
                return true;
        return false;
    }
};

enum class TSlot { Whole, Given, Additional, Family, First, Middle, Last, Display };

// The name columns' labels as the exports write them, in their languages:
// Outlook's desktop export in each language and Thunderbird's; Yahoo's;
// LinkedIn's is English Outlook's. Where a label means two things (Portugal's
// "Apelido", a last name, is Brazil's nickname), the first column of a slot
// wins, and Brazil's "Sobrenome" comes before it.
constexpr struct {
    std::string_view Label;
    TSlot Slot;
} Labels[] = {
    {"Name", TSlot::Whole},
    {"Given Name", TSlot::Given}, {"Additional Name", TSlot::Additional}, {"Family Name", TSlot::Family},
    {"First Name", TSlot::First}, {"Middle Name", TSlot::Middle}, {"Last Name", TSlot::Last},
    {"Display Name", TSlot::Display},
    {"First", TSlot::First}, {"Middle", TSlot::Middle}, {"Last", TSlot::Last},
    {"Vorname", TSlot::First}, {"Weitere Vornamen", TSlot::Middle}, {"Nachname", TSlot::Last},
    {"Anzeigename", TSlot::Display},
    {"Prénom", TSlot::First}, {"Deuxième prénom", TSlot::Middle}, {"Nom", TSlot::Last},
    {"Nom à afficher", TSlot::Display},
    {"Nombre", TSlot::First}, {"Segundo nombre", TSlot::Middle}, {"Apellidos", TSlot::Last},
    {"Nombre en pantalla", TSlot::Display},
    {"Nome", TSlot::First}, {"Secondo nome", TSlot::Middle}, {"Cognome", TSlot::Last},
    {"Nome visualizzato", TSlot::Display},
    {"Voornaam", TSlot::First}, {"Achternaam", TSlot::Last}, {"Weergavenaam", TSlot::Display},
    {"Primeiro nome", TSlot::First}, {"Sobrenome", TSlot::Last},
    {"Apelido", TSlot::Last}, {"Nome exibido", TSlot::Display}, {"Nome de exibição", TSlot::Display},
};

std::size_t* ColumnOf(TNameColumns& columns, TSlot slot) noexcept
{
    switch (slot) {
    case TSlot::Whole: return &columns.Whole;
    case TSlot::Given: return &columns.GivenAdditionalFamily[0];
    case TSlot::Additional: return &columns.GivenAdditionalFamily[1];
    case TSlot::Family: return &columns.GivenAdditionalFamily[2];
    case TSlot::First: return &columns.FirstMiddleLast[0];
    case TSlot::Middle: return &columns.FirstMiddleLast[1];
    case TSlot::Last: return &columns.FirstMiddleLast[2];
    case TSlot::Display: break;
    }
    return &columns.Display;
}

TNameColumns NameColumnsOf(const std::vector<std::string>& header)
{
    TNameColumns columns;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string_view label = Trimmed(header[i], BlankCharacters);
        for (const auto& known : Labels) {
            std::size_t* column = ColumnOf(columns, known.Slot);
            if (*column == NoColumn && EqualNoCase(label, known.Label))
                *column = i;
        }
    }
    return columns;
}

// Our own export's header: its names may carry the formula guard.
bool IsOwnExport(const std::vector<std::string>& header)
{
    // As many fields as it has, so that none of them holds a comma.
    const auto fields = static_cast<std::size_t>(std::count(ExportCsvHeader.begin(), ExportCsvHeader.end(), ',')) + 1;
    if (header.size() != fields)
        return false;
    std::string line;
    for (std::size_t i = 0; i < header.size(); ++i)
        (line += i > 0 ? "," : "") += header[i];
    return line == ExportCsvHeader;
}

std::string NameOfRow(const std::vector<std::string>& fields, const TNameColumns& columns, bool guarded)
{
    const auto field = [&](std::size_t column) {
        return column < fields.size() ? std::string_view(fields[column]) : std::string_view{};
    };
    std::string_view whole = field(columns.Whole);
    if (guarded && !whole.empty() && whole.front() == FormulaGuard)
        whole.remove_prefix(1);
    std::string name = CleanName(whole);
    for (const auto& parts : {columns.GivenAdditionalFamily, columns.FirstMiddleLast})
        if (name.empty())
            for (const std::size_t column : parts)
                AppendNamePart(name, field(column));
    if (name.empty())
        name = CleanName(field(columns.Display));
    return name;
}

bool IsBlankRecord(const std::vector<std::string>& fields) noexcept
{
    for (const std::string& field : fields)
        if (field.find_first_not_of(BlankCharacters) != std::string::npos)
            return false;
    return true;
}

// Records before the header that a file may begin with, such as the notes
// LinkedIn writes above its connections.
constexpr int MaxRecordsBeforeHeader = 5;

} // namespace

TAddressBook ReadCsv(std::string_view text)
{
    TAddressBook book;
    book.Format = TAddressBookFormat::Csv;
    const std::string_view blankLines = text.substr(0, text.find_first_not_of("\r\n"));
    text.remove_prefix(blankLines.size());
    const bool hint = HasSeparatorHint(text);
    const char separator = hint ? text[4] : SeparatorOf(text);
    if (hint)
        text.remove_prefix(5);
    TCsvReader reader(text, separator, 1 + LineEnds(blankLines));
    std::vector<std::string> fields;
    int beforeHeader = 0;
    bool header = true;
    bool guarded = false;
    TNameColumns columns;
    const auto next = [&] {
        try {
            return reader.Next(fields);
        } catch (const EImportError&) {
            // Text with a stray quote before any header is no address book.
            if (header)
                throw EImportError(TImportRefusal::NoNameColumn);
            throw;
        }
    };
    while (next()) {
        if (IsBlankRecord(fields))
            continue;
        if (header) {
            columns = NameColumnsOf(fields);
            if (!columns.Any()) {
                if (++beforeHeader < MaxRecordsBeforeHeader)
                    continue;
                break;
            }
            guarded = IsOwnExport(fields);
            header = false;
            continue;
        }
        std::string name = NameOfRow(fields, columns, guarded);
        if (name.empty())
            ++book.Nameless;
        else
            book.Names.push_back(std::move(name));
    }
    if (header)
        throw EImportError(TImportRefusal::NoNameColumn);
    return book;
}

} // namespace roster
