#include "chart/chinese_calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "chart/civil_date.h"
#include "support/gbk_literals.h"

namespace bn {
namespace {

using test::g;
using test::u;

std::array<std::string, 4> pillarsOf(ChineseCalendar& calendar, const DateTime& t) {
    std::array<std::string, 4> pillars;
    EXPECT_TRUE(calendar.FourPillars(t, pillars))
        << t.year << "-" << t.month << "-" << t.day << " " << t.hour;
    return pillars;
}

DateTime fromCst(astro::CstSeconds s) {
    const int64_t day = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    const int64_t second = s - day * 86400;
    const CivilDate date = CivilFromDays(day);
    return {date.year,
            date.month,
            date.day,
            static_cast<int>(second / 3600),
            static_cast<int>(second / 60 % 60),
            static_cast<int>(second % 60)};
}

TEST(CycleName, NamesTheSixtyPositions) {
    EXPECT_EQ(u(CycleName(1)), "甲子");
    EXPECT_EQ(u(CycleName(2)), "乙丑");
    EXPECT_EQ(u(CycleName(11)), "甲戌");
    EXPECT_EQ(u(CycleName(60)), "癸亥");
    EXPECT_EQ(CycleName(0), "");
    EXPECT_EQ(CycleName(61), "");
    for (int n = 1; n <= 60; ++n) {
        EXPECT_EQ(CyclePosition(CycleName(n)), n);
    }
    EXPECT_EQ(CyclePosition(""), 0);
    EXPECT_EQ(CyclePosition(g("甲丑")), 0);
}

// The facts every almanac agrees on, moment by moment.
TEST(FourPillars, KnownMoments) {
    const struct {
        DateTime moment;
        const char* year;
        const char* month;
        const char* day;
        const char* hour;
    } cases[] = {
        {{2013, 1, 1, 0}, "壬辰", "壬子", "丁卯", "庚子"},
        // 立春 2013 at 00:13: hour 0 is still the old year and the 丑 month.
        {{2013, 2, 4, 0}, "壬辰", "癸丑", "辛丑", "戊子"},
        {{2013, 2, 4, 1}, "癸巳", "甲寅", "辛丑", "己丑"},
        {{1949, 10, 1, 12}, "己丑", "癸酉", "甲子", "庚午"},
        {{2000, 1, 1, 12}, "己卯", "丙子", "戊午", "戊午"},
        // Hour 23 is the 子 hour of the following day.
        {{2013, 1, 1, 23}, "壬辰", "壬子", "戊辰", "壬子"},
        {{2013, 1, 1, 22}, "壬辰", "壬子", "丁卯", "辛亥"},
        {{1901, 3, 1, 12}, "辛丑", "庚寅", "", ""},
        {{1984, 3, 1, 12}, "甲子", "丙寅", "", ""},
    };
    ChineseCalendar calendar;
    for (const auto& c : cases) {
        const auto p = pillarsOf(calendar, c.moment);
        const std::string at = std::to_string(c.moment.year) + "-" +
                               std::to_string(c.moment.month) + "-" + std::to_string(c.moment.day) +
                               " " + std::to_string(c.moment.hour);
        EXPECT_EQ(u(p[0]), c.year) << at;
        EXPECT_EQ(u(p[1]), c.month) << at;
        if (*c.day) {
            EXPECT_EQ(u(p[2]), c.day) << at;
            EXPECT_EQ(u(p[3]), c.hour) << at;
        }
    }
}

TEST(FourPillars, RefusesDatesThatDoNotExist) {
    ChineseCalendar calendar;
    std::array<std::string, 4> pillars = {"x", "x", "x", "x"};
    const DateTime impossible[] = {{2013, 2, 30, 0}, {2013, 2, 29, 0}, {2013, 4, 31, 5},
                                   {2013, 13, 1, 0}, {2013, 1, 1, 24}, {1900, 6, 1, 0},
                                   {2100, 1, 1, 0}};
    for (const DateTime& t : impossible) {
        EXPECT_FALSE(calendar.FourPillars(t, pillars)) << t.year << "-" << t.month << "-" << t.day;
        EXPECT_EQ(calendar.FormatLunarDate(t, "%Y"), "");
    }
    EXPECT_EQ(pillars[0], "x");
    EXPECT_TRUE(calendar.FourPillars({2012, 2, 29, 0}, pillars));
}

// On 甲 and 己 days the 子 hour is 甲子, on 乙 and 庚 days 丙子, and so on.
TEST(FourPillars, HourStemsFollowTheDayStem) {
    const char* ziHour[] = {"甲子", "丙子", "戊子", "庚子", "壬子",
                            "甲子", "丙子", "戊子", "庚子", "壬子"};
    const char* wuHour[] = {"庚午", "壬午", "甲午", "丙午", "戊午",
                            "庚午", "壬午", "甲午", "丙午", "戊午"};
    ChineseCalendar calendar;
    const int64_t jiazi = DaysFromCivil(1949, 10, 1);
    for (int stem = 0; stem < 10; ++stem) {
        const CivilDate d = CivilFromDays(jiazi + stem);
        const auto midnight = pillarsOf(calendar, {d.year, d.month, d.day, 0});
        EXPECT_EQ(u(midnight[2]).substr(0, 3), u(CycleName(stem + 1)).substr(0, 3));
        EXPECT_EQ(u(midnight[3]), ziHour[stem]) << stem;
        EXPECT_EQ(u(pillarsOf(calendar, {d.year, d.month, d.day, 11})[3]), wuHour[stem]);
        EXPECT_EQ(u(pillarsOf(calendar, {d.year, d.month, d.day, 12})[3]), wuHour[stem]);
        // Hour 23 of the day before belongs to this day.
        const CivilDate before = CivilFromDays(jiazi + stem - 1);
        const auto late = pillarsOf(calendar, {before.year, before.month, before.day, 23});
        EXPECT_EQ(late[2], midnight[2]);
        EXPECT_EQ(late[3], midnight[3]);
    }
}

// In 甲 and 己 years the 寅 month is 丙寅, … and 子, 丑 close the year: 丙子, 丁丑 in a 甲 year.
TEST(FourPillars, MonthStemsFollowTheYearStem) {
    const char* yin[] = {"丙寅", "戊寅", "庚寅", "壬寅", "甲寅",
                         "丙寅", "戊寅", "庚寅", "壬寅", "甲寅"};
    const char* zi[] = {"丙子", "戊子", "庚子", "壬子", "甲子",
                        "丙子", "戊子", "庚子", "壬子", "甲子"};
    const char* chou[] = {"丁丑", "己丑", "辛丑", "癸丑", "乙丑",
                          "丁丑", "己丑", "辛丑", "癸丑", "乙丑"};
    ChineseCalendar calendar;
    for (int stem = 0; stem < 10; ++stem) {
        const int year = 1984 + stem;  // 1984 was 甲子
        const auto march = pillarsOf(calendar, {year, 3, 1, 12});
        EXPECT_EQ(u(march[0]), u(CycleName(stem + 1)));
        EXPECT_EQ(u(march[1]), yin[stem]) << year;
        EXPECT_EQ(u(pillarsOf(calendar, {year, 12, 15, 12})[1]), zi[stem]) << year;
        const auto january = pillarsOf(calendar, {year + 1, 1, 20, 12});
        EXPECT_EQ(u(january[1]), chou[stem]) << year;
        EXPECT_EQ(january[0], march[0]);
    }
}

// Every 节 from 1970 to 2030: the hour that starts before the term is still the old month (and
// before 立春 the old year); the first whole hour after it is the new one.
TEST(FourPillars, MonthsChangeAtTheMomentOfEveryJieTerm) {
    ChineseCalendar calendar;
    int checked = 0;
    for (int year = 1970; year <= 2030; ++year) {
        const auto terms = calendar.SolarTerms(year);
        for (int i = 0; i < 24; i += 2) {
            const astro::CstSeconds after = (terms[i] + 3599) / 3600 * 3600;
            const auto newMonth = pillarsOf(calendar, fromCst(after));
            const auto oldMonth = pillarsOf(calendar, fromCst(after - 3600));
            const int newPosition = CyclePosition(newMonth[1]);
            EXPECT_EQ((newPosition - 1) % 12, (i / 2 + 1) % 12) << year << " term " << i;
            EXPECT_EQ(CyclePosition(oldMonth[1]) % 60 + 1, newPosition) << year << " term " << i;
            if (i == 2) {
                EXPECT_EQ(CyclePosition(oldMonth[0]) % 60 + 1, CyclePosition(newMonth[0])) << year;
            } else {
                EXPECT_EQ(oldMonth[0], newMonth[0]) << year << " term " << i;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 61 * 12);
}

// Julian Day Number by Fliegel and Van Flandern, independent of the calendar's own day count.
int64_t julianDayNumber(int y, int m, int d) {
    return (1461 * (y + 4800 + (m - 14) / 12)) / 4 + (367 * (m - 2 - 12 * ((m - 14) / 12))) / 12 -
           (3 * ((y + 4900 + (m - 14) / 12) / 100)) / 4 + d - 32075;
}

int stemOf(const std::string& pillar) {
    return (CyclePosition(pillar) - 1) % 10;
}
int branchOf(const std::string& pillar) {
    return (CyclePosition(pillar) - 1) % 12;
}

// Thousands of hours from 1970 to 2030 against the rules applied another way: the terms of
// two years searched by binary search, the five-tiger and five-rat rules by table, the day
// from the Julian Day Number.
TEST(FourPillars, RandomHoursAgreeWithTheRulesAppliedIndependently) {
    ChineseCalendar calendar;
    std::mt19937 random(20130204);
    std::uniform_int_distribution<int64_t> hours(DaysFromCivil(1970, 1, 1) * 24,
                                                 DaysFromCivil(2031, 1, 1) * 24 - 1);
    const int tigerStem[] = {2, 4, 6, 8, 0};  // stem of the 寅 month by year stem mod 5
    const int ratStem[] = {0, 2, 4, 6, 8};    // stem of the 子 hour by day stem mod 5
    for (int n = 0; n < 5000; ++n) {
        const astro::CstSeconds moment = hours(random) * 3600;
        const DateTime t = fromCst(moment);
        const auto p = pillarsOf(calendar, t);

        std::vector<std::pair<astro::CstSeconds, int>> jie;  // moment, month branch
        for (int year : {t.year - 1, t.year}) {
            for (int i = 0; i < 24; i += 2) {
                jie.emplace_back(calendar.SolarTerms(year)[i], (i / 2 + 1) % 12);
            }
        }
        const auto last = std::upper_bound(jie.begin(), jie.end(), std::make_pair(moment, 99)) - 1;
        const int monthBranch = last->second;
        const int year = moment >= calendar.SolarTerms(t.year)[2] ? t.year : t.year - 1;
        const int yearStem = ((year - 4) % 10 + 10) % 10;
        const int yearBranch = ((year - 4) % 12 + 12) % 12;
        ASSERT_EQ(stemOf(p[0]), yearStem) << u(p[0]) << " " << moment;
        ASSERT_EQ(branchOf(p[0]), yearBranch);
        ASSERT_EQ(branchOf(p[1]), monthBranch) << moment;
        ASSERT_EQ(stemOf(p[1]), (tigerStem[yearStem % 5] + (monthBranch + 10) % 12) % 10) << moment;

        const int64_t jdn = julianDayNumber(t.year, t.month, t.day) + (t.hour == 23 ? 1 : 0);
        const int day = static_cast<int>((jdn + 49) % 60);  // JDN 2451545 (2000-01-01) is 戊午
        ASSERT_EQ(CyclePosition(p[2]) - 1, day) << moment;
        const int hourBranch = ((t.hour + 1) / 2) % 12;
        ASSERT_EQ(branchOf(p[3]), hourBranch);
        ASSERT_EQ(stemOf(p[3]), (ratStem[(day % 10) % 5] + hourBranch) % 10) << moment;
    }
}

TEST(LunarCalendar, NewYearDays) {
    const struct {
        int year, month, day;
    } cases[] = {{1970, 2, 6}, {2000, 2, 5}, {2013, 2, 10}, {2030, 2, 3}};
    ChineseCalendar calendar;
    for (const auto& c : cases) {
        const auto first = calendar.Lunar(c.year, c.month, c.day);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->year, c.year);
        EXPECT_EQ(first->month, 1);
        EXPECT_FALSE(first->leap);
        EXPECT_EQ(first->day, 1) << c.year;
        const CivilDate eve = CivilFromDays(DaysFromCivil(c.year, c.month, c.day) - 1);
        const auto last = calendar.Lunar(eve.year, eve.month, eve.day);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->year, c.year - 1);
        EXPECT_EQ(last->month, 12);
        EXPECT_GE(last->day, 29) << c.year;
    }
}

// Every leap month from 1984 to 2030, and no other.
TEST(LunarCalendar, LeapMonths) {
    const std::map<int, int> expected = {
        {1984, 10}, {1987, 6}, {1990, 5}, {1993, 3}, {1995, 8}, {1998, 5},
        {2001, 4},  {2004, 2}, {2006, 7}, {2009, 5}, {2012, 4}, {2014, 9},
        {2017, 6},  {2020, 4}, {2023, 2}, {2025, 6}, {2028, 5},
    };
    ChineseCalendar calendar;
    std::map<int, int> found;
    for (int64_t d = DaysFromCivil(1984, 3, 1); d < DaysFromCivil(2031, 1, 1); ++d) {
        const CivilDate c = CivilFromDays(d);
        const auto lunar = calendar.Lunar(c.year, c.month, c.day);
        ASSERT_TRUE(lunar);
        if (lunar->leap && lunar->day == 1) {
            EXPECT_EQ(found.count(lunar->year), 0u) << lunar->year;
            found[lunar->year] = lunar->month;
        }
    }
    EXPECT_EQ(found, expected);
}

// The structure of every day from 1970 to 2030: days run 初一 to 廿九 or 三十, months follow
// one another with a leap month repeating its predecessor, the winter solstice lies in the
// eleventh month, and a leap month holds no principal term.
TEST(LunarCalendar, EveryDayFrom1970To2030) {
    const char* dayNames[] = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八",
                              "初九", "初十", "十一", "十二", "十三", "十四", "十五", "十六",
                              "十七", "十八", "十九", "二十", "廿一", "廿二", "廿三", "廿四",
                              "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
    const char* monthNames[] = {"正月", "二月", "三月", "四月", "五月", "六月",
                                "七月", "八月", "九月", "十月", "冬月", "腊月"};
    ChineseCalendar calendar;
    std::map<int64_t, int> principalTerms;  // day → term index
    for (int year = 1969; year <= 2031; ++year) {
        for (int i = 1; i < 24; i += 2) {
            principalTerms[calendar.SolarTerms(year)[i] / 86400] = i;
        }
    }
    std::optional<LunarDate> previous;
    for (int64_t d = DaysFromCivil(1970, 1, 1); d <= DaysFromCivil(2030, 12, 31); ++d) {
        const CivilDate c = CivilFromDays(d);
        const auto lunar = calendar.Lunar(c.year, c.month, c.day);
        ASSERT_TRUE(lunar);
        const std::string at =
            std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
        ASSERT_GE(lunar->day, 1) << at;
        ASSERT_LE(lunar->day, 30) << at;
        if (previous) {
            if (lunar->day == 1) {
                ASSERT_GE(previous->day, 29) << at;
                if (lunar->leap) {
                    ASSERT_EQ(lunar->month, previous->month) << at;
                } else {
                    ASSERT_EQ(lunar->month, previous->month % 12 + 1) << at;
                }
                ASSERT_EQ(lunar->year,
                          previous->year + (lunar->month == 1 && !lunar->leap ? 1 : 0));
            } else {
                ASSERT_EQ(lunar->day, previous->day + 1) << at;
                ASSERT_EQ(lunar->month, previous->month) << at;
                ASSERT_EQ(lunar->leap, previous->leap) << at;
            }
        }
        const auto term = principalTerms.find(d);
        if (term != principalTerms.end()) {
            EXPECT_FALSE(lunar->leap) << at;
            if (term->second == 23) {
                EXPECT_EQ(lunar->month, 11) << at;
            }
        }
        const std::string text = u(calendar.FormatLunarDate({c.year, c.month, c.day, 12}, "%M%D"));
        ASSERT_EQ(text, std::string(lunar->leap ? "闰" : "") + monthNames[lunar->month - 1] +
                            dayNames[lunar->day - 1])
            << at;
        previous = lunar;
    }
}

TEST(FormatLunarDate, ReplacesEveryPlaceholder) {
    ChineseCalendar calendar;
    // Between 立春 and the lunar new year: the year pillar and animal are already the snake's
    // while the lunar month is still the twelfth.
    EXPECT_EQ(u(calendar.FormatLunarDate({2013, 2, 5, 10}, g("%Y年%M%D %S %y-%m-%d %%"))),
              "癸巳年腊月廿五 蛇 2013-2-5 %%");
    EXPECT_EQ(u(calendar.FormatLunarDate({2013, 1, 1, 0}, g("%Y年    %M  %D日  "))),
              "壬辰年    冬月  二十日  ");
    EXPECT_EQ(u(calendar.FormatLunarDate({2023, 3, 22, 8}, g("%M%D"))), "闰二月初一");
    EXPECT_EQ(u(calendar.FormatLunarDate({2020, 5, 23, 8}, g("%M%D"))), "闰四月初一");
    EXPECT_EQ(u(calendar.FormatLunarDate({2013, 2, 10, 8}, g("%S年%M%D"))), "蛇年正月初一");
    EXPECT_EQ(u(calendar.FormatLunarDate({2013, 2, 3, 8}, g("%S"))), "龙");
    EXPECT_EQ(calendar.FormatLunarDate({2013, 2, 3, 8}, "%"), "%");
}

}  // namespace
}  // namespace bn
