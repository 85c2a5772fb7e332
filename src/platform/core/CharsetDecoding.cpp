#include "platform/core/CharsetDecoding.h"

#include <QStringDecoder>

#if defined(Q_OS_WIN)
#include "platform/core/windows/WindowsApi.h"

#include <climits>
#endif

namespace platform {
namespace {

#if defined(Q_OS_WIN)

// A character set's name in lower case, without the dashes, underscores and
// spaces its spellings differ in: "Shift_JIS", "shift-jis" and "SHIFT JIS"
// are all "shiftjis".
std::string Folded(std::string_view charset)
{
    std::string folded;
    for (const char c : charset) {
        if (c == '-' || c == '_' || c == ' ')
            continue;
        folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

// Windows' code page for the character sets address books name that Qt
// without ICU does not know; 0 for any other.
UINT CodePageOf(std::string_view charset)
{
    static constexpr struct {
        std::string_view Folded;
        UINT CodePage;
    } codePages[] = {
        {"shiftjis", 932}, {"sjis", 932}, {"mskanji", 932}, {"windows31j", 932}, {"cp932", 932},
        {"eucjp", 20932}, {"iso2022jp", 50220}, {"csiso2022jp", 50220},
        {"gb2312", 936}, {"gbk", 936}, {"cp936", 936}, {"euccn", 936}, {"gb18030", 54936},
        {"big5", 950}, {"cp950", 950},
        {"euckr", 949}, {"cp949", 949}, {"ksc56011987", 949}, {"iso2022kr", 50225},
        {"koi8r", 20866}, {"koi8u", 21866}, {"ibm866", 866}, {"cp866", 866},
        {"iso88592", 28592}, {"iso88593", 28593}, {"iso88594", 28594}, {"iso88595", 28595},
        {"iso88596", 28596}, {"iso88597", 28597}, {"iso88598", 28598}, {"iso88599", 28599},
        {"iso885913", 28603}, {"iso885915", 28605},
        {"windows1250", 1250}, {"windows1251", 1251}, {"windows1253", 1253}, {"windows1254", 1254},
        {"windows1255", 1255}, {"windows1256", 1256}, {"windows1257", 1257}, {"windows1258", 1258},
        {"cp1250", 1250}, {"cp1251", 1251}, {"tis620", 874}, {"windows874", 874},
        {"macintosh", 10000}, {"utf7", 65000},
    };
    const std::string folded = Folded(charset);
    for (const auto& known : codePages)
        if (folded == known.Folded)
            return known.CodePage;
    return 0;
}

std::optional<std::string> DecodeCodePage(UINT codePage, std::string_view bytes)
{
    if (bytes.empty())
        return std::string();
    if (bytes.size() > INT_MAX)
        return std::nullopt;
    // MultiByteToWideChar refuses MB_ERR_INVALID_CHARS for these code pages.
    const bool takesNoFlags = codePage == 42 || (codePage >= 50220 && codePage <= 50229)
        || (codePage >= 57002 && codePage <= 57011) || codePage == 65000;
    const DWORD flags = takesNoFlags ? 0 : MB_ERR_INVALID_CHARS;
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), length) != length)
        return std::nullopt;
    return QString::fromStdWString(wide).toStdString();
}

#endif

} // namespace

std::optional<std::string> DecodeCharset(std::string_view charset, std::string_view bytes)
{
    const std::string name(charset);  // NUL-terminated, and alive as long as the decoder
    QStringDecoder decoder(name.c_str(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
#if defined(Q_OS_WIN)
        if (const UINT codePage = CodePageOf(charset))
            return DecodeCodePage(codePage, bytes);
#endif
        return std::nullopt;
    }
    const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError())
        return std::nullopt;
    return text.toStdString();
}

} // namespace platform
