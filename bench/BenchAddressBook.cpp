// Reading address books as phones and Outlook export them, and planning an
// import into a roster as large as the book.
#include "roster/AddressBook.h"
#include "roster/Import.h"
#include "roster/TextEncoding.h"

#include "SampleNames.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

using namespace roster;

namespace {

constexpr int LargeBook = 5000;

// A 3 KB photo, base64 folded at 75 characters as phones write it.
std::string Photo()
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:c3RhbmQtaW4=";
    for (int line = 0; line < 42; ++line) {
        photo += "\r\n ";
        for (int i = 0; i < 74; ++i)
            photo += alphabet[static_cast<std::size_t>(line * 7 + i * 13) % alphabet.size()];
    }
    return photo + "\r\n";
}

// vCard 3.0 cards with FN, N, a telephone number, an e-mail address and a
// note folded over three lines; every fifth card has a photo.
std::string VCards(int cards)
{
    SampleNames names;
    const std::string photo = Photo();
    std::string vcf;
    for (int i = 0; i < cards; ++i) {
        const std::string name = names.Next();
        const std::string number = std::to_string(i);
        vcf += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name + "\r\nN:" + name + ";;;;\r\n";
        vcf += "TEL;TYPE=CELL:+49 170 " + std::to_string(1000000 + i) + "\r\n";
        vcf += "item1.EMAIL;TYPE=INTERNET:person" + number + "@example.org\r\n";
        vcf += "NOTE:Met at the conference in spring\\, talked about the new project and\r\n"
               "  promised to send the slides\\; call again before the summer holidays st\r\n"
               " art.\r\n";
        if (i % 5 == 0)
            vcf += photo;
        vcf += "END:VCARD\r\n";
    }
    return vcf;
}

// Outlook's desktop export: every field quoted, most empty, Windows-1252.
std::string OutlookCsv(int rows)
{
    static const char* const columns[] = {
        "Title", "First Name", "Middle Name", "Last Name", "Suffix", "Company", "Department", "Job Title",
        "Business Street", "Business City", "Business State", "Business Postal Code", "Business Country/Region",
        "Home Street", "Home City", "Home State", "Home Postal Code", "Home Country/Region", "Business Fax",
        "Business Phone", "Home Phone", "Mobile Phone", "Anniversary", "Birthday", "Categories",
        "E-mail Address", "E-mail Type", "E-mail Display Name", "Notes", "Web Page",
    };
    std::string csv;
    for (const char* column : columns)
        csv += (csv.empty() ? "\"" : ",\"") + std::string(column) + '"';
    csv += "\r\n";
    SampleNames names;
    for (int i = 0; i < rows; ++i) {
        const std::string name = names.Next();
        const std::size_t space = name.find(' ');
        std::string fields[std::size(columns)];
        fields[1] = name.substr(0, space);
        fields[3] = name.substr(space + 1);
        fields[5] = "M\xFCller & S\xF6hne GmbH";
        fields[19] = "+49 30 " + std::to_string(2000000 + i);
        fields[25] = "person" + std::to_string(i) + "@example.de";
        fields[27] = name + " (person" + std::to_string(i) + "@example.de)";
        fields[28] = "Met in Berlin,\r\nsend the offer";
        for (std::size_t c = 0; c < std::size(columns); ++c)
            csv += (c == 0 ? "\"" : ",\"") + fields[c] + '"';
        csv += "\r\n";
    }
    return csv;
}

void Read(benchmark::State& state, const std::string& bytes)
{
    std::size_t names = 0;
    for (auto _ : state) {
        const TAddressBook book = ReadAddressBook(bytes);
        names = book.Names.size();
        benchmark::DoNotOptimize(book.Names.data());
    }
    state.counters["names"] = static_cast<double>(names);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_ReadVCards(benchmark::State& state)
{
    Read(state, VCards(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadVCards)->Arg(100)->Arg(LargeBook)->ArgName("cards")->Unit(benchmark::kMillisecond);

void BM_ReadOutlookCsv(benchmark::State& state)
{
    Read(state, OutlookCsv(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadOutlookCsv)->Arg(LargeBook)->ArgName("rows")->Unit(benchmark::kMillisecond);

// A book whose names are half in the roster already (its Windows-1252 names
// in their UTF-8 form among them), half new.
void BM_PlanImport(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    SampleNames names;
    TRoster roster;
    TAddressBook book;
    for (int i = 0; i < count; ++i) {
        auto person = std::make_unique<TPerson>();
        person->Name = names.Next() + " r";
        if (i % 2 == 0)
            book.Names.push_back(TextAsUtf8(person->Name));
        else
            book.Names.push_back(TextAsUtf8(names.Next() + " b"));
        roster.Add(std::move(person));
    }
    std::size_t added = 0;
    for (auto _ : state) {
        const TImportPlan plan = PlanImport(roster, book);
        added = plan.New.size();
        benchmark::DoNotOptimize(plan.New.data());
    }
    state.counters["new"] = static_cast<double>(added);
}
BENCHMARK(BM_PlanImport)->Arg(LargeBook)->ArgName("names")->Unit(benchmark::kMillisecond);

} // namespace
