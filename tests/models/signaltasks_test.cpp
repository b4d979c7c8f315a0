// Variant tasks and the Lissajous sampling.

#include "models/signaltasks.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numeric>
#include <tuple>
#include <utility>

namespace {

TEST(SignalTasks, AmplitudeAndFrequencyWork)
{
    for (auto [n, amplitude, frequency] : {std::tuple(0, 3.0, 2000.0), {17, 0.02, 500.0}, {100, 8.0, 200.0}}) {
        EXPECT_EQ(APSignalTask(n).Amplitude, amplitude) << n;
        EXPECT_EQ(APSignalTask(n).Frequency, frequency) << n;
    }
    for (int n = 1; n + 56 <= 100; ++n) {
        EXPECT_EQ(APSignalTask(n).Amplitude, APSignalTask(n + 56).Amplitude);
        EXPECT_EQ(APSignalTask(n).Frequency, APSignalTask(n + 56).Frequency);
    }
    EXPECT_EQ(APSignalTask(14).Amplitude, APSignalTask(0).Amplitude);
    EXPECT_EQ(APSignalTask(16).Frequency, APSignalTask(0).Frequency);
}

TEST(SignalTasks, LissajousWork)
{
    EXPECT_EQ(LissajouTask(0).Amplitude, 3.0);
    EXPECT_EQ(LissajouTask(12).Amplitude, 0.8);
    // Numbers below zero only reach here from code: taken as training.
    for (auto [n, frequency] : {std::pair(0, 40000.0), {12, 40000.0}, {7, 100000.0}, {11, 20000.0}, {-5, 40000.0}})
        EXPECT_EQ(LissajouTask(n).Frequency, frequency) << n;
}

TEST(SignalTasks, LissajousSampling)
{
    // Far apart or missing frequencies: a band, 400 samples over a little
    // more than one period of the lower frequency.
    for (auto [f1, f2, interval] : {std::tuple(100000.0, 0.1, 2.6e-4), {0.1, 100000.0, 2.6e-4},
                                    {0.0005, 0.0002, 0.00001}, {0.0, 1000.0, 1.04 / 400 / 0.0001 / 1000}}) {
        EXPECT_EQ(LissajousSampling(f1, f2).Count, 400) << f1 << " " << f2;
        EXPECT_NEAR(LissajousSampling(f1, f2).Interval, interval, 1e-15) << f1 << " " << f2;
    }
    // Every figure p:q up to 10, exact or typed to four decimals or to the
    // hertz, is a smooth curve: at most a degree of the faster signal a
    // sample, over the whole closed figure (p periods of the faster).
    for (double fmax : {2000.0, 100000.0})
        for (int p = 1; p <= 10; ++p)
            for (int q = 1; q <= p; ++q)
                for (double f : {fmax * q / p, std::round(fmax * q / p * 1e4) / 1e4, std::round(fmax * q / p)}) {
                    const TTraceSampling s = LissajousSampling(fmax, f);
                    EXPECT_LE(s.Interval * fmax * 360, 1.0) << fmax << " " << f;
                    EXPECT_GE(s.Count * s.Interval * fmax, p / std::gcd(p, q) - 1e-9) << fmax << " " << f;
                }
}

} // namespace
