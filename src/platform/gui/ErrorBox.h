// The error message box through which every failure reaches the user.
#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace platform {

// The text the box shows for an exception's message: a "." is appended when
// the last character's code is greater than that of ".".
QString ErrorBoxText(const QString& message);

// Shows the box: the text, the title, an error icon, one OK button. The
// description, where there is one, is for screen readers alone.
void ShowErrorBox(const QString& text, const QString& title, const QString& description = {});

// What a screen reader is told beyond the message (ErrorText): the form a
// text should have had, where the failure tells it, in the user's language.
QString ExceptionDescription(const std::exception& error);

// The last-resort report of a failure after the message loop has ended,
// captioned "Application Error": the exception's class, the module and an
// address, then its message.
QString ApplicationErrorText(const std::exception& error, const QString& module,
                             const void* address);
void ShowApplicationError(const std::exception& error, const QString& module,
                          const void* address);

// Tests can take the box's text, title and description instead of showing
// it. An empty hook restores the real box.
using ErrorBoxHook = std::function<void(const QString& text, const QString& title, const QString& description)>;
void SetErrorBoxHook(ErrorBoxHook hook);

} // namespace platform
