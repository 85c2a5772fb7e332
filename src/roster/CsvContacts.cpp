#include "roster/CsvContacts.h"

#include "roster/ContactText.h"
#include "roster/Csv.h"
#include "roster/CsvExport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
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
    // The birthday: a whole date, or its year, month and day apart.
    // German Thunderbird's day is German Outlook's whole date ("Geburtstag"),
    // Brazilian Thunderbird's day reads "Data de nascimento": such a column
    // is the day where a month column stands beside it.
    std::size_t BirthDate = NoColumn;
    std::size_t BirthYear = NoColumn;
    std::size_t BirthMonth = NoColumn;
    std::size_t BirthDay = NoColumn;
    std::size_t BirthDayOrDate = NoColumn;

    bool Any() const noexcept
    {
        for (const std::size_t column : {Whole, GivenAdditionalFamily[0], GivenAdditionalFamily[1], GivenAdditionalFamily[2],
                                         FirstMiddleLast[0], FirstMiddleLast[1], FirstMiddleLast[2], Display})
            if (column != NoColumn)
                return true;
        return false;
    }
};

enum class TSlot {
    Whole, Given, Additional, Family, First, Middle, Last, Display,
    BirthDate, BirthYear, BirthMonth, BirthDay, BirthDayOrDate,
};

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
    // Birthdays: Google's, Outlook's and Yahoo's whole date (Spanish Outlook
    // keeps the English label), and Outlook's in German, French and
    // Italian; Thunderbird's year, month and day in each language; another
    // webmail's "Date of Birth".
    {"Birthday", TSlot::BirthDate}, {"Date of Birth", TSlot::BirthDate},
    {"Anniversaire", TSlot::BirthDate}, {"Compleanno", TSlot::BirthDate},
    {"Geburtstag", TSlot::BirthDayOrDate}, {"Data de nascimento", TSlot::BirthDayOrDate},
    {"Birth Year", TSlot::BirthYear}, {"Birth Month", TSlot::BirthMonth}, {"Birth Day", TSlot::BirthDay},
    {"Geburtsjahr", TSlot::BirthYear}, {"Geburtsmonat", TSlot::BirthMonth},
    {"Année de naissance", TSlot::BirthYear}, {"Mois", TSlot::BirthMonth}, {"Jour", TSlot::BirthDay},
    {"Año de nacimiento", TSlot::BirthYear}, {"Mes de nacimiento", TSlot::BirthMonth},
    {"Día de nacimiento", TSlot::BirthDay},
    {"Anno di nascita", TSlot::BirthYear}, {"Mese di nascita", TSlot::BirthMonth},
    {"Giorno di nascita", TSlot::BirthDay},
    {"Geboortejaar", TSlot::BirthYear}, {"Geboortemaand", TSlot::BirthMonth}, {"Geboortedag", TSlot::BirthDay},
    {"Ano de nascimento", TSlot::BirthYear}, {"Mês de nascimento", TSlot::BirthMonth},
    {"Dia de nascimento", TSlot::BirthDay},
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
    case TSlot::BirthDate: return &columns.BirthDate;
    case TSlot::BirthYear: return &columns.BirthYear;
    case TSlot::BirthMonth: return &columns.BirthMonth;
    case TSlot::BirthDay: return &columns.BirthDay;
    case TSlot::BirthDayOrDate: return &columns.BirthDayOrDate;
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

// Our own export's header, as it is or as it was before birthdays: its
// cells may carry the formula guard.
bool IsOwnExport(const std::vector<std::string>& header)
{
    std::string line;
    for (std::size_t i = 0; i < header.size(); ++i)
        (line += i > 0 ? "," : "") += header[i];
    // As many fields as it has, so that none of them held a comma.
    const auto fields = [](std::string_view known) {
        return static_cast<std::size_t>(std::count(known.begin(), known.end(), ',')) + 1;
    };
    for (const std::string_view known : {ExportCsvHeader, ExportCsvHeaderWithoutBirthday})
        if (header.size() == fields(known) && line == known)
            return true;
    return false;
}

// A cell's text without the guard our export puts before it.
std::string_view Unguarded(std::string_view cell, bool guarded) noexcept
{
    if (guarded && !cell.empty() && cell.front() == FormulaGuard)
        cell.remove_prefix(1);
    return cell;
}

// A number of one to four digits, blanks around it; -1 for anything else.
int SmallNumber(std::string_view text) noexcept
{
    text = Trimmed(text, BlankCharacters);
    if (text.empty() || text.size() > 4)
        return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<TBirthday> BirthdayOfRow(const std::vector<std::string>& fields, const TNameColumns& columns,
                                       bool guarded, const FormatSettings& settings)
{
    const auto field = [&](std::size_t column) {
        return column < fields.size() ? Unguarded(fields[column], guarded) : std::string_view{};
    };
    const bool parts = columns.BirthMonth != NoColumn;
    for (const std::size_t column : {columns.BirthDate, parts ? NoColumn : columns.BirthDayOrDate})
        if (const auto birthday = BirthdayOfExportText(field(column), settings))
            return birthday;
    if (!parts)
        return std::nullopt;
    const std::size_t dayColumn = columns.BirthDay != NoColumn ? columns.BirthDay : columns.BirthDayOrDate;
    const int month = SmallNumber(field(columns.BirthMonth));
    const int day = SmallNumber(field(dayColumn));
    const std::string_view yearText = Trimmed(field(columns.BirthYear), BlankCharacters);
    // An empty year is none; one that is no year leaves the whole birthday
    // in doubt.
    const int year = yearText.empty() ? 0 : SmallNumber(yearText);
    const TBirthday birthday{year, month, day};
    if (year < 0 || (year == 0 && !yearText.empty()) || !IsValidBirthday(birthday))
        return std::nullopt;
    return birthday;
}

std::string NameOfRow(const std::vector<std::string>& fields, const TNameColumns& columns, bool guarded)
{
    const auto field = [&](std::size_t column) {
        return column < fields.size() ? std::string_view(fields[column]) : std::string_view{};
    };
    std::string name = CleanName(Unguarded(field(columns.Whole), guarded));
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

TAddressBook ReadCsv(std::string_view text, const FormatSettings& settings)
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
        if (name.empty()) {
            ++book.Nameless;
        } else {
            book.Names.push_back(std::move(name));
            book.Birthdays.push_back(BirthdayOfRow(fields, columns, guarded, settings));
        }
    }
    if (header)
        throw EImportError(TImportRefusal::NoNameColumn);
    return book;
}

} // namespace roster
