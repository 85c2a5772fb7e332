// The language of the program's texts: the first of the user's interface
// languages that the program has a catalogue for, else English, whose
// catalogue holds the English plural forms; Qt's own texts (standard
// buttons, file dialogs) in the same language. Dates and numbers follow the
// regional format whatever the language.
#pragma once

#include <QLocale>
#include <QString>

#include <climits>
#include <cstddef>

namespace platform {

// Installs the program's catalogue for `locale`'s interface languages on the
// running application, and Qt's for the same language where one is found;
// returns the language chosen ("en" where none fits).
// Called once a window may be shown: a start that shows none loads nothing.
// A later call replaces the catalogue an earlier one installed.
QString LoadTranslations(const QLocale& locale = QLocale::system());

// A count as tr() takes it for its plural forms (%n).
inline int PluralCount(std::size_t count) noexcept
{
    return count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}

} // namespace platform
