// The file store on Windows: the replace through ReplaceFileW (or
// MoveFileExW for a new file), and every failure leaving the old file as it
// was, with no temporary file beside it.
#include "platform/core/FileStore.h"
#include "roster/Errors.h"
#include "support/FileBytes.h"
#include "support/RosterText.h"

#include "platform/core/windows/WindowsApi.h"
#undef ReplaceFile

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::ReadWholeFile;
using platform::ReplaceFile;
using test::Bytes;
using test::Outcome;
using test::WriteBytes;

// A path as the program passes it to the file store: UTF-8.
std::string Utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::set<std::string> Names(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(Utf8(entry.path().filename()));
    return names;
}

// Closes the handle when it goes.
struct OpenHandle {
    HANDLE handle;
    ~OpenHandle() { ::CloseHandle(handle); }
};

class FileStoreWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("pelnor-store-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "pelnor.txt";
    }

    void TearDown() override
    {
        ::SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(dir_);
    }

    // A save that must fail: its message, and nothing else left in the
    // folder. The caller checks the old bytes.
    void ExpectFailingSave(const std::string& message)
    {
        const auto before = Names(dir_);
        EXPECT_EQ(Outcome([&] { ReplaceFile(Utf8(path_), RosterText(100, 2)); }), message);
        EXPECT_EQ(Names(dir_), before);
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(FileStoreWindowsTest, SavesCreateReplaceAndEmptyTheFile)
{
    for (const std::string& bytes : {RosterText(5000, 1), RosterText(700, 2), std::string()}) {
        ReplaceFile(Utf8(path_), bytes);
        EXPECT_EQ(Bytes(path_), bytes);
        EXPECT_EQ(ReadWholeFile(Utf8(path_)), bytes);
        EXPECT_EQ(Names(dir_), std::set<std::string>{"pelnor.txt"}) << "a temporary file was left";
    }
}

// A folder named outside every ANSI code page: the program's paths are UTF-8.
TEST_F(FileStoreWindowsTest, NamesOutsideTheCodePageWork)
{
    const fs::path folder = dir_ / fs::path(u8"Zo\u00eb \u0141\u00f3d\u017a \u6771\u4eac");
    fs::create_directory(folder);
    const std::string path = Utf8(folder / "pelnor.txt");
    ReplaceFile(path, "Name Ann\r\n");
    ReplaceFile(path, "Name Bob\r\n");
    EXPECT_EQ(ReadWholeFile(path), "Name Bob\r\n");
    EXPECT_EQ(Names(folder), std::set<std::string>{"pelnor.txt"});
}

TEST_F(FileStoreWindowsTest, ReadFailuresCarryTheirMessages)
{
    fs::create_directory(dir_ / "folder");
    EXPECT_EQ(Outcome([&] { ReadWholeFile(Utf8(path_)); }), "File not found");
    EXPECT_EQ(Outcome([&] { ReadWholeFile(Utf8(dir_ / "missing" / "pelnor.txt")); }), "Invalid filename");
    EXPECT_EQ(Outcome([&] { ReadWholeFile(Utf8(dir_ / "folder")); }), "File access denied");
}

TEST_F(FileStoreWindowsTest, AReadOnlyFileIsNotReplaced)
{
    const std::string old = RosterText(300, 1);
    WriteBytes(path_, old);
    ASSERT_TRUE(::SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectFailingSave("File access denied");
    EXPECT_EQ(ReadWholeFile(Utf8(path_)), old);
}

TEST_F(FileStoreWindowsTest, AMissingFolderCreatesNothing)
{
    EXPECT_EQ(Outcome([&] { ReplaceFile(Utf8(dir_ / "missing" / "pelnor.txt"), "x"); }), "Invalid filename");
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    EXPECT_TRUE(Names(dir_).empty());
}

// Another program has the data file open and shares nothing: both the read
// and the save fail with the system's sharing violation, error 32, and the
// file keeps its bytes.
TEST_F(FileStoreWindowsTest, AFileHeldOpenWithoutSharingKeepsItsBytes)
{
    const std::string old = RosterText(300, 1);
    WriteBytes(path_, old);
    {
        const OpenHandle held{::CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr)};
        ASSERT_NE(held.handle, INVALID_HANDLE_VALUE);
        EXPECT_EQ(Outcome([&] { ReadWholeFile(Utf8(path_)); }), "I/O error 32");
        ExpectFailingSave("I/O error 32");
    }
    EXPECT_EQ(Bytes(path_), old);
    ReplaceFile(Utf8(path_), "new");
    EXPECT_EQ(Bytes(path_), "new");
}

// A reader that shares reading and writing, as the program's own reads do,
// does not stop a save.
TEST_F(FileStoreWindowsTest, AReaderThatSharesDoesNotStopASave)
{
    WriteBytes(path_, "old");
    const OpenHandle reader{::CreateFileW(path_.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    ASSERT_NE(reader.handle, INVALID_HANDLE_VALUE);
    ReplaceFile(Utf8(path_), "new");
    EXPECT_EQ(Bytes(path_), "new");
}

} // namespace
