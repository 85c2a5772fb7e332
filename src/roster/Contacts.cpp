#include "roster/Contacts.h"

#include <string>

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
    case TImportRefusal::UnclosedQuote: return "a quoted field opened on line ";
    case TImportRefusal::Charset: return "it is in a character set Pelnor cannot read";
    }
    return "";
}

} // namespace

EImportError::EImportError(TImportRefusal reason, std::size_t line)
    : Exception(std::string("This file is not an address book Pelnor can read: ") + ReasonText(reason)
                + (reason == TImportRefusal::UnclosedQuote ? std::to_string(line) + " never closes." : ".")),
      reason_(reason), line_(line)
{
}

} // namespace roster
