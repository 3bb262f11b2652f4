// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/exact.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace exact {
namespace {

// A finite double is m × 2^e with m < 2^53 and e from -1126 to 971 (subnormals included, since the
// mantissa below is always scaled to 53 bits). Times an int magnitude (at most 2^31) that is below
// 2^85; a sum of two such, aligned to the smaller exponent, needs at most 85 + 2097 + 1 bits. These
// widths hold every case, so none needs an approximation of its own.
constexpr int MantissaBits = 53;
constexpr int MinExponent = -1073 - MantissaBits;
constexpr int MaxExponent = 1024 - MantissaBits;
constexpr int ProductBits = MantissaBits + 32;
constexpr int SumBits = ProductBits + (MaxExponent - MinExponent) + 1;

constexpr int limbsFor(int bits)
{
    return (bits + 31) / 32;
}

// Unsigned integer of fixed width, in 32-bit limbs (least significant first), so that every partial
// product fits a 64-bit integer on any compiler.
template <int Limbs> class Wide
{
public:
    static constexpr int Bits = Limbs * 32;
    static_assert(Limbs >= 3);

    Wide() = default;
    explicit Wide(std::uint64_t v)
    {
        m_limb[0] = std::uint32_t(v);
        m_limb[1] = std::uint32_t(v >> 32);
    }

    // Number of significant bits; 0 for zero.
    int bitLength() const
    {
        for (int i = Limbs - 1; i >= 0; --i) {
            if (m_limb[i] != 0) {
                int bits = 32;
                while ((m_limb[i] >> (bits - 1)) == 0)
                    --bits;
                return i * 32 + bits;
            }
        }
        return 0;
    }

    bool bit(int i) const { return i >= 0 && i < Bits && ((m_limb[i / 32] >> (i % 32)) & 1u) != 0; }

    // Whether any bit below position i is set.
    bool anyBelow(int i) const
    {
        if (i <= 0)
            return false;
        const int whole = std::min(i / 32, Limbs);
        for (int k = 0; k < whole; ++k) {
            if (m_limb[k] != 0)
                return true;
        }
        const int rest = i % 32;
        return whole < Limbs && rest != 0 && (m_limb[whole] & ((1u << rest) - 1)) != 0;
    }

    // The 64 bits starting at position `from` (the value shifted right by `from`, cut to 64 bits).
    std::uint64_t bitsFrom(int from) const
    {
        const int w = from / 32;
        const int b = from % 32;
        const std::uint64_t lo = std::uint64_t(limb(w)) | (std::uint64_t(limb(w + 1)) << 32);
        const std::uint64_t hi = limb(w + 2);
        return b == 0 ? lo : (lo >> b) | (hi << (64 - b));
    }

    void mulSmall(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t &l : m_limb) {
            const std::uint64_t t = std::uint64_t(l) * factor + carry;
            l = std::uint32_t(t);
            carry = t >> 32;
        }
        Q_ASSERT(carry == 0);
    }

    void shiftLeft(int bits)
    {
        Q_ASSERT(bits >= 0 && bitLength() + bits <= Bits);
        const int w = bits / 32;
        const int b = bits % 32;
        for (int i = Limbs - 1; i >= 0; --i) {
            const std::uint64_t pair = (std::uint64_t(limb(i - w)) << 32) | limb(i - w - 1);
            m_limb[i] = std::uint32_t(pair >> (32 - b));
        }
    }

    void add(const Wide &other)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < Limbs; ++i) {
            const std::uint64_t t = std::uint64_t(m_limb[i]) + other.m_limb[i] + carry;
            m_limb[i] = std::uint32_t(t);
            carry = t >> 32;
        }
        Q_ASSERT(carry == 0);
    }

    // *this -= other; requires *this >= other.
    void subtract(const Wide &other)
    {
        std::uint32_t borrow = 0;
        for (int i = 0; i < Limbs; ++i) {
            const std::uint64_t t = std::uint64_t(m_limb[i]) - other.m_limb[i] - borrow;
            m_limb[i] = std::uint32_t(t);
            borrow = (t >> 63) != 0 ? 1 : 0;
        }
        Q_ASSERT(borrow == 0);
    }

    friend bool operator<(const Wide &a, const Wide &b)
    {
        for (int i = Limbs - 1; i >= 0; --i) {
            if (a.m_limb[i] != b.m_limb[i])
                return a.m_limb[i] < b.m_limb[i];
        }
        return false;
    }

private:
    std::uint32_t limb(int i) const { return i >= 0 && i < Limbs ? m_limb[i] : 0; }

    std::array<std::uint32_t, Limbs> m_limb {};
};

using ProductWide = Wide<limbsFor(ProductBits)>;
using SumWide = Wide<limbsFor(SumBits)>;
// Most sums add terms of like size: a narrower width then does, and is much quicker.
using NearSumWide = Wide<8>;
constexpr int NearGap = NearSumWide::Bits - ProductBits - 1;

// An exact dyadic rational: (negative ? -1 : 1) × magnitude × 2^exponent.
template <typename Magnitude> struct Dyadic
{
    bool negative = false;
    Magnitude magnitude;
    int exponent = 0;
};

std::uint32_t magnitudeOf(int n)
{
    // Through 64 bits so that INT_MIN has a magnitude too.
    return std::uint32_t(n < 0 ? -std::int64_t(n) : std::int64_t(n));
}

