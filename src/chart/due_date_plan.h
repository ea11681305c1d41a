#pragma once

#include <array>
#include <string>
#include <vector>

#include "chart/birth_time.h"
#include "chart/civil_date.h"

namespace bn {

class ChineseCalendar;

// The five elements in the order a plan lists them: 木 火 土 金 水 (GBK).
const std::array<std::string, 5>& PlanElements();

// One day of a due-date window.
struct PlanDay {
    CivilDate date;
    int periods = 0;               // the 时辰 charted (12, fewer only at the calendar's ends)
    std::array<int, 5> missing{};  // periods in which each element of PlanElements() is missing
    std::array<int, 5> needed{};   // periods whose names should bring it (NamingElements)
};

// What a birth anywhere in the window would need of a name.
struct DueDatePlan {
    CivilDate due;
    int span = 0;  // days either side of the due date
    std::vector<PlanDay> days;
    int periods = 0;
    std::array<int, 5> missing{};
    std::array<int, 5> needed{};
    // Indexes into PlanElements(), the element needed in the most periods first (ties in
    // the order 木火土金水); elements no period needs are left out.
    std::vector<int> ranking;
    // The proposed "must contain" filter: the element needed in the most periods (GBK);
    // empty when the window is empty.
    std::string proposal;
};

// The days due − span … due + span, each charted at the middle of its twelve two-hour
// periods (子 at 0:30, 丑 at 2:00, … 亥 at 22:00, in the local time the options give).
DueDatePlan PlanDueDate(ChineseCalendar& calendar, const CivilDate& due, int span,
                        const ChartOptions& options);

// The local middles of the twelve periods of a day as hour and minute.
struct PeriodMiddle {
    int hour;
    int minute;
};
const std::array<PeriodMiddle, 12>& PeriodMiddles();

}  // namespace bn
