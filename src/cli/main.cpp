// babyname-cli: the program's core from a terminal, no display needed.
#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "app/program_paths.h"
#include "cli/commands.h"

namespace bn::cli {

const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"split", "split 文字                 把文字拆成单个汉字, 每行一个", splitCommand},
        {"tables", "tables                     列出九张数据表的行数和载入用时", tablesCommand},
        {"score",
         "score 姓氏 名字 [--json] [--report 文件] [--sex 男|女]  给姓名评分, 附拼音、声调和提示",
         scoreCommand},
        {"char", "char 汉字                  列出一个字的笔画、拼音、五行和解释", charCommand},
        {"surname", "surname 姓氏               打印一个姓氏的拼音、起源、聚集地和历史名人",
         surnameCommand},
        {"chart",
         "chart 年 月 日 时 [分] [--longitude 度数 | --city 出生地] [--day-change 23|0] [--json]\n"
         "           排生辰八字: 四柱、五行、纳音和生肖起名建议; 给出经度或出生地时按真太阳时\n"
         "           排日柱和时柱; --day-change 0 为 0 点换日 (晚子时), 默认 23 点换日",
         chartCommand},
        {"plan",
         "plan --due 年-月-日 [--days N] [--surname 姓 --sex 男|女 [--limit N]]\n"
         "           [--longitude 度数 | --city 出生地] [--json]\n"
         "           预产期前后 N 天 (默认 14) 每个时辰的八字里各五行缺几次, 建议起名用的五行;\n"
         "           给出姓氏和性别时列出合这个五行的超吉名字 (默认 20 个)",
         planCommand},
        {"terms", "terms 年份                 列出一年二十四节气的时刻 (北京时间)", termsCommand},
        {"generate",
         "generate --mode high-score|super|classic|poetry|combination|nickname|books\n"
         "           --surname 姓 --sex 男|女 [--length 1|2] [--chars 字]\n"
         "           [--style AA|小A|A儿|阿A]\n"
         "           [--book 诗经,楚辞,唐诗三百首,全唐诗,宋词,元曲,论语]\n"
         "           [--second 字 | --third 字]\n"
         "           [--filter-second 五行 --filter-third 五行 | --must 五行 --must-not 五行]\n"
         "           [--from-chart 年 月 日 时 分 [--longitude 度数 | --city 出生地]\n"
         "            [--day-change 23|0]]\n"
         "           [--seed N] [--json] [--no-screen] [--avoid 字]\n"
         "           起名, 打印排好序的名字列表 (经典模式打印名字文本; 诗词模式的 --chars\n"
         "           是勾选的字, 组合模式的 --chars 是用户输入的字; 默认过滤生僻字和不雅谐音,\n"
         "           --no-screen 不过滤并给出提示; --avoid 的字不会出现在名字里;\n"
         "           超吉模式的 --from-chart 把这个时刻八字所缺的五行 (不缺时取最弱的) 作为\n"
         "           --must; 典籍模式 books 从 --book 的典籍 (默认诗经,楚辞) 同一句中取字,\n"
         "           每行末列是出处)",
         generateCommand},
        {"generate",
         "generate --mode english --surname 姓 --given 名 --style 1|2|3 [--json]\n"
         "           起英文名: 按名字第一个字的声母和性别 (1 男性化, 2 女性化, 3 中性化)\n"
         "           列出英文名, 每行: 序号<TAB>英文名<TAB>中文读音<TAB>相关含义",
         englishGenerateCommand},
        {"pronounce",
         "pronounce 英文名 [--host 地址]  向发音服务查询英文名的录音地址并打印,\n"
         "           不播放; 查不到时说明原因 (默认用 config.dat 的“英文发音服务”)",
         pronounceCommand},
        {"poets", "poets [--limit N]          按顺序列出诗人, 每行: 序号<TAB>诗人", poetsCommand},
        {"poems",
         "poems 诗人 | poems --search 文字 [--book 典籍]\n"
         "           列出一位诗人的诗 (每行: 序号<TAB>标题), 或按标题、作者、诗句搜索各典籍\n"
         "           (每行: 序号<TAB>典籍<TAB>作者<TAB>标题<TAB>诗句, 知名的在前)",
         poemsCommand},
        {"poem",
         "poem 标题 [--poet 诗人]     打印一首诗: 诗人:标题、逐句正文、首字母和出自的典籍\n"
         "           (唐诗三百首里有的诗用它的通行文本)",
         poemCommand},
        {"article",
         "article 标题 | article --list 分类  打印一篇文章的正文, 或列出一个分类的文章标题",
         articleCommand},
    };
    return all;
}

}  // namespace bn::cli

