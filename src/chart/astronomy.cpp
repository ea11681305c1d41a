#include "chart/astronomy.h"

#include <libnova/earth.h>
#include <libnova/lunar.h>
#include <libnova/nutation.h>

#include <cmath>
#include <iterator>

#include "chart/civil_date.h"

namespace bn::astro {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
constexpr double kArcsecond = 1.0 / 3600.0;  // in degrees
constexpr double kJ2000 = 2451545.0;
constexpr double kJulianDayOfUnixEpoch = 2440587.5;
constexpr int64_t kCstOffset = 8 * 3600;

double normalized(double degrees) {
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// In (-180, 180].
double signedDifference(double a, double b) {
    double d = normalized(a - b);
    return d > 180.0 ? d - 360.0 : d;
}

// UTC steps of TAI − UTC since UTC took whole seconds in 1972: the first day each count held.
struct LeapStep {
    int year;
    int month;
    int taiMinusUtc;
};
constexpr LeapStep kLeapSteps[] = {
    {1972, 1, 10}, {1972, 7, 11}, {1973, 1, 12}, {1974, 1, 13}, {1975, 1, 14}, {1976, 1, 15},
    {1977, 1, 16}, {1978, 1, 17}, {1979, 1, 18}, {1980, 1, 19}, {1981, 7, 20}, {1982, 7, 21},
    {1983, 7, 22}, {1985, 7, 23}, {1988, 1, 24}, {1990, 1, 25}, {1991, 1, 26}, {1992, 7, 27},
    {1993, 7, 28}, {1994, 7, 29}, {1996, 1, 30}, {1997, 7, 31}, {1999, 1, 32}, {2006, 1, 33},
    {2009, 1, 34}, {2012, 7, 35}, {2015, 7, 36}, {2017, 1, 37},
};

// ΔT = TT − UT1 by the polynomial fits of Espenak and Meeus, for the years before UTC was
// tied to atomic time (UT1 and the broadcast time then stayed within a fraction of a second).
double polynomialDeltaT(double year) {
    if (year < 1900) {
        const double t = (year - 1820) / 100;
        return -20 + 32 * t * t;
    }
    if (year < 1920) {
        const double t = year - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
               0.000197 * t * t * t * t;
    }
    if (year < 1941) {
        const double t = year - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (year < 1961) {
        const double t = year - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    const double t = year - 1975;
    return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
}

// Precesses ecliptic coordinates from the ecliptic and equinox of J2000 to those of date: the
// rigorous rotation, with the general precession in longitude of the IAU 2006 model (the 1976
// rate is 0.3″ a century too fast, a drift of seconds in the terms over our years) and the
// 1976 angles for the slow motion of the ecliptic itself. Degrees in, degrees out.
void precessFromJ2000(double jde, double& longitude, double& latitude) {
    const double t = (jde - kJ2000) / 36525.0;
    const double eta = ((47.0029 - 0.06603 * t + 0.000598 * t * t) * t) * kArcsecond * kDegree;
    const double pi = (174.876384 + (3289.4789 * t + 0.60622 * t * t) * kArcsecond) * kDegree;
    const double p = (5028.796195 * t + 1.1054348 * t * t) * kArcsecond;
    const double l0 = longitude * kDegree;
    const double b0 = latitude * kDegree;
    const double a =
        std::cos(eta) * std::cos(b0) * std::sin(pi - l0) - std::sin(eta) * std::sin(b0);
    const double b = std::cos(b0) * std::cos(pi - l0);
    const double c =
        std::cos(eta) * std::sin(b0) + std::sin(eta) * std::cos(b0) * std::sin(pi - l0);
    longitude = normalized(p + (pi - std::atan2(a, b)) / kDegree);
    latitude = std::asin(c) / kDegree;
}

double nutationInLongitude(double jde) {
    ln_nutation nutation{};
    ln_get_nutation(jde, &nutation);
    return nutation.longitude;
}

// Geometric longitude of the Sun, ecliptic and equinox of date (FK5), and the distance in AU.
double geometricSolarLongitude(double jde, double& distance) {
    ln_helio_posn earth{};
    ln_get_earth_helio_coords(jde, &earth);
    double longitude = earth.L + 180.0;
    double latitude = -earth.B;
    precessFromJ2000(jde, longitude, latitude);
    distance = earth.R;
    return longitude;
}

}  // namespace

double TerrestrialMinusUtc(double jdUtc) {
    const int64_t day = static_cast<int64_t>(std::floor(jdUtc - kJulianDayOfUnixEpoch));
    if (day >= DaysFromCivil(1972, 1, 1)) {
        int tai = kLeapSteps[0].taiMinusUtc;
        for (const LeapStep& step : kLeapSteps) {
            if (day >= DaysFromCivil(step.year, step.month, 1)) {
                tai = step.taiMinusUtc;
            }
        }
        return 32.184 + tai;
    }
    if (day >= DaysFromCivil(1968, 2, 1)) {
        // The last of the drifting definitions of UTC before whole leap seconds.
        const double mjd = jdUtc - 2400000.5;
        return 32.184 + 4.2131700 + (mjd - 39126) * 0.002592;
    }
    const double year = 2000.0 + (jdUtc - kJ2000) / 365.25;
    return polynomialDeltaT(year);
}

double JulianDayFromCst(CstSeconds cst) {
    return kJulianDayOfUnixEpoch + static_cast<double>(cst - kCstOffset) / 86400.0;
}

double EphemerisDayFromCst(CstSeconds cst) {
    const double jd = JulianDayFromCst(cst);
    return jd + TerrestrialMinusUtc(jd) / 86400.0;
}

CstSeconds CstFromEphemerisDay(double jde) {
    // TT − UTC changes by at most a second near the moment, so one correction suffices;
    // a second pass settles moments right at a leap second.
    double jd = jde - TerrestrialMinusUtc(jde) / 86400.0;
    jd = jde - TerrestrialMinusUtc(jd) / 86400.0;
    const double seconds = (jd - kJulianDayOfUnixEpoch) * 86400.0;
    return static_cast<CstSeconds>(std::llround(seconds)) + kCstOffset;
}

double ApparentSolarLongitude(double jde) {
    double distance = 1.0;
    const double geometric = geometricSolarLongitude(jde, distance);
    // libnova gives VSOP87 in the FK5 frame already: add nutation and the annual aberration.
    const double aberration = -20.4898 * kArcsecond / distance;
    return normalized(geometric + nutationInLongitude(jde) + aberration);
}

double EquationOfTime(double jde) {
    const double tau = (jde - kJ2000) / 365250.0;
    const double meanLongitude = 280.4664567 + 360007.6982779 * tau + 0.03032028 * tau * tau +
                                 tau * tau * tau / 49931.0 - tau * tau * tau * tau / 15300.0 -
                                 tau * tau * tau * tau * tau / 2000000.0;
    ln_nutation nutation{};
    ln_get_nutation(jde, &nutation);
    const double obliquity = (nutation.ecliptic + nutation.obliquity) * kDegree;
    const double longitude = ApparentSolarLongitude(jde) * kDegree;
    // The Sun's latitude stays under a second of arc: it moves the right ascension by less
    // than a tenth of a second of time.
    const double rightAscension =
        std::atan2(std::cos(obliquity) * std::sin(longitude), std::cos(longitude)) / kDegree;
    const double degrees = signedDifference(
        meanLongitude - 0.0057183 + nutation.longitude * std::cos(obliquity), rightAscension);
    return degrees * 4.0;  // the Sun's hour angle turns a degree in four minutes
}

double ApparentLunarLongitude(double jde) {
    // The Moon is seen where it was one light-time ago (about 1.3 s).
    const double lightTime = ln_get_lunar_earth_dist(jde) / 299792.458 / 86400.0;
    ln_lnlat_posn moon{};
    ln_get_lunar_ecl_coords(jde - lightTime, &moon, 0);
    double longitude = moon.lng;
    double latitude = moon.lat;
    precessFromJ2000(jde, longitude, latitude);
    return normalized(longitude + nutationInLongitude(jde));
}

double SolarLongitudeMoment(double longitude, double jdeGuess) {
    double jde = jdeGuess;
    for (int i = 0; i < 20; ++i) {
        const double miss = signedDifference(longitude, ApparentSolarLongitude(jde));
        // The Sun's daily motion, 0.953° to 1.019° over the year, from its mean anomaly.
        const double anomaly = (357.5291 + 0.98560028 * (jde - kJ2000)) * kDegree;
        const double rate = 0.98560028 + 0.03287 * std::cos(anomaly);
        const double step = miss / rate;
        jde += step;
        if (std::fabs(step) < 1e-7) {
            break;
        }
    }
    return jde;
}

int64_t NearestLunation(double jde) {
    return static_cast<int64_t>(std::llround((jde - 2451550.09766) / 29.530588861));
}

double EstimatedNewMoon(int64_t k) {
    const double kk = static_cast<double>(k);
    const double t = kk / 1236.85;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    double jde =
        2451550.09766 + 29.530588861 * kk + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = (2.5534 + 29.10535670 * kk - 0.0000014 * t2 - 0.00000011 * t3) * kDegree;
    const double mm =
        (201.5643 + 385.81693528 * kk + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4) *
        kDegree;
    const double f =
        (160.7108 + 390.67050284 * kk - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4) *
        kDegree;
    const double om = (124.7746 - 1.56375588 * kk + 0.0020672 * t2 + 0.00000215 * t3) * kDegree;
    jde += -0.40720 * std::sin(mm) + 0.17241 * e * std::sin(m) + 0.01608 * std::sin(2 * mm) +
           0.01039 * std::sin(2 * f) + 0.00739 * e * std::sin(mm - m) -
           0.00514 * e * std::sin(mm + m) + 0.00208 * e * e * std::sin(2 * m) -
           0.00111 * std::sin(mm - 2 * f) - 0.00057 * std::sin(mm + 2 * f) +
           0.00056 * e * std::sin(2 * mm + m) - 0.00042 * std::sin(3 * mm) +
           0.00042 * e * std::sin(m + 2 * f) + 0.00038 * e * std::sin(m - 2 * f) -
           0.00024 * e * std::sin(2 * mm - m) - 0.00017 * std::sin(om) -
           0.00007 * std::sin(mm + 2 * m) + 0.00004 * std::sin(2 * mm - 2 * f) +
           0.00004 * std::sin(3 * m) + 0.00003 * std::sin(mm + m - 2 * f) +
           0.00003 * std::sin(2 * mm + 2 * f) - 0.00003 * std::sin(mm + m + 2 * f) +
           0.00003 * std::sin(mm - m + 2 * f) - 0.00002 * std::sin(mm - m - 2 * f) -
           0.00002 * std::sin(3 * mm + m) + 0.00002 * std::sin(4 * mm);
    // The planetary arguments.
    struct Planetary {
        double phase, rate, amplitude;
    };
    static constexpr Planetary kPlanetary[] = {
        {299.77, 0.107408, 0.000325},  {251.88, 0.016321, 0.000165}, {251.83, 26.651886, 0.000164},
        {349.42, 36.412478, 0.000126}, {84.66, 18.206239, 0.000110}, {141.74, 53.303771, 0.000062},
        {207.14, 2.453732, 0.000060},  {154.84, 7.306860, 0.000056}, {34.52, 27.261239, 0.000047},
        {207.19, 0.121824, 0.000042},  {291.34, 1.844379, 0.000040}, {161.72, 24.198154, 0.000037},
        {239.56, 25.513099, 0.000035}, {331.55, 3.592518, 0.000023},
    };
    for (size_t i = 0; i < std::size(kPlanetary); ++i) {
        double argument = kPlanetary[i].phase + kPlanetary[i].rate * kk;
        if (i == 0) {
            argument -= 0.009173 * t2;
        }
        jde += kPlanetary[i].amplitude * std::sin(argument * kDegree);
    }
    return jde;
}

double NewMoon(int64_t k) {
    double jde = EstimatedNewMoon(k);
    for (int i = 0; i < 10; ++i) {
        const double elongation =
            signedDifference(ApparentLunarLongitude(jde), ApparentSolarLongitude(jde));
        // The Moon gains on the Sun 11° to 15° a day; the mean rate makes each step shrink
        // the miss by a factor of ten or more, and the estimate starts within a minute.
        const double step = -elongation / 12.190749;
        jde += step;
        if (std::fabs(step) < 1e-6) {
            break;
        }
    }
    return jde;
}

}  // namespace bn::astro
