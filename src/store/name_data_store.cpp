#include "store/name_data_store.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "text/gbk.h"

namespace bn {
namespace {

constexpr int32_t kInteger = 3;
constexpr int32_t kVarChar = 10;

ColumnDef integerColumn(const char* utf8Name) {
    return ColumnDef{utf8ToGbkOrEmpty(utf8Name), kInteger, 10, 0, {}};
}

ColumnDef textColumn(const char* utf8Name, int32_t size) {
    return ColumnDef{utf8ToGbkOrEmpty(utf8Name), kVarChar, size, 0, {}};
}

TableDeclaration table(const char* utf8Name, std::vector<ColumnDef> columns) {
    return TableDeclaration{utf8ToGbkOrEmpty(utf8Name), std::move(columns)};
}

std::vector<TableDeclaration> declareTables() {
    const auto articles = [](const char* name) {
        return table(name,
                     {integerColumn("ID"), textColumn("分类ID", 50), textColumn("分类标题", 20),
                      textColumn("标题", 100), textColumn("内容", 2000)});
    };
    std::vector<TableDeclaration> tables;
    tables.push_back(table(
        "LM_CNWord",
        {integerColumn("Id"), integerColumn("code"), textColumn("汉字", 2), textColumn("简体", 2),
         textColumn("繁体", 2), integerColumn("简体笔画数"), integerColumn("繁体笔画数"),
         textColumn("拼音1", 20), textColumn("拼音2", 20), textColumn("声母", 1),
         textColumn("韵母", 3), textColumn("部首", 1), textColumn("五行属性", 2),
         textColumn("五笔", 4), textColumn("基本解释", 700), textColumn("详细解释", 700)}));
    tables.push_back(table("LM_三才配置", {integerColumn("Id"),
                                           textColumn("三才", 6),
                                           textColumn("吉凶", 4),
                                           textColumn("解释一", 140),
                                           textColumn("解释二", 80),
                                           textColumn("总论", 92),
                                           textColumn("性格", 200),
                                           textColumn("意志", 100),
                                           textColumn("事业", 100),
                                           textColumn("家庭", 100),
                                           textColumn("婚姻", 100),
                                           textColumn("子女", 100),
                                           textColumn("社交", 100),
                                           textColumn("精神", 100),
                                           textColumn("财运", 100),
                                           textColumn("健康", 100),
                                           textColumn("老运", 100),
                                           textColumn("对基础运的影响", 100),
                                           textColumn("对成功运的影响", 100),
                                           textColumn("对人际关系的影响", 100),
                                           textColumn("对性格的影响", 150)}));
    tables.push_back(
        table("LM_八一灵动数",
              {integerColumn("Id"), textColumn("吉凶", 4), textColumn("解释一", 100),
               textColumn("解释二", 100), textColumn("解释三", 1000), textColumn("基业", 1000),
               textColumn("家庭", 1000), textColumn("健康", 1000), textColumn("含义", 1000),
               textColumn("数理暗示", 1000)}));
    tables.push_back(table(
        "LM_EName", {integerColumn("Id"), textColumn("EIndex", 1), textColumn("EIndex2", 2),
                     textColumn("Name", 20), textColumn("NameLength", 10), integerColumn("Sex"),
                     textColumn("Cnword", 50), textColumn("Morphology", 20),
                     textColumn("Languag", 20), textColumn("Mean", 20)}));
    tables.push_back(table("LM_Poet", {integerColumn("Id"), textColumn("Poet", 10),
                                       textColumn("PoemCount", 10), integerColumn("OrderId")}));
    tables.push_back(table("LM_全唐诗", {integerColumn("Id"), textColumn("标题", 30),
                                         textColumn("作者", 10), textColumn("内容", 1000),
                                         textColumn("首字母", 400), integerColumn("内容长度")}));
    tables.push_back(articles("LM_育儿百科"));
    tables.push_back(articles("LM_算命风水"));
    tables.push_back(
        table("LM_百家姓", {integerColumn("Id"), textColumn("姓", 8), textColumn("姓氏起源", 1000),
                            textColumn("聚集地", 1000), textColumn("历史名人", 1000)}));
    // Our own tables: the readings, character levels and words of the name screen.
    tables.push_back(
        table("BN_字表", {textColumn("汉字", 2), textColumn("名字读音", 20),
                          integerColumn("通用级"), textColumn("倾向", 2), textColumn("不宜", 8),
                          textColumn("说明", 100), textColumn("标准字", 2)}));
    tables.push_back(table("BN_姓氏读音", {textColumn("姓", 8), textColumn("读音", 40)}));
    tables.push_back(
        table("BN_屏蔽词", {textColumn("词", 16), textColumn("类别", 8), textColumn("匹配", 4),
                            textColumn("读音", 60), textColumn("说明", 100)}));
    // The birthplaces of the true solar time: longitude and latitude of each seat in
    // millionths of a degree.
    tables.push_back(
        table("BN_出生地", {textColumn("省", 20), textColumn("市", 30), textColumn("区县", 30),
                            integerColumn("经度"), integerColumn("纬度")}));
    // Ours too: the classics beside the Tang poems, and the popularity of the Tang poems.
    tables.push_back(
        table("BN_诗文", {integerColumn("Id"), textColumn("典籍", 8), textColumn("篇章", 20),
                          textColumn("标题", 60), textColumn("作者", 20), textColumn("内容", 8000),
                          textColumn("首字母", 400), integerColumn("热度")}));
    tables.push_back(table("BN_唐诗热度", {integerColumn("Id"), integerColumn("热度")}));
    return tables;
}

// The three lookups that run for every evaluated name.
const char* const kIndexStatements[] = {
    "CREATE INDEX NewIndex1 on LM_CNWord(汉字 ASC)",
    "CREATE INDEX NewIndex2 on LM_八一灵动数(Id ASC)",
    "CREATE INDEX NewIndex3 on LM_三才配置(三才 ASC)",
};

const char* const kAlias = "new_db";

}  // namespace

const std::vector<TableDeclaration>& nameDataTables() {
    static const std::vector<TableDeclaration> tables = declareTables();
    return tables;
}

bool buildNameDataStore(SqliteDatabase& db, const std::string& dataFile,
                        const StoreMessageSink& showMessage, const std::atomic<bool>* cancelled,
                        const std::vector<std::string>* onlyTables) {
    const auto stopped = [&] { return cancelled != nullptr && cancelled->load(); };
    // A build stopped by shutdown reports nothing: its failures are of our own making.
    const auto report = [&](const std::string& message) {
        if (!stopped() && showMessage) {
            showMessage(message);
        }
    };

    if (stopped() || !db.open(":memory:", false)) {
        report(utf8ToGbkOrEmpty("打开内存数据库失败！"));
        return false;
    }
    std::string error;
    for (const TableDeclaration& t : nameDataTables()) {
        if (stopped() || !db.createTable(t.name, t.columns, error)) {
            db.close();
            report(error);
            return false;
        }
    }
    if (stopped() || !db.attachDatabase(dataFile, kAlias, error)) {
        report(utf8ToGbkOrEmpty("将磁盘数据库附加到内存数据库失败！"));
        db.close();
        return false;
    }
    db.beginTransaction();
    for (const TableDeclaration& t : nameDataTables()) {
        if (onlyTables != nullptr &&
            std::find(onlyTables->begin(), onlyTables->end(), t.name) == onlyTables->end()) {
            continue;
        }
        const std::string copy =
            "insert into " + t.name + " select * from " + kAlias + "." + t.name;
        if (stopped() || !db.execute(copy, error)) {
            db.rollbackTransaction();
            db.close();
            report(error);
            return false;
        }
    }
    db.commitTransaction();
    db.detachDatabase(kAlias, error);
    for (const char* statement : kIndexStatements) {
        if (stopped() || !db.execute(utf8ToGbkOrEmpty(statement), error)) {
            db.close();
            report(DamagedDataMessage(error));
            return false;
        }
    }
    // The copy takes records as they are stored, so a damaged page can pass it unnoticed and
    // read later as missing rows and wrong scores. The check of the copy in memory costs a few
    // hundredths of a second against the full database.
    const std::string problem = stopped() ? std::string() : QuickCheckProblem(db);
    if (!problem.empty()) {
        db.close();
        report(DamagedDataMessage(problem));
        return false;
    }
    return !stopped();
}

std::string QuickCheckProblem(SqliteDatabase& db) {
    QueryHandle check = db.query("PRAGMA quick_check");
    std::string first = db.hasRow(check) ? db.columnText(check, 0) : std::string();
    db.closeQuery(check);
    if (first == "ok") {
        return {};
    }
    const std::string failure = db.lookupError();
    return !first.empty() ? first : !failure.empty() ? utf8ToGbkOrEmpty(failure) : "quick_check";
}

std::string DamagedDataMessage(const std::string& detail) {
    return utf8ToGbkOrEmpty(
               "数据文件已损坏, 查到的名字和评分都不可信。请在程序的源码目录里运行 "
               "bash scripts/setup.sh 重新生成数据文件。\n(SQLite: ") +
           detail + ")";
}

NameDataStore::~NameDataStore() {
    close();
}

void NameDataStore::startBuild(std::string dataFile, StoreMessageSink showMessage) {
    if (builder_.joinable() || finished_) {
        return;
    }
    started_ = true;
    builder_ = std::thread([this, file = std::move(dataFile), sink = std::move(showMessage)] {
        ready_ = buildNameDataStore(db_, file, sink, &cancelled_);
        finished_ = true;
        finished_.notify_all();
    });
}

bool NameDataStore::awaitBuild() const {
    if (started_) {
        finished_.wait(false);
    }
    return ready_;
}

bool NameDataStore::waitForBuild() {
    if (builder_.joinable()) {
        builder_.join();
    }
    return ready_;
}

void NameDataStore::close() {
    if (builder_.joinable()) {
        cancelled_ = true;
        // A copy in progress is one long statement: interrupt it until the thread notices.
        while (!finished_) {
            db_.interrupt();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        builder_.join();
    }
    db_.close();
}

}  // namespace bn
