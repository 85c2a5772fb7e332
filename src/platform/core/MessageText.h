// The core's texts for the user in the user's language: the core, which has
// no Qt, says what it means (roster::TMessage) and words it only in English.
#pragma once

#include "roster/Errors.h"

#include <QString>

#include <exception>

namespace platform {

// "'4x' is not a valid integer value", in the catalogue's language; the
// value's bytes read as a name.
QString MessageText(const roster::TMessage& message);

// An exception's text for the user: the core's message in the user's
// language, any other as its thrower wrote it (its bytes read as a name, so
// that bytes from a data file always show as some characters).
QString ErrorText(const std::exception& error);

} // namespace platform
