#include "skin/skin_table.h"

namespace bn {

int skinBlockEntry(int entry) {
    switch (entry) {
        case 56:
            return 51;
        case 67:
            return kStartSkinEntry;
        default:
            return entry;
    }
}

std::optional<int> SkinCounter::click() {
    if (next_ > kSkinCount) {
        return std::nullopt;  // it stays past the end: endless clicks cannot wrap it round
    }
    return next_++;
}

}  // namespace bn
