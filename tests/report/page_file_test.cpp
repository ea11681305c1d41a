#include "report/page_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/fixture_database.h"

namespace bn {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t entriesIn(const std::string& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++n;
    }
    return n;
}

TEST(PageFileTest, WritesTheBytesUnchangedAndReplacesTheOldFile) {
    const std::string dir = test::makeTempDir();
    const std::string path = dir + "/temp.html";
    const std::string first("\xd5\xc5\0\r\n", 5);
    ASSERT_TRUE(WritePageFile(path, first));
    EXPECT_EQ(readFile(path), first);
    ASSERT_TRUE(WritePageFile(path, "b"));
    EXPECT_EQ(readFile(path), "b");
    EXPECT_EQ(entriesIn(dir), 1u);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::others_read);
}

TEST(PageFileTest, FailsWithoutLeavingATemporaryFile) {
    const std::string dir = test::makeTempDir();
    EXPECT_FALSE(WritePageFile(dir + "/missing/temp.html", "x"));
    // A folder in the page's place cannot be replaced by a file.
    std::filesystem::create_directory(dir + "/temp.html");
    EXPECT_FALSE(WritePageFile(dir + "/temp.html", "x"));
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST(PageFileTest, ReplacesWholePlaceholdersAtCharacterStarts) {
    struct Case {
        std::string page;
        std::string expected;
    };
    const Case cases[] = {
        {"{a}{a}x{a}", "12341234x1234"},
        {"{a", "{a"},
        {"", ""},
        {"{{a}}", "{1234}"},
        // 0xD5 0xC5 is one character; 0x81 0x7B ends in '{' but is one character too.
        {"\xd5\xc5{a}",
         "\xd5\xc5"
         "1234"},
        {"\x81{a}{a}", "\x81{a}1234"},
    };
    for (const Case& c : cases) {
        std::string page = c.page;
        ReplacePlaceholder(page, "{a}", "1234");
        EXPECT_EQ(page, c.expected) << c.page;
    }
}

TEST(PageFileTest, EscapesMarkupOnly) {
    EXPECT_EQ(EscapeHtmlText("a<b>&\"c\""), "a&lt;b&gt;&amp;&quot;c&quot;");
    EXPECT_EQ(EscapeHtmlText("\xd5\xc5"), "\xd5\xc5");
}

}  // namespace
}  // namespace bn
