#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bn {

class SqliteDatabase;
struct BirthMoment;
struct ChartOptions;
struct ResultRow;

namespace cli {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

// What every command gets: its own arguments (UTF-8, options included) and where the name
// data lives (--data PATH, else the program's own data/namedata.db).
struct CommandContext {
    std::vector<std::string> args;
    std::string databasePath;
};

// A UTF-8 argument as GBK; prints a clear message and gives nothing when GBK cannot hold it.
std::optional<std::string> gbkArgument(const std::string& utf8);

// GBK text of the core as UTF-8 for printing.
std::string utf8(const std::string& gbk);
// A JSON string literal of a UTF-8 text.
std::string jsonString(const std::string& utf8Text);
// The same literal appended to out.
void appendJsonString(std::string& out, std::string_view utf8Text);

// Builds the in-memory store from the context's database into db; prints the failure on
// stderr and returns false when it cannot. With `onlyTables` (GBK names) only those tables
// are copied, the others stay empty.
bool openNameData(const CommandContext& context, SqliteDatabase& db,
                  const std::vector<std::string>* onlyTables = nullptr);

// False, after printing why on stderr, when a lookup met an SQLite error since the store was
// built: the answers printed would be those of a damaged file.
bool dataIntact(const SqliteDatabase& db);

// A whole decimal argument, nothing else.
bool wholeNumber(const std::string& text, int& value);

// Removes "--name" from args when present.
bool takeFlag(std::vector<std::string>& args, const std::string& name);
// Removes "--name VALUE" from args and gives VALUE; nullopt when absent. A flag without its
// value sets `missingValue`.
std::optional<std::string> takeOption(std::vector<std::string>& args, const std::string& name,
                                      bool& missingValue);

// Removes --longitude DEG, --city NAME and --day-change 23|0 from the arguments into
// `options`; false, after saying why where it is not plain, when they are not usable.
bool takeChartOptions(CommandContext& context, ChartOptions& options);
// Y M D H [MIN] as a birth moment; false when they are not whole numbers.
bool takeBirthMoment(const std::vector<std::string>& words, BirthMoment& moment);

// The screened super-auspicious names whose characters all bring one of `elements` (GBK), for
// a surname and a sex (GBK): the list `generate --mode super --must` prints. False when the
// data cannot be read.
bool superAuspiciousNames(const CommandContext& context, const std::string& surname,
                          const std::string& sex, const std::string& elements,
                          std::vector<ResultRow>& rows);

// One command of babyname-cli.
struct Command {
    const char* name;
    const char* usage;  // one line for the help text, UTF-8
    int (*run)(CommandContext& context);
};

// Every command, in the order the help lists them.
const std::vector<Command>& commands();

// The commands, each in its own file.
int splitCommand(CommandContext& context);
int tablesCommand(CommandContext& context);
int chartCommand(CommandContext& context);
int termsCommand(CommandContext& context);
int planCommand(CommandContext& context);
int scoreCommand(CommandContext& context);
int charCommand(CommandContext& context);
int surnameCommand(CommandContext& context);
int generateCommand(CommandContext& context);
int englishGenerateCommand(CommandContext& context);
int pronounceCommand(CommandContext& context);
int poetsCommand(CommandContext& context);
int poemsCommand(CommandContext& context);
int poemCommand(CommandContext& context);
int articleCommand(CommandContext& context);

}  // namespace cli
}  // namespace bn
