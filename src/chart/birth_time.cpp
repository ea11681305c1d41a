/*
 * Fixes the clock a chart is read by and finds the pillars from it. ReckonChartTime keeps the
 * Beijing moment and, when a longitude is given, a local true-solar moment offset by four minutes
 * a degree from 120° plus the equation of time. ChartPillars takes the year and month pillars from
 * the Beijing moment and the day and hour pillars from the local one, applying the 晚子时 rule.
 * BoundaryWarnings looks for 节 terms and hour changes close to the birth, and for each one charts
 * the other side as a GBK reminder.
 */
#include "chart/birth_time.h"

#include <cmath>
#include <cstdlib>

#include "chart/birth_chart.h"
#include "text/gbk.h"

namespace bn {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// A 节 within two hours of the Beijing moment, on either side, gets a reminder.
constexpr int64_t kTermMargin = 2 * 3600;
// An hour boundary within ten minutes of the local clock gets a reminder.
constexpr int64_t kHourMargin = 10 * 60;
// The index of 立春 in the term list, counted from 小寒 at 0; it is the one term that also turns the
// year pillar.
constexpr int kLichun = 2;

std::string g(const std::string& utf8) {
    return utf8ToGbkOrEmpty(utf8);
}

int64_t secondOfDay(astro::CstSeconds moment) {
    // Floored, so moments before 1970 still fall in 0 to 86399: −1 gives 86399.
    const int64_t r = moment % kSecondsPerDay;
    return r < 0 ? r + kSecondsPerDay : r;
}

std::string minuteText(astro::CstSeconds moment) {
    const DateTime t = DateTimeOf(moment);
    return std::to_string(t.year) + "年" + std::to_string(t.month) + "月" + std::to_string(t.day) +
           "日" + std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分";
}

// "7分钟", "1小时5分钟", "不到1分钟".
std::string spanText(int64_t seconds) {
    // Minutes are truncated and the sign is dropped. For example, 59 s gives 不到1分钟, 3900 s gives
    // 1小时5分钟, and 3600 s gives 1小时.
    const int64_t minutes = std::llabs(seconds) / 60;
    if (minutes == 0) {
        return "不到1分钟";
    }
    if (minutes < 60) {
        return std::to_string(minutes) + "分钟";
    }
    return std::to_string(minutes / 60) + "小时" +
           (minutes % 60 ? std::to_string(minutes % 60) + "分钟" : std::string());
}

// UTF-8, because the whole reminder it joins is converted to GBK at once.
std::string otherChartText(const std::array<std::string, 4>& pillars) {
    const std::string missing = MissingElementsOf(pillars);
    return gbkToUtf8OrEmpty(pillars[0]) + "年 " + gbkToUtf8OrEmpty(pillars[1]) + "月 " +
           gbkToUtf8OrEmpty(pillars[2]) + "日 " + gbkToUtf8OrEmpty(pillars[3]) + "时（" +
           (missing.empty() ? std::string("五行不缺") : "五行缺" + gbkToUtf8OrEmpty(missing)) +
           "）";
}

ChartTime shifted(const ChartTime& time, int64_t seconds) {
    // Both clocks move together, so the true-solar offset is not recomputed for the shifted
    // moment.
    return {time.civil + seconds, time.local + seconds};
}

}  // namespace

double EquationOfTimeMinutes(astro::CstSeconds moment) {
    return astro::EquationOfTime(astro::EphemerisDayFromCst(moment));
}

int64_t TrueSolarOffset(astro::CstSeconds moment, double longitude) {
    // Four minutes of clock per degree from 120°E, plus the equation of time. At 87.63°E, the
    // longitude alone gives −129.48 minutes.
    const double minutes = (longitude - 120.0) * 4.0 + EquationOfTimeMinutes(moment);
    return std::llround(minutes * 60.0);
}

ChartTime ReckonChartTime(const DateTime& civil, const ChartOptions& options) {
    ChartTime time;
    time.civil = CstSecondsOf(civil);
    time.local = time.civil;
    // Without a longitude, both moments are the same Beijing second.
    if (options.longitude) {
        time.local += TrueSolarOffset(time.civil, *options.longitude);
    }
    return time;
}

bool ChartPillars(ChineseCalendar& calendar, const ChartTime& time, DayChange dayChange,
                  std::array<std::string, 4>& pillars) {
    std::array<std::string, 4> civil;
    std::array<std::string, 4> local;
    if (!calendar.FourPillars(DateTimeOf(time.civil), civil) ||
        !calendar.FourPillars(DateTimeOf(time.local), local)) {
        return false;
    }
    // Year and month turn at solar terms by Beijing time; day and hour follow the local clock.
    pillars = {civil[0], civil[1], local[2], local[3]};
    const DateTime t = DateTimeOf(time.local);
    if (dayChange == DayChange::AtMidnight && t.hour == 23) {
        // 晚子时: the day is still the day's own; the 子 hour keeps the next day's stem, as
        // the calendar already gives it.
        std::array<std::string, 4> sameDay;
        // 22:00 of the same local date still lies in the day's own span, so its day pillar
        // replaces the one the calendar gives at 23:00.
        if (!calendar.FourPillars({t.year, t.month, t.day, 22, 0, 0}, sameDay)) {
            return false;
        }
        pillars[2] = sameDay[2];
    }
    return true;
}

