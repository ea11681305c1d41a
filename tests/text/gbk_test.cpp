#include "text/gbk.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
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

// The UTF-8 of a code point of the Basic Multilingual Plane.
std::string utf8Of(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// What iconv itself makes of a text, without the converter's memory of characters.
std::optional<std::string> iconvGbk(const std::string& utf8) {
    iconv_t cd = iconv_open("CP936", "UTF-8");
    std::string out(utf8.size() * 2 + 8, '\0');
    char* src = const_cast<char*>(utf8.data());
    size_t srcLeft = utf8.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) {
        return std::nullopt;
    }
    out.resize(out.size() - dstLeft);
    return out;
}

TEST(Gbk, EveryCharacterConvertsAsIconvConvertsIt) {
    // Each character twice, the second time from the converter's memory, between others.
    for (uint32_t cp = 0x80; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) {
            continue;
        }
        const std::string text = "a" + utf8Of(cp) + "张" + utf8Of(cp);
        ASSERT_EQ(utf8ToGbk(text), iconvGbk(text)) << "U+" << std::hex << cp;
    }
    // Not well-formed: cut, overlong, a surrogate, a stray trail byte.
    for (const char* bad : {"\xE5\xBC", "\xC0\xAF", "\xED\xA0\x80", "\xE5\x80\xBC\x80"}) {
        EXPECT_FALSE(utf8ToGbk(std::string("张") + bad).has_value()) << bad;
    }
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
