#pragma once

#include <array>
#include <string>
#include <vector>

#include "chart/birth_time.h"

namespace bn {

class ChineseCalendar;

// The moment of birth as picked, in Beijing time, to the minute.
struct BirthMoment {
    int year = 2013;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};

// The four pillars of a birth moment and what follows from them. Texts are GBK.
struct BirthChart {
    BirthMoment moment;
    ChartOptions options;
    bool valid = false;  // false when the date does not exist; only `text` is then filled
    ChartTime time;      // the Beijing moment and the local time of the day and hour
    std::array<std::string, 4> pillars;       // year, month, day, hour: 壬辰 …
    std::array<std::string, 4> elementPairs;  // "水,土," …
    std::array<std::string, 4> naYin;         // 长流水 …
    std::string lunarDate;                    // the lunar line's date as the calendar formats it
    std::string elementString;                // the four pairs joined
    std::string missingElements;              // in the order 金木水火土, empty when none
    std::string missingText;                  // "五行缺：…" or "五行不缺"
    std::vector<BoundaryWarning> warnings;    // the moment lies near a change of pillars
    std::string text;                         // the chart box's text, CR LF line breaks
};

// The pattern of the chart's lunar line.
inline constexpr const char* kLunarLinePattern = "%Y年    %M  %D日  ";  // UTF-8

// The na-yin of cycle position n (1 to 60), GBK; empty outside.
std::string NaYinName(int n);
// The element pair "木,水," of cycle position n, GBK; empty outside.
std::string ElementPair(int n);

// The missing elements of four pillars, in the order 金木水火土 (GBK), empty when none is.
std::string MissingElementsOf(const std::array<std::string, 4>& pillars);

// Charts the moment: the Gregorian date to the minute, the time reckoned with and the 子时
// rule, the lunar date, the pillars, the elements and the na-yin, then a reminder for each
// boundary near the moment; each paragraph closed by an empty line. A date the month does
// not have charts nothing; the text then says plainly that the date does not exist.
BirthChart BuildBirthChart(ChineseCalendar& calendar, const BirthMoment& moment,
                           const ChartOptions& options = {});

// The elements a name should bring for this chart (GBK, in the order 金木水火土): the
// missing ones; for a chart that lacks none, those that occur least often.
std::string NamingElements(const BirthChart& chart);

// Appends the naming advice of the year pillar's animal to `text`; nothing for a chart
// without a year pillar.
void AppendZodiacAdvice(const BirthChart& chart, std::string& text);

}  // namespace bn
