#include "roster/Contacts.h"

namespace roster {

namespace {

const char* ReasonText(TImportRefusal reason) noexcept
{
    switch (reason) {
    case TImportRefusal::Binary: return "it holds binary data, not text";
    case TImportRefusal::Empty: return "it is empty";
    case TImportRefusal::NoContacts: return "it holds no contacts";
    case TImportRefusal::NoNameColumn:
        return "it is neither a vCard file nor a CSV file with a column of names (\"Name\", or \"First Name\" and "
               "\"Last Name\")";
    }
    return "";
}

} // namespace

EImportError::EImportError(TImportRefusal reason)
    : Exception(std::string("This file is not an address book Pelnor can read: ") + ReasonText(reason) + "."),
      reason_(reason)
{
}

} // namespace roster
