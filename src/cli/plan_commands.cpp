#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include "chart/chinese_calendar.h"
#include "chart/due_date_plan.h"
#include "cli/commands.h"
#include "generation/result_row.h"
#include "text/gbk.h"
#include "text/name_text.h"

namespace bn::cli {
namespace {

// "YYYY-MM-DD", a real date of the calendar's years.
bool parseDate(const std::string& text, CivilDate& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    return wholeNumber(text.substr(0, 4), date.year) &&
           wholeNumber(text.substr(5, 2), date.month) && wholeNumber(text.substr(8, 2), date.day) &&
           ChineseCalendar::IsValid({date.year, date.month, date.day, 0, 0, 0});
}

std::string dateText(const CivilDate& d) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buffer;
}

std::string countsJson(const std::array<int, 5>& counts) {
    std::string out = "{";
    for (size_t e = 0; e < 5; ++e) {
        out +=
            (e ? "," : "") + jsonString(utf8(PlanElements()[e])) + ":" + std::to_string(counts[e]);
    }
    return out + "}";
}

void printJson(const DueDatePlan& plan, const std::vector<ResultRow>* names) {
    std::cout << "{\"due\":\"" << dateText(plan.due) << "\",\"span\":" << plan.span
              << ",\"periods\":" << plan.periods
              << ",\"missing_periods\":" << countsJson(plan.missing)
              << ",\"needed_periods\":" << countsJson(plan.needed) << ",\"days\":[";
    for (size_t i = 0; i < plan.days.size(); ++i) {
        const PlanDay& d = plan.days[i];
        std::cout << (i ? "," : "") << "{\"date\":\"" << dateText(d.date)
                  << "\",\"periods\":" << d.periods
                  << ",\"missing_periods\":" << countsJson(d.missing)
                  << ",\"needed_periods\":" << countsJson(d.needed) << '}';
    }
    std::cout << "],\"proposal\":" << jsonString(utf8(plan.proposal));
    if (names != nullptr) {
        std::cout << ",\"names\":[";
        for (size_t i = 0; i < names->size(); ++i) {
            const ResultRow& r = (*names)[i];
            std::cout << (i ? "," : "") << "{\"name\":" << jsonString(utf8(r[ResultRow::Name]))
                      << ",\"elements\":" << jsonString(utf8(r[ResultRow::Elements]))
                      << ",\"score\":" << r[ResultRow::Score] << '}';
        }
        std::cout << ']';
    }
    std::cout << "}\n";
}

void printText(const DueDatePlan& plan, const std::vector<ResultRow>* names) {
    std::cout << "预产期 " << dateText(plan.due) << " 前后 " << plan.span << " 天 ("
              << dateText(plan.days.front().date) << " 至 " << dateText(plan.days.back().date)
              << "), 共 " << plan.periods << " 个时辰\n\n八字里缺这个五行的时辰数:\n";
    int most = 1;
    for (int n : plan.missing) {
        most = std::max(most, n);
    }
    for (size_t e = 0; e < 5; ++e) {
        std::cout << "  " << utf8(PlanElements()[e]) << ' '
                  << std::string(static_cast<size_t>(plan.missing[e] * 40 / most), '#') << ' '
                  << plan.missing[e] << '\n';
    }
    std::cout << "\n日期        ";
    for (const std::string& e : PlanElements()) {
        std::cout << "  缺" << utf8(e);
    }
    std::cout << '\n';
    for (const PlanDay& d : plan.days) {
        std::cout << dateText(d.date) << "  ";
        for (int n : d.missing) {
            char cell[8];
            std::snprintf(cell, sizeof cell, "%5d", n);
            std::cout << cell;
        }
        std::cout << '\n';
    }
    std::cout << "\n建议起名用的五行 (括号里是需要它的时辰数; 不缺五行的时辰算最弱的五行):\n";
    for (int e : plan.ranking) {
        std::cout << "  " << utf8(PlanElements()[static_cast<size_t>(e)]) << " ("
                  << plan.needed[static_cast<size_t>(e)] << '/' << plan.periods << ")\n";
    }
    if (!plan.proposal.empty()) {
        std::cout << "建议超吉起名的五行筛选: 所有字必须带五行 " << utf8(plan.proposal) << '\n';
    }
    if (names != nullptr) {
        std::cout << "\n合这个五行的超吉名字:\n";
        for (const ResultRow& r : *names) {
            std::cout << "  " << utf8(r[ResultRow::Name]) << '\t' << utf8(r[ResultRow::Elements])
                      << '\t' << r[ResultRow::Score] << '\n';
        }
    }
}

}  // namespace

int planCommand(CommandContext& context) {
    std::vector<std::string>& args = context.args;
    bool missing = false;
    const bool json = takeFlag(args, "--json");
    const auto due = takeOption(args, "--due", missing);
    const auto days = takeOption(args, "--days", missing);
    const auto surname = takeOption(args, "--surname", missing);
    const auto sex = takeOption(args, "--sex", missing);
    const auto limit = takeOption(args, "--limit", missing);
    ChartOptions options;
    if (missing || !due || !takeChartOptions(context, options) || !args.empty() ||
        surname.has_value() != sex.has_value() || (limit && !surname) ||
        (sex && *sex != "男" && *sex != "女")) {
        return kUsageError;
    }
    CivilDate dueDate;
    int span = 14;
    int count = 20;
    if (!parseDate(*due, dueDate) ||
        (days && (!wholeNumber(*days, span) || span < 0 || span > 366)) ||
        (limit && (!wholeNumber(*limit, count) || count < 1))) {
        return kUsageError;
    }
    std::optional<std::string> gbkSurname;
    if (surname) {
        gbkSurname = gbkArgument(*surname);
        if (!gbkSurname || SplitNameText(TrimNameBlanks(*gbkSurname)).empty()) {
            return kUsageError;
        }
    }
    ChineseCalendar calendar;
    const DueDatePlan plan = PlanDueDate(calendar, dueDate, span, options);
    if (plan.periods == 0) {
        std::cerr << "错误: 这段日期超出了能排八字的年份。\n";
        return kFailure;
    }
    std::vector<ResultRow> names;
    if (gbkSurname) {
        if (!superAuspiciousNames(context, TrimNameBlanks(*gbkSurname), utf8ToGbkOrEmpty(*sex),
                                  plan.proposal, names)) {
            return kFailure;
        }
        if (names.size() > static_cast<size_t>(count)) {
            names.resize(static_cast<size_t>(count));
        }
    }
    if (json) {
        printJson(plan, gbkSurname ? &names : nullptr);
    } else {
        printText(plan, gbkSurname ? &names : nullptr);
    }
    return 0;
}

}  // namespace bn::cli
