#include "platform/core/LocaleCollation.h"

#include "platform/core/NameText.h"

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

// The C locale, whose collation Qt gives as plain bytes.
bool IsCLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C;
}

// Qt 6.4 on Windows sizes a sort key's buffer in bytes but reads it as
// characters, half of them never written, so that equal texts get unequal
// keys: the comparison is used there instead.
#if defined(Q_OS_WIN)
constexpr bool SortKeysWork = false;
#else
constexpr bool SortKeysWork = true;
#endif

} // namespace

LocaleCollation::LocaleCollation(const QLocale& locale) : locale_(locale), collator_(locale)
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

std::string LocaleCollation::Lower(std::string_view text) const
{
    return EncodeName(locale_.toLower(DecodeName(text)));
}

std::string LocaleCollation::FindKey(std::string_view text) const
{
    // Compatibility decomposition also splits ligatures and full-width forms,
    // which a user types as their plain letters.
    const QString decomposed = locale_.toLower(DecodeName(text)).normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            key += c;
    }
    return key.toStdString();
}

int LocaleCollation::CompareText(std::string_view a, std::string_view b) const
{
    const int result = collator_.compare(DecodeName(a), DecodeName(b));
    return (result > 0) - (result < 0);
}

std::vector<std::size_t> LocaleCollation::Ranks(const std::vector<std::string>& texts) const
{
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});

    // Under the C locale Qt's sort keys are the plain UTF-8 bytes, which
    // would put "Bob" before "alice"; its comparison folds case, so use that.
    if (!SortKeysWork || IsCLocale(collator_.locale())) {
        std::vector<QString> decoded;
        decoded.reserve(texts.size());
        for (const std::string& text : texts)
            decoded.push_back(DecodeName(text));
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return collator_.compare(decoded[a], decoded[b]) < 0;
        });
        return roster::RanksOfSorted(std::move(order), [&](std::size_t a, std::size_t b) {
            return collator_.compare(decoded[a], decoded[b]) == 0;
        });
    }

    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const std::string& text : texts)
        keys.push_back(collator_.sortKey(DecodeName(text)));
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    return roster::RanksOfSorted(std::move(order), [&](std::size_t a, std::size_t b) {
        return keys[a].compare(keys[b]) == 0;
    });
}

} // namespace platform
