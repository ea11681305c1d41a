#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/program_paths.h"
#include "store/name_data_store.h"
#include "store/sqlite_database.h"
#include "support/fixture_database.h"

namespace bn::test {

// A store with the characters of 欧阳博涛, 张博涛 and 于博涛, the luck and texts of their
// grid numbers (12 deliberately missing), two three-talent rows and one surname.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = makeTempDir() + "/namedata.db";
        ASSERT_TRUE(createFixtureDatabase(file));
        std::string numbers = "insert into LM_八一灵动数 values";
        const std::pair<int, const char*> luck[] = {
            {4, "吉"},    {15, "中"},   {19, "大凶"}, {23, "大吉"}, {29, "吉"},
            {30, "大吉"}, {32, "大吉"}, {33, "凶"},   {41, "大吉"}, {62, "大凶"}};
        for (const auto& [n, word] : luck) {
            const std::string s = std::to_string(n);
            numbers += std::string(n == 4 ? "" : ",") + "(" + s + ",'" + word + "','" + s +
                       "一','" + s + "二','" + s + "三','" + s + "基','" + s + "家','" + s +
                       "健','" + s + "含','" + s + "甲|" + s + "乙')";
        }
        ASSERT_TRUE(runSql(
            file,
            {"delete from LM_八一灵动数", "delete from LM_三才配置",
             "insert into LM_CNWord(Id,汉字,繁体,简体笔画数,繁体笔画数,拼音2,部首,五行属性,"
             "基本解释,详细解释) values"
             "(10,'于','於',3,8,'yú','二','土','介词','姓'),"
             "(11,'欧','歐',8,15,'ōu','欠','土','欧洲','姓'),"
             "(12,'阳','陽',6,17,'yáng','阝','土','太阳','阳光')",
             numbers,
             "insert into LM_三才配置 values"
             "(1,'木水水','吉','木水水一','二','总','性','意','事','家','婚','子','社','精','财',"
             "'健','老','基础','成功','人际','性格影响'),"
             "(2,'火土水','吉','火土水一','','','','','','','','','','','','','','','','',''),"
             "(3,'木火水','凶','木火水一','','','','','','','','','','','','','','','','','')",
             "insert into LM_百家姓 values(1,'欧阳','出自姒姓','江西','欧阳修')"}));
        ASSERT_TRUE(buildNameDataStore(db, file, nullptr));
        dir = makeTempDir();
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    SqliteDatabase db;
    std::string dir;
};

}  // namespace bn::test