namespace {

void printUsage(std::ostream& out) {
    out << "用法: babyname-cli [--data 数据文件] 命令 [参数]\n"
           "      babyname-cli help [命令] | --help | --version\n\n命令:\n";
    for (const bn::cli::Command& c : bn::cli::commands()) {
        out << "  " << c.usage << '\n';
    }
    out << "\n参数和输出都是 UTF-8; --data 指定另一个 namedata.db。\n"
           "babyname-cli help 命令 或 babyname-cli 命令 --help 打印一个命令的用法。\n";
}

// A command may have several usage lines (generate has one for the English mode): all are
// printed.
void printCommandUsage(std::ostream& out, const bn::cli::Command& c) {
    for (const bn::cli::Command& other : bn::cli::commands()) {
        if (std::string(other.name) == c.name) {
            out << "用法: babyname-cli " << other.usage << '\n';
        }
    }
}

const bn::cli::Command* findCommand(const std::string& name) {
    const auto& all = bn::cli::commands();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const bn::cli::Command& c) { return name == c.name; });
    return it == all.end() ? nullptr : &*it;
}

// "-x" or "--xyz", but not a negative number.
bool looksLikeOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-' && (arg[1] < '0' || arg[1] > '9');
}

// The options a command takes are the ones its usage line names, so the help and the parser
// cannot disagree.
bool usageLineNamesOption(const std::string& usage, const std::string& option) {
    for (size_t at = usage.find(option); at != std::string::npos; at = usage.find(option, at + 1)) {
        const size_t end = at + option.size();
        const bool wholeWord =
            end == usage.size() ||
            !(std::isalnum(static_cast<unsigned char>(usage[end])) || usage[end] == '-');
        if (wholeWord &&
            (at == 0 || usage[at - 1] == ' ' || usage[at - 1] == '[' || usage[at - 1] == '|')) {
            return true;
        }
    }
    return false;
}

bool usageNamesOption(const bn::cli::Command& c, const std::string& option) {
    for (const bn::cli::Command& other : bn::cli::commands()) {
        if (std::string(other.name) == c.name && usageLineNamesOption(other.usage, option)) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args.front() == "--version") {
        std::cout << "babyname-cli " << BABYNAME_VERSION << '\n';
        return 0;
    }
    bool missingValue = false;
    bn::cli::CommandContext context;
    context.databasePath = bn::cli::takeOption(args, "--data", missingValue)
                               .value_or(bn::ProgramPaths::forRunningProgram().nameDatabase());
    if (missingValue || args.empty()) {
        printUsage(std::cerr);
        return bn::cli::kUsageError;
    }
    const std::string name = args.front();
    if (name == "help" || name == "--help" || name == "-h") {
        if (args.size() == 1) {
            printUsage(std::cout);
            return 0;
        }
        if (const bn::cli::Command* c = findCommand(args[1]); c != nullptr && args.size() == 2) {
            printCommandUsage(std::cout, *c);
            return 0;
        }
        std::cerr << "未知命令: " << args[1] << "\n\n";
        printUsage(std::cerr);
        return bn::cli::kUsageError;
    }
    const bn::cli::Command* c = findCommand(name);
    if (c == nullptr) {
        std::cerr << (looksLikeOption(name) ? "未知选项: " : "未知命令: ") << name << "\n\n";
        printUsage(std::cerr);
        return bn::cli::kUsageError;
    }
    context.args.assign(args.begin() + 1, args.end());
    for (const std::string& arg : context.args) {
        if (arg == "--help" || arg == "-h") {
            printCommandUsage(std::cout, *c);
            return 0;
        }
    }
    for (const std::string& arg : context.args) {
        if (looksLikeOption(arg) && !usageNamesOption(*c, arg)) {
            std::cerr << "未知选项: " << arg << '\n';
            printCommandUsage(std::cerr, *c);
            return bn::cli::kUsageError;
        }
    }
    const int status = c->run(context);
    if (status == bn::cli::kUsageError) {
        printCommandUsage(std::cerr, *c);
    }
    return status;
}
