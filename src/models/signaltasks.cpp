#include "models/signaltasks.h"

#include <algorithm>
#include <cmath>

namespace {
const double A7[7] = {3, 0.5, 8, 0.02, 24, 0.8, 5};
const double F8[8] = {2000, 500, 40000, 1000, 200, 5000, 100000, 4000};
const double F12[12] = {40000, 500, 5000, 1000, 4000, 200, 2000, 100000, 5000, 400, 10000, 20000};

// Index into a table of n entries; a number below zero is taken as training.
int cyclic(int N, int n)
{
    return N < 0 ? 0 : N % n;
}
}

TSignalTask APSignalTask(int N)
{
    return {A7[cyclic(N, 7)], F8[cyclic(N, 8)]};
}

TSignalTask LissajouTask(int N)
{
    return {A7[cyclic(N, 7)], F12[cyclic(N, 12)]};
}

TTraceSampling LissajousSampling(double F1, double F2)
{
    // 0.75° of the faster signal between samples: the chords lie well within
    // a pixel of the curve, and at the sizes a figure takes on the screen
    // they are a pixel or two long, so that the beam's speed still shows.
    constexpr int PerPeriod = 480;
    // What one frame may cost: a figure of many loops, the lower frequency
    // far below the higher, gets its samples further apart.
    constexpr int MostSamples = 8000;
    // Where that leaves more than 6° between samples (beyond about 130:1),
    // the loops lie within a few pixels of each other and make a band, which
    // 400 samples fill as well; thousands of long segments would only cost.
    constexpr int FewestPerPeriod = 60;
    constexpr int BandSamples = 400;
    // How far the lower signal may be from a whole number of its periods
    // when the higher one has made p of them, as a fraction of a period,
    // for the figure to close on itself: a seam of under a pixel.
    constexpr double Closing = 0.001;

    const double fmax = std::max(F1, F2);
    if (!(fmax >= 0.001))
        return {400, 0.00001};
    double r = F1 > F2 ? F2 / F1 : F1 / F2;
    if (!(r >= 0.0001))
        r = 0.0001;
    // The span in periods of the faster signal.
    double periods = std::max(1.04 / r, 10.4);
    for (int p = 1; p <= 10; ++p) {
        const double q = p * r;
        if (q >= 0.5 && std::abs(q - std::round(q)) <= Closing) {
            periods = p;
            break;
        }
    }
    // A whole number of samples to the period: a signal of whole hundreds
    // of hertz is then sampled at the same phases in every frame, since
    // every trace starts on a hundredth of a second.
    const double n = std::ceil(periods * PerPeriod);
    if (n <= MostSamples)
        return {int(n), 1 / (PerPeriod * fmax)};
    const int count = MostSamples >= FewestPerPeriod * periods ? MostSamples : BandSamples;
    return {count, periods / fmax / count};
}
