// What the program is given by its surroundings: its own directory, the
// user's regional formats, collation and the clock. Tests
// replace any of them to run at a fixed moment under any settings.
#pragma once

#include "roster/Clock.h"
#include "roster/Collation.h"
#include "roster/FormatSettings.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace platform {

// The directory of the running executable as the system reports it (links
// followed), with a trailing separator, as bytes for the file calls. Known
// before any Qt application object exists.
std::string ExecutableDir();

// The user's formats, read from the locale at first use and again when the
// system reports a change of regional settings.
const roster::FormatSettings& CurrentFormats();
const roster::Collation& CurrentCollation();
const roster::Clock& CurrentClock();

// The year of the clock's current date.
int CurrentYear();

// Lowercases by the user's locale.
QString LowerCase(const QString& text);

// Watches for changes of regional settings; called once by the application.
void WatchLocaleChanges();

// For tests: replacements that hold until reset with an empty value.
void SetExecutableDirForTest(std::optional<std::string> dir);
void SetFormatsForTest(std::optional<roster::FormatSettings> formats);
void SetCollationForTest(const roster::Collation* collation);
void SetClockForTest(const roster::Clock* clock);

} // namespace platform