// A finite double as mantissa × 2^exponent; frexp and ldexp are exact on every finite double.
template <typename Magnitude> Dyadic<Magnitude> fromDouble(double f)
{
    int e = 0;
    const double fraction = std::frexp(f, &e); // |fraction| in [0.5, 1), or 0
    Dyadic<Magnitude> d;
    d.negative = std::signbit(f);
    d.magnitude = Magnitude(std::uint64_t(std::ldexp(std::fabs(fraction), MantissaBits)));
    d.exponent = e - MantissaBits;
    return d;
}

template <typename Magnitude> Dyadic<Magnitude> times(Dyadic<Magnitude> d, int n)
{
    d.magnitude.mulSmall(magnitudeOf(n));
    d.negative = d.negative != (n < 0);
    return d;
}

template <typename Magnitude> Dyadic<Magnitude> plus(Dyadic<Magnitude> a, Dyadic<Magnitude> b)
{
    // Align both to the smaller exponent: then the sum is an integer sum, with nothing lost.
    if (a.exponent > b.exponent) {
        a.magnitude.shiftLeft(a.exponent - b.exponent);
        a.exponent = b.exponent;
    } else if (b.exponent > a.exponent) {
        b.magnitude.shiftLeft(b.exponent - a.exponent);
        b.exponent = a.exponent;
    }
    if (a.negative == b.negative) {
        a.magnitude.add(b.magnitude);
        return a;
    }
    if (a.magnitude < b.magnitude)
        std::swap(a, b);
    a.magnitude.subtract(b.magnitude);
    return a;
}

int saturated(bool negative)
{
    return negative ? INT_MIN : INT_MAX;
}

// Applies the sign to a magnitude and saturates it to the int range.
int signedResult(bool negative, std::uint64_t magnitude)
{
    if (negative)
        return magnitude > std::uint64_t(1) << 31 ? INT_MIN : int(-std::int64_t(magnitude));
    return magnitude > std::uint64_t(INT_MAX) ? INT_MAX : int(magnitude);
}

enum class Rounding { TowardZero, NearestEven };

// Rounds on the magnitude: both roundings are symmetric about zero.
template <typename Magnitude> int toInt(const Dyadic<Magnitude> &d, Rounding rounding)
{
    const int length = d.magnitude.bitLength();
    if (length == 0)
        return 0;
    // |value| >= 2^(length - 1 + exponent): from 2^32 on, no int can hold it whatever the rounding.
    if (length + d.exponent > 32)
        return saturated(d.negative);
    if (d.exponent >= 0)
        return signedResult(d.negative, d.magnitude.bitsFrom(0) << d.exponent);
    const int shift = -d.exponent;
    std::uint64_t whole = shift >= length ? 0 : d.magnitude.bitsFrom(shift);
    if (rounding == Rounding::NearestEven && d.magnitude.bit(shift - 1)) {
        // At least one half: up unless exactly a half and the whole part is already even.
        if (d.magnitude.anyBelow(shift - 1) || (whole & 1) != 0)
            ++whole;
    }
    return signedResult(d.negative, whole);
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

template <typename Magnitude> int truncMeanIn(int n, double a, double b)
{
    auto mean = plus(times(fromDouble<Magnitude>(a), n), times(fromDouble<Magnitude>(b), n));
    mean.exponent -= 1; // halving a dyadic is exact
    return toInt(mean, Rounding::TowardZero);
}

int exponentOf(double f)
{
    int e = 0;
    std::frexp(f, &e);
    return e;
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
    return toInt(times(fromDouble<ProductWide>(f), n), Rounding::NearestEven);
}

int truncMul(int n, double f)
{
    if (!std::isfinite(f))
        return nonFiniteProduct(n, f, "exact::truncMul");
    return toInt(times(fromDouble<ProductWide>(f), n), Rounding::TowardZero);
}

int truncMulMean(int n, double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return nonFiniteProduct(n, a + b, "exact::truncMulMean");
    // The gap between the exponents is how far plus() shifts one term to align it.
    if (std::abs(exponentOf(a) - exponentOf(b)) <= NearGap)
        return truncMeanIn<NearSumWide>(n, a, b);
    return truncMeanIn<SumWide>(n, a, b);
}

int truncDiv(int n, double d)
{
    if (!std::isfinite(d) || d == 0.0) {
        Q_ASSERT_X(false, "exact::truncDiv", "divisor not finite or zero");
        if (std::isnan(d) || std::isinf(d) || n == 0)
            return 0;
        return saturated((n < 0) != std::signbit(d));
    }
    if (n == 0)
        return 0;
    int e = 0;
    const double fraction = std::frexp(std::fabs(d), &e);
    const std::uint64_t mantissa = std::uint64_t(std::ldexp(fraction, MantissaBits)); // in [2^52, 2^53)
    const bool negative = (n < 0) != std::signbit(d);
    // |n| / |d| = |n| × 2^shift / mantissa.
    const int shift = MantissaBits - e;
    if (shift < 0)
        return 0; // |n| <= 2^31 < mantissa × 2^-shift
    if (shift >= 84)
        return saturated(negative); // at least 2^84 / 2^53 = 2^31
    // Long division of |n| × 2^shift, 8 bits at a time: the remainder stays below mantissa < 2^53, so
    // shifted by 8 it fits 64 bits; the quotient is below 2^(31 + 83 - 52) = 2^62.
    std::uint64_t remainder = magnitudeOf(n); // already below mantissa
    std::uint64_t quotient = 0;
    for (int left = shift; left > 0;) {
        const int step = std::min(left, 8);
        remainder <<= step;
        quotient = (quotient << step) | (remainder / mantissa);
        remainder %= mantissa;
        left -= step;
    }
    return signedResult(negative, quotient);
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
