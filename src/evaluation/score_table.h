#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace bn {

class CharCache;
class LuckTables;

// The scores of the given names of one or two characters after one surname, by the Kangxi
// strokes of the given characters. A name's grids, their elements, the three-talent key and
// so the six luck words follow from its strokes alone, so with the surname fixed a run scores
// a candidate by one look-up here instead of evaluating it.
class StrokeScoreTable {
public:
    // The surname's strokes as ScoreCandidate finds them in `cache`; the table covers every
    // pair of the stroke counts listed in `strokes`, addressed by their positions in that list.
    StrokeScoreTable(std::string_view surname, const CharCache& cache, const LuckTables& tables,
                     const std::vector<int32_t>& strokes);

    // The score of two given characters with the strokes at positions a and b of the list.
    int32_t pair(size_t a, size_t b) const { return pairs_[a * width_ + b]; }
    // The scores of every second character after the first at position a, by position.
    const uint8_t* pairsAfter(size_t a) const { return pairs_.data() + a * width_; }
    // The score of a one-character given name with the strokes at position a.
    int32_t single(size_t a) const { return singles_[a]; }

private:
    size_t width_ = 0;
    std::vector<uint8_t> pairs_;  // scores are 0..100
    std::vector<uint8_t> singles_;
};

}  // namespace bn
