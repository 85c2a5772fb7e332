// The user's collation: lowercasing and case-insensitive comparison of names
// and sort keys, which the core uses but does not implement for any locale.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace roster {

class Collation {
public:
    virtual ~Collation() = default;

    virtual std::string Lower(std::string_view text) const = 0;

    // A text as find-as-you-type compares it, letter case and accents left
    // out: one name contains what was typed when its key holds the typed
    // text's key. Lower by default.
    virtual std::string FindKey(std::string_view text) const { return Lower(text); }

    // Case-insensitive comparison: negative, zero or positive.
    virtual int CompareText(std::string_view a, std::string_view b) const = 0;

    // A rank per text: texts that compare equal share one, and ranks ascend
    // as CompareText does. Implementations that can precompute a key per
    // text should override this.
    virtual std::vector<std::size_t> Ranks(const std::vector<std::string>& texts) const;

    // The positions of `texts` in ascending CompareText order; texts that
    // compare equal keep their relative order.
    std::vector<std::size_t> StableOrder(const std::vector<std::string>& texts) const;
};

// Ranks for texts already sorted into `order`, given which neighbours are equal.
std::vector<std::size_t> RanksOfSorted(std::vector<std::size_t> order,
                                       const std::function<bool(std::size_t, std::size_t)>& equal);

// ASCII-only folding and byte comparison: for tests and as the fallback.
class AsciiCollation final : public Collation {
public:
    std::string Lower(std::string_view text) const override;
    int CompareText(std::string_view a, std::string_view b) const override;
};

} // namespace roster
