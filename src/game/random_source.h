// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

// The deal's random generator: seeded from the clock and drawing uniformly from 0 to n - 1.
// Tests put a scripted one in its place.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void seedFromClock() = 0;
    virtual int draw(int n) = 0;
};

class ClockSeededRandom : public RandomSource
{
public:
    void seedFromClock() override;
    int draw(int n) override;

    // A seed from a high-resolution clock: two seeds taken microseconds apart differ.
    static std::uint64_t clockSeed();

private:
    std::mt19937_64 m_engine { clockSeed() };
};
