/*
 * Turns a Beijing birth moment into the GBK text of a chart. BuildBirthChart first checks that the
 * date exists. It then has ReckonChartTime and ChartPillars fix the clock and the four pillars.
 * From each pillar's cycle position it takes the element pair and the na-yin, then the missing
 * elements and the lunar date, and writes the paragraphs followed by any boundary reminders. Every
 * table and label is a UTF-8 literal that passes through g before it joins the text, so all
 * searching and joining works on GBK bytes. NamingElements and AppendZodiacAdvice read a finished
 * chart afterwards.
 */
#include "chart/birth_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/chinese_calendar.h"
#include "chart/civil_date.h"
#include "text/gbk.h"

namespace bn {
namespace {

// Elements of the ten stems and the twelve branches.
constexpr const char* kStemElements[] = {"木", "木", "火", "火", "土",
                                         "土", "金", "金", "水", "水"};
// Indexed by (n − 1) % 12, as the stems are by (n − 1) % 10. Position 1 gives 木 and 水; position 13
// gives 火 and 水.
constexpr const char* kBranchElements[] = {"水", "土", "木", "木", "土", "火",
                                           "火", "土", "金", "金", "土", "水"};

// Positions 2k − 1 and 2k of the cycle share the k-th na-yin.
constexpr const char* kNaYin[] = {"海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火",
                                  "涧下水", "城头土", "白蜡金", "杨柳木", "泉中水", "屋上土",
                                  "霹雳火", "松柏木", "长流水", "砂石金", "山下火", "平地木",
                                  "壁上土", "金箔金", "灯头火", "天河水", "大驿土", "钗钏金",
                                  "桑柘木", "大溪水", "沙中土", "天上火", "石榴木", "大海水"};

// The order in which missing and weakest elements are reported.
constexpr const char* kElementOrder[] = {"金", "木", "水", "火", "土"};

// The components favourable and unfavourable in the name of a child of each animal, 鼠 first.
struct Advice {
    const char* favourable;
    const char* unfavourable;
};
// Indexed by the branch of the year pillar, (n − 1) % 12, so row 0 serves the 子 year.
constexpr Advice kAdvice[] = {
    {"宀、米、豆、鱼、艹、金、玉、人、木、月、田、钅",
     "山、刀、力、弓、土、穴、心、石、皮、氵、马、酉、才、火、车"},
    {"水、艹、豆、米、金、玉、宀、人、木、氵、钅", "月、火、田、车、马、石、血、纟、刀、几"},
    {"山、玉、金、木、示、水、月、犭、马、氵、钅",
     "日、火、田、口、几、纟、石、刀、血、弓、父、足"},
    {"月、艹、山、田、人、禾、木、宀、金、白、玉、豆、钅", "马、车、石、刀、力、皮、水、川"},
    {"水、金、玉、白、赤、月、鱼、酉、人、氵、钅",
     "土、田、木、禾、示、心、日、石、艹、力、刀、纟、犭、火"},
    {"艹、虫、豆、鱼、酉、木、田、山、金、玉、月、土、钅",
     "小、石、刀、血、弓、火、人、犭、父、纟"},
    {"艹、金、玉、木、禾、虫、米、人、月、土、才、钅", "田、日、火、水、车、石、力、刀、酉、马"},
    {"金、白、玉、月、田、豆、米、马、禾、木、人、艹、鱼", "小、犭、纟、车、山、水、日、火"},
    {"木、禾、金、玉、豆、米、田、山、月、水、人、氵", "火、石、口、冖、纟、刀、力、皮、犭"},
    {"米、豆、虫、木、禾、玉、月、宀、山、艹、金、钅",
     "石、犭、刀、力、日、酉、血、弓、才、乡、车、马"},
    {"鱼、豆、米、宀、马、金、玉、艹、田、木、月、禾、水、人、氵、钅",
     "火、石、纟、山、才、日、酉、车、刀、父、言"},
    {"豆、米、鱼、水、金、玉、月、木、人、山、土、艹、氵", "纟、石、刀、力、血、弓、几、皮、父"},
};

// Every literal passes through here before it joins the GBK text.
std::string g(const std::string& utf8) {
    return utf8ToGbkOrEmpty(utf8);
}

// Uses the moment as picked, not as reckoned, so the line reads the same for valid and impossible
// dates.
std::string gregorianLine(const BirthMoment& m) {
    return g("公历日期：" + std::to_string(m.year) + "年" + std::to_string(m.month) + "月" +
             std::to_string(m.day) + "日" + std::to_string(m.hour) + "时" +
             std::to_string(m.minute) + "分\r\n\r\n");
}

std::string clockText(const DateTime& t) {
    return std::to_string(t.year) + "年" + std::to_string(t.month) + "月" + std::to_string(t.day) +
           "日" + std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分";
}

// "东经87.63°", one or two decimals as the degree needs.
std::string longitudeText(double longitude) {
    char buffer[32];
    // The sign is dropped here and spoken as 东经 or 西经 below.
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(longitude));
    std::string text = buffer;
    // Trailing zeros go first, then a bare point: 87.630 gives 87.63, 87.60 gives 87.6, and 120.00
    // gives 120.
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return (longitude < 0 ? "西经" : "东经") + text + "°";
}

// Which clock the day and hour were reckoned by, and the 子时 rule.
std::string timeLine(const BirthChart& chart) {
    std::string line = "排盘时间：";
    if (chart.options.longitude) {
        const int64_t offset = chart.time.offset();
        // The offset in seconds is rounded to whole minutes, half away from zero. For example,
        // −1950 s gives 33, and 3700 s gives 62, written 1小时2分钟. A whole hour drops its minutes,
        // and zero is still written 0分钟.
        const int64_t minutes = (offset < 0 ? -offset + 30 : offset + 30) / 60;
        std::string moved = minutes >= 60 ? std::to_string(minutes / 60) + "小时" : "";
        if (minutes % 60 != 0 || minutes == 0) {
            moved += std::to_string(minutes % 60) + "分钟";
        }
        // The place is held in GBK; it is brought back to UTF-8 so it can join the line before the
        // single conversion at the end.
        const std::string place = gbkToUtf8OrEmpty(chart.options.place);
        line += "真太阳时" + clockText(DateTimeOf(chart.time.local)) + "（" +
                (place.empty() ? "" : place + "，") + longitudeText(*chart.options.longitude) +
                "，比北京时间" + (offset < 0 ? "早" : "晚") + moved +
                "）；年柱、月柱按北京时间的节气交接时刻";
    } else {
        // Without a longitude, the day and hour are reckoned by Beijing time, and the line says
        // so.
        line += "北京时间" + clockText(DateTimeOf(chart.time.civil));
    }
    line += chart.options.dayChange == DayChange::AtEleven
                ? "；子时：23点换日"
                : "；子时：0点换日（23点后为晚子时，日柱仍用当天）";
    return g(line + "\r\n\r\n");
}

// Why a moment cannot be charted, in words a parent understands.
std::string impossibleLine(const BirthMoment& m) {
    // The calendar's year range is tested first, so an out-of-range year is reported as such even
    // when its date exists.
    if (m.year < ChineseCalendar::kFirstYear || m.year > ChineseCalendar::kLastYear) {
        return g("无法排八字：只能排" + std::to_string(ChineseCalendar::kFirstYear) + "年至" +
                 std::to_string(ChineseCalendar::kLastYear) + "年的出生日期。\r\n\r\n");
    }
    const int days = DaysInMonth(m.year, m.month);
    // The precise message needs three things: a month with a positive day count, a day past that
    // count, and an hour in range. Any other fault gets the general message. For example,
    // 2013-02-30 yields 2013年2月只有28天，没有30日.
    if (days > 0 && m.day > days && m.hour >= 0 && m.hour <= 23) {
        return g("这个日期不存在：" + std::to_string(m.year) + "年" + std::to_string(m.month) +
                 "月只有" + std::to_string(days) + "天，没有" + std::to_string(m.day) +
                 "日。请重新选择出生日期。\r\n\r\n");
    }
    return g("这个日期不存在，请重新选择出生日期。\r\n\r\n");
}

}  // namespace

