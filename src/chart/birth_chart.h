#pragma once

#include <array>
#include <string>

namespace bn {

class ChineseCalendar;

// The moment of birth as picked: the chart uses year, month, day and hour; never the minute.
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
    bool valid = false;  // false when the date does not exist; only `text` is then filled
    std::array<std::string, 4> pillars;       // year, month, day, hour: 壬辰 …
    std::array<std::string, 4> elementPairs;  // "水,土," …
    std::array<std::string, 4> naYin;         // 长流水 …
    std::string lunarDate;                    // the lunar line's date as the calendar formats it
    std::string elementString;                // the four pairs joined
    std::string missingElements;              // in the order 金木水火土, empty when none
    std::string missingText;                  // "五行缺：…" or "五行不缺"
    std::string text;                         // the chart box's text, CR LF line breaks
};

// The pattern of the chart's lunar line.
inline constexpr const char* kLunarLinePattern = "%Y年    %M  %D日  ";  // UTF-8

// The na-yin of cycle position n (1 to 60), GBK; empty outside.
std::string NaYinName(int n);
// The element pair "木,水," of cycle position n, GBK; empty outside.
std::string ElementPair(int n);

// Charts the moment: five paragraphs, each closed by an empty line. A date the month does not
// have charts nothing; the text then says plainly that the date does not exist.
BirthChart BuildBirthChart(ChineseCalendar& calendar, const BirthMoment& moment);

// Appends the naming advice of the year pillar's animal to `text`; nothing for a chart
// without a year pillar.
void AppendZodiacAdvice(const BirthChart& chart, std::string& text);

}  // namespace bn
