/*
 * Turns candidate names into pairs of dense character numbers. number() hands out 0, 1, 2… in
 * order of first use and keeps both directions of the mapping. The append methods record whole
 * blocks without expanding them, and text() rebuilds a name only when asked. FromTexts is the way
 * in from a CandidateList.
 */
#include "generation/candidate_pairs.h"

#include <utility>

#include "generation/candidates.h"
#include "text/name_text.h"

namespace bn {

bool CandidatePairs::Plain(std::string_view character) {
    if (character.size() == 2) {
        return static_cast<unsigned char>(character[0]) > 122 && character != "\xA1\xA1";
    }
    return character.size() == 1 && static_cast<unsigned char>(character[0]) <= 122 &&
           character[0] != ' ';
}

uint32_t CandidatePairs::number(const std::string& character) {
    // try_emplace offers the next free number, so a repeated character keeps its first number and
    // characters_[n] reads the text back.
    const auto [it, added] =
        numbers_.try_emplace(character, static_cast<uint32_t>(characters_.size()));
    if (added) {
        characters_.push_back(character);
    }
    return it->second;
}

void CandidatePairs::appendProduct(std::vector<uint32_t> firsts, std::vector<uint32_t> seconds) {
    size_ += firsts.size() * seconds.size();
    blocks_.push_back(Block{std::move(firsts), std::move(seconds), false});
}

void CandidatePairs::appendSideBySide(std::vector<uint32_t> firsts, std::vector<uint32_t> seconds) {
    // Extra seconds are dropped and missing ones become kNone, so 3 firsts with 1 second give one
    // two-character name and two one-character names.
    seconds.resize(firsts.size(), kNone);
    size_ += firsts.size();
    blocks_.push_back(Block{std::move(firsts), std::move(seconds), true});
}

std::string CandidatePairs::text(uint32_t first, uint32_t second) const {
    std::string out = characters_[first];
    if (second != kNone) {
        out += characters_[second];
    }
    return out;
}

std::optional<CandidatePairs> CandidatePairs::FromTexts(const CandidateList& texts) {
    CandidatePairs pairs;
    std::vector<uint32_t> firsts, seconds;
    firsts.reserve(texts.size());
    seconds.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const FirstTwoCharacters split = SplitFirstTwo(texts[i]);
        // One text that is not one or two plain characters sends the whole list back to the text
        // form.
        if (split.count < 1 || split.count > 2 || !Plain(split.first) ||
            (split.count == 2 && !Plain(split.second))) {
            return std::nullopt;
        }
        firsts.push_back(pairs.number(std::string(split.first)));
        seconds.push_back(split.count == 2 ? pairs.number(std::string(split.second)) : kNone);
    }
    pairs.appendSideBySide(std::move(firsts), std::move(seconds));
    return pairs;
}

}  // namespace bn
