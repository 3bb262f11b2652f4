// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"

#include "platform/exact.h"
#include "platform/proportional.h"

#include <QTest>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

// Expected values that hinge on the last bit of a stored double were computed independently with exact
// rational arithmetic (Python's fractions) on the same doubles; the sweep below checks the rest against
// exact fractions with a power-of-two denominator, in 128-bit integers.
namespace {

// The neighbouring double toward minus infinity.
double below(double x)
{
    return std::nextafter(x, -HUGE_VAL);
}
// The neighbouring double toward plus infinity.
double above(double x)
{
    return std::nextafter(x, HUGE_VAL);
}

const double Tiny = 5e-324; // the smallest subnormal

// The screen factors as the program stores them.
QList<double> screenFactors()
{
    // Every pixel count from 1 to 2600 divided by 500 and by 650: 5200 factors.
    QList<double> factors;
    for (int pixels = 1; pixels <= 2600; ++pixels) {
        factors << pixels / 500.0 << pixels / 650.0;
    }
    return factors;
}

// Picture aspect ratios, down to lines one pixel thin.
QList<double> aspectRatios()
{
    // 12 sides squared give 144 ratios, including repeats such as 1.
    const int sides[] = { 1, 2, 3, 5, 7, 61, 97, 640, 1000, 4097, 6000, 65535 };
    QList<double> ratios;
    for (int w : sides) {
        for (int h : sides) {
            ratios << double(w) / double(h);
        }
    }
    return ratios;
}

// Lengths of both signs, those used in the named cases, and the int limits.
const QList<int> Lengths = { 0, 1, 2, 3, 5, 7, 10, 13, 18, 24, 25, 45, 46, 65, 91, 127, 129, 137, 152, 155,
    182, 195, 198, 299, 488, 500, 650, 1023, 4097, -1, -2, -5, -25, -65, -91, -127, -129, -500, -650, 12345,
    -54321, INT_MAX, INT_MIN };

#ifdef __SIZEOF_INT128__
using Wide = __int128;

// A fraction num / 2^shift, exactly.
struct Fraction
{
    // Numerator; the value is num / 2^shift.
    Wide num;
    // Denominator exponent. It can exceed 64, which is why Wide holds the numerator.
    int shift;
};

// A nonzero finite double as mantissa × 2^exponent, the mantissa a 53-bit integer.
Fraction fractionOf(double f)
{
    // frexp gives a fraction in [0.5, 1) and an exponent; scaling by 2^53 makes the fraction an
    // exact integer. For 0.5 that is num = 2^52 and shift 53.
    int exponent = 0;
    const double fraction = std::frexp(f, &exponent);
    return { Wide(std::ldexp(fraction, 53)), 53 - exponent };
}

// Saturates to the int range, matching the saturation the cases expect from the exact functions.
int clamp(Wide v)
{
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
}

// A right shift rounds down, so a negative value with a remainder gets 1 added to round toward
// zero instead: -5 / 2 gives down = -3, and since -3 << 1 = -6 is not -5, the result is -2.
int truncOf(Fraction x)
{
    const Wide down = x.num >> x.shift; // an arithmetic shift: toward minus infinity
    return clamp(x.num < 0 && (down << x.shift) != x.num ? down + 1 : down);
}

// The remainder is doubled and compared with 2^shift, which is the same as comparing it with a
// half. Ties go to an even down. 5 / 2 gives down 2, even, so 2; 7 / 2 gives down 3, odd, so 4; -5
// / 2 gives down -3 with remainder 1, a tie, so -2.
int roundOf(Fraction x)
{
    const Wide down = x.num >> x.shift;
    const Wide twiceRest = 2 * (x.num - (down << x.shift));
    const Wide one = Wide(1) << x.shift;
    return clamp(twiceRest > one || (twiceRest == one && (down & 1) != 0) ? down + 1 : down);
}

// Zero is handled apart because fractionOf takes only nonzero values. |n| < 2^31 times a mantissa
// below 2^53 stays under 2^84.
Fraction times(int n, double f)
{
    if (f == 0)
        return { 0, 0 };
    const Fraction x = fractionOf(f);
    return { n * x.num, x.shift };
}

// Both fractions are brought to the larger shift and summed, and one more shift halves the sum,
// giving n × (a + b) / 2. With a = 0.5 (2^52, shift 53) and b = 1.0 (2^52, shift 52), the sum is 3
// × 2^52 over 2^54, which is 0.75.
Fraction timesMean(int n, double a, double b)
{
    const Fraction x = a == 0 ? Fraction { 0, 0 } : fractionOf(a);
    const Fraction y = b == 0 ? Fraction { 0, 0 } : fractionOf(b);
    const int shift = std::max(x.shift, y.shift);
    const Wide sum = (x.num << (shift - x.shift)) + (y.num << (shift - y.shift));
    return { n * sum, shift + 1 };
}

// n / d is rewritten as (n × 2^shift) / num. For 7 / 2.0, num = 2^52 and shift 51, so 7 × 2^51 /
// 2^52 = 3.
int truncQuotient(int n, double d)
{
    const Fraction x = fractionOf(d);
    return clamp((Wide(n) << x.shift) / x.num); // integer division: toward zero
}
#endif

} // namespace

