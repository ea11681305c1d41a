#include "chart/chinese_calendar.h"

#include <algorithm>

#include "chart/civil_date.h"
#include "text/gbk.h"

namespace bn {
namespace {

constexpr const char* kStems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr const char* kBranches[] = {"子", "丑", "寅", "卯", "辰", "巳",
                                     "午", "未", "申", "酉", "戌", "亥"};
constexpr const char* kAnimals[] = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                    "马", "羊", "猴", "鸡", "狗", "猪"};
constexpr const char* kTerms[] = {"小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨",
                                  "立夏", "小满", "芒种", "夏至", "小暑", "大暑", "立秋", "处暑",
                                  "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};
constexpr const char* kMonthNames[] = {"正月", "二月", "三月", "四月", "五月", "六月",
                                       "七月", "八月", "九月", "十月", "冬月", "腊月"};
constexpr const char* kDigits[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

constexpr int kSecondsPerDay = 86400;
constexpr int kLichun = 2;   // index of 立春 among the year's terms
constexpr int kWinter = 23;  // 冬至

int floorMod(int64_t a, int b) {
    const int64_t r = a % b;
    return static_cast<int>(r < 0 ? r + b : r);
}

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int64_t dayOf(astro::CstSeconds moment) {
    return floorDiv(moment, kSecondsPerDay);
}

std::string lunarDayName(int day) {
    if (day <= 10) {
        return std::string("初") + kDigits[day - 1];
    }
    if (day < 20) {
        return std::string("十") + kDigits[day - 11];
    }
    if (day == 20) {
        return "二十";
    }
    if (day < 30) {
        return std::string("廿") + kDigits[day - 21];
    }
    return "三十";
}

}  // namespace

astro::CstSeconds CstSecondsOf(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 +
           t.second;
}

DateTime DateTimeOf(astro::CstSeconds moment) {
    const CivilDate date = CivilFromDays(dayOf(moment));
    const int second = floorMod(moment, kSecondsPerDay);
    return {date.year, date.month, date.day, second / 3600, second / 60 % 60, second % 60};
}

std::string CycleName(int n) {
    if (n < 1 || n > 60) {
        return {};
    }
    return utf8ToGbkOrEmpty(std::string(kStems[(n - 1) % 10]) + kBranches[(n - 1) % 12]);
}

int CyclePosition(std::string_view name) {
    for (int n = 1; n <= 60; ++n) {
        if (CycleName(n) == name) {
            return n;
        }
    }
    return 0;
}

std::string AnimalName(int branch) {
    if (branch < 1 || branch > 12) {
        return {};
    }
    return utf8ToGbkOrEmpty(kAnimals[branch - 1]);
}

std::string SolarTermName(int index) {
    if (index < 0 || index > 23) {
        return {};
    }
    return utf8ToGbkOrEmpty(kTerms[index]);
}

bool ChineseCalendar::IsValid(const DateTime& t) {
    return t.year >= kFirstYear && t.year <= kLastYear && t.month >= 1 && t.month <= 12 &&
           t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 &&
           t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

const std::array<astro::CstSeconds, 24>& ChineseCalendar::SolarTerms(int year) {
    auto found = terms_.find(year);
    if (found != terms_.end()) {
        return found->second;
    }
    std::array<astro::CstSeconds, 24> moments{};
    for (int i = 0; i < 24; ++i) {
        // 小寒 falls on 5 to 7 January and the terms follow about 15.2 days apart; the search
        // needs a start within a few days.
        const double longitude = (285 + 15 * i) % 360;
        const int64_t guessDay = DaysFromCivil(year, 1, 6) + (i * 3652422LL) / 240000;
        const double jde = astro::SolarLongitudeMoment(
            longitude, astro::EphemerisDayFromCst(guessDay * kSecondsPerDay));
        moments[i] = astro::CstFromEphemerisDay(jde);
    }
    return terms_.emplace(year, moments).first->second;
}

int64_t ChineseCalendar::NewMoonDay(int64_t k) {
    auto found = newMoonDays_.find(k);
    if (found != newMoonDays_.end()) {
        return found->second;
    }
    // The lunation series is good to 18 s against the full lunar theory over two centuries;
    // only a new moon within ten minutes of midnight needs the slow theory to settle its day.
    astro::CstSeconds moment = astro::CstFromEphemerisDay(astro::EstimatedNewMoon(k));
    const int secondOfDay = floorMod(moment, kSecondsPerDay);
    constexpr int kMargin = 600;
    if (secondOfDay < kMargin || secondOfDay > kSecondsPerDay - kMargin) {
        moment = astro::CstFromEphemerisDay(astro::NewMoon(k));
    }
    return newMoonDays_.emplace(k, dayOf(moment)).first->second;
}

const ChineseCalendar::MonthSpan& ChineseCalendar::Months(int year) {
    auto found = spans_.find(year);
    if (found != spans_.end()) {
        return found->second;
    }
    // The lunation that begins the month holding a winter solstice.
    auto monthHolding = [this](astro::CstSeconds solstice) {
        const int64_t day = dayOf(solstice);
        int64_t k = astro::NearestLunation(astro::EphemerisDayFromCst(solstice));
        while (NewMoonDay(k) > day) {
            --k;
        }
        while (NewMoonDay(k + 1) <= day) {
            ++k;
        }
        return k;
    };
    const int64_t first = monthHolding(SolarTerms(year - 1)[kWinter]);
    const int64_t last = monthHolding(SolarTerms(year)[kWinter]);

    MonthSpan span;
    for (int64_t k = first; k <= last; ++k) {
        span.starts.push_back(NewMoonDay(k));
    }
    const size_t months = span.starts.size() - 1;  // 12 or 13

    if (months == 13) {
        // The principal terms (中气) of the span: the solstice that opens it and the odd
        // terms of the year.
        std::vector<int64_t> principal = {dayOf(SolarTerms(year - 1)[kWinter])};
        for (int i = 1; i < 24; i += 2) {
            principal.push_back(dayOf(SolarTerms(year)[i]));
        }
        for (size_t m = 1; m < months; ++m) {
            bool holdsOne = false;
            for (int64_t d : principal) {
                holdsOne = holdsOne || (d >= span.starts[m] && d < span.starts[m + 1]);
            }
            if (!holdsOne) {
                span.leapIndex = static_cast<int>(m);
                break;
            }
        }
    }
    int number = 11;
    for (size_t m = 0; m < months; ++m) {
        if (m > 0 && static_cast<int>(m) != span.leapIndex) {
            number = number % 12 + 1;
        }
        span.months.push_back(number);
    }
    return spans_.emplace(year, std::move(span)).first->second;
}

std::optional<LunarDate> ChineseCalendar::Lunar(int year, int month, int day) {
    if (!IsValid({year, month, day, 0, 0, 0})) {
        return std::nullopt;
    }
    const int64_t date = DaysFromCivil(year, month, day);
    int spanYear = year;
    if (date >= Months(year).starts.back()) {
        spanYear = year + 1;
    }
    const MonthSpan& span = Months(spanYear);
    size_t m = 0;
    while (m + 1 < span.starts.size() && date >= span.starts[m + 1]) {
        ++m;
    }
    LunarDate lunar;
    lunar.month = span.months[m];
    lunar.leap = static_cast<int>(m) == span.leapIndex;
    lunar.day = static_cast<int>(date - span.starts[m]) + 1;
    // The eleventh and twelfth months at the start of the span close the previous year.
    const bool beforeNewYear = std::find(span.months.begin(), span.months.begin() + m + 1, 1) ==
                               span.months.begin() + m + 1;
    lunar.year = beforeNewYear ? spanYear - 1 : spanYear;
    return lunar;
}

int ChineseCalendar::dayIndex(int64_t days) {
    // 1970-01-01 was a 辛巳 day, position 18.
    return floorMod(days + 17, 60);
}

bool ChineseCalendar::FourPillars(const DateTime& t, std::array<std::string, 4>& pillars) {
    if (!IsValid(t)) {
        return false;
    }
    const astro::CstSeconds moment = CstSecondsOf(t);
    const auto& terms = SolarTerms(t.year);

    const int year = moment >= terms[kLichun] ? t.year : t.year - 1;
    const int yearIndex = floorMod(year - 4, 60);  // 1984 was 甲子

    // The last 节 reached: the even terms of this year, else 大雪 of the last.
    int branch = 0;  // 子, from 大雪 of the previous year
    for (int i = 22; i >= 0; i -= 2) {
        if (moment >= terms[i]) {
            branch = (i / 2 + 1) % 12;
            break;
        }
    }
    // Months run on through the cycle, twelve a year; the 寅 month of 1984 (甲子) was 丙寅.
    const int sinceYin = floorMod(branch - 2, 12);
    const int monthIndex = floorMod(static_cast<int64_t>(year) * 12 + 14 + sinceYin, 60);

    const int64_t days = DaysFromCivil(t.year, t.month, t.day) + (t.hour == 23 ? 1 : 0);
    const int day = dayIndex(days);
    // Twelve double hours a day: the 子 hour of a 甲子 day is 甲子, and so on round the cycle.
    const int hourBranch = ((t.hour + 1) / 2) % 12;
    const int hourIndex = (day * 12 + hourBranch) % 60;

    pillars = {CycleName(yearIndex + 1), CycleName(monthIndex + 1), CycleName(day + 1),
               CycleName(hourIndex + 1)};
    return true;
}

std::string ChineseCalendar::FormatLunarDate(const DateTime& t, std::string_view pattern) {
    std::array<std::string, 4> pillars;
    if (!FourPillars(t, pillars)) {
        return {};
    }
    const std::optional<LunarDate> lunar = Lunar(t.year, t.month, t.day);
    if (!lunar) {
        return {};
    }
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (c >= 0x80 && i + 1 < pattern.size()) {
            // A two-byte GBK character: its second byte is never '%'.
            out += pattern.substr(i, 2);
            ++i;
            continue;
        }
        if (c != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        switch (pattern[i + 1]) {
            case 'Y':
                out += pillars[0];
                break;
            case 'M':
                out += utf8ToGbkOrEmpty(std::string(lunar->leap ? "闰" : "") +
                                        kMonthNames[lunar->month - 1]);
                break;
            case 'D':
                out += utf8ToGbkOrEmpty(lunarDayName(lunar->day));
                break;
            case 'S':
                out += AnimalName((CyclePosition(pillars[0]) - 1) % 12 + 1);
                break;
            case 'y':
                out += std::to_string(t.year);
                break;
            case 'm':
                out += std::to_string(t.month);
                break;
            case 'd':
                out += std::to_string(t.day);
                break;
            default:
                out += pattern.substr(i, 2);
                break;
        }
        ++i;
    }
    return out;
}

}  // namespace bn
