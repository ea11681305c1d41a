#include "evaluation/score_table.h"

#include <array>
#include <string>

#include "evaluation/char_record.h"
#include "evaluation/five_grids.h"
#include "evaluation/luck.h"
#include "evaluation/name_evaluation.h"
#include "text/name_text.h"

namespace bn {
namespace {

// The score of a name from its strokes: the six luck words of its grids and key, weighted.
uint8_t scoreOfStrokes(const NameStrokes& strokes, const LuckTables& tables) {
    const FiveGrids grids = ComputeFiveGrids(strokes);
    const std::array<std::string, 6> luck = {
        tables.numberLuck(grids.heaven), tables.numberLuck(grids.person),
        tables.numberLuck(grids.earth),  tables.numberLuck(grids.total),
        tables.numberLuck(grids.outer),  tables.threeTalentLuck(ThreeTalentKey(grids))};
    return static_cast<uint8_t>(ScoreOf(WeightedSum(luck)));
}

}  // namespace

StrokeScoreTable::StrokeScoreTable(std::string_view surname, const CharCache& cache,
                                   const LuckTables& tables, const std::vector<int32_t>& strokes)
    : width_(strokes.size()), pairs_(strokes.size() * strokes.size()), singles_(strokes.size()) {
    const FirstTwoCharacters s = SplitFirstTwo(surname);
    const auto kangxi = [&](std::string_view character) {
        const CharRecord* r = cache.find(character);
        return r == nullptr ? 0 : r->kangxiStrokes;
    };
    NameStrokes name;
    name.s1 = s.count >= 1 ? kangxi(s.first) : 0;
    name.s2 = s.count >= 2 ? kangxi(s.second) : 0;
    name.surnameLength = static_cast<int>(s.count);
    for (size_t a = 0; a < width_; ++a) {
        name.g1 = strokes[a];
        name.g2 = 0;
        name.givenLength = 1;
        singles_[a] = scoreOfStrokes(name, tables);
        name.givenLength = 2;
        for (size_t b = 0; b < width_; ++b) {
            name.g2 = strokes[b];
            pairs_[a * width_ + b] = scoreOfStrokes(name, tables);
        }
    }
}

}  // namespace bn
