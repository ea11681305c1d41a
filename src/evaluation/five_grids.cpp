#include "evaluation/five_grids.h"

#include <array>
#include <cstdlib>

#include "text/gbk.h"

namespace bn {

FiveGrids ComputeFiveGrids(const NameStrokes& n) {
    const bool twoSurname = n.surnameLength >= 2;
    const bool twoGiven = n.givenLength >= 2;
    FiveGrids g;
    g.heaven = twoSurname ? n.s1 + n.s2 : n.s1 + 1;
    g.person = (twoSurname ? n.s2 : n.s1) + n.g1;
    g.earth = twoGiven ? n.g1 + n.g2 : n.g1 + 1;
    g.total = n.s1 + (twoSurname ? n.s2 : 0) + n.g1 + (twoGiven ? n.g2 : 0);
    if (!twoSurname && !twoGiven) {
        g.outer = 2;
    } else if (twoSurname && twoGiven) {
        g.outer = g.total - g.person;
    } else {
        g.outer = g.total - g.person + 1;
    }
    return g;
}

const std::string& NumberElement(int32_t number) {
    static const std::array<std::string, 5> elements = {
        utf8ToGbkOrEmpty("木"), utf8ToGbkOrEmpty("火"), utf8ToGbkOrEmpty("土"),
        utf8ToGbkOrEmpty("金"), utf8ToGbkOrEmpty("水")};
    // 1,2 → 木 … 7,8 → 金, 9,0 → 水.
    static const std::array<int, 10> byDigit = {4, 0, 0, 1, 1, 2, 2, 3, 3, 4};
    return elements[static_cast<size_t>(byDigit[static_cast<size_t>(std::abs(number % 10))])];
}

std::string ThreeTalentKey(const FiveGrids& grids) {
    return NumberElement(grids.heaven) + NumberElement(grids.person) + NumberElement(grids.earth);
}

std::string GridsText(const FiveGrids& g) {
    return std::to_string(g.heaven) + "," + std::to_string(g.person) + "," +
           std::to_string(g.earth) + "," + std::to_string(g.total) + "," + std::to_string(g.outer);
}

}  // namespace bn
