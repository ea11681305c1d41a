#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "cli/commands.h"
#include "generation/books_names.h"
#include "generation/candidates.h"
#include "generation/run_generation.h"
#include "store/sqlite_database.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn::cli {
namespace {

// The terminal's side of a run: notices go to stderr and count as answered at once; only the
// finished list is printed.
class PrintingSink : public GenerationSink {
public:
    explicit PrintingSink(RunControl& control) : control_(control) {}
    void notice(const Notice& notice) override {
        std::cerr << "提示: " << utf8(notice.text) << '\n';
        control_.acknowledgeNotice();
    }
    void rowsFound(std::vector<ResultRow>) override {}
    void firstRowWritten() override {}
    void finished(RunOutcome outcome) override { outcome_ = std::move(outcome); }
    const RunOutcome& outcome() const { return outcome_; }

private:
    RunControl& control_;
    RunOutcome outcome_;
};

// The value a table gives a word of the command line; nullopt for a word it lacks.
template <typename T, size_t N>
std::optional<T> lookUp(const std::pair<const char*, T> (&table)[N], const std::string& word) {
    for (const auto& [name, value] : table) {
        if (word == name) {
            return value;
        }
    }
    return std::nullopt;
}

constexpr std::pair<const char*, GenerationMode> kModes[] = {
    {"high-score", GenerationMode::HighScore},
    {"super", GenerationMode::SuperAuspicious},
    {"classic", GenerationMode::Classic},
    {"poetry", GenerationMode::Poetry},
    {"combination", GenerationMode::Combination},
    {"nickname", GenerationMode::Nickname},
    {"books", GenerationMode::Books}};

constexpr std::pair<const char*, NicknameStyle> kStyles[] = {{"AA", NicknameStyle::DoubleA},
                                                             {"小A", NicknameStyle::XiaoA},
                                                             {"A儿", NicknameStyle::AEr},
                                                             {"阿A", NicknameStyle::AhA}};

// Checks the element boxes of a filter row from a text of element characters (UTF-8).
bool setElements(const std::string& text, ElementFilter::RowState& row) {
    const std::optional<std::string> gbk = gbkArgument(text);
    if (!gbk) {
        return false;
    }
    row.header = true;
    for (const std::string& c : SplitNameText(*gbk)) {
        bool known = false;
        for (size_t i = 0; i < 5; ++i) {
            if (c == ElementCharacters()[i]) {
                row.elements[i] = true;
                known = true;
            }
        }
        if (!known) {
            std::cerr << "错误: \"" << utf8(c) << "\" 不是五行 (金木水火土)。\n";
            return false;
        }
    }
    return true;
}

void printRow(const ResultRow& row, bool json) {
    if (!json) {
        for (int c = 0; c < ResultRow::ColumnCount; ++c) {
            std::cout << (c ? "\t" : "") << utf8(row[c]);
        }
        // A name from the books: its line, with the name's characters in 【】.
        if (!row.source.empty()) {
            std::cout << '\t' << utf8(SourceText(row.source));
        }
        // The screen's warnings, when the name has any, as the next column.
        for (size_t i = 0; i < row.warnings.size(); ++i) {
            std::cout << (i == 0 ? "\t" : "；") << utf8(row.warnings[i]);
        }
        std::cout << '\n';
        return;
    }
    std::string warnings = "[";
    for (const std::string& w : row.warnings) {
        warnings += (warnings.size() > 1 ? "," : "") + jsonString(utf8(w));
    }
    warnings += "]";
    std::cout << "{\"no\":" << row[ResultRow::Number]
              << ",\"name\":" << jsonString(utf8(row[ResultRow::Name]))
              << ",\"strokes_simplified\":" << row[ResultRow::SimplifiedStrokes]
              << ",\"strokes_kangxi\":" << row[ResultRow::TraditionalStrokes]
              << ",\"elements\":" << jsonString(utf8(row[ResultRow::Elements]))
              << ",\"grids\":" << jsonString(row[ResultRow::Grids])
              << ",\"three_talents\":" << jsonString(utf8(row[ResultRow::ThreeTalents]))
              << ",\"score\":" << row[ResultRow::Score] << ",\"warnings\":" << warnings;
    if (!row.source.empty()) {
        const NameSource& s = row.source;
        std::cout << ",\"source\":{\"collection\":" << jsonString(utf8(s.collection))
                  << ",\"title\":" << jsonString(utf8(s.title))
                  << ",\"author\":" << jsonString(utf8(s.author))
                  << ",\"line\":" << jsonString(utf8(s.line))
                  << ",\"marked\":" << jsonString(utf8(MarkedLine(s, "\xA1\xBE", "\xA1\xBF")))
                  << "}";
    }
    std::cout << "}\n";
}

}  // namespace

