#include "chart/due_date_plan.h"

#include <algorithm>

#include "chart/birth_chart.h"
#include "chart/chinese_calendar.h"
#include "text/gbk.h"

namespace bn {

const std::array<std::string, 5>& PlanElements() {
    static const std::array<std::string, 5> elements = {
        utf8ToGbkOrEmpty("木"), utf8ToGbkOrEmpty("火"), utf8ToGbkOrEmpty("土"),
        utf8ToGbkOrEmpty("金"), utf8ToGbkOrEmpty("水")};
    return elements;
}

const std::array<PeriodMiddle, 12>& PeriodMiddles() {
    // 子 runs from 23:00 to 1:00; its half inside the day is charted at 0:30.
    static const std::array<PeriodMiddle, 12> middles = {{{0, 30},
                                                          {2, 0},
                                                          {4, 0},
                                                          {6, 0},
                                                          {8, 0},
                                                          {10, 0},
                                                          {12, 0},
                                                          {14, 0},
                                                          {16, 0},
                                                          {18, 0},
                                                          {20, 0},
                                                          {22, 0}}};
    return middles;
}

DueDatePlan PlanDueDate(ChineseCalendar& calendar, const CivilDate& due, int span,
                        const ChartOptions& options) {
    DueDatePlan plan;
    plan.due = due;
    plan.span = span;
    const int64_t dueDay = DaysFromCivil(due.year, due.month, due.day);
    const auto& elements = PlanElements();
    for (int64_t d = dueDay - span; d <= dueDay + span; ++d) {
        PlanDay day;
        day.date = CivilFromDays(d);
        for (const PeriodMiddle& middle : PeriodMiddles()) {
            // The Beijing moment whose local time is the middle of the period.
            const astro::CstSeconds local = CstSecondsOf(
                {day.date.year, day.date.month, day.date.day, middle.hour, middle.minute, 0});
            astro::CstSeconds civil = local;
            if (options.longitude) {
                civil = local - TrueSolarOffset(local, *options.longitude);
                civil = local - TrueSolarOffset(civil, *options.longitude);
            }
            const DateTime t = DateTimeOf(civil);
            const BirthChart chart =
                BuildBirthChart(calendar, {t.year, t.month, t.day, t.hour, t.minute}, options);
            if (!chart.valid) {
                continue;
            }
            ++day.periods;
            const std::string naming = NamingElements(chart);
            for (size_t e = 0; e < 5; ++e) {
                if (chart.missingElements.find(elements[e]) != std::string::npos) {
                    ++day.missing[e];
                }
                if (naming.find(elements[e]) != std::string::npos) {
                    ++day.needed[e];
                }
            }
        }
        plan.periods += day.periods;
        for (size_t e = 0; e < 5; ++e) {
            plan.missing[e] += day.missing[e];
            plan.needed[e] += day.needed[e];
        }
        plan.days.push_back(day);
    }
    for (int e = 0; e < 5; ++e) {
        if (plan.needed[static_cast<size_t>(e)] > 0) {
            plan.ranking.push_back(e);
        }
    }
    std::stable_sort(plan.ranking.begin(), plan.ranking.end(), [&](int a, int b) {
        return plan.needed[static_cast<size_t>(a)] > plan.needed[static_cast<size_t>(b)];
    });
    if (!plan.ranking.empty()) {
        plan.proposal = elements[static_cast<size_t>(plan.ranking.front())];
    }
    return plan;
}

}  // namespace bn
