#include "chart/birth_time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/birth_chart.h"
#include "chart/chinese_calendar.h"
#include "chart/due_date_plan.h"
#include "support/gbk_literals.h"

namespace bn {
namespace {

using test::g;
using test::u;

std::string pillarsOf(const BirthChart& chart) {
    return u(chart.pillars[0] + " " + chart.pillars[1] + " " + chart.pillars[2] + " " +
             chart.pillars[3]);
}

// 立春 2013 fell at 00:13:26 Beijing time on 4 February: the minute decides the year and the
// month pillar.
TEST(BirthTime, TheMinuteDecidesTheSideOfLichun) {
    const struct {
        int minute;
        const char* year;
        const char* month;
    } cases[] = {
        {0, "壬辰", "癸丑"}, {13, "壬辰", "癸丑"}, {14, "癸巳", "甲寅"}, {20, "癸巳", "甲寅"}};
    ChineseCalendar calendar;
    for (const auto& c : cases) {
        const BirthChart chart = BuildBirthChart(calendar, {2013, 2, 4, 0, c.minute});
        ASSERT_TRUE(chart.valid);
        EXPECT_EQ(u(chart.pillars[0]), c.year) << c.minute;
        EXPECT_EQ(u(chart.pillars[1]), c.month) << c.minute;
        EXPECT_EQ(
            u(chart.text)
                .rfind("公历日期：2013年2月4日0时" + std::to_string(c.minute) + "分\r\n\r\n", 0),
            0u);
    }
}

// Known values of the equation of time (apparent minus mean solar time), in minutes.
TEST(BirthTime, EquationOfTimeAtKnownDates) {
    const struct {
        DateTime noon;
        double minutes;
    } cases[] = {
        {{2020, 11, 3, 12, 0, 0}, 16.4},   // its yearly maximum, early November
        {{2021, 2, 11, 12, 0, 0}, -14.2},  // its yearly minimum, mid-February
        {{2021, 7, 26, 12, 0, 0}, -6.5},   // the smaller summer minimum
        {{2021, 5, 14, 12, 0, 0}, 3.7},    // the smaller spring maximum
        {{2021, 4, 15, 12, 0, 0}, 0.0},    // the four days on which sun and clock agree
        {{2021, 6, 13, 12, 0, 0}, 0.0},   {{2021, 9, 1, 12, 0, 0}, 0.0},
        {{2021, 12, 25, 12, 0, 0}, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EquationOfTimeMinutes(CstSecondsOf(c.noon)), c.minutes, 0.25)
            << c.noon.year << "-" << c.noon.month << "-" << c.noon.day;
    }
}

// True solar time = Beijing time + 4 min × (longitude − 120°) + the equation of time.
TEST(BirthTime, TrueSolarTimeOfThreeCities) {
    const struct {
        const char* city;
        double longitude;
        DateTime civil;
        double offsetMinutes;
        const char* hourPillar;
    } cases[] = {
        // 乌鲁木齐 87.63° E, 2013-01-01 08:00: 4 × (87.63 − 120) = −129.5 min, the equation
        // of time on 1 January about −3.2 min: −132.7 min, 05:47, a 卯 hour, not the 辰 hour
        // Beijing time gives. The day is 丁卯, so its 卯 hour is 癸卯.
        {"乌鲁木齐", 87.63, {2013, 1, 1, 8, 0, 0}, -132.7, "癸卯"},
        // 拉萨 91.14° E, 2020-11-03 12:00: 4 × (91.14 − 120) = −115.4 min, +16.4 min:
        // −99.0 min, 10:21, a 巳 hour. The day is 庚戌, so its 巳 hour is 辛巳.
        {"拉萨", 91.14, {2020, 11, 3, 12, 0, 0}, -99.0, "辛巳"},
        // 哈尔滨 126.64° E, 2021-02-11 12:50: 4 × 6.64 = +26.6 min, −14.2 min: +12.4 min,
        // 13:02, a 未 hour (12:50 Beijing time is still 午). The day is 庚寅, so its 未
        // hour is 癸未.
        {"哈尔滨", 126.64, {2021, 2, 11, 12, 50, 0}, 12.4, "癸未"},
    };
    ChineseCalendar calendar;
    for (const auto& c : cases) {
        const astro::CstSeconds moment = CstSecondsOf(c.civil);
        EXPECT_NEAR(TrueSolarOffset(moment, c.longitude) / 60.0, c.offsetMinutes, 0.3) << c.city;
        ChartOptions options;
        options.longitude = c.longitude;
        options.place = g(c.city);
        const BirthChart chart = BuildBirthChart(
            calendar, {c.civil.year, c.civil.month, c.civil.day, c.civil.hour, c.civil.minute},
            options);
        ASSERT_TRUE(chart.valid);
        EXPECT_EQ(u(chart.pillars[3]), c.hourPillar) << c.city;
        EXPECT_NE(u(chart.text).find(std::string("排盘时间：真太阳时")), std::string::npos);
        EXPECT_NE(u(chart.text).find(c.city), std::string::npos);
    }
}

// Near 立春 the true solar time moves the hour, never the year: terms are instants.
TEST(BirthTime, SolarTermsStayOnBeijingTime) {
    ChineseCalendar calendar;
    ChartOptions west;
    west.longitude = 75.99;  // 喀什, three hours behind the clock
    const BirthChart chart = BuildBirthChart(calendar, {2013, 2, 4, 0, 20}, west);
    ASSERT_TRUE(chart.valid);
    EXPECT_EQ(u(chart.pillars[0]), "癸巳");
    EXPECT_EQ(u(chart.pillars[1]), "甲寅");
    // The local time is the evening of 3 February: that day's day pillar and a 酉 or 戌 hour.
    const DateTime local = DateTimeOf(chart.time.local);
    EXPECT_EQ(local.day, 3);
    EXPECT_EQ(chart.pillars[2], BuildBirthChart(calendar, {2013, 2, 3, 12, 0}).pillars[2]);
}

// 23:30 on 2013-01-01 (a 丁卯 day; the 2nd is 戊辰, whose 子 hour is 壬子).
TEST(BirthTime, TheHourBeforeMidnightUnderBothRules) {
    const struct {
        DayChange rule;
        const char* pillars;
        const char* ruleText;
    } cases[] = {
        {DayChange::AtEleven, "壬辰 壬子 戊辰 壬子", "子时：23点换日"},
        {DayChange::AtMidnight, "壬辰 壬子 丁卯 壬子", "子时：0点换日"},
    };
    ChineseCalendar calendar;
    for (const auto& c : cases) {
        ChartOptions options;
        options.dayChange = c.rule;
        const BirthChart chart = BuildBirthChart(calendar, {2013, 1, 1, 23, 30}, options);
        EXPECT_EQ(pillarsOf(chart), c.pillars);
        EXPECT_NE(u(chart.text).find(c.ruleText), std::string::npos);
        // Both rules agree outside the hour before midnight.
        const BirthChart morning = BuildBirthChart(calendar, {2013, 1, 1, 0, 30}, options);
        EXPECT_EQ(pillarsOf(morning), "壬辰 壬子 丁卯 庚子");
    }
}

TEST(BirthTime, WarningsNearABoundaryAndNoneFarFromOne) {
    const struct {
        BirthMoment moment;
        size_t warnings;
        const char* otherSide;  // of the first warning
        const char* words;
    } cases[] = {
        // 立春 at 00:13: the other side is the old year and month, same day and hour.
        {{2013, 2, 4, 0, 20}, 1, "壬辰 癸丑 辛丑 戊子", "年柱和月柱"},
        // 惊蛰 2013 at 18:14 on 5 March: 1 h 46 min before, still within two hours. The
        // day is 庚午, the hour 甲申.
        {{2013, 3, 5, 16, 28}, 1, "癸巳 乙卯 庚午 甲申", "月柱"},
        // Mid-month, mid-period: nothing to say.
        {{2013, 2, 20, 12, 0}, 0, "", ""},
        {{2013, 3, 5, 16, 0}, 0, "", ""},
        // 12:55 on a 丁巳 day is five minutes before its 未 hour, 丁未.
        {{2013, 2, 20, 12, 55}, 1, "癸巳 甲寅 丁巳 丁未", "时柱"},
        // 22:58, two minutes before 23:00: the hour and, under the 23:00 rule, the day
        // (the 21st is 戊午, whose 子 hour is 壬子).
        {{2013, 2, 20, 22, 58}, 1, "癸巳 甲寅 戊午 壬子", "时柱和日柱"},
    };
    ChineseCalendar calendar;
    for (const auto& c : cases) {
        const BirthChart chart = BuildBirthChart(calendar, c.moment);
        ASSERT_TRUE(chart.valid);
        ASSERT_EQ(chart.warnings.size(), c.warnings) << c.moment.month << "-" << c.moment.day << " "
                                                     << c.moment.hour << ":" << c.moment.minute;
        if (c.warnings == 0) {
            EXPECT_EQ(u(chart.text).find("提醒："), std::string::npos);
            continue;
        }
        const BoundaryWarning& w = chart.warnings.front();
        EXPECT_EQ(
            u(w.otherSide[0] + " " + w.otherSide[1] + " " + w.otherSide[2] + " " + w.otherSide[3]),
            c.otherSide);
        EXPECT_NE(u(w.text).find(c.words), std::string::npos) << u(w.text);
        EXPECT_NE(u(chart.text).find("提醒：" + u(w.text)), std::string::npos);
    }
}

TEST(BirthTime, MidnightIsABoundaryOnlyUnderTheMidnightRule) {
    ChineseCalendar calendar;
    ChartOptions midnight;
    midnight.dayChange = DayChange::AtMidnight;
    EXPECT_TRUE(BuildBirthChart(calendar, {2013, 2, 20, 0, 5}).warnings.empty());
    const BirthChart chart = BuildBirthChart(calendar, {2013, 2, 20, 0, 5}, midnight);
    ASSERT_EQ(chart.warnings.size(), 1u);
    EXPECT_NE(u(chart.warnings[0].text).find("日柱"), std::string::npos);
    EXPECT_NE(chart.warnings[0].otherSide[2], chart.pillars[2]);
    EXPECT_EQ(chart.warnings[0].otherSide[3], chart.pillars[3]);
}

TEST(BirthTime, NamingElementsAreTheMissingOrElseTheWeakest) {
    ChineseCalendar calendar;
    // 壬辰 壬子 戊辰 甲寅: 水,土,水,水,土,土,木,木 lacks 金 and 火.
    EXPECT_EQ(u(NamingElements(BuildBirthChart(calendar, {2013, 1, 2, 4, 0}))), "金火");
    // 壬辰 壬子 丁卯 庚子: 水 4, 土 1, 火 1, 木 1, 金 1: the four that occur once.
    EXPECT_EQ(u(NamingElements(BuildBirthChart(calendar, {2013, 1, 1, 0, 0}))), "金木火土");
}

// The plan of a three-day window counts exactly what charting each period one by one gives.
TEST(DueDatePlan, ShortWindowAgainstChartsOneByOne) {
    ChineseCalendar calendar;
    const DueDatePlan plan = PlanDueDate(calendar, {2024, 3, 5}, 1, {});
    ASSERT_EQ(plan.days.size(), 3u);
    EXPECT_EQ(plan.periods, 36);
    std::array<int, 5> missing{};
    std::array<int, 5> needed{};
    for (size_t d = 0; d < 3; ++d) {
        const PlanDay& day = plan.days[d];
        EXPECT_EQ(day.date.day, static_cast<int>(4 + d));
        std::array<int, 5> dayMissing{};
        for (const int hour : {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}) {
            const BirthChart chart =
                BuildBirthChart(calendar, {2024, 3, day.date.day, hour, hour == 0 ? 30 : 0});
            for (size_t e = 0; e < 5; ++e) {
                const std::string& element = PlanElements()[e];
                if (chart.missingElements.find(element) != std::string::npos) {
                    ++dayMissing[e];
                    ++missing[e];
                }
                if (NamingElements(chart).find(element) != std::string::npos) {
                    ++needed[e];
                }
            }
        }
        EXPECT_EQ(day.missing, dayMissing) << day.date.day;
        EXPECT_EQ(day.periods, 12);
    }
    EXPECT_EQ(plan.missing, missing);
    EXPECT_EQ(plan.needed, needed);
    ASSERT_FALSE(plan.ranking.empty());
    for (size_t i = 1; i < plan.ranking.size(); ++i) {
        EXPECT_GE(plan.needed[static_cast<size_t>(plan.ranking[i - 1])],
                  plan.needed[static_cast<size_t>(plan.ranking[i])]);
    }
    EXPECT_EQ(plan.proposal, PlanElements()[static_cast<size_t>(plan.ranking.front())]);
}

}  // namespace
}  // namespace bn
