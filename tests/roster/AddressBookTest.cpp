#include "roster/AddressBook.h"
#include "roster/Import.h"
#include "roster/CsvExport.h"
#include "roster/DateText.h"

#include "roster/Calendar.h"
#include "roster/TextEncoding.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace roster;
using namespace std::string_literals;

namespace {

using Names = std::vector<std::string>;

// What a reading gives, or the error's class and message.
struct Read {
    std::string Format;
    Names Persons;
    std::size_t Nameless = 0;
    std::string Error;
    std::size_t Unreadable = 0;
    std::size_t TooLong = 0;

    bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& read)
{
    if (!read.Error.empty())
        return out << read.Error;
    out << read.Format << " {";
    for (const std::string& name : read.Persons)
        out << " \"" << name << "\"";
    return out << " } nameless " << read.Nameless << " unreadable " << read.Unreadable << " too long " << read.TooLong;
}

Read ReadBook(std::string_view bytes)
{
    Read read;
    try {
        const TAddressBook book = ReadAddressBook(bytes);
        read.Format = book.Format == TAddressBookFormat::VCard ? "vCard" : "CSV";
        read.Persons = book.Names;
        read.Nameless = book.Nameless;
        read.Unreadable = book.Unreadable;
        read.TooLong = book.TooLong;
    } catch (const Exception& e) {
        read.Error = e.ClassName() + ": "s + e.what();
    }
    return read;
}

Read VCard(Names names, std::size_t nameless = 0, std::size_t unreadable = 0, std::size_t tooLong = 0)
{
    return {"vCard", std::move(names), nameless, "", unreadable, tooLong};
}

Read Csv(Names names, std::size_t nameless = 0, std::size_t unreadable = 0, std::size_t tooLong = 0)
{
    return {"CSV", std::move(names), nameless, "", unreadable, tooLong};
}

Read Refused(std::string_view reason)
{
    return {"", {}, 0, "EImportError: This file is not an address book Pelnor can read: " + std::string(reason) + "."};
}

Read Unclosed(int line)
{
    return Refused("a quoted field opened on line " + std::to_string(line) + " never closes");
}

std::string Repeated(std::string_view text, std::size_t times)
{
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// `text` as UTF-16 without a byte order mark: each ASCII or Latin-1 byte
// with a zero byte before or after it.
std::string Utf16WithoutMark(std::string_view text, bool bigEndian)
{
    std::string bytes;
    for (const char c : text) {
        if (bigEndian)
            bytes += '\0';
        bytes += c;
        if (!bigEndian)
            bytes += '\0';
    }
    return bytes;
}

TRoster RosterOf(const Names& names)
{
    TRoster roster;
    for (const std::string& name : names) {
        auto person = std::make_unique<TPerson>();
        person->Name = name;
        person->Interval = NewPersonInterval;
        roster.Add(std::move(person));
    }
    return roster;
}

// A folded base64 photo as phones attach it: many lines of 75 characters.
std::string PhotoLines(const std::string& lineEnd, int lines)
{
    std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:QSBzbWFsbCBzdGFuZC1pbiBmb3IgYSBwaG90bywgbWFkZSBmb3IgdGhpcyB0ZXN0IG9ubHku" + lineEnd;
    for (int i = 0; i < lines; ++i)
        photo += " RXZlcnkgZm9sZGVkIGxpbmUgb2YgaXQgaXMgcGFzc2VkIG92ZXIgd2l0aG91dCBiZWluZyBrZXB0" + lineEnd;
    return photo;
}

} // namespace

TEST(ReadAddressBook, ReadsTheNamesOfEachExportShape)
{
    const struct {
        const char* what;
        std::string bytes;
        Read expected;
    } cases[] = {
        {"Google 3.0: a long FN folded, a folded NOTE, an escaped comma in N, FN empty",
         "BEGIN:VCARD\r\nVERSION:3.0\r\n"
         "FN:Maria Magdalena Theresia von Hohenzollern-Sigmaringen und Auer\r\n sperg\r\n"
         "N:Auersperg;Maria;Magdalena Theresia;;\r\n"
         "EMAIL;TYPE=INTERNET;TYPE=HOME:maria@example.org\r\n"
         "NOTE:Met at the harbour fair\\, talked about boats\\; call before the winter ma\r\n"
         " rket.\\nPrefers mornings.\r\n"
         "END:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\r\nN:Lind\\, Jr.;Paavo;Ilmari;;\r\n"
         "ADR;TYPE=HOME:;;Rantakatu 4\\nHelsinki;;;;\r\n  00100\r\nEND:VCARD\r\n",
         VCard({"Maria Magdalena Theresia von Hohenzollern-Sigmaringen und Auersperg", "Paavo Ilmari Lind, Jr."})},
        {"iPhone 3.0: item groups, a folded photo, CR CR LF, N with a list of additional names",
         "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nPRODID:-//Apple Inc.//iPhone OS 9.3//EN\r\r\n"
         "N:Okafor;Chidi;Emeka,Obi;Mr.;\r\r\nFN:Mr. Chidi Emeka Obi Okafor\r\r\n"
         "item1.EMAIL;type=INTERNET;type=pref:chidi@example.net\r\r\nitem1.X-ABLabel:_$!<Other>!$_\r\r\n"
         + PhotoLines("\r\r\n", 40) +
         "END:VCARD\r\r\n"
         "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nN:Tanaka-Whitfield;Yui;Annabel\r\r\n le;;\r\r\n"
         "item2.TEL:+81 3 1234 5678\r\r\nitem2.X-ABLabel:_$!<Mobile>!$_\r\r\nEND:VCARD\r\r\n",
         VCard({"Mr. Chidi Emeka Obi Okafor", "Yui Annabelle Tanaka-Whitfield"})},
        {"old Android 2.1: UTF-8 quoted-printable, soft breaks (one before an empty line), e-mail-only cards",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nEMAIL;PREF:info@example.cz\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=A0imek;Ond=C5=99ej;;;\r\n"
         "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ond=C5=99ej =C5=A0imek=20=20\r\n"
         "TEL;CELL;PREF:+420600111222\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Narozeniny v =C4=8Dervnu=\r\n\r\n"
         "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=81gnes =C3=81brah=C3=A1m-Kov=C3=A1cs=\r\n"
         "=20Bogl=C3=A1rka\r\n"
         "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Kft=80\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:2.1\r\nEMAIL;INTERNET:office@example.hu\r\nX-ACCOUNT:phone\r\nEND:VCARD\r\n",
         VCard({"Ondřej Šimek", "Ágnes Ábrahám-Kovács Boglárka"}, 2)},
        {"Outlook 2.1: CHARSET=Windows-1252 with the raw bytes",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;LANGUAGE=de-at;CHARSET=Windows-1252:Gr\xFCnberger;J\xF6rg\r\n"
         "FN;CHARSET=Windows-1252:J\xF6rg Gr\xFCnberger\r\nORG:Gr\xFCnberger & S\xF6hne;\r\n"
         "X-MS-OL-DEFAULT-POSTAL-ADDRESS:0\r\nEND:VCARD\r\n",
         VCard({"Jörg Grünberger"})},
        {"2.1 with raw Windows-1252 bytes and no CHARSET, LF, a bare QUOTED-PRINTABLE parameter",
         "BEGIN:VCARD\nVERSION:2.1\nFN:Bj\xF6rn \xC5str\xF6m\nN:\xC5str\xF6m;Bj\xF6rn\n"
         "LABEL;CHARSET=Windows-1252;QUOTED-PRINTABLE:V=E4sterl=E5nggatan 3\nEND:VCARD\n",
         VCard({"Björn Åström"})},
        {"4.0: parameters with quoted values, a colon among them; a card with N alone",
         "BEGIN:VCARD\nVERSION:4.0\nPRODID:-//Example//Contacts 2.0//EN\n"
         "FN;LANGUAGE=sv;X-ORIGIN=\"urn:uuid:5f0c2b\":Ebba Lindqvist\n"
         "ADR;LABEL=\"Storgatan 1\\n111 22 Stockholm\";TYPE=home:;;Storgatan 1;Stockholm;;111 22;Sweden\n"
         "END:VCARD\n\n"
         "BEGIN:VCARD\nVERSION:4.0\nN;SORT-AS=\"Orsted,Zoe\":Ørsted;Zoë;;;\nEMAIL;PREF=1:zoe@example.dk\nEND:VCARD\n",
         VCard({"Ebba Lindqvist", "Zoë Ørsted"})},
        {"several cards, the last without a final line end",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Arjun Mehta\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Lucía Fernández\r\nEND:VCARD",
         VCard({"Arjun Mehta", "Lucía Fernández"})},
        {"Google legacy CSV: Name, else the name parts; multi-line quoted address cells",
         "Name,Given Name,Additional Name,Family Name,Yomi Name,Name Prefix,E-mail 1 - Type,E-mail 1 - Value,"
         "Address 1 - Type,Address 1 - Formatted\n"
         "Ingrid Solberg,Ingrid,,Solberg,,,* Home,ingrid@example.no,Home,\"Storgata 5\nOslo, 0155\nNO\"\n"
         ",Henrik,Andreas,Dahl,,,,,,\n"
         ",,,,,,* Work,sales@example.no,Work,\"Postboks 12\n\"\"Lager\"\"\n\"\n",
         Csv({"Ingrid Solberg", "Henrik Andreas Dahl"}, 1)},
        {"Outlook desktop CSV in Windows-1252, every field quoted, a company alone",
         "\"Title\",\"First Name\",\"Middle Name\",\"Last Name\",\"Suffix\",\"Company\",\"E-mail Address\"\r\n"
         "\"\",\"J\xFCrgen\",\"\",\"M\xFCller-L\xFC" "denscheid\",\"\",\"\",\"jm@example.de\"\r\n"
         "\"Dr.\",\"Fran\xE7oise\",\"Marie\",\"L\xE9vesque\",\"\",\"\",\"\"\r\n"
         "\"\",\"\",\"\",\"\",\"\",\"Stadtwerke S\xFC" "d\",\"info@example.de\"\r\n",
         Csv({"Jürgen Müller-Lüdenscheid", "Françoise Marie Lévesque"}, 1)},
        {"Outlook web CSV: UTF-8 with a byte order mark, a last empty line",
         "\xEF\xBB\xBF" "First Name,Middle Name,Last Name,Title,Suffix,Nickname,E-mail Address\r\n"
         "Søren,,Kierkegaard,,,,soren@example.dk\r\n"
         "Annika,Li,Berg,,,Anni,\r\n\r\n",
         Csv({"Søren Kierkegaard", "Annika Li Berg"})},
        {"a semicolon CSV from a spreadsheet, a quoted field holding semicolon and comma",
         "First Name;Last Name;Company;E-mail Address\r\n"
         "Renée;Dubois;\"Dubois; Fils, SA\";renee@example.fr\r\n"
         ";;Boulangerie Martin;\r\n",
         Csv({"Renée Dubois"}, 1)},
        {"Excel's separator line before the header",
         "sep=;\r\nFirst Name;Last Name;Notes\r\nJan;Nov\xC3\xA1k, ml.;\"Brno, CZ\"\r\n",
         Csv({"Jan Novák, ml."})},
        {"our own export, as written before birthdays",
         "\xEF\xBB\xBF" "Name,Interval,Last contact,Next contact,Note\r\n"
         "\"Lee, Ann\",25,2026-12-15T12:00:00,2027-01-09T12:00:00,\"Two\r\nlines\"\r\n"
         "Bob,7,2026-12-01T00:00:00,2026-12-08T00:00:00,\r\n",
         Csv({"Lee, Ann", "Bob"})},
        {"a Unicode (UTF-16) tab-separated CSV",
         "\xFF\xFE" "F\0i\0r\0s\0t\0 \0N\0a\0m\0e\0\t\0L\0a\0s\0t\0 \0N\0a\0m\0e\0\r\0\n\0"
         "Z\0o\0\xEB\0\t\0\x3D\xD8\x00\xDE\r\0\n\0"s,
         Csv({"Zoë 😀"})},
        {"UTF-16 little-endian without its byte order mark",
         Utf16WithoutMark("First Name,Last Name\r\nZo\xEB,Stone\r\n", false),
         Csv({"Zoë Stone"})},
        {"UTF-16 big-endian without its byte order mark",
         Utf16WithoutMark("BEGIN:VCARD\r\nFN:Bj\xF6rn Berg\r\nEND:VCARD\r\n", true),
         VCard({"Björn Berg"})},

        // The name columns as each export labels them, in its language.
        // Outlook's desktop export in German, French, Spanish and Italian:
        // roundcube/roundcubemail, program/localization/{de_DE,fr_FR,es_ES,
        // it_IT}/csv2vcard.inc (its maps of Outlook's and Thunderbird's
        // column names), with Thunderbird's display names from there too.
        {"German Outlook",
         "Anrede,Vorname,Weitere Vornamen,Nachname,Suffix,Firma\r\nHerr,Jürgen,Karl,Müller,,\r\n",
         Csv({"Jürgen Karl Müller"})},
        {"French Outlook",
         "Titre;Prénom;Deuxième prénom;Nom;Suffixe\r\n;Françoise;Marie;Lévesque;\r\n",
         Csv({"Françoise Marie Lévesque"})},
        {"Spanish Outlook",
         "Tratamiento,Nombre,Segundo nombre,Apellidos\r\n,María,José,García López\r\n",
         Csv({"María José García López"})},
        {"Italian Outlook",
         "Titolo,Nome,Secondo nome,Cognome\r\n,Giulia,,Bianchi\r\n",
         Csv({"Giulia Bianchi"})},
        // Thunderbird's CSV export in Dutch and Portuguese (Portugal and
        // Brazil), its column names 2100-2102 in thunderbird/thunderbird-l10n,
        // {nl,pt-PT,pt-BR}/mail/chrome/messenger/importMsgs.properties. In
        // Brazil "Apelido" is the nickname; the last name is "Sobrenome".
        {"Dutch Thunderbird, a card with its display name alone",
         "Voornaam,Achternaam,Weergavenaam,Bijnaam\r\nSanne,de Vries,Sanne de Vries,\r\n,,Pieter Bakker,Piet\r\n",
         Csv({"Sanne de Vries", "Pieter Bakker"})},
        {"Portuguese Thunderbird",
         "Nome,Apelido,Nome exibido\r\nJoão,Silva,\r\n",
         Csv({"João Silva"})},
        {"Brazilian Thunderbird",
         "Primeiro nome,Sobrenome,Nome de exibição,Apelido\r\nAna,Souza,Ana Souza,Aninha\r\n",
         Csv({"Ana Souza"})},
        // Yahoo's export ("First,Middle,Last,Nickname,Email,..."), and
        // LinkedIn's connections, whose header follows two lines of notes
        // and a blank one, as the test data of LinkedIn importers in several
        // open-source projects shows them.
        {"Yahoo",
         "First,Middle,Last,Nickname,Email\r\nYuki,,Tanaka,,yuki@example.org\r\n",
         Csv({"Yuki Tanaka"})},
        {"LinkedIn connections",
         "Notes:\n\"When exporting your connection data, you may notice that some of the email addresses are "
         "missing.\"\n\nFirst Name,Last Name,URL,Email Address,Company,Position,Connected On\n"
         "Ada,Lovelace,https://www.example.org/in/ada,,Acme,Engineer,10 Nov 2026\n",
         Csv({"Ada Lovelace"})},

        // Rules the shapes above leave out.
        {"lower-case names and groups, bare parameters; a card's first usable FN wins",
         "begin:vcard\nversion:2.1\nitem1.fn;quoted-printable:=20\nitem2.fn:  Nils  Holm \nFN:Other\nend:vcard\n",
         VCard({"Nils  Holm"})},
        {"line breaks and tabs in a name become spaces; other escapes",
         "BEGIN:VCARD\nFN:Anna\\nMaria\\N Weiss\\\\Schwarz\tjr \\\"Anni\\\"\nEND:VCARD\n"
         "BEGIN:VCARD\nFN;ENCODING=QUOTED-PRINTABLE:Ola=0D=0ANordmann=1A\nEND:VCARD\n",
         VCard({"Anna Maria  Weiss\\Schwarz jr \"Anni\"", "Ola Nordmann"})},
        {"a character set that cannot be read here: its name unreadable, ASCII alone still read, N before FN",
         "BEGIN:VCARD\nFN;CHARSET=Shift_JIS:\x8E\x52\x93\x63\nEND:VCARD\n"
         "BEGIN:VCARD\nFN;CHARSET=ISO-2022-JP:\x1B$B;3ED\x1B(B\nEND:VCARD\n"
         "BEGIN:VCARD\nFN;CHARSET=KOI8-R:Ivan Petrov\nEND:VCARD\n"
         "BEGIN:VCARD\nFN;CHARSET=Big5:\xB3\xAF\nN:Chan;Tai Man\nEND:VCARD\n",
         VCard({"Ivan Petrov", "Tai Man Chan"}, 0, 2)},
        {"names over the limit are counted, not read; the limit counts characters, not bytes",
         "BEGIN:VCARD\nFN:" + Repeated("a", MaxNameLength + 1) + "\nEND:VCARD\n"
         "BEGIN:VCARD\nFN:" + Repeated("é", MaxNameLength) + "\nEND:VCARD\n",
         VCard({Repeated("é", MaxNameLength)}, 0, 0, 1)},
        {"a declared Latin-1 wins over bytes that would be valid UTF-8",
         "BEGIN:VCARD\nFN;CHARSET=ISO-8859-1:Ren\xC3\xA9\nEND:VCARD\n",
         VCard({"RenÃ©"})},
        {"the undefined Windows-1252 bytes become C1 controls, as the windows show them",
         "BEGIN:VCARD\nFN:A\x81 \x80\nEND:VCARD\n",
         VCard({"A\xC2\x81 €"})},
        {"a card begun inside an open one ends it; an END outside a card is ignored; a card cut off",
         "\xEF\xBB\xBF\r\n\r\nBEGIN:VCARD\r\nFN:First\r\nBEGIN:VCARD\r\nN:Second;Sam\r\nEND:VCARD\r\n"
         "END:VCARD\r\nFN:Outside\r\n\r\nBEGIN:VCARD\r\nFN:Third\r\n",
         VCard({"First", "Sam Second", "Third"})},
        {"mixed line ends, a lone CR among them",
         "BEGIN:VCARD\r\nFN:One\nEND:VCARD\rBEGIN:VCARD\r\nFN:Tw\r\n o\r\nEND:VCARD\n",
         VCard({"One", "Two"})},
        {"a card whose N and FN are empty is nameless",
         "BEGIN:VCARD\nFN: \nN:;;;;\nORG:Acme\nEND:VCARD\n",
         VCard({}, 1)},
        {"a CSV row shorter than its header, rows of separators, spaces around names",
         "Last Name,First Name,Company\nHolm\n,,\n  ,\"\r\n\",\n\" Kim \",\" Lee\",\n",
         Csv({"Holm", "Lee Kim"})},
        {"a CSV in Windows-1252 only because of a byte far from any name",
         "First Name,Last Name,Notes\nKwame,Mensah,\nInes,Roth,Gr\xFC" "nau",
         Csv({"Kwame Mensah", "Ines Roth"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadBook(c.bytes), c.expected);
    }
}

TEST(ReadAddressBook, RefusesWhatIsNoAddressBook)
{
    const std::string noNameColumn = "it is neither a vCard file nor a CSV file with a column of names "
                                     "(\"Name\", or \"First Name\" and \"Last Name\")";
    const struct {
        const char* what;
        std::string bytes;
        Read expected;
    } cases[] = {
        {"an empty file", "", Refused("it is empty")},
        {"blank lines and a byte order mark", "\xEF\xBB\xBF \r\n\t\r\n", Refused("it is empty")},
        {"a PNG image", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10"s, Refused("it holds binary data, not text")},
        {"a NUL byte in a vCard", "BEGIN:VCARD\r\nFN:Ann\0\r\nEND:VCARD\r\n"s, Refused("it holds binary data, not text")},
        {"a UTF-32 mark, with no decoder for it", "\xFF\xFE\0\0N\0\0\0"s, Refused("it is in a character set Pelnor cannot read")},
        {"a GB18030 mark", "\x84\x31\x95\x33Name\r\n\xCD\xF5\r\n", Refused("it is in a character set Pelnor cannot read")},
        {"a quoted field that never closes, after blank lines", "\r\n\r\nName\r\nAnn\r\n\"Bob\r\nCy\r\n", Unclosed(5)},
        {"a quoted field that never closes, after quoted line breaks",
         "Name,Note\n\"Ann\",\"a\nb\rc\"\n\"Bob\n", Unclosed(5)},
        {"a stray quote before any header", "Dear \"Ann,\nsee you.\n", Refused(noNameColumn)},
        {"control bytes without a NUL", "Name\r\n\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F\x10\x11\x12\x13",
         Refused("it holds binary data, not text")},
        {"a CSV without a name column", "Company,E-mail Address\r\nAcme,info@example.com\r\n", Refused(noNameColumn)},
        {"plain text", "Dear Ann,\nsee you on Monday.\n", Refused(noNameColumn)},
        {"a card that is not first", "VERSION:3.0\r\nBEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n", Refused(noNameColumn)},
        {"a CSV header without rows", "First Name,Last Name\r\n\r\n", Refused("it holds no contacts")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadBook(c.bytes), c.expected);
    }
}

TEST(ReadAddressBook, PathologicalInputsTakeLinearTime)
{
    // Each of these would take hours if a step went back over what it had
    // read: the test's timeout is the check.
    constexpr std::size_t size = 8 << 20;
    const std::string card = "BEGIN:VCARD\r\nFN:Ann\r\n";
    EXPECT_EQ(ReadBook(card + std::string(size, '\r') + "FN:x"), VCard({"Ann"}));
    EXPECT_EQ(ReadBook(card + "X-HEAD" + std::string(size, ';') + "\r\n"), VCard({"Ann"}));
    std::string folds = card + "X-FOLDED";
    while (folds.size() < size)
        folds += "\r\n ;";
    EXPECT_EQ(ReadBook(folds), VCard({"Ann"}));
    EXPECT_EQ(ReadBook("Name,Note\nAnn\n,\"" + std::string(size, '\n')), Unclosed(3));
    std::string rows = "Name\n";
    while (rows.size() < size)
        rows += "\"\"\"\",";
    EXPECT_EQ(ReadBook(rows), Csv({"\""}));
}

TEST(PlanImport, SkipsExactNamesInTheRosterAndRepeatsInTheFile)
{
    // The roster's Müller is Windows-1252 bytes, shown as the same text as
    // the file's UTF-8; neither letter case nor a roster name's spaces are
    // made alike.
    TRoster roster = RosterOf({"Ann Lee", "M\xFCller Hans", "Bob ", "Zo\xC3\xAB", "\x81"});
    TAddressBook book;
    book.Names = {"Ann Lee", "Müller Hans", "Bob", "ann lee", "Cara", "Zoë", "Cara", "Bob", "\xC2\x81"};
    book.Nameless = 3;
    TImportPlan plan = PlanImport(roster, book);
    EXPECT_EQ(plan.New, (Names{"Bob", "ann lee", "Cara"}));
    EXPECT_EQ(plan.Existing, 6u);
    EXPECT_EQ(plan.Nameless, 3u);

    // Importing the same file again adds nothing.
    for (const std::string& name : plan.New) {
        auto person = std::make_unique<TPerson>();
        person->Name = name;
        roster.Add(std::move(person));
    }
    plan = PlanImport(roster, book);
    EXPECT_EQ(plan.New, Names{});
    EXPECT_EQ(plan.Existing, book.Names.size());
}

TEST(ExportCsv, WritesBomHeaderQuotedFieldsAndIsoDates)
{
    TRoster roster = RosterOf({"Ann Lee", "Lee, \"Bo\"", "J\xF6rg"});
    roster[0].LastContact = EncodeDaySerial(2026, 12, 15, 12, 0, 0, 0);
    roster[1].Interval = 7;
    roster[1].LastContact = EncodeDaySerial(2026, 12, 31, 23, 59, 59, 600);
    roster[1].Note = "Call about the boat.\r\nBring \"the\" map";
    roster[2].Interval = -1;
    roster[2].LastContact = -1.25;
    roster[2].Note = "caf\xE9";
    roster[0].Birthday = TBirthday{1986, 12, 20};
    roster[2].Birthday = TBirthday{0, 2, 29};
    EXPECT_EQ(ExportCsv(roster),
              "\xEF\xBB\xBF" "Name,Interval,Last contact,Next contact,Note,Birthday\r\n"
              "Ann Lee,25,2026-12-15T12:00:00,2027-01-09T12:00:00,,1986-12-20\r\n"
              "\"Lee, \"\"Bo\"\"\",7,2027-01-01T00:00:00,2027-01-08T00:00:00,"
              "\"Call about the boat.\r\nBring \"\"the\"\" map\",\r\n"
              "Jörg,-1,1899-12-29T06:00:00,1899-12-28T06:00:00,café,\"'--02-29\"\r\n");
    EXPECT_EQ(ExportCsv(TRoster{}), "\xEF\xBB\xBF" "Name,Interval,Last contact,Next contact,Note,Birthday\r\n");
}

TEST(ExportCsv, DatesRoundToTheSecondAndOutOfRangeSerialsStayNumbers)
{
    const struct {
        double serial;
        const char* text;
    } cases[] = {
        {0.0, "1899-12-30T00:00:00"},
        {EncodeDaySerial(2026, 12, 15, 8, 30, 15, 499), "2026-12-15T08:30:15"},
        {EncodeDaySerial(2026, 12, 15, 8, 30, 15, 501), "2026-12-15T08:30:16"},
        {EncodeDaySerial(2024, 2, 29, 23, 59, 59, 999), "2024-03-01T00:00:00"},
        {-0.5, "1899-12-30T12:00:00"},
        {EncodeDaySerial(1, 1, 1, 0, 0, 0, 0), "0001-01-01T00:00:00"},
        {EncodeDaySerial(9999, 12, 31, 23, 59, 59, 0), "9999-12-31T23:59:59"},
        {EncodeDaySerial(9999, 12, 31, 23, 59, 59, 700), "9999-12-31T23:59:59"},
        {-693594.0, "-693594"},
        {1e300, "1E300"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsoDateTimeText(c.serial), c.text);
    }
}

TEST(ExportCsv, ImportReadsTheExportBackToTheSameNames)
{
    const Names names = {"Lee, Ann",  "Bo \"The Boat\" Berg", "Ann\r\nLee", "Ann\nMarie", "M\xFCller",
                         "\xC3\xA9mile; Zola", "=1+1", "\"", ",", "Name", "  ", "\xEF\xBB\xBF" "Kim"};
    const TRoster roster = RosterOf(names);
    const std::string csv = ExportCsv(roster);
    // A line break in a name reads back as a space, as in every address book.
    const Names expected = {"Lee, Ann", "Bo \"The Boat\" Berg", "Ann Lee", "Ann Marie", "Müller",
                            "émile; Zola", "=1+1", "\"", ",", "Name", "\xEF\xBB\xBF" "Kim"};
    EXPECT_EQ(ReadBook(csv), Csv(expected, 1));

    // Each name is one record, and re-importing the rows whose names hold no
    // line break or outer space adds no one.
    TAddressBook book = ReadAddressBook(csv);
    TImportPlan plan = PlanImport(roster, book);
    EXPECT_EQ(plan.New, (Names{"Ann Lee", "Ann Marie"}));
}

TEST(ExportCsv, GuardsWhatASpreadsheetWouldRunAndImportTakesTheGuardOff)
{
    // Each first character a spreadsheet takes for a formula, and the
    // apostrophe itself, so that a name beginning with one reads back whole.
    const struct {
        const char* name;
        const char* cell;
        const char* readBack;
    } cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"", "=HYPERLINK(\"http://x\",\"y\")"},
        {"+49 170 1234567", "\"'+49 170 1234567\"", "+49 170 1234567"},
        {"-Ann", "\"'-Ann\"", "-Ann"},
        {"@SUM(A1)", "\"'@SUM(A1)\"", "@SUM(A1)"},
        {"\tTab", "\"'\tTab\"", "Tab"},
        {"\rCR", "\"'\rCR\"", "CR"},
        {"'Quote", "\"''Quote\"", "'Quote"},
        {"'=x", "\"''=x\"", "'=x"},
        {"Ann=Bo", "Ann=Bo", "Ann=Bo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string csv = ExportCsv(RosterOf({c.name}));
        const std::string header = "\xEF\xBB\xBF" "Name,Interval,Last contact,Next contact,Note,Birthday\r\n";
        EXPECT_EQ(csv.substr(header.size(), std::string_view(c.cell).size() + 1), c.cell + ","s);
        EXPECT_EQ(ReadBook(csv), Csv({c.readBack}));
    }
    // Only our own export's header says the apostrophe is a guard.
    EXPECT_EQ(ReadBook("Name,Note\r\n\"'=x\",\r\n'Bo,\r\n"), Csv({"'=x", "'Bo"}));
}

TEST(TextEncoding, TellsUtf8AndReadsTheRestAsWindows1252)
{
    const struct {
        std::string bytes;
        bool valid;
        const char* shown;
    } cases[] = {
        {"", true, ""},
        {"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80", true, "Zoë € 😀"},
        {"\xC0\x80", false, "À€"},                  // overlong NUL
        {"\xE0\x9F\xBF", false, "àŸ¿"},             // overlong three-byte form
        {"\xED\xA0\x80", false, "í\xC2\xA0€"},      // a surrogate
        {"\xF4\x90\x80\x80", false, "ô\xC2\x90€€"}, // above U+10FFFF
        {"\xC3", false, "Ã"},                       // cut off
        {"\xC3\xA9\xFC", false, "Ã©ü"},             // valid, then not: all of it is 1252
        {"\x80\x8A\x9F\xA0\xFF\x81\x8D\x8F\x90\x9D", false, "€ŠŸ\xC2\xA0ÿ\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
        EXPECT_EQ(TextAsUtf8(c.bytes), c.shown);
    }
}

namespace {

// Each name read with its birthday: "Ann: 1986-12-20", "Bob: none".
Names WithBirthdays(std::string_view bytes, const FormatSettings& settings = {})
{
    const TAddressBook book = ReadAddressBook(bytes, {}, settings);
    EXPECT_EQ(book.Birthdays.size(), book.Names.size());
    Names read;
    for (std::size_t i = 0; i < book.Names.size(); ++i) {
        const std::optional<TBirthday>& birthday = i < book.Birthdays.size() ? book.Birthdays[i] : std::nullopt;
        read.push_back(book.Names[i] + ": " + (birthday ? BirthdayFileText(*birthday) : "none"));
    }
    return read;
}

std::string Card(std::string_view version, std::string_view bday, std::string_view name = "Ann Lee")
{
    return "BEGIN:VCARD\r\nVERSION:" + std::string(version) + "\r\nFN:" + std::string(name) + "\r\n"
        + std::string(bday) + "\r\nEND:VCARD\r\n";
}

FormatSettings ShortDate(const char* format, char separator)
{
    FormatSettings settings;
    settings.ShortDateFormat = format;
    settings.DateSeparator = separator;
    return settings;
}

} // namespace

// BDAY in every form the versions and the phones write; anything that is
// no day gives no birthday, never a lost name.
TEST(ReadAddressBook, ReadsAVCardsBirthdayInEveryForm)
{
    const struct {
        const char* version;
        const char* line;
        const char* birthday;
    } cases[] = {
        {"3.0", "BDAY:1996-04-15", "1996-04-15"},
        {"2.1", "BDAY:19960415", "1996-04-15"},
        {"4.0", "BDAY:--0415", "--04-15"},
        {"3.0", "BDAY:--04-15", "--04-15"},
        {"3.0", "BDAY:1996-04-15T00:00:00Z", "1996-04-15"},
        {"4.0", "BDAY:19960415T000000", "1996-04-15"},
        {"3.0", "BDAY;X-APPLE-OMIT-YEAR=1604:1604-08-20", "--08-20"},  // Apple's birthday without a year
        {"3.0", "bday;x-apple-omit-year=1604;value=date:1604-08-20", "--08-20"},
        {"3.0", "BDAY;X-APPLE-OMIT-YEAR=1604:1980-08-20", "1980-08-20"},
        {"3.0", "BDAY;VALUE=date:1996-04-15", "1996-04-15"},
        {"4.0", "BDAY;VALUE=DATE-AND-OR-TIME:--04-15", "--04-15"},
        {"2.1", "item1.BDAY: 1996-04-15 ", "1996-04-15"},
        {"4.0", "BDAY;VALUE=text:circa 1800", "none"},
        {"4.0", "BDAY;VALUE=TEXT:1996-04-15", "none"},  // words that look like a date are still words
        {"3.0", "BDAY:1996-04-31", "none"},
        {"3.0", "BDAY:1997-02-29", "none"},
        {"3.0", "BDAY:--02-29", "--02-29"},
        {"4.0", "BDAY:---15", "none"},
        {"4.0", "BDAY:1996-04", "none"},
        {"3.0", "BDAY:garbage", "none"},
        {"3.0", "BDAY:", "none"},
        {"3.0", "NOTE:BDAY:1996-04-15", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(WithBirthdays(Card(c.version, c.line)), Names{"Ann Lee: "s + c.birthday});
    }
    // The first BDAY that is a day counts; each card has its own; a card
    // without a name takes its birthday with it.
    EXPECT_EQ(WithBirthdays(Card("3.0", "BDAY:x\r\nBDAY:--01-02\r\nBDAY:--01-03") + Card("3.0", "", "Bob")
                            + "BEGIN:VCARD\r\nBDAY:--05-06\r\nEND:VCARD\r\n" + Card("3.0", "BDAY:--07-08", "Cid")),
              (Names{"Ann Lee: --01-02", "Bob: none", "Cid: --07-08"}));
}

// The birthday columns of each export, in its language: the date as the
// exporting system wrote it, or Thunderbird's year, month and day apart.
TEST(ReadAddressBook, ReadsTheBirthdayColumnsOfEachExport)
{
    const FormatSettings us = ShortDate("M/d/yyyy", '/');
    const FormatSettings german = ShortDate("dd.MM.yyyy", '.');
    const struct {
        const char* what;
        std::string bytes;
        const FormatSettings& settings;
        Names read;
    } cases[] = {
        // Google Contacts' CSV: "Birthday", ISO dates, "--MM-DD" without a
        // year (roundcube/roundcubemail tests/src/Csv2vcard/google.csv;
        // the year-less form as skarra/ASynK#4 reports Google's).
        {"Google",
         "First Name,Middle Name,Last Name,Nickname,Birthday,Notes\r\n"
         "Anna,,Schmidt,,1990-04-12,\r\nBen,,Ode,, --04-15,\r\nCem,,Ay,,,\r\n",
         us, {"Anna Schmidt: 1990-04-12", "Ben Ode: --04-15", "Cem Ay: none"}},
        // Outlook's "Birthday" in the system's short date, "0/0/00" for
        // none (roundcube/roundcubemail program/localization/en_US/
        // csv2vcard.inc).
        {"English Outlook, a US system",
         "First Name,Last Name,Birthday\r\nAnn,Lee,4/15/1996\r\nBob,Ray,0/0/00\r\nCid,Fox,4/5/1996\r\n",
         us, {"Ann Lee: 1996-04-15", "Bob Ray: none", "Cid Fox: 1996-04-05"}},
        {"English Outlook, read under German settings: 4/5 is the 4th of May",
         "First Name,Last Name,Birthday\r\nAnn,Lee,4/15/1996\r\nCid,Fox,4/5/1996\r\n",
         german, {"Ann Lee: 1996-04-15", "Cid Fox: 1996-05-04"}},
        // Outlook in German, French and Italian: "Geburtstag", "Anniversaire",
        // "Compleanno"; Spanish Outlook keeps "Birthday"
        // (roundcube/roundcubemail program/localization/{de_DE,fr_FR,it_IT,
        // es_ES}/csv2vcard.inc).
        {"German Outlook", "Vorname;Nachname;Geburtstag\r\nJürgen;Müller;20.12.1986\r\nEva;Roth;0.0.00\r\n",
         german, {"Jürgen Müller: 1986-12-20", "Eva Roth: none"}},
        {"French Outlook", "Prénom;Nom;Anniversaire\r\nRenée;Dubois;20/12/1986\r\n",
         ShortDate("dd/MM/yyyy", '/'), {"Renée Dubois: 1986-12-20"}},
        {"Italian Outlook", "Nome,Cognome,Compleanno\r\nGiulia,Bianchi,03/04/1990\r\n",
         ShortDate("dd/MM/yyyy", '/'), {"Giulia Bianchi: 1990-04-03"}},
        {"Spanish Outlook", "Nombre,Apellidos,Birthday\r\nMaría,García,31/12/1970\r\n",
         ShortDate("dd/MM/yyyy", '/'), {"María García: 1970-12-31"}},
        // Thunderbird: "Birth Year", "Birth Month", "Birth Day"
        // (roundcube/roundcubemail tests/src/Csv2vcard/tb_plain.csv), and
        // their names 2128-2130 in thunderbird/thunderbird-l10n,
        // {de,fr,nl,pt-PT,pt-BR}/mail/chrome/messenger/importMsgs.properties;
        // Spanish and Italian from roundcube's es_ES and it_IT maps.
        {"English Thunderbird, a year left empty",
         "First Name,Last Name,Display Name,Birth Year,Birth Month,Birth Day\r\n"
         "Ann,Lee,,1970,11,15\r\nBob,Ray,,,02,29\r\nCid,Fox,,1970,,15\r\nDan,Yu,,19x0,1,1\r\n",
         us, {"Ann Lee: 1970-11-15", "Bob Ray: --02-29", "Cid Fox: none", "Dan Yu: none"}},
        {"German Thunderbird: its Geburtstag is the day",
         "Vorname,Nachname,Anzeigename,Geburtsjahr,Geburtsmonat,Geburtstag\r\nJan,Berg,,1980,7,4\r\n",
         german, {"Jan Berg: 1980-07-04"}},
        {"French Thunderbird", "Prénom,Nom,Année de naissance,Mois,Jour\r\nLéa,Roux,1990,3,9\r\n",
         us, {"Léa Roux: 1990-03-09"}},
        {"Spanish Thunderbird",
         "Nombre,Apellidos,Año de nacimiento,Mes de nacimiento,Día de nacimiento\r\nAna,Gil,,12,24\r\n",
         us, {"Ana Gil: --12-24"}},
        {"Italian Thunderbird",
         "Nome,Cognome,Anno di nascita,Mese di nascita,Giorno di nascita\r\nLuca,Neri,1985,6,30\r\n",
         us, {"Luca Neri: 1985-06-30"}},
        {"Dutch Thunderbird", "Voornaam,Achternaam,Geboortejaar,Geboortemaand,Geboortedag\r\nSanne,Vos,1992,1,31\r\n",
         us, {"Sanne Vos: 1992-01-31"}},
        {"Portuguese Thunderbird", "Nome,Apelido,Ano de nascimento,Mês de nascimento,Dia de nascimento\r\nJoão,Silva,1975,4,31\r\n",
         us, {"João Silva: none"}},
        {"Brazilian Thunderbird: its Data de nascimento is the day",
         "Primeiro nome,Sobrenome,Ano de nascimento,Mês de nascimento,Data de nascimento\r\nAna,Souza,1999,9,9\r\n",
         us, {"Ana Souza: 1999-09-09"}},
        // Yahoo's "Birthday" (pear/Contact_AddressBook data/CSV/Header/Yahoo/en.php).
        {"Yahoo", "First,Middle,Last,Nickname,Email,Birthday\r\nYuki,,Tanaka,,,12/20/1986\r\n",
         us, {"Yuki Tanaka: 1986-12-20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WithBirthdays(c.bytes, c.settings), c.read);
    }
}

// Exported and imported again: the same names and birthdays, the guard
// that "--12-20" gets taken off again; importing it adds no one.
TEST(ExportCsv, BirthdaysSurviveAnExportAndAnImport)
{
    TRoster roster = RosterOf({"Ann Lee", "Bob", "Cid", "=Dan"});
    roster[0].Birthday = TBirthday{1986, 12, 20};
    roster[1].Birthday = TBirthday{0, 12, 20};
    roster[3].Birthday = TBirthday{0, 2, 29};
    const std::string csv = ExportCsv(roster);
    EXPECT_NE(csv.find(",\"'--12-20\"\r\n"), std::string::npos);
    for (const FormatSettings& settings : {FormatSettings{}, ShortDate("dd.MM.yyyy", '.')})
        EXPECT_EQ(WithBirthdays(csv, settings), (Names{"Ann Lee: 1986-12-20", "Bob: --12-20", "Cid: none", "=Dan: --02-29"}));
    const TImportPlan plan = PlanImport(roster, ReadAddressBook(csv));
    EXPECT_TRUE(plan.New.empty());
    EXPECT_TRUE(plan.BirthdaysAdded.empty());
}

// Importing an address book again gives persons the roster has without a
// birthday the file's, and never changes one that is set; new persons
// come with theirs.
TEST(PlanImport, AddsBirthdaysToPersonsWithoutOneAndChangesNone)
{
    TRoster roster = RosterOf({"Ann", "Bob", "Cid", "Twin", "Twin", "Eve"});
    roster[1].Birthday = TBirthday{1970, 1, 1};
    TAddressBook book;
    book.Names = {"Ann", "Bob", "Cid", "Twin", "New", "New", "Ann", "Eve", "Old"};
    book.Birthdays = {TBirthday{0, 3, 4}, TBirthday{1980, 5, 6}, std::nullopt, TBirthday{0, 7, 8},
                      std::nullopt, TBirthday{1990, 9, 10}, TBirthday{0, 11, 12}, TBirthday{2000, 1, 2}};
    // "Old" has none: the book's birthdays end before its names.
    const TImportPlan plan = PlanImport(roster, book);
    EXPECT_EQ(plan.New, (Names{"New", "Old"}));
    EXPECT_EQ(plan.NewBirthdays, (std::vector<std::optional<TBirthday>>{TBirthday{1990, 9, 10}, std::nullopt}));
    // Ann's first birthday; Bob's set one kept; two Twins: whose is it?
    EXPECT_EQ(plan.BirthdaysAdded,
              (std::vector<TBirthdayAdded>{{0, TBirthday{0, 3, 4}}, {5, TBirthday{2000, 1, 2}}}));
    EXPECT_EQ(plan.Existing, 7u);

    // Applied whoever is chosen, the new persons with theirs.
    roster[5].Birthday = TBirthday{0, 1, 1};  // set meanwhile: kept
    ApplyImport(plan, TImportChoice{{0}}, roster, 46000.5);
    ASSERT_EQ(roster.Count(), 7u);
    EXPECT_EQ(roster[0].Birthday, (TBirthday{0, 3, 4}));
    EXPECT_EQ(roster[1].Birthday, (TBirthday{1970, 1, 1}));
    EXPECT_FALSE(roster[2].Birthday);
    EXPECT_FALSE(roster[3].Birthday);
    EXPECT_EQ(roster[5].Birthday, (TBirthday{0, 1, 1}));
    EXPECT_EQ(roster[6].Name, "New");
    EXPECT_EQ(roster[6].Birthday, (TBirthday{1990, 9, 10}));
    ApplyImport(plan, TImportChoice{}, roster, 46000.5);
    EXPECT_EQ(roster.Count(), 7u);

    // And once they have them, the same file adds nothing more.
    const TImportPlan again = PlanImport(roster, book);
    EXPECT_TRUE(again.BirthdaysAdded.empty());
}
