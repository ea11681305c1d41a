#include "text/name_source.h"

#include <algorithm>

#include "text/gbk.h"

namespace bn {

size_t GbkCharLength(std::string_view text, size_t at) {
    return static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
}

bool EndsLine(std::string_view character) {
    static const std::string marks[] = {utf8ToGbkOrEmpty("。"), utf8ToGbkOrEmpty("！"),
                                        utf8ToGbkOrEmpty("？"), utf8ToGbkOrEmpty("；")};
    return character == "\n" ||
           std::find(std::begin(marks), std::end(marks), character) != std::end(marks);
}

std::string MarkedLine(const NameSource& source, std::string_view open, std::string_view close) {
    std::string out;
    size_t at = 0;
    while (at < source.line.size()) {
        // A byte of 0x81 or more leads a two-byte character.
        const size_t len =
            static_cast<unsigned char>(source.line[at]) >= 0x81 && at + 1 < source.line.size() ? 2
                                                                                               : 1;
        const bool mark =
            std::find(source.marked.begin(), source.marked.end(), at) != source.marked.end();
        if (mark) {
            out.append(open);
        }
        out.append(source.line, at, len);
        if (mark) {
            out.append(close);
        }
        at += len;
    }
    return out;
}

}  // namespace bn
