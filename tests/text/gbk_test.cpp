#include "text/gbk.h"

#include <gtest/gtest.h>

#include <thread>

namespace bn {
namespace {

TEST(Gbk, RoundTripsChineseAndAscii) {
    const std::string utf8 = "张博涛 Zhang 123，。《》€";
    const auto gbk = utf8ToGbk(utf8);
    ASSERT_TRUE(gbk.has_value());
    EXPECT_EQ(*gbk, std::string(
                        "\xD5\xC5\xB2\xA9\xCC\xCE Zhang 123\xA3\xAC\xA1\xA3\xA1\xB6\xA1\xB7\x80"));
    EXPECT_EQ(gbkToUtf8(*gbk), utf8);
}

TEST(Gbk, RefusesWhatGbkCannotHold) {
    EXPECT_FALSE(utf8ToGbk("emoji 😀").has_value());
    EXPECT_FALSE(utf8ToGbk("\xFF\xFE").has_value());  // not UTF-8
    EXPECT_FALSE(gbkToUtf8("\xD5").has_value());      // cut double-byte character
    EXPECT_EQ(utf8ToGbkOrEmpty("😀"), "");
    EXPECT_EQ(gbkToUtf8OrEmpty("\xFF\xFF"), "");
}

TEST(Gbk, ConvertsOnSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                if (gbkToUtf8OrEmpty(utf8ToGbkOrEmpty("欧阳宇轩")) != "欧阳宇轩") {
                    ++failures;
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace bn
