#include "roster/Errors.h"

namespace roster {

std::string InOutErrorMessage(int errorCode)
{
    switch (errorCode) {
    case IoCode::FileNotFound: return "File not found";
    case IoCode::InvalidFileName: return "Invalid filename";
    case IoCode::TooManyOpenFiles: return "Too many open files";
    case IoCode::AccessDenied: return "File access denied";
    default: return "I/O error " + std::to_string(errorCode);
    }
}

EInOutError::EInOutError(int errorCode)
    : Exception(InOutErrorMessage(errorCode)), errorCode_(errorCode)
{
}

std::string FormatMessage(const char* pattern, std::string_view text)
{
    std::string result(pattern);
    const auto at = result.find("%s");
    if (at != std::string::npos)
        result.replace(at, 2, text);
    return result;
}

} // namespace roster
