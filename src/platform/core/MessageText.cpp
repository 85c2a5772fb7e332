#include "platform/core/MessageText.h"

#include "platform/core/NameText.h"

#include <QCoreApplication>

namespace platform {

namespace {
// The catalogues' context of the core's texts.
class TMessageText {
    Q_DECLARE_TR_FUNCTIONS(platform::TMessageText)
};
} // namespace

QString MessageText(const roster::TMessage& message)
{
    using roster::TMessageKind;
    const QString value = DecodeName(message.Value);
    switch (message.Kind) {
    case TMessageKind::None: break;
    case TMessageKind::FileNotFound: return TMessageText::tr("File not found");
    case TMessageKind::InvalidFileName: return TMessageText::tr("Invalid filename");
    case TMessageKind::TooManyOpenFiles: return TMessageText::tr("Too many open files");
    case TMessageKind::AccessDenied: return TMessageText::tr("File access denied");
    case TMessageKind::IoError: return TMessageText::tr("I/O error %1").arg(value);
    case TMessageKind::NotAnInteger: return TMessageText::tr("'%1' is not a valid integer value").arg(value);
    case TMessageKind::NotAFloat: return TMessageText::tr("'%1' is not a valid floating point value").arg(value);
    case TMessageKind::NotADate: return TMessageText::tr("'%1' is not a valid date").arg(value);
    case TMessageKind::FloatOverflow: return TMessageText::tr("Floating point overflow");
    case TMessageKind::DayMonthYear: return TMessageText::tr("day, month and year as %1").arg(value);
    case TMessageKind::MonthDayYear: return TMessageText::tr("month, day and year as %1").arg(value);
    case TMessageKind::YearMonthDay: return TMessageText::tr("year, month and day as %1").arg(value);
    }
    return value;
}

QString ErrorText(const std::exception& error)
{
    const auto* own = dynamic_cast<const roster::Exception*>(&error);
    if (own && own->Message().Kind != roster::TMessageKind::None)
        return MessageText(own->Message());
    return DecodeName(error.what());
}

} // namespace platform
