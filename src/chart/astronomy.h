#pragma once

#include <cstdint>

// The astronomy under the Chinese calendar: apparent geocentric longitudes of the Sun and the
// Moon and the moments at which they reach given values. Times are either Julian Ephemeris
// Days (Terrestrial Time) or civil seconds of China Standard Time counted from
// 1970-01-01 00:00:00 CST, the form the calendar works in.
//
// Positions come from libnova: VSOP87 for the Earth and ELP2000-82B for the Moon, both referred
// to the ecliptic and equinox of J2000. We precess them to the equinox of date ourselves and add
// nutation and aberration, which libnova's own apparent-position helpers do not do this way.
// libnova keeps a small cache of its own between calls: use these functions from one thread.
namespace bn::astro {

// Civil seconds of China Standard Time since 1970-01-01 00:00:00 CST.
using CstSeconds = int64_t;

// TT − UTC in seconds at the given UTC Julian Day: 32.184 s plus the leap seconds from 1972 on,
// the drifting offset of 1968–1971, and the usual polynomial fits of ΔT before that. Civil time
// in China follows UTC, so this is the ΔT that turns a dynamical moment into a clock reading.
double TerrestrialMinusUtc(double jdUtc);

double JulianDayFromCst(CstSeconds cst);  // UTC Julian Day
double EphemerisDayFromCst(CstSeconds cst);
// The CST moment of an ephemeris day, rounded to the nearest second.
CstSeconds CstFromEphemerisDay(double jde);

// Apparent geocentric ecliptic longitude of the Sun, degrees in [0, 360), equinox of date.
double ApparentSolarLongitude(double jde);
// Apparent geocentric ecliptic longitude of the Moon, degrees in [0, 360), equinox of date.
double ApparentLunarLongitude(double jde);

// The equation of time in minutes: apparent minus mean solar time (about +16.4 early in
// November, about −14.2 in mid-February). From the Sun's mean longitude and its apparent
// right ascension, with the nutation in longitude taken out of the latter.
double EquationOfTime(double jde);

// The moment (JDE) near `jdeGuess` (within about ten days) at which the apparent solar
// longitude reaches `longitude` degrees.
double SolarLongitudeMoment(double longitude, double jdeGuess);

// The mean-phase estimate with its periodic terms (Meeus's lunation series) of new moon
// number k, counted from the new moon of 2000-01-06: good to well under a minute.
double EstimatedNewMoon(int64_t k);
// The new moon number k to the second: the estimate refined on the apparent longitudes.
double NewMoon(int64_t k);
// The lunation number k whose mean new moon lies nearest to `jde`.
int64_t NearestLunation(double jde);

}  // namespace bn::astro
