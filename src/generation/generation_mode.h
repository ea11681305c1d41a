#pragma once

namespace bn {

// The naming modes, one per mode radio button of the mode page.
enum class GenerationMode {
    HighScore,
    Classic,
    Poetry,
    Combination,
    Nickname,
    English,
    SuperAuspicious,
    Books,  // 典籍起名: names from a line of the classics
};

// The pattern of a nickname built on one character A.
enum class NicknameStyle {
    DoubleA,  // AA型
    XiaoA,    // 小A型
    AEr,      // A儿型
    AhA,      // 阿A型
};

}  // namespace bn
