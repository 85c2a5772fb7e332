#include "roster/Collation.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace roster {

std::vector<std::size_t> RanksOfSorted(std::vector<std::size_t> order,
                                       const std::function<bool(std::size_t, std::size_t)>& equal)
{
    std::vector<std::size_t> ranks(order.size());
    std::size_t rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && !equal(order[i - 1], order[i]))
            ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}

std::vector<std::size_t> Collation::Ranks(const std::vector<std::string>& texts) const
{
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareText(texts[a], texts[b]) < 0;
    });
    return RanksOfSorted(std::move(order), [&](std::size_t a, std::size_t b) {
        return CompareText(texts[a], texts[b]) == 0;
    });
}

std::vector<std::size_t> Collation::StableOrder(const std::vector<std::string>& texts) const
{
    const std::vector<std::size_t> ranks = Ranks(texts);
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
    return order;
}

namespace {
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

std::string AsciiCollation::Lower(std::string_view text) const
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), AsciiLower);
    return result;
}

int AsciiCollation::CompareText(std::string_view a, std::string_view b) const
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace roster
