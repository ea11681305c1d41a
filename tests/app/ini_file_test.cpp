#include "app/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <iterator>

#include "support/fixture_database.h"

namespace bn {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(IniFile, ReadsLikeTheProfileFunctions) {
    const std::string path = test::makeTempDir() + "/a.ini";
    writeAll(path,
             "; comment\r\n[Other]\r\nkey=other\r\n[Main]\r\n  Key  =  spaced value  \r\n"
             "key=second\r\nquoted=\"in quotes\"\r\nempty=\r\n; k=commented\r\nnoequals\r\n");
    const IniFile ini = IniFile::load(path);
    EXPECT_EQ(ini.value("main", "KEY"), "spaced value");  // case-insensitive, first wins
    EXPECT_EQ(ini.value("Other", "key"), "other");
    EXPECT_EQ(ini.value("Main", "quoted"), "in quotes");
    EXPECT_EQ(ini.value("Main", "empty", "dflt"), "");
    EXPECT_EQ(ini.value("Main", "k", "dflt"), "dflt");
    EXPECT_EQ(ini.value("Missing", "key", "dflt"), "dflt");
    EXPECT_EQ(IniFile::load(path + ".none").value("Main", "key", "d"), "d");
}

TEST(IniFile, WritesInPlaceKeepsTheRestAndSavesAtomically) {
    const std::string dir = test::makeTempDir();
    const std::string path = dir + "/a.ini";
    writeAll(path, "; keep me\n[Main]\nkey=old\nother=1\n\n[Next]\nx=y\n");
    IniFile ini = IniFile::load(path);
    ini.setValue("Main", "KEY", "new");
    ini.setValue("Main", "added", "line1\r\nline2");
    ini.setValue("Fresh", "a", "b");
    ASSERT_TRUE(ini.save(path));
    EXPECT_EQ(readAll(path),
              "; keep me\r\n[Main]\r\nKEY=new\r\nother=1\r\nadded=line1  line2\r\n\r\n"
              "[Next]\r\nx=y\r\n[Fresh]\r\na=b\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A folder that does not exist cannot be written, and says so.
    EXPECT_FALSE(ini.save(dir + "/no/such/dir/a.ini"));
}

}  // namespace
}  // namespace bn
