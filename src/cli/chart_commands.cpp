#include <charconv>
#include <iostream>
#include <string>

#include "chart/birth_chart.h"
#include "chart/birthplace.h"
#include "chart/chinese_calendar.h"
#include "chart/civil_date.h"
#include "cli/commands.h"
#include "store/sqlite_database.h"
#include "text/gbk.h"

namespace bn::cli {
namespace {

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

// "2013-02-04T00:20".
std::string isoMinute(astro::CstSeconds moment) {
    const DateTime t = DateTimeOf(moment);
    return std::to_string(t.year) + '-' + twoDigits(t.month) + '-' + twoDigits(t.day) + 'T' +
           twoDigits(t.hour) + ':' + twoDigits(t.minute);
}

}  // namespace

bool takeChartOptions(CommandContext& context, ChartOptions& options) {
    bool missing = false;
    const auto longitude = takeOption(context.args, "--longitude", missing);
    const auto city = takeOption(context.args, "--city", missing);
    const auto dayChange = takeOption(context.args, "--day-change", missing);
    if (missing || (longitude && city) || (dayChange && *dayChange != "23" && *dayChange != "0")) {
        return false;
    }
    options.dayChange =
        dayChange && *dayChange == "0" ? DayChange::AtMidnight : DayChange::AtEleven;
    if (longitude) {
        double degrees = 0.0;
        const char* end = longitude->data() + longitude->size();
        const auto result = std::from_chars(longitude->data(), end, degrees);
        if (longitude->empty() || result.ec != std::errc() || result.ptr != end ||
            degrees < -180.0 || degrees > 180.0) {
            std::cerr << "错误: 经度应是 -180 到 180 之间的度数, 如 87.6。\n";
            return false;
        }
        options.longitude = degrees;
    }
    if (city) {
        const std::optional<std::string> name = gbkArgument(*city);
        SqliteDatabase db;
        if (!name || !openNameData(context, db)) {
            return false;
        }
        const std::vector<Birthplace> found = FindBirthplaces(LoadBirthplaces(db), *name);
        if (found.size() != 1) {
            std::cerr << "错误: " << (found.empty() ? "没有找到出生地 " : "有几处叫 ") << *city
                      << (found.empty() ? "。" : ", 请写成 \"市/区县\" 或 \"省/市\":");
            for (const Birthplace& p : found) {
                std::cerr << ' ' << utf8(p.province) << '/' << utf8(p.displayName());
            }
            std::cerr << '\n';
            return false;
        }
        options.longitude = found.front().longitude;
        options.place = found.front().displayName();
    }
    return true;
}

bool takeBirthMoment(const std::vector<std::string>& words, BirthMoment& moment) {
    if (words.size() != 4 && words.size() != 5) {
        return false;
    }
    moment.minute = 0;
    return wholeNumber(words[0], moment.year) && wholeNumber(words[1], moment.month) &&
           wholeNumber(words[2], moment.day) && wholeNumber(words[3], moment.hour) &&
           (words.size() == 4 || wholeNumber(words[4], moment.minute));
}

int chartCommand(CommandContext& context) {
    const bool json = takeFlag(context.args, "--json");
    ChartOptions options;
    if (!takeChartOptions(context, options)) {
        return kUsageError;
    }
    BirthMoment moment;
    if (!takeBirthMoment(context.args, moment)) {
        return kUsageError;
    }
    ChineseCalendar calendar;
    const BirthChart chart = BuildBirthChart(calendar, moment, options);
    if (!chart.valid) {
        // The chart's own words say why: the date does not exist or lies outside the years.
        std::cerr << terminalText(chart.text);
        return kFailure;
    }
    if (json) {
        std::string warnings = "[";
        for (const BoundaryWarning& w : chart.warnings) {
            warnings += (warnings.size() > 1 ? "," : "") + gbkJsonString(w.text);
        }
        warnings += "]";
        std::cout << "{\"moment\":" << jsonString(isoMinute(chart.time.civil));
        if (options.longitude) {
            std::cout << ",\"true_solar_time\":" << jsonString(isoMinute(chart.time.local))
                      << ",\"longitude\":" << *options.longitude;
            if (!options.place.empty()) {
                std::cout << ",\"place\":" << gbkJsonString(options.place);
            }
        }
        std::cout << ",\"day_change\":" << (options.dayChange == DayChange::AtMidnight ? 0 : 23)
                  << ",\"pillars\":" << jsonArray(chart.pillars)
                  << ",\"lunar\":" << gbkJsonString(chart.lunarDate)
                  << ",\"elements\":" << gbkJsonString(chart.elementString)
                  << ",\"missing\":" << gbkJsonString(chart.missingElements)
                  << ",\"naming_elements\":" << gbkJsonString(NamingElements(chart))
                  << ",\"nayin\":" << jsonArray(chart.naYin) << ",\"warnings\":" << warnings
                  << "}\n";
        return 0;
    }
    std::string text = chart.text;
    AppendZodiacAdvice(chart, text);
    std::cout << terminalText(text) << '\n';
    return 0;
}

int termsCommand(CommandContext& context) {
    int year = 0;
    if (context.args.size() != 1 || !wholeNumber(context.args[0], year)) {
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
