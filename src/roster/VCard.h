// The names in vCard files (2.1, 3.0, 4.0), as phones and mail programs
// export them.
#pragma once

#include "roster/Contacts.h"

#include <string_view>

namespace roster {

// `text` starts at BEGIN:VCARD; `fromUtf16` where it was decoded from UTF-16,
// so that only quoted-printable bytes can be in another character set.
TAddressBook ReadVCards(std::string_view text, bool fromUtf16);

} // namespace roster
