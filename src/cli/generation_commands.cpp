#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

#include "chart/birth_chart.h"
#include "chart/chinese_calendar.h"
#include "cli/commands.h"
#include "generation/books_names.h"
#include "generation/candidates.h"
#include "generation/naming_session.h"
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
    bool wantsRowBatches() const override { return false; }
    void firstRowWritten() override {}
    void finished(RunOutcome outcome) override { outcome_ = std::move(outcome); }
    // The finished run, handed over whole: a list of a hundred thousand rows is not copied.
    RunOutcome takeOutcome() { return std::move(outcome_); }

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

// GBK to UTF-8 one character at a time, each character converted once: a list of a hundred
// thousand names repeats a few thousand characters.
class Utf8Memo {
public:
    Utf8Memo() : byCode_(65536), known_(65536, false) {}

    // The UTF-8 of a GBK text, as utf8() gives it.
    const std::string& operator()(const std::string& gbk) {
        out_.clear();
        for (size_t i = 0; i < gbk.size(); ++i) {
            const auto b = static_cast<unsigned char>(gbk[i]);
            if (b < 0x80) {
                out_ += static_cast<char>(b);
                continue;
            }
            if (b == 0x80 || b == 0xFF || i + 1 == gbk.size()) {
                return whole(gbk);
            }
            const size_t code = b * 256u + static_cast<unsigned char>(gbk[i + 1]);
            if (!known_[code]) {
                known_[code] = true;
                byCode_[code] = gbkToUtf8OrEmpty(gbk.substr(i, 2));
            }
            if (byCode_[code].empty()) {
                return whole(gbk);
            }
            out_ += byCode_[code];
            ++i;
        }
        return out_;
    }

private:
    const std::string& whole(const std::string& gbk) {
        out_ = utf8(gbk);
        return out_;
    }
    std::vector<std::string> byCode_;
    std::vector<bool> known_;
    std::string out_;
};

// Rows written into one buffer that goes out in large pieces, not a stream call per field.
class RowWriter {
public:
    explicit RowWriter(bool json) : json_(json) { buffer_.reserve(kFlushAt + 4096); }
    ~RowWriter() { flush(); }

    void write(const ResultRow& row) {
        if (json_) {
            writeJson(row);
        } else {
            writeText(row);
        }
        if (buffer_.size() >= kFlushAt) {
            flush();
        }
    }
    void flush() {
        std::cout.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

private:
    static constexpr size_t kFlushAt = 1 << 16;

    void writeText(const ResultRow& row) {
        for (int c = 0; c < ResultRow::ColumnCount; ++c) {
            buffer_ += c ? "\t" : "";
            buffer_ += utf8_(row[c]);
        }
        // A name from the books: its line, with the name's characters in 【】.
        if (row.source) {
            buffer_ += '\t';
            buffer_ += utf8(SourceText(*row.source));
        }
        // The screen's warnings, when the name has any, as the next column.
        for (size_t i = 0; i < row.warnings.size(); ++i) {
            buffer_ += i == 0 ? "\t" : "；";
            buffer_ += utf8_(row.warnings[i]);
        }
        buffer_ += '\n';
    }
    void writeJson(const ResultRow& row) {
        buffer_ += "{\"no\":";
        buffer_ += row[ResultRow::Number];
        buffer_ += ",\"name\":";
        appendJsonString(buffer_, utf8_(row[ResultRow::Name]));
        buffer_ += ",\"strokes_simplified\":";
        buffer_ += row[ResultRow::SimplifiedStrokes];
        buffer_ += ",\"strokes_kangxi\":";
        buffer_ += row[ResultRow::TraditionalStrokes];
        buffer_ += ",\"elements\":";
        appendJsonString(buffer_, utf8_(row[ResultRow::Elements]));
        buffer_ += ",\"grids\":";
        appendJsonString(buffer_, row[ResultRow::Grids]);
        buffer_ += ",\"three_talents\":";
        appendJsonString(buffer_, utf8_(row[ResultRow::ThreeTalents]));
        buffer_ += ",\"score\":";
        buffer_ += row[ResultRow::Score];
        buffer_ += ",\"warnings\":[";
        for (size_t i = 0; i < row.warnings.size(); ++i) {
            buffer_ += i ? "," : "";
            appendJsonString(buffer_, utf8_(row.warnings[i]));
        }
        buffer_ += ']';
        if (row.source) {
            const NameSource& s = *row.source;
            buffer_ += ",\"source\":{\"collection\":";
            appendJsonString(buffer_, utf8(s.collection));
            buffer_ += ",\"title\":";
            appendJsonString(buffer_, utf8(s.title));
            buffer_ += ",\"author\":";
            appendJsonString(buffer_, utf8(s.author));
            buffer_ += ",\"line\":";
            appendJsonString(buffer_, utf8(s.line));
            buffer_ += ",\"marked\":";
            appendJsonString(buffer_, utf8(MarkedLine(s, "\xA1\xBE", "\xA1\xBF")));
            buffer_ += '}';
        }
        buffer_ += "}\n";
    }

    bool json_;
    Utf8Memo utf8_;
    std::string buffer_;
};

// The tables a generation run reads: characters, luck words and the name screen; the books
// mode also its collections.
std::vector<std::string> generationTables(GenerationMode mode) {
    std::vector<std::string> tables = {
        utf8ToGbkOrEmpty("LM_CNWord"),     utf8ToGbkOrEmpty("LM_三才配置"),
        utf8ToGbkOrEmpty("LM_八一灵动数"), utf8ToGbkOrEmpty("BN_字表"),
        utf8ToGbkOrEmpty("BN_姓氏读音"),   utf8ToGbkOrEmpty("BN_屏蔽词")};
    if (mode == GenerationMode::Books) {
        for (const char* table : {"BN_诗文", "LM_全唐诗", "BN_唐诗热度"}) {
            tables.push_back(utf8ToGbkOrEmpty(table));
        }
    }
    return tables;
}

// A whole run with its notices printed; nothing, after saying why, when a lookup met a
// damaged file.
std::optional<RunOutcome> runToEnd(const RunInputs& inputs, SqliteDatabase& db) {
    RunControl control;
    PrintingSink sink(control);
    RunGeneration(inputs, db, sink, control);
    if (!dataIntact(db)) {
        return std::nullopt;
    }
    return sink.takeOutcome();
}

// --from-chart Y M D H MIN: the elements the chart of that moment wants of a name, as the
// text --must takes (UTF-8); nothing, after saying why, when the moment cannot be charted.
std::optional<std::string> elementsFromChart(CommandContext& context, bool& usage) {
    std::vector<std::string>& args = context.args;
    const auto at = std::find(args.begin(), args.end(), "--from-chart");
    if (at == args.end()) {
        return std::nullopt;
    }
    if (args.end() - at < 6) {
        usage = true;
        return std::nullopt;
    }
    const std::vector<std::string> words(at + 1, at + 6);
    args.erase(at, at + 6);
    BirthMoment moment;
    ChartOptions options;
    if (!takeBirthMoment(words, moment) || !takeChartOptions(context, options)) {
        usage = true;
        return std::nullopt;
    }
    ChineseCalendar calendar;
    const BirthChart chart = BuildBirthChart(calendar, moment, options);
    if (!chart.valid) {
        std::cerr << "错误: " << utf8(chart.text);
        usage = true;
        return std::nullopt;
    }
    const std::string elements = NamingElements(chart);
    std::cerr << "提示: 八字 "
              << utf8(chart.pillars[0] + chart.pillars[1] + chart.pillars[2] + chart.pillars[3])
              << ", " << utf8(chart.missingText) << ", 名字的字都取五行 " << utf8(elements) << '\n';
    return utf8(elements);
}

}  // namespace

