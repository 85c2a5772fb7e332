#include "roster/Errors.h"

namespace roster {

std::string EnglishText(const TMessage& message)
{
    const std::string& value = message.Value;
    switch (message.Kind) {
    case TMessageKind::None: break;
    case TMessageKind::FileNotFound: return "File not found";
    case TMessageKind::InvalidFileName: return "Invalid filename";
    case TMessageKind::TooManyOpenFiles: return "Too many open files";
    case TMessageKind::AccessDenied: return "File access denied";
    case TMessageKind::IoError: return "I/O error " + value;
    case TMessageKind::NotAnInteger: return "'" + value + "' is not a valid integer value";
    case TMessageKind::NotAFloat: return "'" + value + "' is not a valid floating point value";
    case TMessageKind::NotADate: return "'" + value + "' is not a valid date";
    case TMessageKind::FloatOverflow: return "Floating point overflow";
    case TMessageKind::DayMonthYear: return "day, month and year as " + value;
    case TMessageKind::MonthDayYear: return "month, day and year as " + value;
    case TMessageKind::YearMonthDay: return "year, month and day as " + value;
    }
    return value;
}

TMessage InOutMessage(int errorCode)
{
    switch (errorCode) {
    case IoCode::FileNotFound: return {TMessageKind::FileNotFound, {}};
    case IoCode::InvalidFileName: return {TMessageKind::InvalidFileName, {}};
    case IoCode::TooManyOpenFiles: return {TMessageKind::TooManyOpenFiles, {}};
    case IoCode::AccessDenied: return {TMessageKind::AccessDenied, {}};
    default: return {TMessageKind::IoError, std::to_string(errorCode)};
    }
}

std::string InOutErrorMessage(int errorCode)
{
    return EnglishText(InOutMessage(errorCode));
}

EInOutError::EInOutError(int errorCode)
    : Exception(InOutMessage(errorCode)), errorCode_(errorCode)
{
}

} // namespace roster
