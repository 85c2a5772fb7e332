// Address books in the character sets their files name, read as the roster
// window reads them: through the platform's decoders.
#include "platform/core/CharsetDecoding.h"
#include "roster/AddressBook.h"
#include "roster/Errors.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

struct Read {
    std::vector<std::string> Names;
    std::size_t Unreadable = 0;
    bool Refused = false;  // the whole file, for its byte order mark
    bool operator==(const Read&) const = default;
};

// Whether this system decodes the Windows code page a row needs (0: none).
// Windows has every one of them; Wine lacks ISO-2022-JP's and GB18030's, and
// then the program counts the name as unreadable, or refuses the file whose
// byte order mark names it.
bool SystemDecodes(unsigned codePage)
{
#if defined(_WIN32)
    return codePage == 0 || IsValidCodePage(codePage);
#else
    (void)codePage;
    return true;  // Qt's decoders, through ICU, know every name here
#endif
}

std::ostream& operator<<(std::ostream& out, const Read& read)
{
    out << "{";
    for (const std::string& name : read.Names)
        out << " \"" << name << "\"";
    return out << " } unreadable " << read.Unreadable << (read.Refused ? " refused" : "");
}

Read ReadBook(const std::string& bytes)
{
    try {
        const roster::TAddressBook book = roster::ReadAddressBook(bytes, platform::DecodeCharset);
        return {book.Names, book.Unreadable};
    } catch (const roster::Exception&) {
        return {{}, 0, true};
    }
}

std::string Card(const std::string& fullName)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\n" + fullName + "\r\nEND:VCARD\r\n";
}

} // namespace

TEST(DecodeCharset, ReadsEachCharacterSetACardOrAByteOrderMarkNames)
{
    const struct {
        const char* charset;
        std::string bytes;
        Read expected;
        unsigned codePage = 0;  // the Windows code page it needs beyond what every system has
    } cases[] = {
        {"Shift_JIS", Card("FN;CHARSET=Shift_JIS:\x8E\x52\x93\x63\x91\xBE\x98\x59"), {{"山田太郎"}}},
        {"Shift_JIS, quoted-printable",
         Card("FN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=8E=52=93=63=91=BE=98=59"), {{"山田太郎"}}},
        {"GB2312", Card("FN;CHARSET=GB2312:\xCD\xF5\xD0\xA1\xC3\xF7"), {{"王小明"}}},
        {"GBK, a character GB2312 lacks", Card("FN;CHARSET=GBK:\xD6\xEC\xE9\x46\xBB\xF9"), {{"朱镕基"}}},
        {"Big5", Card("FN;CHARSET=Big5:\xB3\xAF\xA4\x6A\xA4\xE5"), {{"陳大文"}}},
        {"EUC-KR", Card("N;CHARSET=EUC-KR:\xB1\xE8;\xB9\xCE\xBC\xF6"), {{"민수 김"}}},
        {"KOI8-R", Card("FN;CHARSET=KOI8-R:\xE9\xD7\xC1\xCE \xF0\xC5\xD4\xD2\xCF\xD7"), {{"Иван Петров"}}},
        {"ISO-8859-2", Card("FN;CHARSET=ISO-8859-2:\xA3ukasz \xAF\xF3\xB3w"), {{"Łukasz Żółw"}}},
        {"ISO-8859-5", Card("FN;CHARSET=iso-8859-5:\xB8\xD2\xD0\xDD"), {{"Иван"}}},
        {"ISO-2022-JP", Card("FN;CHARSET=ISO-2022-JP:\x1B$B;3ED\x1B(B"), {{"山田"}}, 50220},
        {"windows-1251", Card("FN;CHARSET=windows-1251:\xC8\xE2\xE0\xED"), {{"Иван"}}},
        {"bytes not valid in the character set named", Card("FN;CHARSET=Shift_JIS:\x8E\x52\xFF\x93\x63"), {{}, 1}},
        {"a character set no decoder knows", Card("FN;CHARSET=x-pelnor-none:\xC8\xE2"), {{}, 1}},
        {"a UTF-32 byte order mark",
         "\xFF\xFE\0\0N\0\0\0a\0\0\0m\0\0\0e\0\0\0\n\0\0\0Z\0\0\0o\0\0\0\xEB\0\0\0\n\0\0\0"s, {{"Zoë"}}},
        {"a GB18030 byte order mark", "\x84\x31\x95\x33Name\r\n\xCD\xF5\xD0\xA1\xC3\xF7\r\n", {{"王小明"}}, 54936},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        const bool markNamesIt = c.bytes.rfind("BEGIN:VCARD", 0) != 0;
        const Read without = markNamesIt ? Read{{}, 0, true} : Read{{}, 1};
        EXPECT_EQ(ReadBook(c.bytes), SystemDecodes(c.codePage) ? c.expected : without);
    }
}

#if !defined(_WIN32)
// The real exports in the shared samples give the names they gave before
// the decoders came: their count, the nameless, and a hash of the names
// (FNV-1a over each name and a line feed), so that no sample is copied here.
TEST(ImportSamples, GiveTheNamesTheyGaveBefore)
{
    const char* given = std::getenv("PELNOR_IMPORT_SAMPLES");
    const std::filesystem::path dir = given && *given ? given : PELNOR_IMPORT_SAMPLES_DIR;
    // Run only where the build found them: gone since, they fail.
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << "no import samples in " << dir.string();
    const struct {
        const char* file;
        std::size_t names;
        std::size_t nameless;
        std::uint64_t hash;
    } samples[] = {
        {"android21-qp-utf8-nameless.vcf", 4, 2, 0x348E91ACE5AEE943ull},
        {"ansi21-cp1252-no-charset.vcf", 1, 0, 0x56396677BB9DAEF5ull},
        {"cardbook40-utf8.vcf", 2, 0, 0xAAD44E9979E5923Aull},
        {"google-contacts-legacy.csv", 1, 0, 0xF13C4BEF81DC9645ull},
        {"google30-escaped-folded.vcf", 1, 0, 0xA3DF3DED22B5CAEDull},
        {"google30-list-no-final-newline.vcf", 3, 0, 0x3C6ECA31A94AC5F6ull},
        {"iphone30-groups-photo-crcrlf.vcf", 1, 0, 0x1EB1F27E6FD7D6D1ull},
        {"macos30-company-card.vcf", 1, 0, 0xD1D3638741646902ull},
        {"many-cards-300.vcf", 300, 0, 0xB847AEFA9580805Eull},
        {"outlook-web-utf8-bom.csv", 1, 0, 0x3A0BFA2FE120F91Bull},
        {"outlook21-cp1252-charset.vcf", 1, 0, 0x0159444B94DF729Bull},
        {"outlook365-sample-1252.csv", 6, 0, 0x4AD09F1245EF66B7ull},
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.file);
        std::ifstream in(dir / sample.file, std::ios::binary);
        ASSERT_TRUE(in) << "missing";
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const roster::TAddressBook book = roster::ReadAddressBook(bytes.str(), platform::DecodeCharset);
        std::uint64_t hash = 14695981039346656037ull;
        for (const std::string& name : book.Names)
            for (const char c : name + '\n')
                hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        EXPECT_EQ(book.Names.size(), sample.names);
        EXPECT_EQ(book.Nameless, sample.nameless);
        EXPECT_EQ(book.Unreadable + book.TooLong, 0u);
        EXPECT_EQ(hash, sample.hash);
    }
}
#endif
