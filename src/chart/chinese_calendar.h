#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/astronomy.h"

namespace bn {

// A civil date-time in China Standard Time, as the user picks it.
struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The CST seconds of a civil date-time (any fields, normalised by counting), and back.
astro::CstSeconds CstSecondsOf(const DateTime& moment);
DateTime DateTimeOf(astro::CstSeconds moment);

// A date of the Chinese lunisolar calendar. `year` is the Gregorian year in which the lunar
// year's first month (正月) begins.
struct LunarDate {
    int year = 0;
    int month = 0;  // 1 to 12
    bool leap = false;
    int day = 0;  // 1 to 30
};

// The name of cycle position n (1 甲子 … 60 癸亥), GBK; empty outside 1 to 60.
std::string CycleName(int n);
// The position (1 to 60) whose name is `name` (GBK), 0 when none is.
int CyclePosition(std::string_view name);
// The twelve animals by branch number 1 (子, 鼠) to 12 (亥, 猪), GBK; empty otherwise.
std::string AnimalName(int branch);
// The 24 solar terms of a Gregorian year in their order, 0 小寒 … 23 冬至 (GBK).
std::string SolarTermName(int index);

// Our Chinese calendar. Solar terms are the moments at which the apparent solar longitude
// reaches a multiple of 15°; lunar months begin on the China Standard Time day of the new
// moon, the month holding the winter solstice is the eleventh, and in a span of thirteen
// months from one such month to the next the first month without a principal term is leap.
//
// It reckons dates of the years kFirstYear to kLastYear. Results are computed on first use
// and kept by the object, so one calendar should serve many queries; it is not thread-safe.
class ChineseCalendar {
public:
    static constexpr int kFirstYear = 1901;
    static constexpr int kLastYear = 2099;

    // True for a real date-time of the years reckoned.
    static bool IsValid(const DateTime& moment);

    // The year, month, day and hour pillars (GBK). False, leaving `pillars` alone, when the
    // date-time cannot be formed (2月30日) or lies outside the years reckoned.
    bool FourPillars(const DateTime& moment, std::array<std::string, 4>& pillars);

    // `pattern` (GBK) with %Y (the year pillar's name), %M (正月 … 冬月, 腊月, 闰 before a leap
    // month), %D (初一 … 三十), %S (the year pillar's animal) and %y, %m, %d (the Gregorian
    // numbers) replaced. Empty when the date-time is not valid.
    std::string FormatLunarDate(const DateTime& moment, std::string_view pattern);

    // The lunar date of a Gregorian date; nothing when the date is not valid.
    std::optional<LunarDate> Lunar(int year, int month, int day);

    // The moments of the 24 solar terms of a Gregorian year (kFirstYear − 1 to
    // kLastYear + 1), in CST seconds, 小寒 first.
    const std::array<astro::CstSeconds, 24>& SolarTerms(int year);

    // The first day (days since 1970-01-01) of every lunar month from the eleventh month
    // holding the winter solstice of `year − 1` to the eleventh month holding that of `year`,
    // both included, and the months' numbers. 13 or 14 entries.
    struct MonthSpan {
        std::vector<int64_t> starts;  // one more than months
        std::vector<int> months;      // 11, 12, 1, …; a leap month repeats its predecessor
        int leapIndex = -1;           // index into months, or -1
    };
    const MonthSpan& Months(int year);

    // The CST day (since 1970-01-01) on which new moon number k falls (k = 0 is the new moon
    // of 2000-01-06).
    int64_t NewMoonDay(int64_t k);

private:
    // The day pillar's cycle index (0-based) of a date.
    static int dayIndex(int64_t days);

    std::map<int, std::array<astro::CstSeconds, 24>> terms_;
    std::map<int, MonthSpan> spans_;
    std::map<int64_t, int64_t> newMoonDays_;
};

}  // namespace bn
