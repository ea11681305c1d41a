// The astronomy under the calendar against moments published by almanacs (rounded there to
// the minute) and against the lunation series it starts from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "chart/astronomy.h"
#include "chart/chinese_calendar.h"
#include "chart/civil_date.h"

namespace bn {
namespace {

struct Published {
    int year, month, day, hour, minute;  // UTC
};

astro::CstSeconds cstOf(const Published& p) {
    return DaysFromCivil(p.year, p.month, p.day) * 86400 + (p.hour + 8) * 3600 + p.minute * 60;
}

// Published to the minute: a correct moment lies within half a minute, plus our few seconds.
constexpr int kToleranceSeconds = 35;

TEST(SolarTerms, EquinoxesAndSolsticesMatchPublishedMoments) {
    // March equinox, June solstice, September equinox, December solstice (UTC).
    const Published published[][4] = {
        {{2000, 3, 20, 7, 35}, {2000, 6, 21, 1, 48}, {2000, 9, 22, 17, 28}, {2000, 12, 21, 13, 37}},
        {{2012, 3, 20, 5, 14}, {2012, 6, 20, 23, 9}, {2012, 9, 22, 14, 49}, {2012, 12, 21, 11, 12}},
        {{2013, 3, 20, 11, 2}, {2013, 6, 21, 5, 4}, {2013, 9, 22, 20, 44}, {2013, 12, 21, 17, 11}},
        {{2016, 3, 20, 4, 30},
         {2016, 6, 20, 22, 34},
         {2016, 9, 22, 14, 21},
         {2016, 12, 21, 10, 44}},
        {{2020, 3, 20, 3, 50}, {2020, 6, 20, 21, 44}, {2020, 9, 22, 13, 31}, {2020, 12, 21, 10, 2}},
        {{2023, 3, 20, 21, 24}, {2023, 6, 21, 14, 58}, {2023, 9, 23, 6, 50}, {2023, 12, 22, 3, 27}},
        {{2024, 3, 20, 3, 6}, {2024, 6, 20, 20, 51}, {2024, 9, 22, 12, 44}, {2024, 12, 21, 9, 20}},
    };
    ChineseCalendar calendar;
    for (const auto& year : published) {
        const auto& terms = calendar.SolarTerms(year[0].year);
        for (int q = 0; q < 4; ++q) {
            const int index = 5 + 6 * q;  // 春分, 夏至, 秋分, 冬至
            EXPECT_LE(std::llabs(terms[index] - cstOf(year[q])), kToleranceSeconds)
                << year[q].year << " term " << index;
        }
    }
}

TEST(SolarTerms, BeginningOfSpring2013) {
    ChineseCalendar calendar;
    // 立春 2013: 00:13 on 4 February, China Standard Time.
    const astro::CstSeconds lichun = calendar.SolarTerms(2013)[2];
    EXPECT_LE(std::llabs(lichun - cstOf({2013, 2, 3, 16, 13})), kToleranceSeconds);
}

TEST(SolarTerms, ComeInOrderAboutFifteenDaysApart) {
    ChineseCalendar calendar;
    for (int year = 1970; year <= 2030; ++year) {
        const auto& terms = calendar.SolarTerms(year);
        const int64_t xiaohanDay = terms[0] / 86400 - DaysFromCivil(year, 1, 1) + 1;
        EXPECT_GE(xiaohanDay, 5) << year;
        EXPECT_LE(xiaohanDay, 7) << year;
        for (int i = 1; i < 24; ++i) {
            const double gap = static_cast<double>(terms[i] - terms[i - 1]) / 86400.0;
            EXPECT_GT(gap, 14.7) << year << " term " << i;
            EXPECT_LT(gap, 15.8) << year << " term " << i;
        }
        EXPECT_EQ(calendar.SolarTerms(year + 1)[0] > terms[23], true);
    }
}

TEST(Astronomy, TerrestrialMinusUtcFollowsTheLeapSeconds) {
    const struct {
        int year, month, day;
        double expected;
    } cases[] = {
        {1972, 6, 30, 42.184}, {1972, 7, 1, 43.184},   {1980, 6, 1, 51.184}, {2000, 1, 1, 64.184},
        {2013, 2, 4, 67.184},  {2016, 12, 31, 68.184}, {2017, 1, 1, 69.184}, {2030, 6, 1, 69.184},
    };
    for (const auto& c : cases) {
        const double jd = 2440587.5 + static_cast<double>(DaysFromCivil(c.year, c.month, c.day));
        EXPECT_NEAR(astro::TerrestrialMinusUtc(jd + 0.5), c.expected, 1e-9) << c.year;
    }
    // 1970 ran on the drifting offset of the late 1960s, a little over 40 s.
    EXPECT_NEAR(astro::TerrestrialMinusUtc(2440587.5), 40.18, 0.01);
}

TEST(NewMoons, MatchPublishedMoments) {
    const Published published[] = {
        {2000, 1, 6, 18, 14}, {2013, 2, 10, 7, 20}, {2017, 8, 21, 18, 30}, {2024, 4, 8, 18, 21}};
    for (const Published& p : published) {
        const double jde = astro::EphemerisDayFromCst(cstOf(p));
        const astro::CstSeconds moment =
            astro::CstFromEphemerisDay(astro::NewMoon(astro::NearestLunation(jde)));
        EXPECT_LE(std::llabs(moment - cstOf(p)), kToleranceSeconds) << p.year << "-" << p.month;
    }
}

TEST(NewMoons, LunationSeriesReproducesItsWorkedExample) {
    // The new moon of 1977 February 18 at JDE 2443192.65118 (lunation −283).
    EXPECT_NEAR(astro::EstimatedNewMoon(-283), 2443192.65118, 2e-5);
    EXPECT_NEAR(astro::NewMoon(-283), 2443192.65118, 30.0 / 86400);
}

// The calendar trusts the series alone for new moons more than ten minutes from midnight.
TEST(NewMoons, LunationSeriesStaysWithinTwentySecondsOfTheLunarTheory) {
    for (int64_t k = -370; k <= 380; k += 15) {
        EXPECT_LE(std::fabs(astro::EstimatedNewMoon(k) - astro::NewMoon(k)) * 86400, 20.0) << k;
    }
}

}  // namespace
}  // namespace bn
