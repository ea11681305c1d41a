#pragma once

#include <optional>

namespace bn {

// The skins the program carries, numbered 1 to 79 in menu order.
constexpr int kSkinCount = 79;
// Every start shows this one; entry 67 shows it again.
constexpr int kStartSkinEntry = 8;

// The entry whose block entry `entry` shows: the block of 56 is that of 51 and the block of 67
// that of 8; every other entry has a block of its own.
int skinBlockEntry(int entry);

// "更换皮肤": each click shows the next entry, from 1 up to 79, and then nothing more until
// the program starts again. The count is not saved.
class SkinCounter {
public:
    // The entry this click applies, nothing once all have been shown.
    std::optional<int> click();
    // The entry the next click applies (kSkinCount + 1 after the last).
    int next() const { return next_; }

private:
    int next_ = 1;
};

}  // namespace bn
