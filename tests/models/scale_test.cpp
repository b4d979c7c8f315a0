#include "models/s1_73scale.h"

#include "models/generator.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>

TEST(S1_73Scale, StepTables)
{
    const double volts[] = {50, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01};
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(VoltsPerDivAt(i), volts[i]) << i;
    const double secs[] = {0.05, 0.02, 0.01, 5e-3, 2e-3, 1e-3, 5e-4, 2e-4, 1e-4,
                           5e-5, 2e-5, 1e-5, 5e-6, 2e-6, 1e-6, 5e-7, 2e-7, 1e-7};
    for (int i = 0; i < 18; ++i)
        EXPECT_DOUBLE_EQ(SecPerDivAt(i), secs[i]) << i;
    // Out of range steps take the ends; the fine knob divides further.
    EXPECT_DOUBLE_EQ(VoltsPerDivAt(40), 0.01);
    EXPECT_DOUBLE_EQ(SecPerDivAt(-1), 0.05);
    EXPECT_DOUBLE_EQ(VoltsPerDivAt(0, false, 100), 100.0);
    EXPECT_DOUBLE_EQ(VoltsPerDivAt(0, false, 0), 50.0);
}

TEST(S1_73Scale, SweepPositionAtAGivenTime)
{
    // 1 ms/div: a sweep of 10 ms.
    EXPECT_NEAR(SweepDivs(0.0, 1e-3), 0.0, 1e-9);
    EXPECT_NEAR(SweepDivs(0.0025, 1e-3), 2.5, 1e-9);
    EXPECT_NEAR(SweepDivs(0.0125, 1e-3), 2.5, 1e-9);
    EXPECT_NEAR(SweepDivs(43200.0075, 1e-3), 7.5, 1e-6);
    // Late in the day at the fastest sweep the position stays within 0..10.
    const double x = SweepDivs(86399.123456789, 1e-7);
    EXPECT_GE(x, 0.0);
    EXPECT_LE(x, 10.0);
    EXPECT_EQ(SweepDivs(1.0, 0.0), 0.0);
    EXPECT_EQ(SweepDivs(std::nan(""), 1e-3), 0.0);
}

TEST(S1_73Scale, ASynchronisedSweepStandsStillAtEveryTimeBase)
{
    // Work 4 at 470 Hz, a typed 1000.5 Hz and work 1's 40 kHz, all of 3 V,
    // drawn from clock readings in different hundredths (0.29 s is a double
    // just below its hundredth): the trace starts at the signal's rising
    // zero, the first after the hundredth, to a twentieth of the finest
    // column's time (1e-6 s over 800 columns).
    for (double f : {470.0, 1000.5, 40000.0}) {
        const auto sine = [f](double t) { return 3 * std::sin(2 * M_PI * f * t); };
        for (int step = 0; step < 18; ++step) {
            const double columnTime = 10 * SecPerDivAt(step) / 800;
            std::vector<int> first;
            for (double now : {0.29, 36000.0537, 86399.7012}) {
                const double from = TraceStart(now);
                const double start = SyncStart(from, sine, 0.05);
                ASSERT_GE(start, from);
                ASSERT_LT(start, from + 1 / f);
                ASSERT_LT(std::abs(sine(start)), 3 * 2 * M_PI * f * 1.25e-9 / 20) << f << " Hz at " << now;
                ASSERT_GT(sine(start + 0.25 / f), 0) << f << " Hz at " << now;
                // The picture at 1 V a division, 80 pixels to a division.
                std::vector<int> rows;
                for (int c = 0; c <= 800; ++c)
                    rows.push_back(int(sine(start + c * columnTime) * 80));
                if (first.empty())
                    first = rows;
                for (int c = 0; c <= 800; ++c)
                    ASSERT_NEAR(rows[c], first[c], 1) << f << " Hz, " << SecPerDivAt(step) << " s/div, column " << c;
            }
        }
    }
    // A DC level, no signal and a signal slower than the timer start on the
    // hundredth.
    const double from = TraceStart(36000.0537);
    EXPECT_EQ(SyncStart(from, [](double) { return 1.5; }, 0.05), from);
    EXPECT_EQ(SyncStart(from, nullptr, 0.05), from);
    EXPECT_EQ(SyncStart(from, [](double t) { return std::sin(2 * M_PI * 15 * t); }, 0.05), from);
}

TEST(S1_73Scale, EveryWaveformFrom20HzStartsAtOnePhaseInEveryTick)
{
    // At 20 Hz a period is as long as the tick, and just above a little
    // shorter: the scans over a tick may hold its turns only at their ends,
    // and its next rise comes at the tick's very end.  A sine rises through
    // its middle at phase 0, a square and a sawtooth at phase ½.
    std::mt19937_64 g(41);
    std::uniform_real_distribution<double> day(0, 86399);
    for (int wave : {gwSine, gwSquare, gwSawtooth})
        for (double f : {20.0, 20.01, 20.3, 20.7, 12345.6}) {
            const auto signal = [&](double t) { return GeneratorValue(wave, f, 3, 0, t); };
            int off = 0;
            for (int i = 0; i < 4000; ++i) {
                const double start = SyncStart(TraceStart(day(g)), signal, 0.05);
                const double phase = f * start - std::floor(f * start) - (wave == gwSine ? 0 : 0.5);
                off += std::abs(phase - std::round(phase)) > 1e-4;
            }
            EXPECT_EQ(off, 0) << "waveform " << wave << " at " << f << " Hz";
        }
}
