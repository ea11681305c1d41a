#include <iostream>
#include <sstream>

#include "app/whole_file.h"
#include "cli/commands.h"
#include "evaluation/char_record.h"
#include "evaluation/five_grids.h"
#include "evaluation/name_evaluation.h"
#include "report/name_reading_section.h"
#include "report/name_report.h"
#include "screen/name_screen.h"
#include "store/sqlite_database.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn::cli {
namespace {

template <typename Range, typename Format>
std::string jsonArray(const Range& items, Format format) {
    std::string out = "[";
    bool first = true;
    for (const auto& item : items) {
        out += first ? "" : ",";
        out += format(item);
        first = false;
    }
    return out + "]";
}

// What the name screen says of a name: its reading, its tones and its warnings.
struct NameReading {
    std::string pinyin;  // GBK
    std::vector<int> tones;
    TonePattern pattern;
    std::vector<std::string> warnings;  // GBK
};

NameReading ReadName(const NameScreen& screen, const std::string& surname, const std::string& given,
                     const std::string& sex) {
    NameReading r;
    r.pinyin = screen.Pinyin(surname, given);
    const std::vector<Syllable> syllables = screen.Syllables(surname, given);
    for (const Syllable& s : syllables) {
        r.tones.push_back(s.tone);
    }
    r.pattern = TonePatternOf(syllables);
    for (const ScreenWarning& w : screen.Warnings(surname, given, sex)) {
        r.warnings.push_back(w.reason);
    }
    return r;
}

std::string scoreJson(const std::string& surname, const std::string& given, const NameEvaluation& e,
                      const NameReading& reading) {
    const FiveGrids& g = e.grids;
    const int grids[5] = {g.heaven, g.person, g.earth, g.total, g.outer};
    const auto text = [](const std::string& gbk) { return jsonString(utf8(gbk)); };
    std::ostringstream out;
    out << "{\"surname\":" << text(surname) << ",\"given\":" << text(given)
        << ",\"strokes_simplified\":" << e.simplifiedTotal << ",\"strokes_kangxi\":" << g.total
        << ",\"elements\":" << text(e.elementString)
        << ",\"grids\":" << jsonArray(grids, [](int n) { return std::to_string(n); })
        << ",\"grid_elements\":" << jsonArray(e.gridElements, text)
        << ",\"three_talents\":" << text(e.threeTalentKey)
        << ",\"luck\":" << jsonArray(e.luck, text) << ",\"score\":" << e.score
        << ",\"verdict\":" << text(e.verdict) << ",\"pinyin\":" << text(reading.pinyin)
        << ",\"tones\":" << jsonArray(reading.tones, [](int n) { return std::to_string(n); })
        << ",\"tone_pattern\":" << text(reading.pattern.pattern)
        << ",\"tone_advice\":" << text(reading.pattern.judgement)
        << ",\"warnings\":" << jsonArray(reading.warnings, text) << "}";
    return out.str();
}

}  // namespace

int scoreCommand(CommandContext& context) {
    const bool json = takeFlag(context.args, "--json");
    bool missingValue = false;
    const std::optional<std::string> reportFile =
        takeOption(context.args, "--report", missingValue);
    const std::optional<std::string> sex = takeOption(context.args, "--sex", missingValue);
    if (missingValue || context.args.size() != 2 || (sex && *sex != "男" && *sex != "女")) {
        return kUsageError;
    }
    std::optional<std::string> surname = gbkArgument(context.args[0]);
    std::optional<std::string> given = gbkArgument(context.args[1]);
    if (!surname || !given) {
        return kUsageError;
    }
    // Blanks around each part are dropped, as in the window; one inside is refused.
    surname = TrimNameBlanks(*surname);
    given = TrimNameBlanks(*given);
    if (SplitNameText(*surname).empty() || SplitNameText(*given).empty()) {
        std::cerr << "错误: 姓氏和名字都至少要有一个字。\n";
        return kUsageError;
    }
    if (ContainsNameBlank(*surname) || ContainsNameBlank(*given)) {
        std::cerr << "错误: 姓氏和名字中间不能有空格。\n";
        return kUsageError;
    }
    SqliteDatabase db;
    if (!openNameData(context, db)) {
        return kFailure;
    }
    ReportTexts texts;
    const NameEvaluation e = EvaluateName(db, *surname, *given, &texts);
    if (!dataIntact(db)) {
        return kFailure;
    }
    const std::shared_ptr<const NameScreen> screen = NameScreen::load(db);
    const NameReading reading =
        ReadName(*screen, *surname, *given, sex ? utf8ToGbkOrEmpty(*sex) : "");
    // The score is printed whatever becomes of the report file.
    if (json) {
        std::cout << scoreJson(*surname, *given, e, reading) << '\n';
    } else {
        std::cout << utf8(*surname + *given) << '\t' << e.simplifiedTotal << '\t' << e.grids.total
                  << '\t' << utf8(e.elementString) << '\t' << GridsText(e.grids) << '\t'
                  << utf8(e.threeTalentKey) << '\t' << e.score << '\n';
        std::cout << "拼音\t" << utf8(reading.pinyin) << "\n声调\t" << utf8(reading.pattern.pattern)
                  << ' ' << utf8(reading.pattern.judgement) << '\n';
        for (const std::string& w : reading.warnings) {
            std::cout << "提示\t" << utf8(w) << '\n';
        }
    }
    int error = 0;
    if (reportFile &&
        !WriteWholeFile(*reportFile,
                        WithNameReadingSection(FillReportTemplate(NameReportTemplate(), e, texts),
                                               NameReadingSection(db, *screen, *surname, *given)),
                        &error)) {
        std::cout.flush();
        std::cerr << "错误: 无法写入 " << *reportFile << ": " << utf8(WriteFailureReason(error))
                  << '\n';
        return kFailure;
    }
    return 0;
}

int charCommand(CommandContext& context) {
    if (context.args.size() != 1) {
        return kUsageError;
    }
    const std::optional<std::string> character = gbkArgument(context.args[0]);
    if (!character) {
        return kUsageError;
    }
    if (SplitNameText(*character).size() != 1) {
        std::cerr << "错误: 请只给一个汉字。\n";
        return kUsageError;
    }
    SqliteDatabase db;
    if (!openNameData(context, db)) {
        return kFailure;
    }
    const CharRecord r = LookupCharRecord(db, *character);
    if (!dataIntact(db)) {
        return kFailure;
    }
    if (r.character.empty()) {
        std::cerr << "字库里没有“" << context.args[0] << "”。\n";
        return kFailure;
    }
    std::cout << "汉字\t" << utf8(r.character) << "\n繁体\t" << utf8(r.traditional)
              << "\n简体笔画\t" << r.simplifiedStrokes << "\n康熙笔画\t" << r.kangxiStrokes
              << "\n拼音\t" << utf8(r.pinyin) << "\n名字读音\t" << utf8(r.pinyin) << "\n部首\t"
              << utf8(r.radical) << "\n五行\t" << utf8(r.element) << "\n基本解释\t"
              << utf8(r.basicExplanation) << "\n详细解释\t" << utf8(r.detailedExplanation) << '\n';
    return 0;
}

}  // namespace bn::cli