class ExactTest : public QObject
{
    Q_OBJECT

private slots:
    void roundMul_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("f");
        QTest::addColumn<int>("expected");
        // A product rounded to a double would be the tie 52.5 or 136.5: the stored 2.1 is above 2.1.
        QTest::newRow("1050 high, 25") << 25 << 1050 / 500.0 << 53;
        QTest::newRow("1050 high, 65") << 65 << 1050 / 500.0 << 137;
        QTest::newRow("1050 high, 5") << 5 << 1050 / 500.0 << 11;
        // 129 × 1.2 = 154.8, which rounds to 155.
        QTest::newRow("800x600 box") << 129 << 600 / 500.0 << 155;
        QTest::newRow("1024x768 box width") << 129 << 1024 / 650.0 << 203;
        QTest::newRow("1024x768 box height") << 129 << 768 / 500.0 << 198;
        QTest::newRow("1024x768 image height") << 127 << 768 / 500.0 << 195;
        // A factor of exactly 1 leaves the length as it is.
        QTest::newRow("650x500 unchanged") << 488 << 650 / 650.0 << 488;
        // Exact halves go to the even neighbour, on both sides of zero.
        QTest::newRow("2.5 down") << 5 << 0.5 << 2;
        QTest::newRow("3.5 up") << 7 << 0.5 << 4;
        QTest::newRow("1.5 up") << 3 << 0.5 << 2;
        QTest::newRow("0.5 down") << 1 << 0.5 << 0;
        QTest::newRow("-2.5") << -5 << 0.5 << -2;
        QTest::newRow("-3.5") << -7 << 0.5 << -4;
        QTest::newRow("-1.5") << -3 << 0.5 << -2;
        // One bit off a half decides.
        QTest::newRow("just below 2.5") << 5 << below(0.5) << 2;
        QTest::newRow("just above 2.5") << 5 << above(0.5) << 3;
        QTest::newRow("just below 3.5") << 7 << below(0.5) << 3;
        QTest::newRow("just above 3.5") << 7 << above(0.5) << 4;
        QTest::newRow("just above -2.5") << -5 << above(0.5) << -3;
        QTest::newRow("just below -3.5") << -7 << below(0.5) << -3;
        QTest::newRow("just above 0.5") << 1 << above(0.5) << 1;
        // Zero, subnormal and negative factors.
        QTest::newRow("zero factor") << 77 << 0.0 << 0;
        QTest::newRow("negative zero factor") << 77 << -0.0 << 0;
        QTest::newRow("zero n, huge factor") << 0 << DBL_MAX << 0;
        // INT_MAX times the smallest subnormal is far below a half, so the result is 0.
        QTest::newRow("subnormal") << INT_MAX << Tiny << 0;
        QTest::newRow("negative factor") << 25 << -(1050 / 500.0) << -53;
        QTest::newRow("both negative") << -25 << -(1050 / 500.0) << 53;
        // Large n: the product needs more than 64 bits.
        QTest::newRow("INT_MAX half, tie to even") << INT_MAX << 0.5 << 1073741824;
        QTest::newRow("INT_MIN half") << INT_MIN << 0.5 << -1073741824;
        QTest::newRow("INT_MIN whole") << INT_MIN << 1.0 << INT_MIN;
        QTest::newRow("million 2.1") << 1000000 << 2.1 << 2100000;
        // The int range: ties and saturation at both ends.
        QTest::newRow("INT_MAX exactly") << 1 << 2147483647.4 << INT_MAX;
        // The tie goes to the even 2^31, which is out of range and saturates.
        QTest::newRow("tie past INT_MAX") << 1 << 2147483647.5 << INT_MAX;
        // -2147483648.5 ties to the even -2^31, which is exactly INT_MIN.
        QTest::newRow("tie onto INT_MIN") << -1 << 2147483648.5 << INT_MIN;
        QTest::newRow("past INT_MIN") << -1 << 2147483649.5 << INT_MIN;
        // -INT_MIN is 2^31, one above INT_MAX.
        QTest::newRow("-INT_MIN saturates") << INT_MIN << -1.0 << INT_MAX;
        QTest::newRow("huge") << 2 << 1.5e9 << INT_MAX;
        QTest::newRow("huge negative") << -2 << 1.5e9 << INT_MIN;
        QTest::newRow("largest double") << 1 << DBL_MAX << INT_MAX;
        QTest::newRow("largest double negated") << INT_MIN << DBL_MAX << INT_MIN;
    }
    void roundMul()
    {
        QFETCH(int, n);
        QFETCH(double, f);
        QFETCH(int, expected);
        QCOMPARE(exact::roundMul(n, f), expected);
    }

    void truncMul_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("f");
        QTest::addColumn<int>("expected");
        // The stored 2.88 is below 2.88: the double product 72.0 hides 71.99….
        QTest::newRow("1440 high, 25") << 25 << 1440 / 500.0 << 71;
        QTest::newRow("1440 high, -25") << -25 << 1440 / 500.0 << -71;
        QTest::newRow("403 wide, 50") << 50 << 403 / 650.0 << 30;
        // The stored 1.2 is just below 1.2, so the product falls just short of 1200000.
        QTest::newRow("million 1.2") << 1000000 << 1.2 << 1199999;
        QTest::newRow("800x600 image width") << 127 << 600 / 500.0 << 152;
        QTest::newRow("800x600 largest copy") << 152 << 600 / 500.0 << 182;
        QTest::newRow("1024x768 largest copy w") << 127 << 1024 / 650.0 << 200;
        QTest::newRow("1024x768 largest copy h") << 195 << 768 / 500.0 << 299;
        QTest::newRow("toward zero, positive") << 1 << 0.999 << 0;
        QTest::newRow("toward zero, negative") << -1 << 0.999 << 0;
        QTest::newRow("negative exact") << -4 << 0.5 << -2;
        QTest::newRow("negative fraction") << -5 << 0.5 << -2;
        // 1073741823.5 truncates to 1073741823.
        QTest::newRow("INT_MAX half") << INT_MAX << 0.5 << 1073741823;
        QTest::newRow("INT_MAX fits") << 1 << 2147483647.9 << INT_MAX;
        // -2147483648.5 truncates toward zero, onto INT_MIN.
        QTest::newRow("INT_MIN fits") << -1 << 2147483648.5 << INT_MIN;
        // 2^31 exactly does not fit and saturates.
        QTest::newRow("past INT_MAX") << 1 << 2147483648.0 << INT_MAX;
        QTest::newRow("subnormal negative") << -1 << Tiny << 0;
    }
    void truncMul()
    {
        QFETCH(int, n);
        QFETCH(double, f);
        QFETCH(int, expected);
        QCOMPARE(exact::truncMul(n, f), expected);
    }

    void truncMulMean_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("expected");
        // Both factors are 1.2 stored just below: 11.999… in all.
        QTest::newRow("780x600 font") << 10 << 600 / 500.0 << 780 / 650.0 << 11;
        QTest::newRow("1024x768 font 10") << 10 << 768 / 500.0 << 1024 / 650.0 << 15;
        QTest::newRow("1024x768 font 18") << 18 << 768 / 500.0 << 1024 / 650.0 << 28;
        QTest::newRow("650x500 font") << 10 << 1.0 << 1.0 << 10;
        // The sum rounded to a double (1.6 stored above) would give 4; the exact mean is below 0.8.
        QTest::newRow("650x300") << 5 << 300 / 500.0 << 650 / 650.0 << 3;
        QTest::newRow("650x300 negative") << -5 << 300 / 500.0 << 650 / 650.0 << -3;
        QTest::newRow("310x300") << 13 << 300 / 500.0 << 310 / 650.0 << 7;
        // Terms far apart: the small one still decides at an integer boundary.
        QTest::newRow("1 minus a subnormal") << 1 << 2.0 << -Tiny << 0;
        QTest::newRow("1 plus a subnormal") << 1 << 2.0 << Tiny << 1;
        // Just below -1, so truncation toward zero keeps -1.
        QTest::newRow("-1 minus a subnormal") << -1 << 2.0 << Tiny << -1;
        // Just above -1, so truncation toward zero gives 0.
        QTest::newRow("-1 plus a subnormal") << -1 << 2.0 << -Tiny << 0;
        // The widest terms on either side of the gap that a narrower sum can take.
        QTest::newRow("widest near sum") << INT_MIN << below(2.0) << -std::ldexp(1.0, -170) << INT_MIN + 1;
        QTest::newRow("narrowest far sum") << INT_MIN << below(2.0) << -std::ldexp(1.0, -171) << INT_MIN + 1;
        QTest::newRow("widest near sum, INT_MAX")
            << INT_MAX << below(2.0) << -std::ldexp(1.0, -170) << INT_MAX - 1;
        // The exact sum is zero whatever n is.
        QTest::newRow("cancelling huge terms") << 3 << 1e300 << -1e300 << 0;
        QTest::newRow("cancelling largest") << 1 << DBL_MAX << -DBL_MAX << 0;
        // The double sum would overflow to infinity; the exact one saturates.
        QTest::newRow("largest twice") << 1 << DBL_MAX << DBL_MAX << INT_MAX;
        QTest::newRow("largest twice, INT_MIN") << INT_MIN << DBL_MAX << DBL_MAX << INT_MIN;
        // The mean is exactly 1, so the product is INT_MIN itself.
        QTest::newRow("INT_MIN mean 1") << INT_MIN << 0.5 << 1.5 << INT_MIN;
    }
    void truncMulMean()
    {
        QFETCH(int, n);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, expected);
        QCOMPARE(exact::truncMulMean(n, a, b), expected);
        // Swapping the two factors must not change the answer.
        QCOMPARE(exact::truncMulMean(n, b, a), expected);
    }

    void truncDiv_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("d");
        QTest::addColumn<int>("expected");
        // Slot tops after a deal: box height minus Trunc((slot height + 2) / ScaleY).
        QTest::newRow("800x600 rank 1") << 46 + 2 << 600 / 500.0 << 155 - 115;
        QTest::newRow("800x600 rank 2") << 91 + 2 << 600 / 500.0 << 155 - 78;
        QTest::newRow("800x600 rank 3") << 137 + 2 << 600 / 500.0 << 155 - 40;
        QTest::newRow("800x600 rank 4") << 182 + 2 << 600 / 500.0 << 155 - 2;
        QTest::newRow("800x600 3-ed. rank 1") << 61 + 2 << 600 / 500.0 << 155 - 103;
        QTest::newRow("800x600 3-ed. rank 2") << 122 + 2 << 600 / 500.0 << 155 - 52;
        QTest::newRow("1024x768 rank 1") << 75 + 2 << 768 / 500.0 << 198 - 148;
        QTest::newRow("1024x768 rank 2") << 150 + 2 << 768 / 500.0 << 198 - 100;
        QTest::newRow("1024x768 rank 3") << 225 + 2 << 768 / 500.0 << 198 - 51;
        QTest::newRow("1024x768 rank 4") << 299 + 2 << 768 / 500.0 << 198 - 3;
        QTest::newRow("1024x768 3-ed. rank 1") << 100 + 2 << 768 / 500.0 << 198 - 132;
        QTest::newRow("1024x768 3-ed. rank 2") << 200 + 2 << 768 / 500.0 << 198 - 67;
        QTest::newRow("650x500 rank 1") << 32 + 2 << 1.0 << 129 - 95;
        // Factors stored above their decimal value: the double quotient is a whole number, the exact
        // one just below it.
        QTest::newRow("900 high") << 9 << 900 / 500.0 << 4;
        QTest::newRow("768 high") << 192 << 768 / 500.0 << 124;
        QTest::newRow("1080 high") << 54 << 1080 / 500.0 << 24;
        // The stored 1/3 is just below a third, so 1 / d is just above 3.
        QTest::newRow("a third") << 1 << 1.0 / 3 << 3;
        // Signs: toward zero.
        QTest::newRow("negative divisor") << 7 << -2.0 << -3;
        QTest::newRow("negative n") << -7 << 2.0 << -3;
        QTest::newRow("zero n") << 0 << 1e-300 << 0;
        QTest::newRow("INT_MIN by 1") << INT_MIN << 1.0 << INT_MIN;
        QTest::newRow("INT_MIN by -1 saturates") << INT_MIN << -1.0 << INT_MAX;
        // Divisors of every scale, at the edges of the int range.
        QTest::newRow("by 2^31") << INT_MIN << 2147483648.0 << -1;
        QTest::newRow("INT_MAX by 2^31") << INT_MAX << 2147483648.0 << 0;
        QTest::newRow("by 2^53") << INT_MIN << 9007199254740992.0 << 0;
        QTest::newRow("huge divisor") << INT_MAX << 1e300 << 0;
        // 2 × 2^30 = 2^31, one past INT_MAX.
        QTest::newRow("2 by 2^-30") << 2 << std::ldexp(1.0, -30) << INT_MAX;
        QTest::newRow("-2 by 2^-30") << -2 << std::ldexp(1.0, -30) << INT_MIN;
        QTest::newRow("1 by 2^-30") << 1 << std::ldexp(1.0, -30) << 1073741824;
        // 2^31 / 1.5 = 1431655765.33…, truncated.
        QTest::newRow("1 by 1.5 x 2^-31") << 1 << std::ldexp(1.5, -31) << 1431655765;
        // A divisor just below 2^-30 gives a quotient just above 2^30, which still truncates to
        // 2^30.
        QTest::newRow("1 by just below 2^-30") << 1 << below(std::ldexp(1.0, -30)) << 1073741824;
        // -2^31 fits exactly as INT_MIN.
        QTest::newRow("-1 by 2^-31") << -1 << std::ldexp(1.0, -31) << INT_MIN;
        // Just above 2^31, out of range.
        QTest::newRow("1 by just below 2^-31") << 1 << below(std::ldexp(1.0, -31)) << INT_MAX;
        QTest::newRow("-1 by just below 2^-31") << -1 << below(std::ldexp(1.0, -31)) << INT_MIN;
        QTest::newRow("by a subnormal") << 1 << Tiny << INT_MAX;
        QTest::newRow("negative by a subnormal") << -1 << Tiny << INT_MIN;
    }
    void truncDiv()
    {
        QFETCH(int, n);
        QFETCH(double, d);
        QFETCH(int, expected);
        QCOMPARE(exact::truncDiv(n, d), expected);
    }

    // Every screen factor and picture aspect ratio with lengths of every size, against exact fractions.
    void matchesExactFractions()
    {
#ifdef __SIZEOF_INT128__
        // 5344 factors, each tried with all 43 lengths.
        const QList<double> factors = screenFactors() + aspectRatios();
        for (double f : factors) {
            for (int n : Lengths) {
                if (exact::roundMul(n, f) != roundOf(times(n, f))
                    || exact::truncMul(n, f) != truncOf(times(n, f))
                    || exact::truncDiv(n, f) != truncQuotient(n, f))
                    QFAIL(qPrintable(QStringLiteral("n = %1, f = %2").arg(n).arg(f, 0, 'g', 17)));
            }
        }
        const QList<double> screens = screenFactors();
        // Strides of 7 and 97 take 743 × 54 pairs of the 5200 screen factors rather than all of
        // them.
        for (qsizetype i = 0; i < screens.size(); i += 7) {
            for (qsizetype j = 0; j < screens.size(); j += 97) {
                const double a = screens[i];
                const double b = screens[j];
                for (int n : Lengths) {
                    if (exact::truncMulMean(n, a, b) != truncOf(timesMean(n, a, b)))
                        QFAIL(qPrintable(QStringLiteral("n = %1, a = %2, b = %3")
                                             .arg(n)
                                             .arg(a, 0, 'g', 17)
                                             .arg(b, 0, 'g', 17)));
                }
            }
        }
#else
        // Without 128-bit integers the reference fractions cannot be built, so the sweep is
        // skipped.
        QSKIP("no 128-bit integers on this compiler");
#endif
    }

    void fontSizes_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("backToPixels");
        // The rows fit a factor of three quarters one way and four thirds back: 13 × 0.75 = 9.75
        // gives 10 points, and 10 × 4 / 3 = 13.33 gives 13 pixels.
        QTest::newRow("main window") << 13 << 10 << 13;
        QTest::newRow("banner") << 24 << 18 << 24;
        // 2 pixels are 1.5 points, rounded away from zero to 2, and 2 points are 2.67 pixels,
        // giving 3, so the round trip does not return 2.
        QTest::newRow("half away, 1.5") << 2 << 2 << 3;
        QTest::newRow("half away, 4.5") << 6 << 5 << 7;
        QTest::newRow("half away, -1.5") << -2 << -2 << -3;
        QTest::newRow("zero") << 0 << 0 << 0;
        // INT_MAX × 0.75 = 1610612735.25 gives 1610612735, and that times 4 / 3 is 2147483646.67,
        // which rounds to INT_MAX.
        QTest::newRow("INT_MAX") << INT_MAX << 1610612735 << INT_MAX;
    }
    void fontSizes()
    {
        QFETCH(int, pixels);
        QFETCH(int, points);
        QFETCH(int, backToPixels);
        QCOMPARE(exact::pixelsToPoints(pixels), points);
        QCOMPARE(exact::pointsToPixels(points), backToPixels);
    }

    void pointsToPixels_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("pixels");
        // 15 × 4 / 3 = 20 exactly; 28 × 4 / 3 = 37.33 gives 37.
        QTest::newRow("1024x768 main window") << 15 << 20;
        QTest::newRow("1024x768 banner") << 28 << 37;
        QTest::newRow("one third down") << 1 << 1;
        QTest::newRow("two thirds up") << 2 << 3;
        QTest::newRow("negative") << -2 << -3;
        // INT_MIN × 4 / 3 is below the int range and saturates.
        QTest::newRow("INT_MIN saturates") << INT_MIN << INT_MIN;
    }
    void pointsToPixels()
    {
        QFETCH(int, points);
        QFETCH(int, pixels);
        QCOMPARE(exact::pointsToPixels(points), pixels);
    }

    // Asserts stop a debug build at the call; release builds give a defined answer.
    void nonFiniteInRelease()
    {
#ifdef QT_NO_DEBUG
        QCOMPARE(exact::roundMul(3, HUGE_VAL), INT_MAX);
        QCOMPARE(exact::roundMul(-3, HUGE_VAL), INT_MIN);
        QCOMPARE(exact::truncMul(3, -HUGE_VAL), INT_MIN);
        QCOMPARE(exact::truncMul(3, std::nan("")), 0);
        QCOMPARE(exact::truncMul(0, HUGE_VAL), 0);
        QCOMPARE(exact::truncMulMean(3, HUGE_VAL, -HUGE_VAL), 0);
        QCOMPARE(exact::truncMulMean(3, 1.0, HUGE_VAL), INT_MAX);
        // Division by zero saturates toward the sign of n; a NaN divisor gives 0.
        QCOMPARE(exact::truncDiv(3, 0.0), INT_MAX);
        QCOMPARE(exact::truncDiv(-3, 0.0), INT_MIN);
        QCOMPARE(exact::truncDiv(3, HUGE_VAL), 0);
        QCOMPARE(exact::truncDiv(3, std::nan("")), 0);
#else
        QSKIP("assertions are on in this build");
#endif
    }

    void proportionalSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("slot");
        QTest::addColumn<QSize>("expected");
        // The picture is scaled until one side meets the slot and the other stays within it. 200 ×
        // 100 in 100 × 100 gives 100 × 50.
        QTest::newRow("wide takes the width") << QSize(200, 100) << QSize(100, 100) << QSize(100, 50);
        QTest::newRow("wide, too high: takes the height")
            << QSize(200, 100) << QSize(100, 40) << QSize(80, 40);
        QTest::newRow("wide, exactly the height") << QSize(200, 100) << QSize(100, 50) << QSize(100, 50);
        QTest::newRow("tall takes the height") << QSize(100, 200) << QSize(100, 100) << QSize(50, 100);
        QTest::newRow("tall, too wide: takes the width")
            << QSize(100, 200) << QSize(30, 100) << QSize(30, 60);
        QTest::newRow("square in a tall slot") << QSize(50, 50) << QSize(50, 75) << QSize(50, 50);
        QTest::newRow("square in a wide slot") << QSize(50, 50) << QSize(127, 96) << QSize(96, 96);
        QTest::newRow("square scaled up") << QSize(1, 1) << QSize(127, 127) << QSize(127, 127);
        QTest::newRow("one pixel") << QSize(1, 1) << QSize(1, 1) << QSize(1, 1);
        // Height 1 × 1 / 2 = 0.5 truncates to 0, so a side can come out empty.
        QTest::newRow("wide in one pixel") << QSize(2, 1) << QSize(1, 1) << QSize(1, 0);
        QTest::newRow("thin line across") << QSize(1000, 1) << QSize(127, 127) << QSize(127, 0);
        QTest::newRow("thin line down") << QSize(1, 1000) << QSize(127, 127) << QSize(0, 127);
        // 100 / 3 = 33.33 truncates to 33.
        QTest::newRow("a third wide") << QSize(3, 1) << QSize(100, 100) << QSize(100, 33);
        QTest::newRow("a third tall") << QSize(1, 3) << QSize(100, 100) << QSize(33, 100);
        // The stored ratio 5/3 is above 5/3 and 3/5 below 3/5: doubles would give 30 here.
        QTest::newRow("5:3, exact quotient") << QSize(5, 3) << QSize(50, 100) << QSize(50, 29);
        QTest::newRow("3:5, exact product") << QSize(3, 5) << QSize(100, 50) << QSize(29, 50);
        // 200 × 4000 / 6000 = 133.33 gives 133.
        QTest::newRow("large photo") << QSize(6000, 4000) << QSize(200, 299) << QSize(200, 133);
        // A picture or slot with no area, or an invalid one, gives 0 × 0.
        QTest::newRow("empty picture") << QSize(0, 0) << QSize(127, 127) << QSize(0, 0);
        QTest::newRow("no width") << QSize(0, 10) << QSize(127, 127) << QSize(0, 0);
        QTest::newRow("no height") << QSize(10, 0) << QSize(127, 127) << QSize(0, 0);
        QTest::newRow("invalid picture") << QSize() << QSize(127, 127) << QSize(0, 0);
        QTest::newRow("empty slot") << QSize(10, 10) << QSize(0, 127) << QSize(0, 0);
        QTest::newRow("negative slot") << QSize(10, 10) << QSize(-5, 127) << QSize(0, 0);
    }
    void proportionalSize()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, slot);
        QFETCH(QSize, expected);
        QCOMPARE(::proportionalSize(picture, slot), expected);
    }
};

REGISTER_TEST(ExactTest);
#include "test_exact.moc"
