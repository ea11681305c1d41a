#include "report/name_reading_section.h"

#include "evaluation/char_record.h"
#include "report/page_file.h"
#include "screen/name_screen.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn {
namespace {

std::string g(const char* utf8) {
    return utf8ToGbkOrEmpty(utf8);
}

// The part of `text` between `open` and the first `close` after it, searched by whole
// characters so a byte pair across two characters never matches.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
    const std::vector<std::string> chars = SplitNameText(text);
    const std::vector<std::string> o = SplitNameText(open);
    const std::vector<std::string> c = SplitNameText(close);
    const auto at = [&](size_t i, const std::vector<std::string>& what) {
        if (i + what.size() > chars.size()) {
            return false;
        }
        for (size_t k = 0; k < what.size(); ++k) {
            if (chars[i + k] != what[k]) {
                return false;
            }
        }
        return true;
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!at(i, o)) {
            continue;
        }
        std::string out;
        for (size_t j = i + o.size(); j < chars.size(); ++j) {
            if (at(j, c)) {
                return out;
            }
            out += chars[j];
        }
        return {};
    }
    return {};
}

// The text after the first full-width colon up to the first of "；", "。" or "，".
std::string firstSense(const std::string& basic) {
    const std::vector<std::string> chars = SplitNameText(basic);
    const std::string colon = g("："), stops[] = {g("；"), g("。"), g("，")};
    std::string out;
    bool started = false;
    for (const std::string& ch : chars) {
        if (!started) {
            started = ch == colon;
            continue;
        }
        if (ch == stops[0] || ch == stops[1] || ch == stops[2]) {
            break;
        }
        out += ch;
    }
    return out;
}

}  // namespace

std::string MeaningInName(const std::string& basicExplanation,
                          const std::string& detailedExplanation) {
    std::string meaning = between(detailedExplanation, g("取"), g("之意"));
    if (meaning.empty() && basicExplanation.rfind(g("英文释义"), 0) != 0) {
        meaning = firstSense(basicExplanation);
    }
    return meaning;
}

std::string NameReadingSection(SqliteDatabase& db, const NameScreen& screen,
                               const std::string& surname, const std::string& given,
                               const NameSource& source) {
    const TonePattern tones = TonePatternOf(screen.Syllables(surname, given));
    std::string warnings;
    for (const ScreenWarning& w : screen.Warnings(surname, given, {})) {
        warnings += (warnings.empty() ? "" : g("；")) + EscapeHtmlText(w.reason);
    }
    std::string meanings;
    for (const std::string& c : SplitNameText(given)) {
        const CharRecord r = LookupCharRecord(db, c);
        const std::string meaning = MeaningInName(r.basicExplanation, r.detailedExplanation);
        if (!meaning.empty()) {
            meanings += (meanings.empty() ? "" : g("；")) + EscapeHtmlText(c) + g("：") +
                        EscapeHtmlText(meaning);
        }
    }
    std::string html =
        "<table class=\"tablebgcolor\" width=\"96%\" align=\"center\" cellspacing=\"1\" "
        "cellpadding=\"6\">\r\n<tr class=\"tdbgcolor\" bgcolor=\"#FDFBF2\"><td "
        "valign=\"top\"><span class=\"fontcolor1\">" +
        g("读音与寓意：") + "</span><br />\r\n" + g("拼音：") +
        EscapeHtmlText(screen.Pinyin(surname, given)) + "<br />\r\n";
    if (!tones.pattern.empty()) {
        html += g("声调：") + tones.pattern + g("。") + tones.judgement + "<br />\r\n";
    }
    html += g("提示：") + (warnings.empty() ? g("读音和用字没有发现不妥之处。") : warnings) +
            "<br />\r\n";
    if (!source.empty()) {
        // The line is quoted with the name's characters in bold; what the name means is then
        // told by the characters' own explanations below, not by a gloss of ours.
        std::string line = EscapeHtmlText(MarkedLine(source, "\x01", "\x02"));
        ReplacePlaceholder(line, "\x01", "<b>");
        ReplacePlaceholder(line, "\x02", "</b>");
        std::string picked;
        const std::vector<std::string> chars = SplitNameText(given);
        for (const std::string& c : chars) {
            picked += g("“") + EscapeHtmlText(c) + g("”");
        }
        picked += chars.size() == 2 ? g("二字") : g("字");
        html += g("出处：") + EscapeHtmlText(source.author) + g("《") +
                EscapeHtmlText(source.collection) + g("·") + EscapeHtmlText(source.title) +
                g("》：“") + line + g("”名取句中") + picked + g("。") + "<br />\r\n";
    }
    if (!meanings.empty()) {
        html += g("寓意：") + meanings + g("。");
    }
    html += "</td></tr>\r\n</table>\r\n";
    return html;
}

std::string WithNameReadingSection(const std::string& page, const std::string& section) {
    const size_t body = page.rfind("</body>");
    if (body == std::string::npos) {
        return page + section;
    }
    return page.substr(0, body) + section + page.substr(body);
}

}  // namespace bn
