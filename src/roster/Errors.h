// The failures the program reports to its user. Each carries the text the
// error box shows and a class name for the last-resort report after the
// message loop has ended.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace roster {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual const char* ClassName() const noexcept { return "Exception"; }

    // What the text should have looked like, where the failure can tell
    // (said to those who cannot see the texts around it); "" otherwise.
    const std::string& Expected() const noexcept { return expected_; }
    void SetExpected(std::string expected) { expected_ = std::move(expected); }

private:
    std::string expected_;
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
    EOverflow() : Exception("Floating point overflow") {}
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

std::string InOutErrorMessage(int errorCode);

// Memory that could not be had for a task, which then did nothing.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EOutOfMemory"; }
};

// Fills the one "%s" of a message pattern, e.g. "'%s' is not a valid date".
std::string FormatMessage(const char* pattern, std::string_view text);

} // namespace roster
