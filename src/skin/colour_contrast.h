#pragma once

#include <optional>
#include <string_view>

namespace bn {

struct Rgb {
    int red;
    int green;
    int blue;
};

// "#rrggbb", or "#aarrggbb" whose alpha is ignored.
std::optional<Rgb> parseHexColour(std::string_view text);

// The contrast ratio of two colours as the WCAG define it: 1 (none) to 21 (black on white).
double contrastRatio(Rgb a, Rgb b);

}  // namespace bn
