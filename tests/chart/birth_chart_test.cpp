/*
 * Tests BuildBirthChart and AppendZodiacAdvice, built from a ChineseCalendar and a moment given as
 * year, month, day, hour and minute. A chart holds the four pillars in year, month, day, hour
 * order, together with an element string of two entries per pillar and the elements missing from
 * it. It also holds a lunar date and a text whose lines end in CR LF CR LF. ElementPair and
 * NaYinName are checked on their own over cycle positions 1 to 60, with 0 and 61 giving empty
 * strings. AppendZodiacAdvice is exercised with only a year pillar set, and it appends nothing to
 * an invalid chart or one with an empty year pillar.
 */
#include "chart/birth_chart.h"

#include <gtest/gtest.h>

#include <random>

#include "chart/chinese_calendar.h"
#include "chart/civil_date.h"
#include "support/gbk_literals.h"

namespace bn {
namespace {

using test::g;
using test::u;

TEST(BirthChart, TheStartUpMomentInFull) {
    ChineseCalendar calendar;
    // Midnight on 1 January 2013 under the default options, whose text names Beijing time and the
    // 23:00 day change.
    const BirthChart chart = BuildBirthChart(calendar, {2013, 1, 1, 0, 0});
    ASSERT_TRUE(chart.valid);
    EXPECT_EQ(u(chart.text),
              "公历日期：2013年1月1日0时0分\r\n\r\n"
              "排盘时间：北京时间2013年1月1日0时0分；子时：23点换日\r\n\r\n"
              "农历日期：壬辰年    冬月  二十日  庚子时\r\n\r\n"
              "八字四柱：壬辰年  壬子月  丁卯日  庚子时\r\n\r\n"
              "八字五行：水,土,水,水,火,木,金,水, ( 五行不缺 ) \r\n\r\n"
              "五行纳音：长流水  桑柘木  炉中火  壁上土\r\n\r\n");
    // Two elements per pillar, stem first: 壬辰 gives 水,土 and 庚子 gives 金,水, which is why all five
    // elements appear.
    EXPECT_EQ(u(chart.elementString), "水,土,水,水,火,木,金,水,");
    // Empty when nothing is missing; the phrase for that case is carried by missingText instead.
    EXPECT_EQ(chart.missingElements, "");
    EXPECT_EQ(u(chart.lunarDate), "壬辰年    冬月  二十日  ");
}

TEST(BirthChart, ElementPairsFollowTheStemAndBranchTables) {
    // Elements indexed by stem 0 to 9 and branch 0 to 11, written out independently of the code
    // under test.
    const char* stemElements[] = {"木", "木", "火", "火", "土", "土", "金", "金", "水", "水"};
    const char* branchElements[] = {"水", "土", "木", "木", "土", "火",
                                    "火", "土", "金", "金", "土", "水"};
    EXPECT_EQ(u(ElementPair(1)), "木,水,");
    // Position n has stem (n − 1) mod 10 and branch (n − 1) mod 12: n = 11 gives stem index 0 and
    // branch index 10, so 木,土,.
    for (int n = 1; n <= 60; ++n) {
        EXPECT_EQ(u(ElementPair(n)), std::string(stemElements[(n - 1) % 10]) + "," +
                                         branchElements[(n - 1) % 12] + ",")
            << n;
    }
    EXPECT_EQ(ElementPair(0), "");
    EXPECT_EQ(ElementPair(61), "");
}

TEST(BirthChart, NaYinOfTheSixtyPositions) {
    const char* names[] = {"海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火",
                           "涧下水", "城头土", "白蜡金", "杨柳木", "泉中水", "屋上土",
                           "霹雳火", "松柏木", "长流水", "砂石金", "山下火", "平地木",
                           "壁上土", "金箔金", "灯头火", "天河水", "大驿土", "钗钏金",
                           "桑柘木", "大溪水", "沙中土", "天上火", "石榴木", "大海水"};
    // Positions pair up: 2k − 1 and 2k share names[k − 1], so positions 1 and 2 are both 海中金.
    for (int k = 1; k <= 30; ++k) {
        EXPECT_EQ(u(NaYinName(2 * k - 1)), names[k - 1]) << k;
        EXPECT_EQ(u(NaYinName(2 * k)), names[k - 1]) << k;
    }
    // 甲午 is position 31 (31 mod 10 = 1, 31 mod 12 = 7); 31 = 2 × 16 − 1, so k = 16 and the name is
    // names[15].
    EXPECT_EQ(u(NaYinName(CyclePosition(g("甲午")))), "砂石金");
    EXPECT_EQ(u(NaYinName(CyclePosition(g("乙巳")))), "灯头火");
    EXPECT_EQ(NaYinName(0), "");
    EXPECT_EQ(NaYinName(61), "");
}

// Over many charts: the missing list names exactly the elements absent from the element
// string, in the order 金木水火土, whatever order the pillars give.
TEST(BirthChart, MissingElementsInTheFixedOrder) {
    const char* order[] = {"金", "木", "水", "火", "土"};
    ChineseCalendar calendar;
    // Fixed seed, so the 3000 sampled dates are the same on every run.
    std::mt19937 random(1);
    std::uniform_int_distribution<int64_t> days(DaysFromCivil(1970, 1, 1),
                                                DaysFromCivil(2030, 12, 31));
    int severalMissing = 0;
    for (int n = 0; n < 3000; ++n) {
        const CivilDate d = CivilFromDays(days(random));
        const BirthChart chart =
            BuildBirthChart(calendar, {d.year, d.month, d.day, static_cast<int>(n % 24), 0});
        ASSERT_TRUE(chart.valid);
        std::string expected;
        for (const char* element : order) {
            // The expected list is built independently, by scanning the element string in the
            // fixed order.
            if (u(chart.elementString).find(element) == std::string::npos) {
                expected += element;
            }
        }
        ASSERT_EQ(u(chart.missingElements), expected);
        ASSERT_EQ(u(chart.missingText), expected.empty() ? "五行不缺" : "五行缺：" + expected);
        // The text must carry missingText in parentheses, exactly as the element line formats it.
        ASSERT_NE(u(chart.text).find("( " + u(chart.missingText) + " ) \r\n\r\n"),
                  std::string::npos);
        // Each element is three bytes in UTF-8, so six or more bytes means at least two are
        // missing, the case where the order matters.
        severalMissing += expected.size() >= 6 ? 1 : 0;
    }
    // Guards the sample itself: without a chart missing two elements, the order check above would
    // prove nothing.
    EXPECT_GT(severalMissing, 0);
}

TEST(BirthChart, AMomentWithoutMetalOrFire) {
    ChineseCalendar calendar;
    const BirthChart chart = BuildBirthChart(calendar, {2013, 1, 2, 4, 0});
    // A 戊辰 day with a 甲寅 hour: the pairs are 水土, 水水, 土土, 木木, so metal and fire are both absent and
    // listed in that order.
    EXPECT_EQ(u(chart.pillars[0] + chart.pillars[1] + chart.pillars[2] + chart.pillars[3]),
              "壬辰壬子戊辰甲寅");
    EXPECT_EQ(u(chart.missingText), "五行缺：金火");
    EXPECT_NE(u(chart.text).find("八字五行：水,土,水,水,土,土,木,木, ( 五行缺：金火 ) \r\n"),
              std::string::npos);
}

TEST(BirthChart, ADateTheMonthDoesNotHaveChartsNothing) {
    ChineseCalendar calendar;
    // 30 February does not exist: the chart is invalid and its text holds only the civil date line
    // and the reason.
    BirthChart chart = BuildBirthChart(calendar, {2013, 2, 30, 0, 0});
    EXPECT_FALSE(chart.valid);
    EXPECT_EQ(u(chart.text),
              "公历日期：2013年2月30日0时0分\r\n\r\n"
              "这个日期不存在：2013年2月只有28天，没有30日。请重新选择出生日期。\r\n\r\n");
    std::string text = chart.text;
    // Advice on an invalid chart must leave the text untouched.
    AppendZodiacAdvice(chart, text);
    EXPECT_EQ(text, chart.text);

    EXPECT_NE(u(BuildBirthChart(calendar, {2023, 4, 31, 5, 0}).text).find("4月只有30天"),
              std::string::npos);
    // 29 February is accepted in the leap year 2012.
    EXPECT_TRUE(BuildBirthChart(calendar, {2012, 2, 29, 0, 0}).valid);
    // A date in 1850 cannot be charted, and the text says so instead of showing pillars.
    EXPECT_NE(u(BuildBirthChart(calendar, {1850, 1, 1, 0, 0}).text).find("无法排八字"),
              std::string::npos);
}

TEST(ZodiacAdvice, TheRatInFull) {
    ChineseCalendar calendar;
    const BirthChart chart = BuildBirthChart(calendar, {2020, 6, 1, 8, 0});  // 庚子
    std::string text = chart.text;
    AppendZodiacAdvice(chart, text);
    // Compares only the appended part, after the original chart text.
    EXPECT_EQ(u(text.substr(chart.text.size())),
              "生肖属相：鼠。\r\n\r\n鼠年出生的人取名偏旁部首：\r\n\r\n"
              "宜：宀、米、豆、鱼、艹、金、玉、人、木、月、田、钅等部首为吉。\r\n\r\n"
              "忌：山、刀、力、弓、土、穴、心、石、皮、氵、马、酉、才、火、车等部首。");
}

// The sixty year pillars map onto the twelve animals in turn, each with its own lists.
TEST(ZodiacAdvice, SixtyYearsOntoTwelveAnimals) {
    const struct {
        const char* animal;
        const char* favourableStart;
        const char* unfavourableEnd;
    } animals[] = {
        {"鼠", "宀、米", "火、车"},     {"牛", "水、艹", "刀、几"}, {"虎", "山、玉", "父、足"},
        {"兔", "月、艹", "水、川"},     {"龙", "水、金", "犭、火"}, {"蛇", "艹、虫", "父、纟"},
        {"马", "艹、金", "酉、马"},     {"羊", "金、白", "日、火"}, {"猴", "木、禾", "皮、犭"},
        {"鸡", "米、豆", "乡、车、马"}, {"狗", "鱼、豆", "父、言"}, {"猪", "豆、米", "皮、父"}};
    // Only the year pillar is set; its branch (n − 1) mod 12 picks the animal, so n = 13 (丙子)
    // gives the rat again.
    for (int n = 1; n <= 60; ++n) {
        BirthChart chart;
        chart.pillars[0] = CycleName(n);
        std::string text;
        AppendZodiacAdvice(chart, text);
        const auto& a = animals[(n - 1) % 12];
        const std::string advice = u(text);
        // rfind from position 0 is a starts-with test: the advice must open with the animal line
        // and its first two favourable radicals.
        EXPECT_EQ(advice.rfind(std::string("生肖属相：") + a.animal + "。\r\n\r\n" + a.animal +
                                   "年出生的人取名偏旁部首：\r\n\r\n宜：" + a.favourableStart,
                               0),
                  0u)
            << n;
        const std::string ending = std::string(a.unfavourableEnd) + "等部首。";
        // The advice must end with the last unfavourable radicals followed by 等部首。.
        EXPECT_EQ(advice.substr(advice.size() - ending.size()), ending) << n;
    }
    BirthChart empty;
    std::string text = "x";
    // A default chart has an empty year pillar, so the existing text gains nothing.
    AppendZodiacAdvice(empty, text);
    EXPECT_EQ(text, "x");
}

// The animal changes at 立春 with the year pillar, not at the lunar new year.
TEST(ZodiacAdvice, AnimalChangesAtBeginningOfSpring) {
    ChineseCalendar calendar;
    const struct {
        BirthMoment moment;
        const char* animal;
    } cases[] = {{{2013, 2, 4, 0, 0}, "龙"},
                 {{2013, 2, 4, 1, 0}, "蛇"},
                 {{2013, 2, 5, 12, 0}, "蛇"},
                 // 2012: the lunar new year (23 January) came before 立春 (4 February).
                 {{2012, 1, 30, 12, 0}, "兔"}};
    for (const auto& c : cases) {
        const BirthChart chart = BuildBirthChart(calendar, c.moment);
        std::string text;
        AppendZodiacAdvice(chart, text);
        EXPECT_EQ(u(text).rfind(std::string("生肖属相：") + c.animal + "。", 0), 0u)
            << c.moment.month << "-" << c.moment.day;
    }
    const BirthChart snake = BuildBirthChart(calendar, {2013, 2, 5, 12, 0});
    // Though the animal is already the snake, the lunar date line shows the twelfth month under
    // 癸巳.
    EXPECT_NE(u(snake.text).find("农历日期：癸巳年    腊月  廿五日"), std::string::npos);
}

TEST(BirthChart, EveryChartEndsWithAnEmptyLine) {
    ChineseCalendar calendar;
    // All 24 hours of one day, so every hour's chart text is checked.
    for (int hour = 0; hour < 24; ++hour) {
        const std::string text = BuildBirthChart(calendar, {1999, 12, 31, hour, 0}).text;
        // The last four bytes are CR LF CR LF whatever the hour, and the text opens with that
        // hour's civil date line.
        EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
        EXPECT_EQ(
            u(text).rfind("公历日期：1999年12月31日" + std::to_string(hour) + "时0分\r\n\r\n", 0),
            0u);
    }
}

}  // namespace
}  // namespace bn
