// The failures the program reports to its user. Each carries the text the
// error box shows and a class name for the last-resort report after the
// message loop has ended.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace roster {

// The core's own texts for the user, by what they say and the one value they
// name: the windows word them in the user's language, the core in English
// (what() and Expected(), for logs and tests).
enum class TMessageKind {
    None,  // no text of the core's: what() is whatever its thrower wrote
    FileNotFound,
    InvalidFileName,
    TooManyOpenFiles,
    AccessDenied,
    IoError,       // Value: the error code, in digits
    NotAnInteger,  // Value: the text as read or typed, here and in the next two
    NotAFloat,
    NotADate,
    FloatOverflow,
    // How a date is typed, the order of its numbers; Value: an example date
    // with the user's separator ("15.12.2026").
    DayMonthYear,
    MonthDayYear,
    YearMonthDay,
};

struct TMessage {
    TMessageKind Kind = TMessageKind::None;
    std::string Value;
};

// The text in English: "'4x' is not a valid integer value".
std::string EnglishText(const TMessage& message);

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit Exception(TMessage message) : std::runtime_error(EnglishText(message)), message_(std::move(message)) {}
    virtual const char* ClassName() const noexcept { return "Exception"; }

    // The core's text that what() words in English; kind None where the
    // thrower wrote the text itself.
    const TMessage& Message() const noexcept { return message_; }

    // What the text should have looked like, where the failure can tell
    // (said to those who cannot see the texts around it); "" otherwise.
    const std::string& Expected() const noexcept { return expected_; }
    // The same as the core's text, where it is one.
    const TMessage& ExpectedMessage() const noexcept { return expectedMessage_; }
    void SetExpected(std::string expected)
    {
        expected_ = std::move(expected);
        expectedMessage_ = {};
    }
    void SetExpected(TMessage expected)
    {
        expected_ = EnglishText(expected);
        expectedMessage_ = std::move(expected);
    }

private:
    TMessage message_;
    std::string expected_;
    TMessage expectedMessage_;
};

// A text that does not convert to the value it should hold.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

// A number too large for a double.
class EOverflow : public Exception {
public:
    EOverflow() : Exception(TMessage{TMessageKind::FloatOverflow, {}}) {}
    const char* ClassName() const noexcept override { return "EOverflow"; }
};

// The program's own I/O error codes; any other code is the operating
// system's error number.
namespace IoCode {
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFileName = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
// A device that fails: the number of "File access denied" is EIO's, so it
// gets the code Windows gives it.
inline constexpr int DeviceFailure = 1117;
} // namespace IoCode

// A failed open, read, write, rename or close, by its IoCode.
class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode);
    // The same failure told at more length: what was at the path, say.
    EInOutError(int errorCode, const std::string& message) : Exception(message), errorCode_(errorCode) {}
    const char* ClassName() const noexcept override { return "EInOutError"; }
    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// The message of an IoCode, or of another error number.
TMessage InOutMessage(int errorCode);
std::string InOutErrorMessage(int errorCode);

// Memory that could not be had for a task, which then did nothing.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EOutOfMemory"; }
};


} // namespace roster
