// Comma-separated values as RFC 4180 has them, read leniently and written
// strictly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace roster {

// Records of RFC 4180 fields, leniently: a quoted field cut off by the end
// of the text ends there, text after a closing quote stays with the field,
// and a line may end in CR LF, LF or CR alone.
class TCsvReader {
public:
    TCsvReader(std::string_view text, char separator) noexcept : text_(text), separator_(separator) {}

    // The next record's fields; false at the end of the text.
    bool Next(std::vector<std::string>& fields);

private:
    void ReadQuoted(std::string& field);
    void ReadPlain(std::string& field);

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
};

// A comma in the header line outside quotes makes it comma-separated; else
// semicolons (spreadsheets where the comma is the decimal separator), else
// tabs ("Unicode text").
char SeparatorOf(std::string_view header) noexcept;

// Excel's line "sep=;" before the header names the separator.
bool HasSeparatorHint(std::string_view text) noexcept;

// Appends a field, quoted where it holds a comma, a quote or a line break.
void AppendCsvField(std::string& out, std::string_view field);

} // namespace roster
