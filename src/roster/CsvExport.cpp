/*
 * Builds the whole export in one string, passing names, notes and birthdays through AppendCsvField
 * and appending the interval and dates directly.
 */
#include "roster/CsvExport.h"

#include "roster/Convert.h"
#include "roster/Csv.h"
#include "roster/DateText.h"
#include "roster/TextEncoding.h"

namespace roster {

std::string ExportCsv(const TRoster& roster)
{
    std::string out(Utf8ByteOrderMark);
    out += ExportCsvHeader;
    out += "\r\n";
    for (std::size_t i = 0; i < roster.Count(); ++i) {
        const TPerson& person = roster[i];
        AppendCsvField(out, TextAsUtf8(person.Name));
        out += ',';
        out += IntToStr(person.Interval);
        out += ',';
        out += IsoDateTimeText(person.LastContact);
        out += ',';
        out += IsoDateTimeText(NextContact(person));
        out += ',';
        AppendCsvField(out, TextAsUtf8(person.Note));
        out += ',';
        // The comma before it is already written, so a row without a birthday still has six
        // fields. A yearless --12-20 starts with a minus and goes out as "'--12-20".
        if (person.Birthday)
            AppendCsvField(out, BirthdayFileText(*person.Birthday));
        out += "\r\n";
    }
    return out;
}

} // namespace roster
