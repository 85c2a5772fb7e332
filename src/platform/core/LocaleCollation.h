// Lowercasing and ordering names as the user's locale does.
#pragma once

#include "roster/Collation.h"

#include <QCollator>
#include <QLocale>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Lowercasing and case-insensitive comparison by the locale's collation.
class LocaleCollation final : public roster::Collation {
public:
    explicit LocaleCollation(const QLocale& locale = QLocale());
    std::string Lower(std::string_view text) const override;
    // Lowered by the locale, its letters decomposed and their accents dropped.
    std::string FindKey(std::string_view text) const override;
    int CompareText(std::string_view a, std::string_view b) const override;
    std::vector<std::size_t> Ranks(const std::vector<std::string>& texts) const override;

private:
    QLocale locale_;
    QCollator collator_;
};

} // namespace platform