std::string NaYinName(int n) {
    // Positions 1 and 2 share entry 0; positions 59 and 60 share entry 29.
    if (n < 1 || n > 60) {
        return {};
    }
    return g(kNaYin[(n - 1) / 2]);
}

std::string ElementPair(int n) {
    if (n < 1 || n > 60) {
        return {};
    }
    // The trailing commas let four pairs join into the chart's element string, eight elements in
    // all.
    return g(std::string(kStemElements[(n - 1) % 10]) + "," + kBranchElements[(n - 1) % 12] + ",");
}

std::string MissingElementsOf(const std::array<std::string, 4>& pillars) {
    std::string elements;
    for (const std::string& pillar : pillars) {
        // A number outside 1 to 60 makes ElementPair empty, so that pillar adds no element.
        elements += ElementPair(CyclePosition(pillar));
    }
    std::string missing;
    for (const char* element : kElementOrder) {
        if (elements.find(g(element)) == std::string::npos) {
            missing += g(element);
        }
    }
    return missing;
}

std::string NamingElements(const BirthChart& chart) {
    // An impossible chart has an empty missingElements and so yields empty. A chart that lacks
    // elements yields exactly those.
    if (!chart.valid || !chart.missingElements.empty()) {
        return chart.missingElements;
    }
    std::array<size_t, 5> counts{};
    // Eight elements in four pairs is the most any one element can reach, so 8 starts the minimum.
    size_t fewest = 8;
    for (size_t e = 0; e < 5; ++e) {
        const std::string element = g(kElementOrder[e]);
        // Each match moves the search past that element's bytes, so occurrences are counted
        // without overlap.
        for (size_t at = chart.elementString.find(element); at != std::string::npos;
             at = chart.elementString.find(element, at + element.size())) {
            ++counts[e];
        }
        fewest = std::min(fewest, counts[e]);
    }
    std::string weakest;
    // With none missing, every element occurs at least once, and eight spread over five leaves the
    // fewest at 1. For example, counts of 金2 木1 水2 火1 土2 give 木火, in table order.
    for (size_t e = 0; e < 5; ++e) {
        if (counts[e] == fewest) {
            weakest += g(kElementOrder[e]);
        }
    }
    return weakest;
}

