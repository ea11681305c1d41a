// babyname-cli: the program's core from a terminal, no display needed.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/program_paths.h"
#include "store/name_data_store.h"
#include "store/sqlite_database.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

void printUsage(std::ostream& out) {
    out << "用法: babyname-cli 命令 [参数]\n"
           "\n"
           "命令:\n"
           "  split 文字     把文字拆成单个汉字, 每行一个\n"
           "  tables         载入程序目录下的 data/namedata.db, 列出九张表的行数和载入时间\n"
           "  help           显示本说明\n";
}

// Arguments arrive as UTF-8; the core works in GBK.
std::optional<std::string> gbkArgument(const std::string& utf8) {
    std::optional<std::string> gbk = bn::utf8ToGbk(utf8);
    if (!gbk) {
        std::cerr << "错误: \"" << utf8 << "\" 含有 GBK 字符集以外的字符, 无法处理。\n";
    }
    return gbk;
}

int splitCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        printUsage(std::cerr);
        return kUsageError;
    }
    const std::optional<std::string> text = gbkArgument(args[0]);
    if (!text) {
        return kUsageError;
    }
    for (const std::string& ch : bn::SplitNameText(*text)) {
        std::cout << bn::gbkToUtf8OrEmpty(ch) << '\n';
    }
    return 0;
}

int tablesCommand(const std::vector<std::string>& args) {
    if (!args.empty()) {
        printUsage(std::cerr);
        return kUsageError;
    }
    const bn::ProgramPaths paths = bn::ProgramPaths::forRunningProgram();
    bn::SqliteDatabase db;
    bool failed = false;
    const auto start = std::chrono::steady_clock::now();
    const bool ready =
        bn::buildNameDataStore(db, paths.nameDatabase(), [&](const std::string& message) {
            std::cerr << "错误: " << bn::gbkToUtf8OrEmpty(message) << '\n';
            failed = true;
        });
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (!ready || failed) {
        std::cerr << "数据文件: " << paths.nameDatabase() << '\n';
        return kFailure;
    }
    for (const bn::TableDeclaration& table : bn::nameDataTables()) {
        bn::QueryHandle h = db.query("select count(*) from " + table.name);
        std::cout << bn::gbkToUtf8OrEmpty(table.name) << '\t' << db.columnInt(h, 0) << '\n';
        db.closeQuery(h);
    }
    std::cout << "载入用时\t"
              << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(std::cerr);
        return kUsageError;
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "split") {
        return splitCommand(args);
    }
    if (command == "tables") {
        return tablesCommand(args);
    }
    if (command == "help" || command == "--help" || command == "-h") {
        printUsage(std::cout);
        return 0;
    }
    std::cerr << "未知命令: " << command << "\n\n";
    printUsage(std::cerr);
    return kUsageError;
}
