#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bn {

// Where a name taken from the books stands: the collection, the poem and the line, GBK.
struct NameSource {
    std::string collection;
    std::string title;
    std::string author;
    std::string line;            // the line as written, with its marks
    std::vector<size_t> marked;  // where the name's characters start in `line` (bytes)

    bool empty() const { return line.empty(); }
    bool operator==(const NameSource&) const = default;
};

// The length in bytes of the GBK character at `at`: a byte of 0x81 or more leads a two-byte
// character (a lone last byte counts as one).
size_t GbkCharLength(std::string_view text, size_t at);

// Whether a GBK character ends a line of verse or prose as the books mode quotes it: 。！？；
// or a line break. Commas and the other marks end only a stretch within the line.
bool EndsLine(std::string_view character);

// The line with the name's characters each put between `open` and `close` (GBK).
std::string MarkedLine(const NameSource& source, std::string_view open, std::string_view close);

}  // namespace bn
