#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bn {

class CandidateList;

// The candidates of a run as pairs of character numbers instead of texts: a super-auspicious
// run forms millions of them and keeps a few thousand, and only those become texts.
// Candidates come in blocks, each the product of two lists of characters (every first
// followed by every second) or two lists taken side by side.
class CandidatePairs {
public:
    // The second character of a one-character given name.
    static constexpr uint32_t kNone = UINT32_MAX;

    // Whether a character splits back out of any name it is put in, so that a pair of numbers
    // stands for exactly the text of the two characters: one GBK character as SplitNameText
    // cuts it (a lead byte above 122 and its trail byte, or one lower byte), not a blank.
    static bool Plain(std::string_view character);

    // The number of a character, given on its first use.
    uint32_t number(const std::string& character);
    const std::string& character(uint32_t number) const { return characters_[number]; }
    size_t characterCount() const { return characters_.size(); }

    // Every character of `firsts` followed by every one of `seconds` ({kNone}: the firsts
    // alone), in that order.
    void appendProduct(std::vector<uint32_t> firsts, std::vector<uint32_t> seconds);
    // firsts[i] followed by seconds[i], for each i.
    void appendSideBySide(std::vector<uint32_t> firsts, std::vector<uint32_t> seconds);

    size_t size() const { return size_; }

    // Calls visit(first, second) for each candidate in order while it returns true; false
    // when a visit stopped the walk.
    template <typename Visit>
    bool forEach(Visit&& visit) const {
        for (const Block& block : blocks_) {
            if (block.sideBySide) {
                for (size_t i = 0; i < block.firsts.size(); ++i) {
                    if (!visit(block.firsts[i], block.seconds[i])) {
                        return false;
                    }
                }
                continue;
            }
            for (const uint32_t a : block.firsts) {
                for (const uint32_t b : block.seconds) {
                    if (!visit(a, b)) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    // The given name of a pair (GBK).
    std::string text(uint32_t first, uint32_t second) const;

    // The same candidates as numbers, when every one of them is one or two plain characters.
    static std::optional<CandidatePairs> FromTexts(const CandidateList& texts);

private:
    struct Block {
        std::vector<uint32_t> firsts;
        std::vector<uint32_t> seconds;
        bool sideBySide = false;
    };
    std::vector<std::string> characters_;
    std::unordered_map<std::string, uint32_t> numbers_;
    std::vector<Block> blocks_;
    size_t size_ = 0;
};

}  // namespace bn
