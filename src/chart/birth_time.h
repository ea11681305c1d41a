#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/astronomy.h"
#include "chart/chinese_calendar.h"

namespace bn {

// When a birth between 23:00 and 24:00 takes the next day's day pillar.
enum class DayChange {
    AtEleven,    // the day pillar changes at 23:00 (the rule charts have always used here)
    AtMidnight,  // 晚子时: the day's own day pillar, the 子 hour stem from the next day
};

// How a birth moment is reckoned. The defaults chart Beijing time with the 23:00 rule.
struct ChartOptions {
    DayChange dayChange = DayChange::AtEleven;
    // Degrees east of the birthplace: when set, the day and hour pillars follow the true
    // solar time there (真太阳时).
    std::optional<double> longitude;
    std::string place;  // GBK name of the birthplace for the chart text; may be empty
};

// The equation of time, in minutes, at a moment given in China Standard Time.
double EquationOfTimeMinutes(astro::CstSeconds moment);

// Seconds to add to China Standard Time to get the true solar time at `longitude` degrees
// east: four minutes for every degree east of 120°, plus the equation of time.
int64_t TrueSolarOffset(astro::CstSeconds moment, double longitude);

// The two clocks of a chart. The solar terms are instants, so the year and month pillars
// follow the Beijing moment; the day and the hour are the birthplace's own and follow the
// local time (the true solar time when a longitude is given, else Beijing time).
struct ChartTime {
    astro::CstSeconds civil = 0;
    astro::CstSeconds local = 0;
    int64_t offset() const { return local - civil; }
};

ChartTime ReckonChartTime(const DateTime& civil, const ChartOptions& options);

// The year, month, day and hour pillars (GBK) of a reckoned moment under a 子时 rule.
// False when a clock lies outside the calendar's years.
bool ChartPillars(ChineseCalendar& calendar, const ChartTime& time, DayChange dayChange,
                  std::array<std::string, 4>& pillars);

// A moment so near a change of pillars that a birth time off by a few minutes gives
// another chart; `otherSide` is that chart's pillars.
struct BoundaryWarning {
    std::string text;  // GBK, one sentence for the parents
    std::array<std::string, 4> otherSide;
};

// Within two hours of a solar term that changes the month (or year) pillar, and within ten
// minutes of a change of the hour (or day) pillar, in that order.
std::vector<BoundaryWarning> BoundaryWarnings(ChineseCalendar& calendar, const ChartTime& time,
                                              const ChartOptions& options,
                                              const std::array<std::string, 4>& pillars);

}  // namespace bn
