// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Round and Trunc of an integer times (or divided by) a stored double, taken on the exact real value
// of the product or quotient. A product first rounded to a double can land on a tie (25 × 2.1 gives
// 52.5 in doubles, while the stored 2.1 is slightly above 2.1, so the true product rounds to 53).
//
// Every function here is exact on all finite inputs and all int values of n. A result outside the
// int range saturates to INT_MIN or INT_MAX. A non-finite factor (or a zero divisor) is a programming
// error: it asserts in debug builds and gives 0 or the saturated value of its sign in release builds.
namespace exact {

// Round(n × f): to the nearest integer, halves to the even neighbour.
int roundMul(int n, double f);

// Trunc(n × f): toward zero.
int truncMul(int n, double f);

// Trunc(n × (a + b) / 2), with the exact sum of a and b (not rounded to a double).
int truncMulMean(int n, double a, double b);

// Trunc(n / d), toward zero, d nonzero (either sign).
int truncDiv(int n, double d);

// Font sizes at 96 dots per inch: pixels × 72 / 96 points and back, to the nearest integer, halves
// away from zero.
int pixelsToPoints(int px);
int pointsToPixels(int pt);

} // namespace exact
