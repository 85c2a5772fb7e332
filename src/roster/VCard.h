// The names in vCard files (2.1, 3.0, 4.0), as phones and mail programs
// export them.
#pragma once

#include "roster/Contacts.h"
#include "roster/TextEncoding.h"

#include <string_view>

namespace roster {

// `text` starts at BEGIN:VCARD; `decoded` where it was decoded whole (from
// UTF-16, say), so that only quoted-printable bytes can be in another
// character set. A CHARSET other than UTF-8 and Windows-1252 is read
// through `decode` (ReadAddressBook tells how).
TAddressBook ReadVCards(std::string_view text, bool decoded, const TCharsetDecoder& decode);

} // namespace roster
