// Comma-separated values as RFC 4180 has them, read leniently and written
// strictly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace roster {

// Records of RFC 4180 fields, leniently: text after a closing quote stays
// with the field, and a line may end in CR LF, LF or CR alone. A quoted
// field that never closes is no field: it would take in the rest of the
// file.
class TCsvReader {
public:
    // `firstLine`: the number of the text's first line in the file.
    TCsvReader(std::string_view text, char separator, std::size_t firstLine = 1) noexcept
        : text_(text), separator_(separator), line_(firstLine)
    {
    }

    // The next record's fields; false at the end of the text. Throws
    // EImportError (UnclosedQuote, with the line it opened on) where a
    // quoted field never closes.
    bool Next(std::vector<std::string>& fields);

private:
    void ReadQuoted(std::string& field);
    void ReadPlain(std::string& field);

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    std::size_t line_;  // of at_
};

// The first characters of a cell that a spreadsheet takes for a formula, or
// that hide one: =, +, -, @, tab and CR. A cell beginning with one, or with
// the apostrophe that guards them, is written with an apostrophe before it
// (as OWASP advises against CSV injection), which the spreadsheet shows.
bool NeedsFormulaGuard(std::string_view field) noexcept;
inline constexpr char FormulaGuard = '\'';

// A comma in the header line outside quotes makes it comma-separated; else
// semicolons (spreadsheets where the comma is the decimal separator), else
// tabs ("Unicode text").
char SeparatorOf(std::string_view header) noexcept;

// The line ends in `text` as the reader takes them: CR LF, LF, or CR alone.
std::size_t LineEnds(std::string_view text) noexcept;

// Excel's line "sep=;" before the header names the separator.
bool HasSeparatorHint(std::string_view text) noexcept;

// Appends a field, quoted where it holds a comma, a quote or a line break,
// and guarded (quoted too) where it NeedsFormulaGuard.
void AppendCsvField(std::string& out, std::string_view field);

} // namespace roster