std::vector<BoundaryWarning> BoundaryWarnings(ChineseCalendar& calendar, const ChartTime& time,
                                              const ChartOptions& options,
                                              const std::array<std::string, 4>& pillars) {
    std::vector<BoundaryWarning> warnings;
    // Terms of the neighbouring years are searched as well, so a birth near New Year meets the
    // terms across it.
    const int year = DateTimeOf(time.civil).year;

    // The 节 terms (the even ones from 小寒) begin months; 立春 begins the year too.
    for (int y = year - 1; y <= year + 1; ++y) {
        // Years more than one past the calendar's range are skipped; a year just outside it is
        // still asked for its terms.
        if (y < ChineseCalendar::kFirstYear - 1 || y > ChineseCalendar::kLastYear + 1) {
            continue;
        }
        const auto& terms = calendar.SolarTerms(y);
        for (int i = 0; i < 24; i += 2) {
            const int64_t apart = time.civil - terms[i];
            if (std::llabs(apart) > kTermMargin) {
                continue;
            }
            // Just across the term, with the birth's own day and hour.
            const ChartTime other = shifted(time, apart >= 0 ? -apart - 1 : -apart);
            BoundaryWarning w;
            if (!ChartPillars(calendar, other, options.dayChange, w.otherSide)) {
                continue;
            }
            // Only year and month change at a term, so the other chart keeps the birth's day and
            // hour.
            w.otherSide[2] = pillars[2];
            w.otherSide[3] = pillars[3];
            w.text = g("出生时刻离" + gbkToUtf8OrEmpty(SolarTermName(i)) + "（北京时间" +
                       minuteText(terms[i]) + "）只有" + spanText(apart) + "，" +
                       (i == kLichun ? "年柱和月柱" : "月柱") +
                       "在这一刻交替，出生时间记录差几分钟八字就不同。若实际在" +
                       gbkToUtf8OrEmpty(SolarTermName(i)) + (apart >= 0 ? "之前" : "之后") +
                       "，八字为：" + otherChartText(w.otherSide) + "。");
            warnings.push_back(std::move(w));
        }
    }

    // The hour pillar changes at every odd hour; under the midnight rule the day pillar
    // changes at 0:00 as well.
    const int64_t second = secondOfDay(time.local);
    // Hours 1, 3, …, 23 mark the hour pillar; 24 is midnight, visited only under the midnight
    // rule.
    for (int64_t hour = 1; hour <= 24; hour += (hour == 23 ? 1 : 2)) {
        const bool dayOnly = hour == 24;
        if (dayOnly && options.dayChange != DayChange::AtMidnight) {
            continue;
        }
        // Each boundary is also tried a day earlier, so midnight is met from either side: 23:55 is
        // −300 from 86400, and 00:04 is 240 from 0.
        for (const int64_t boundary : {hour * 3600, hour * 3600 - kSecondsPerDay}) {
            const int64_t apart = second - boundary;
            if (std::llabs(apart) > kHourMargin) {
                continue;
            }
            // After the boundary, the other side is a minute before it; before the boundary, it is
            // the boundary itself.
            const ChartTime other = shifted(time, apart >= 0 ? -apart - 60 : -apart);
            BoundaryWarning w;
            if (!ChartPillars(calendar, other, options.dayChange, w.otherSide)) {
                continue;
            }
            // hour % 24 names midnight 0点.
            const std::string clock =
                (options.longitude ? "真太阳时" : "北京时间") + std::to_string(hour % 24) + "点";
            // Under the eleven o'clock rule, the day turns together with the 子 hour at 23:00.
            const bool dayToo = hour == 23 && options.dayChange == DayChange::AtEleven;
            w.text = g("出生时刻离" + clock + "只有" + spanText(apart) + "，" +
                       (dayOnly  ? "日柱"
                        : dayToo ? "时柱和日柱"
                                 : "时柱") +
                       "在这一刻交替。若实际在" + std::to_string(hour % 24) + "点" +
                       (apart >= 0 ? "之前" : "之后") + "，八字为：" + otherChartText(w.otherSide) +
                       "。");
            warnings.push_back(std::move(w));
        }
    }
    return warnings;
}

}  // namespace bn