bool superAuspiciousNames(const CommandContext& context, const std::string& surname,
                          const std::string& sex, const std::string& elements,
                          std::vector<ResultRow>& rows) {
    RunInputs inputs;
    inputs.mode = GenerationMode::SuperAuspicious;
    inputs.surname = surname;
    inputs.sex = sex;
    inputs.nameLength = 2;
    inputs.screen = true;
    inputs.elementFilter = ElementFilter{};
    ElementFilter::RowState& must = inputs.elementFilter.rows[ElementFilter::MustHave];
    must.header = true;
    for (size_t i = 0; i < 5; ++i) {
        must.elements[i] = elements.find(ElementCharacters()[i]) != std::string::npos;
    }
    SqliteDatabase db;
    if (!openNameData(context, db)) {
        return false;
    }
    const std::optional<RunOutcome> outcome = runToEnd(inputs, db);
    if (!outcome) {
        return false;
    }
    rows = outcome->rows;
    return true;
}

int generateCommand(CommandContext& context) {
    std::vector<std::string>& args = context.args;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--mode" && args[i + 1] == "english") {
            return englishGenerateCommand(context);
        }
    }
    bool missing = false;
    const std::optional<std::string> chartElements = elementsFromChart(context, missing);
    if (missing) {
        return kUsageError;
    }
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
    auto must = takeOption(args, "--must", missing);
    if (chartElements) {
        if (must) {
            return kUsageError;
        }
        must = chartElements;
    }
    const auto mustNot = takeOption(args, "--must-not", missing);
    const auto seed = takeOption(args, "--seed", missing);
    const auto books = takeOption(args, "--book", missing);
    if (missing || !args.empty() || !mode || !surname || !sex) {
        return kUsageError;
    }
    RunInputs inputs;
    // The English mode has a command of its own (above).
    const ModeTraits* m = ModeByKey(*mode);
    if (m == nullptr || m->forming == ModeForming::EnglishList ||
        (chartElements && m->mode != GenerationMode::SuperAuspicious) ||
        (*sex != "男" && *sex != "女") || (length && *length != "1" && *length != "2") ||
        (second && third) || ((filterSecond || filterThird) && (must || mustNot))) {
        return kUsageError;
    }
    inputs.mode = m->mode;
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
            inputs.combinationText = *text;
            if (const std::optional<std::string> problem = StartProblem(inputs)) {
                std::cerr << "错误: " << *problem << '\n';
                return kUsageError;
            }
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
    const std::vector<std::string> tables = generationTables(m->mode);
    if ((m->readsNameData() || inputs.screen || !inputs.avoidedCharacters.empty()) &&
        !openNameData(context, db, &tables)) {
        return kFailure;
    }
    const std::optional<RunOutcome> finished = runToEnd(inputs, db);
    if (!finished) {
        return kFailure;
    }
    const RunOutcome& outcome = *finished;
    if (m->forming == ModeForming::ClassicText) {
        std::cout << utf8(outcome.classicText) << '\n';
        return 0;
    }
    RowWriter writer(json);
    for (const ResultRow& row : outcome.rows) {
        writer.write(row);
    }
    return 0;
}

}  // namespace bn::cli
