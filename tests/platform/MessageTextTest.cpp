// The core's messages as the windows word them: without a catalogue, the
// very English the core gives what() and Expected(), which the tests and
// logs read.
#include "platform/core/MessageText.h"

#include <gtest/gtest.h>

using roster::TMessage;
using roster::TMessageKind;

TEST(MessageText, IsTheCoresEnglishWithoutACatalogue)
{
    const TMessage messages[] = {
        {TMessageKind::FileNotFound, {}},
        {TMessageKind::InvalidFileName, {}},
        {TMessageKind::TooManyOpenFiles, {}},
        {TMessageKind::AccessDenied, {}},
        {TMessageKind::IoError, "28"},
        {TMessageKind::NotAnInteger, "4x"},
        {TMessageKind::NotAFloat, "1,2,3"},
        {TMessageKind::NotADate, "31.13."},
        {TMessageKind::FloatOverflow, {}},
        {TMessageKind::DayMonthYear, "15.12.2026"},
        {TMessageKind::MonthDayYear, "12/15/2026"},
        {TMessageKind::YearMonthDay, "2026-12-15"},
    };
    for (const TMessage& message : messages)
        EXPECT_EQ(platform::MessageText(message).toStdString(), roster::EnglishText(message));
}

// A value from a data file that is no UTF-8 shows as Windows-1252, as names do.
TEST(MessageText, ReadsTheValueAsAName)
{
    EXPECT_EQ(platform::ErrorText(roster::EConvertError(TMessage{TMessageKind::NotAnInteger, "\xE9"})),
              QStringLiteral("'\u00E9' is not a valid integer value"));
}
