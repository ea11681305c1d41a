#include <charconv>
#include <iostream>
#include <string>

#include "chart/birth_chart.h"
#include "chart/chinese_calendar.h"
#include "chart/civil_date.h"
#include "cli/commands.h"
#include "text/gbk.h"

namespace bn::cli {
namespace {

// A whole decimal argument, nothing else.
bool parseNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// GBK text with CR LF line breaks as the terminal wants it: UTF-8 with LF.
std::string terminalText(const std::string& gbk) {
    std::string utf8 = gbkToUtf8OrEmpty(gbk);
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// A JSON string literal of a GBK text.
std::string gbkJsonString(const std::string& gbk) {
    return jsonString(gbkToUtf8OrEmpty(gbk));
}

std::string jsonArray(const std::array<std::string, 4>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        out += (i ? "," : "") + gbkJsonString(items[i]);
    }
    return out + "]";
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

int chartCommand(CommandContext& context) {
    const bool json = takeFlag(context.args, "--json");
    BirthMoment moment;
    if (context.args.size() != 4 || !parseNumber(context.args[0], moment.year) ||
        !parseNumber(context.args[1], moment.month) || !parseNumber(context.args[2], moment.day) ||
        !parseNumber(context.args[3], moment.hour)) {
        return kUsageError;
    }
    ChineseCalendar calendar;
    const BirthChart chart = BuildBirthChart(calendar, moment);
    if (!chart.valid) {
        // The chart's own words say why: the date does not exist or lies outside the years.
        std::cerr << terminalText(chart.text);
        return kFailure;
    }
    if (json) {
        std::cout << "{\"pillars\":" << jsonArray(chart.pillars)
                  << ",\"lunar\":" << gbkJsonString(chart.lunarDate)
                  << ",\"elements\":" << gbkJsonString(chart.elementString)
                  << ",\"missing\":" << gbkJsonString(chart.missingElements)
                  << ",\"nayin\":" << jsonArray(chart.naYin) << "}\n";
        return 0;
    }
    std::string text = chart.text;
    AppendZodiacAdvice(chart, text);
    std::cout << terminalText(text) << '\n';
    return 0;
}

int termsCommand(CommandContext& context) {
    int year = 0;
    if (context.args.size() != 1 || !parseNumber(context.args[0], year)) {
        return kUsageError;
    }
    if (year < ChineseCalendar::kFirstYear - 1 || year > ChineseCalendar::kLastYear + 1) {
        std::cerr << "错误: 只能计算 " << ChineseCalendar::kFirstYear - 1 << " 年至 "
                  << ChineseCalendar::kLastYear + 1 << " 年的节气。\n";
        return kFailure;
    }
    ChineseCalendar calendar;
    const auto& terms = calendar.SolarTerms(year);
    for (int i = 0; i < 24; ++i) {
        // Floor division: the terms before 1970 count negative seconds.
        const int64_t days = terms[i] >= 0 ? terms[i] / 86400 : (terms[i] - 86399) / 86400;
        const int64_t rest = terms[i] - days * 86400;
        const CivilDate date = CivilFromDays(days);
        std::cout << gbkToUtf8OrEmpty(SolarTermName(i)) << ' ' << date.year << '-'
                  << twoDigits(date.month) << '-' << twoDigits(date.day) << ' '
                  << twoDigits(static_cast<int>(rest / 3600)) << ':'
                  << twoDigits(static_cast<int>(rest / 60 % 60)) << ':'
                  << twoDigits(static_cast<int>(rest % 60)) << '\n';
    }
    return 0;
}

}  // namespace bn::cli
