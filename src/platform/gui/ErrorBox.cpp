#include "platform/gui/ErrorBox.h"

#include "platform/core/MessageText.h"
#include "platform/gui/BoxText.h"
#include "roster/Errors.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace platform {

namespace {
ErrorBoxHook& Hook()
{
    static ErrorBoxHook hook;
    return hook;
}
} // namespace

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

QString ExceptionDescription(const std::exception& error)
{
    const auto* own = dynamic_cast<const roster::Exception*>(&error);
    if (!own)
        return QString();
    if (own->ExpectedMessage().Kind != roster::TMessageKind::None)
        return MessageText(own->ExpectedMessage());
    return QString::fromUtf8(own->Expected());
}

void ShowErrorBox(const QString& text, const QString& title, const QString& description)
{
    if (Hook()) {
        Hook()(text, title, description);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, QString(), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setAccessibleDescription(description);
    SetBoxText(box, text, title);
    box.exec();
}

QString ApplicationErrorText(const std::exception& error, const QString& module,
                             const void* address)
{
    const auto* own = dynamic_cast<const roster::Exception*>(&error);
    const QString className = QString::fromLatin1(own ? own->ClassName() : "Exception");
    QString message = ErrorText(error);
    if (!message.endsWith(u'.'))
        message += u'.';
    const auto where = static_cast<qulonglong>(reinterpret_cast<quintptr>(address));
    return QCoreApplication::translate("platform::ErrorBox", "Exception %1 in module %2 at %3.\n%4")
        .arg(className, module, QStringLiteral("%1").arg(where, 16, 16, QLatin1Char('0')).toUpper(),
             message);
}

void ShowApplicationError(const std::exception& error, const QString& module,
                          const void* address)
{
    ShowErrorBox(ApplicationErrorText(error, module, address), QCoreApplication::translate("platform::ErrorBox", "Application Error"));
}

void SetErrorBoxHook(ErrorBoxHook hook)
{
    Hook() = std::move(hook);
}

} // namespace platform
