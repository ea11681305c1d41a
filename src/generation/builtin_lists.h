#pragma once

#include <string>
#include <vector>

namespace bn {

// The character lists the high-score, super-auspicious and nickname modes draw from (GBK,
// characters without separators, each character once): 1854 male, 973 female.
const std::string& MaleCharacterList();
const std::string& FemaleCharacterList();

// The classic mode's one-character names (GBK, characters without separators): 841 male,
// 294 female.
const std::string& MaleSingleNameList();
const std::string& FemaleSingleNameList();

// The classic mode's two-character names (GBK, each name followed by ","), embedded from
// lists/classic_male_two.txt and lists/classic_female_two.txt when the program is built.
const std::string& MaleTwoNameList();
const std::string& FemaleTwoNameList();

// The character list of a sex ("男" or "女", GBK); empty for any other text.
const std::string& CharacterListForSex(const std::string& sex);

}  // namespace bn
