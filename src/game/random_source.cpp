// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/random_source.h"

#include <chrono>

std::uint64_t ClockSeededRandom::clockSeed()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
    return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void ClockSeededRandom::seedFromClock()
{
    // Mixed through a seed sequence, so nearby clock readings give unrelated streams.
    const std::uint64_t seed = clockSeed();
    std::seed_seq sequence { std::uint32_t(seed), std::uint32_t(seed >> 32) };
    m_engine.seed(sequence);
}

int ClockSeededRandom::draw(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
}
