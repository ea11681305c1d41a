#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bn {

// One skin in our engine's format: the four bytes ".SHE" and a newline, "key=value" lines up
// to an empty line, then a Qt style sheet; all UTF-8. The keys are "name", palette roles
// ("Window", "Text", ...), "Disabled.<role>" for disabled widgets, and "@colour" names that
// the style sheet uses in place of literal colours, so that every colour of a skin is listed
// in one place where its contrast can be checked.
struct SkinBlock {
    std::string name;
    std::vector<std::pair<std::string, std::string>> roles;  // in block order
    std::map<std::string, std::string> colours;              // "@name" without the '@'
    std::string styleSheet;                                  // with the @names filled in
};

// Nothing when the block lacks the magic, its name or the empty line before the sheet, or
// when the sheet names a colour the block does not list.
std::optional<SkinBlock> parseSkinBlock(std::string_view bytes);

// The value of a role of the block, empty when it has none.
std::string roleColour(const SkinBlock& skin, std::string_view role);

}  // namespace bn