BirthChart BuildBirthChart(ChineseCalendar& calendar, const BirthMoment& moment,
                           const ChartOptions& options) {
    BirthChart chart;
    chart.moment = moment;
    chart.options = options;
    const DateTime civil{moment.year, moment.month, moment.day, moment.hour, moment.minute, 0};
    // A date the month lacks stops here, before any clock arithmetic, with the pillars left empty
    // and valid false.
    if (!ChineseCalendar::IsValid(civil)) {
        chart.text = gregorianLine(moment) + impossibleLine(moment);
        return chart;
    }
    chart.time = ReckonChartTime(civil, options);
    // A refusal from the calendar is reported as an impossible date too. The pillars are cleared
    // so that nothing partial is read later.
    if (!ChartPillars(calendar, chart.time, options.dayChange, chart.pillars)) {
        chart.pillars = {};
        chart.text = gregorianLine(moment) + impossibleLine(moment);
        return chart;
    }
    chart.valid = true;
    for (size_t i = 0; i < 4; ++i) {
        const int n = CyclePosition(chart.pillars[i]);
        chart.elementPairs[i] = ElementPair(n);
        chart.naYin[i] = NaYinName(n);
        chart.elementString += chart.elementPairs[i];
    }
    chart.missingElements = MissingElementsOf(chart.pillars);
    chart.missingText =
        chart.missingElements.empty() ? g("五行不缺") : g("五行缺：") + chart.missingElements;
    // The lunar day is the birthplace's; the lunar line's year is the year pillar, which
    // changes at 立春's instant.
    const std::string lunarPattern = g(kLunarLinePattern);
    // The GBK pattern without its first two bytes, the %Y, because pillars[0] stands in for the
    // year. The day is the local one, so under true solar time it can differ from the Beijing
    // date.
    chart.lunarDate = chart.pillars[0] + calendar.FormatLunarDate(DateTimeOf(chart.time.local),
                                                                  lunarPattern.substr(2));
    // Given the final pillars, so each reminder's other chart can keep this chart's day and hour
    // across a solar term.
    chart.warnings = BoundaryWarnings(calendar, chart.time, options, chart.pillars);

    const std::string crlf2 = "\r\n\r\n";
    std::string& text = chart.text;
    text = gregorianLine(moment) + timeLine(chart);
    // The hour pillar and 时 follow the lunar date, closing the lunar line.
    text += g("农历日期：") + chart.lunarDate + chart.pillars[3] + g("时") + crlf2;
    text += g("八字四柱：") + chart.pillars[0] + g("年  ") + chart.pillars[1] + g("月  ") +
            chart.pillars[2] + g("日  ") + chart.pillars[3] + g("时") + crlf2;
    text += g("八字五行：") + chart.elementString + " ( " + chart.missingText + " ) " + crlf2;
    text += g("五行纳音：") + chart.naYin[0] + "  " + chart.naYin[1] + "  " + chart.naYin[2] +
            "  " + chart.naYin[3] + crlf2;
    for (const BoundaryWarning& warning : chart.warnings) {
        text += g("提醒：") + warning.text + crlf2;
    }
    return chart;
}

void AppendZodiacAdvice(const BirthChart& chart, std::string& text) {
    const int n = CyclePosition(chart.pillars[0]);
    // A year pillar at cycle position 0 brings no advice.
    if (n == 0) {
        return;
    }
    // The branch picks both the animal number and the advice row. For example, 戊辰 is position 5,
    // branch 4, which gives AnimalName(5) and kAdvice[4].
    const int branch = (n - 1) % 12;
    const std::string animal = AnimalName(branch + 1);
    const Advice& advice = kAdvice[branch];
    text += g("生肖属相：") + animal + g("。\r\n\r\n") + animal +
            g("年出生的人取名偏旁部首：\r\n\r\n宜：") + g(advice.favourable) +
            g("等部首为吉。\r\n\r\n忌：") + g(advice.unfavourable) + g("等部首。");
}

}  // namespace bn
