// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/exact.h"

#include <QtGlobal>
#include <climits>
#include <cmath>
#include <cstdint>

namespace exact {
namespace {

// Why the answers are exact, for every int n and every finite factor. A value v = n × (s + t), where
// s + t is a factor or the exact sum of two (|t| at most half an ulp of s), is p + e + n × t with
// p = n × s rounded and e = fma(n, s, -p) its rounding error, exactly; so v lies within 1.5 ulps of p,
// and its Round or Trunc is one of a few whole numbers next to p. For each such k, fma(n, t, e + (p - k))
// has the sign of v - k: when k is within an ulp of p, p - k and e + (p - k) are exact and fma rounds
// only once; a farther k is outweighed by p - k alone. A quotient n / d is compared with k through the
// sign of n - k × d, which fma rounds only once.
int sign(double x)
{
    return (x > 0) - (x < 0);
}

// Floor of an exact value known to be near `near`, from compare(k), the sign of the value minus the whole
// number k.
template <typename Compare> double floorOf(double near, const Compare &compare)
{
    const double k = std::floor(near);
    if (compare(k) < 0)
        return k - 1;
    if (compare(k + 1) >= 0)
        return k + 1;
    return k;
}

template <typename Compare> double truncOf(double near, const Compare &compare)
{
    const double down = floorOf(near, compare);
    return down < 0 && compare(down) != 0 ? down + 1 : down;
}

// Halves to even: Floor(v + 1/2), less one when v + 1/2 is an odd whole number.
template <typename Compare> double roundOf(double near, const Compare &compare)
{
    const auto compareHalfUp = [&compare](double k) { return compare(k - 0.5); };
    const double k = floorOf(near + 0.5, compareHalfUp);
    return compareHalfUp(k) == 0 && std::fmod(k, 2.0) != 0 ? k - 1 : k;
}

// n × (s + t) as p + e + n × t.
struct Product
{
    double n;
    double p;
    double e;
    double t;

    int compare(double k) const { return sign(std::fma(n, t, e + (p - k))); }
};

Product product(int n, double s, double t)
{
    const double p = n * s;
    return { double(n), p, std::fma(double(n), s, -p), t };
}

// From here on no int can hold the value, nor half of it; below it every whole number is a double.
constexpr double Beyond = 8589934592.0; // 2^33

int saturated(bool negative)
{
    return negative ? INT_MIN : INT_MAX;
}

int clamped(double whole)
{
    return whole < INT_MIN ? INT_MIN : whole > INT_MAX ? INT_MAX : int(whole);
}

// Release-build answer for a non-finite factor: NaN gives 0, an infinity the saturated value.
int nonFiniteProduct(int n, double f, [[maybe_unused]] const char *where)
{
    Q_ASSERT_X(false, where, "non-finite factor");
    if (std::isnan(f) || n == 0)
        return 0;
    return saturated((n < 0) != std::signbit(f));
}

// Round(num / den) with halves away from zero; den > 0.
std::int64_t roundHalfAway(std::int64_t num, std::int64_t den)
{
    const std::int64_t magnitude = (2 * (num < 0 ? -num : num) + den) / (2 * den);
    return num < 0 ? -magnitude : magnitude;
}

int clampToInt(std::int64_t v)
{
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
}

} // namespace

int roundMul(int n, double f)
{
    if (!std::isfinite(f))
        return nonFiniteProduct(n, f, "exact::roundMul");
    const Product v = product(n, f, 0);
    if (!(std::fabs(v.p) < Beyond))
        return saturated(v.p < 0);
    return clamped(roundOf(v.p, [&v](double k) { return v.compare(k); }));
}

int truncMul(int n, double f)
{
    if (!std::isfinite(f))
        return nonFiniteProduct(n, f, "exact::truncMul");
    const Product v = product(n, f, 0);
    if (!(std::fabs(v.p) < Beyond))
        return saturated(v.p < 0);
    return clamped(truncOf(v.p, [&v](double k) { return v.compare(k); }));
}

int truncMulMean(int n, double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return nonFiniteProduct(n, a + b, "exact::truncMulMean");
    if (n == 0)
        return 0;
    // Knuth's two-sum: a + b = s + t exactly (s may overflow, and then the value saturates).
    const double s = a + b;
    const double bPart = s - a;
    const double t = (a - (s - bPart)) + (b - bPart);
    const Product v = product(n, s, t);
    if (!(std::fabs(v.p) < Beyond))
        return saturated(v.p < 0);
    // Trunc(v / 2) = Trunc(Trunc(v) / 2): halving the whole number leaves every term exact.
    return clamped(std::trunc(truncOf(v.p, [&v](double k) { return v.compare(k); }) / 2));
}

int truncDiv(int n, double d)
{
    if (!std::isfinite(d) || d == 0.0) {
        Q_ASSERT_X(false, "exact::truncDiv", "divisor not finite or zero");
        if (std::isnan(d) || std::isinf(d) || n == 0)
            return 0;
        return saturated((n < 0) != std::signbit(d));
    }
    const double q = n / d;
    if (!(std::fabs(q) < Beyond))
        return saturated(q < 0);
    return clamped(truncOf(q, [n, d](double k) { return sign(std::fma(-k, d, double(n))) * sign(d); }));
}

int pixelsToPoints(int px)
{
    return clampToInt(roundHalfAway(std::int64_t(px) * 72, 96));
}

int pointsToPixels(int pt)
{
    return clampToInt(roundHalfAway(std::int64_t(pt) * 96, 72));
}

} // namespace exact