int generateCommand(CommandContext& context) {
    std::vector<std::string>& args = context.args;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--mode" && args[i + 1] == "english") {
            return englishGenerateCommand(context);
        }
    }
    bool missing = false;
    const bool json = takeFlag(args, "--json");
    const bool noScreen = takeFlag(args, "--no-screen");
    const auto avoid = takeOption(args, "--avoid", missing);
    const auto mode = takeOption(args, "--mode", missing);
    const auto surname = takeOption(args, "--surname", missing);
    const auto sex = takeOption(args, "--sex", missing);
    const auto length = takeOption(args, "--length", missing);
    const auto chars = takeOption(args, "--chars", missing);
    const auto style = takeOption(args, "--style", missing);
    const auto second = takeOption(args, "--second", missing);
    const auto third = takeOption(args, "--third", missing);
    const auto filterSecond = takeOption(args, "--filter-second", missing);
    const auto filterThird = takeOption(args, "--filter-third", missing);
    const auto must = takeOption(args, "--must", missing);
    const auto mustNot = takeOption(args, "--must-not", missing);
    const auto seed = takeOption(args, "--seed", missing);
    const auto books = takeOption(args, "--book", missing);
    if (missing || !args.empty() || !mode || !surname || !sex) {
        return kUsageError;
    }
    RunInputs inputs;
    const std::optional<GenerationMode> m = lookUp(kModes, *mode);
    if (!m || (*sex != "男" && *sex != "女") || (length && *length != "1" && *length != "2") ||
        (second && third) || ((filterSecond || filterThird) && (must || mustNot))) {
        return kUsageError;
    }
    inputs.mode = *m;
    inputs.nameLength = length && *length == "1" ? 1 : 2;
    const std::optional<std::string> gbkSurname = gbkArgument(*surname);
    if (!gbkSurname) {
        return kUsageError;
    }
    // Blanks around the surname are dropped, as in the window.
    inputs.surname = TrimNameBlanks(*gbkSurname);
    // The window refuses a run without a surname; so does the terminal, with a failing status.
    if (SplitNameText(inputs.surname).empty() || ContainsRecordSeparator(inputs.surname)) {
        std::cerr << "错误: 请给出姓氏; 姓氏中间不能有空格, 也不能有 \";\" 或 \"|\"。\n";
        return kUsageError;
    }
    inputs.screen = !noScreen;
    if (avoid) {
        const std::optional<std::string> text = gbkArgument(*avoid);
        if (!text) {
            return kUsageError;
        }
        inputs.avoidedCharacters = SplitNameText(KeepChineseCharacters(*text));
    }
    inputs.sex = utf8ToGbkOrEmpty(*sex);
    if (chars) {
        const std::optional<std::string> text = gbkArgument(*chars);
        if (!text) {
            return kUsageError;
        }
        if (inputs.mode == GenerationMode::Poetry) {
            // The ticked boxes in grid order; spaces typed between them tick nothing.
            for (std::string& c : SplitNameText(*text)) {
                if (c != " " && c != "\xA1\xA1") {
                    inputs.poetryCharacters.push_back(std::move(c));
                }
            }
        } else {
            if (inputs.mode == GenerationMode::Combination) {
                if (const std::optional<std::string> problem = CombinationTextProblem(*text)) {
                    std::cerr << "错误: " << utf8(*problem) << '\n';
                    return kUsageError;
                }
            }
            inputs.combinationText = *text;
        }
    }
    if (books) {
        // "诗经,楚辞": the collections of a books run, in the order given.
        const std::optional<std::string> text = gbkArgument(*books);
        if (!text || inputs.mode != GenerationMode::Books) {
            return kUsageError;
        }
        std::stringstream list(*text);
        std::string name;
        while (std::getline(list, name, ',')) {
            if (!IsBookCollection(name)) {
                std::cerr << "错误: 没有典籍 \"" << utf8(name) << "\"; 可选: ";
                for (const std::string& known : BookCollections()) {
                    std::cerr << utf8(known) << ' ';
                }
                std::cerr << '\n';
                return kUsageError;
            }
            inputs.bookCollections.push_back(name);
        }
    }
    if (style) {
        const std::optional<NicknameStyle> s = lookUp(kStyles, *style);
        if (!s) {
            return kUsageError;
        }
        inputs.nicknameStyle = *s;
    }
    if (second || third) {
        const std::optional<std::string> fixed = gbkArgument(second ? *second : *third);
        if (!fixed) {
            return kUsageError;
        }
        if (const std::optional<std::string> problem = GenerationCharacterProblem(*fixed)) {
            std::cerr << "错误: " << utf8(*problem) << '\n';
            return kUsageError;
        }
        inputs.generationName.kind =
            second ? GenerationNameSetting::Kind::Second : GenerationNameSetting::Kind::Third;
        (second ? inputs.generationName.secondCharacter : inputs.generationName.thirdCharacter) =
            *fixed;
    }
    if (filterSecond || filterThird || must || mustNot) {
        inputs.elementFilter = ElementFilter{};
        const std::pair<const std::optional<std::string>*, ElementFilter::Row> rows[] = {
            {&filterSecond, ElementFilter::SecondCharacter},
            {&filterThird, ElementFilter::ThirdCharacter},
            {&must, ElementFilter::MustHave},
            {&mustNot, ElementFilter::MustNotHave}};
        for (const auto& [value, row] : rows) {
            if (*value && !setElements(**value, inputs.elementFilter.rows[row])) {
                return kUsageError;
            }
        }
    }
    if (seed) {
        uint64_t value = 0;
        const auto [end, error] = std::from_chars(seed->data(), seed->data() + seed->size(), value);
        if (error != std::errc() || end != seed->data() + seed->size()) {
            return kUsageError;
        }
        inputs.seed = value;
    }

    SqliteDatabase db;
    // The classic list needs the data only for the screen.
    if ((inputs.mode != GenerationMode::Classic || inputs.screen ||
         !inputs.avoidedCharacters.empty()) &&
        !openNameData(context, db)) {
        return kFailure;
    }
    RunControl control;
    PrintingSink sink(control);
    RunGeneration(inputs, db, sink, control);
    if (!dataIntact(db)) {
        return kFailure;
    }
    const RunOutcome& outcome = sink.outcome();
    if (inputs.mode == GenerationMode::Classic) {
        std::cout << utf8(outcome.classicText) << '\n';
        return 0;
    }
    for (const ResultRow& row : outcome.rows) {
        printRow(row, json);
    }
    return 0;
}

}  // namespace bn::cli
