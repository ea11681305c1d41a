#pragma once

#include <cstdint>
#include <string>

namespace bn {

// The five grids of a full name, sums of Kangxi stroke counts.
struct FiveGrids {
    int32_t heaven = 0;  // 天格
    int32_t person = 0;  // 人格
    int32_t earth = 0;   // 地格
    int32_t total = 0;   // 总格
    int32_t outer = 0;   // 外格
    bool operator==(const FiveGrids&) const = default;
};

// Strokes of the first two surname characters and of the first two given-name characters;
// a length is the number of characters of that part (a part longer than two counts as two).
struct NameStrokes {
    int32_t s1 = 0, s2 = 0, g1 = 0, g2 = 0;
    int surnameLength = 1;
    int givenLength = 1;
};

FiveGrids ComputeFiveGrids(const NameStrokes& strokes);

// The element of a grid number by its last digit (GBK): 1,2 木 3,4 火 5,6 土 7,8 金 9,0 水.
const std::string& NumberElement(int32_t number);

// The elements of 天格, 人格 and 地格 joined, e.g. 木火土 (GBK, six bytes).
std::string ThreeTalentKey(const FiveGrids& grids);

// "天格,人格,地格,总格,外格" in decimal, as the result lists show the grids.
std::string GridsText(const FiveGrids& grids);

}  // namespace bn
