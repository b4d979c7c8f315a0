#include "models/s1_73scale.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

double StepScale(const double* Table, int Count, int Step, bool FineFixed, int FineValue)
{
    double v = Table[std::clamp(Step, 0, Count - 1)];
    if (!FineFixed && FineValue != 0)
        v /= FineValue / 200.0;
    return v;
}

double SweepDivs(double T, double SecPerDiv)
{
    const double period = 10 * SecPerDiv;
    if (!(period > 0) || !std::isfinite(T))
        return 0;
    const double k = std::floor(T / period);
    const double x = ((T - k * period) / period) * 10;
    return std::clamp(x, 0.0, 10.0);
}

double TraceStart(double TimeOfDay)
{
    if (!std::isfinite(TimeOfDay))
        return TimeOfDay;
    const double k = std::trunc(TimeOfDay * 100);
    const auto counts = [k](double t) { return std::trunc(t * 100) >= k; };
    // k / 100 lies within a unit in the last place of the first double that
    // counts; the bounds keep absurd clocks from spinning.
    double t0 = k / 100;
    for (int step = 0; step < 64 && !counts(t0); ++step)
        t0 = std::nextafter(t0, HUGE_VAL);
    for (int step = 0; step < 64 && counts(std::nextafter(t0, -HUGE_VAL)); ++step)
        t0 = std::nextafter(t0, -HUGE_VAL);
    return t0;
}

namespace {

using TSignal = std::function<double(double)>;

// Golden-section search for a local maximum of Sign·f between A and C, with B
// between them holding a value FB (already times Sign) no lower than theirs.
void RefineExtreme(const TSignal& f, double Sign, double A, double& B, double& FB, double C, int Steps)
{
    constexpr double g = 0.3819660112501051; // 2 minus the golden ratio
    for (int i = 0; i < Steps; ++i) {
        const bool right = C - B > B - A;
        const double x = right ? B + g * (C - B) : B - g * (B - A);
        if (x == B)
            break; // down to the resolution of the doubles
        const double fx = Sign * f(x);
        if (fx > FB) {
            (right ? A : C) = B;
            B = x;
            FB = fx;
        } else {
            (right ? C : A) = x;
        }
    }
}

// The highest of Sign·f's local maxima among samples: a sample no lower
// than its two neighbours, with them.  Refined between its neighbours it
// gives a true local maximum of the signal, which a best sample at the end
// of a run, with the peak beyond it, would not.  Of equal ones a sample as
// high as both neighbours (a flat top, a square's) is taken, and taken as
// it is: the search would only walk along the top.
struct TPeak {
    double V = -HUGE_VAL, A = 0, B = 0, C = 0;
    bool Flat = false;

    // Takes in the signal's values Values[0..n] at times T(j).
    template <class Times>
    void Consider(const double* Values, int n, double Sign, Times T)
    {
        for (int j = 1; j < n; ++j) {
            const double v = Sign * Values[j];
            const double before = Sign * Values[j - 1], after = Sign * Values[j + 1];
            const bool flat = v == before && v == after;
            if ((v > V || (v == V && flat && !Flat)) && v >= before && v >= after) {
                V = v;
                A = T(j - 1);
                B = T(j);
                C = T(j + 1);
                Flat = flat;
            }
        }
    }
    bool Found() const { return V > -HUGE_VAL; }
    // The refined maximum, times Sign.
    double Refined(const TSignal& f, double Sign, int Steps, double* At = nullptr)
    {
        double b = B, fb = V;
        if (!Flat)
            RefineExtreme(f, Sign, A, b, fb, C, Steps);
        if (At)
            *At = b;
        return fb;
    }
};

constexpr int kRiseLevels = 11;
constexpr int kRiseSteps = 32;

// The span of the rise search's level: from about 50 ns (level 0, for a tick
// of 50 ms) growing fourfold to a tick.
double RiseSpan(int Level, double Tick)
{
    return std::ldexp(Tick, -2 * (kRiseLevels - 1 - Level));
}

// The first interval in which Signal rises from below Level to Level or
// above, within a tick after From; none if there is none.  AtFrom counts a
// rise at From itself, from the double before it.  Scans of 32 steps over
// spans growing fourfold from about 50 ns: the first span that holds two
// periods of a periodic signal steps at a quarter of a period or finer, so
// the first rising edge is not stepped over, and a fast signal costs only
// the short spans.  Values, when given, are the scans' values already taken
// (kRiseSteps + 1 a level, the first the same for all).
std::optional<std::pair<double, double>> FirstRise(const TSignal& Signal, double Level, double From, double Tick,
                                                   bool AtFrom, const double (*Values)[kRiseSteps + 1] = nullptr)
{
    const double firstT = AtFrom ? std::nextafter(From, -HUGE_VAL) : From;
    const double first = Values ? Values[0][0] : Signal(firstT);
    for (int level = 0; level < kRiseLevels; ++level) {
        const double span = RiseSpan(level, Tick);
        double prevT = firstT, prev = first;
        for (int j = 1; j <= kRiseSteps; ++j) {
            const double t = From + span * j / kRiseSteps;
            const double v = Values ? Values[level][j] : Signal(t);
            if (prev < Level && v >= Level)
                return std::make_pair(prevT, t);
            prevT = t;
            prev = v;
        }
    }
    return std::nullopt;
}

} // namespace

TSignalSpan SignalSpan(const TSignal& Signal, double T0, double T1, int Steps, int Refine, bool RefineEnds)
{
    constexpr int kMaxSteps = 64;
    Steps = std::clamp(Steps, 1, kMaxSteps);
    const double h = (T1 - T0) / Steps;
    const auto at = [&](int j) { return j == Steps ? T1 : T0 + j * h; };
    double v[kMaxSteps + 1];
    for (int j = 0; j <= Steps; ++j)
        v[j] = Signal(at(j));
    TSignalSpan span;
    for (double sign : {1.0, -1.0}) {
        // An end of the interval, or the best peak within it.
        const bool last = sign * v[Steps] > sign * v[0];
        double best = sign * v[last ? Steps : 0], t = at(last ? Steps : 0);
        if (RefineEnds) {
            // The end as one side of the bracket, the value beside it the other.
            const int j = last ? Steps - 1 : 1;
            if (best > sign * v[j]) {
                double b = t;
                RefineExtreme(Signal, sign, std::min(t, at(j)), b, best, std::max(t, at(j)), Refine);
                t = b;
            }
        }
        TPeak peak;
        peak.Consider(v, Steps, sign, at);
        double tPeak = 0;
        if (peak.Found()) {
            const double refined = peak.Refined(Signal, sign, Refine, &tPeak);
            if (refined > best || std::isnan(best)) {
                best = refined;
                t = tPeak;
            }
        }
        (sign > 0 ? span.Max : span.Min) = sign * best;
        (sign > 0 ? span.TMax : span.TMin) = t;
    }
    return span;
}

namespace {

// Halving [Lo, Hi], in which Signal rises to Level, down to adjacent
// doubles: the first instant at or above the level.
double RiseInstant(const TSignal& Signal, double Level, double Lo, double Hi)
{
    for (;;) {
        const double m = Lo + (Hi - Lo) / 2;
        if (!(m > Lo && m < Hi))
            return Hi;
        (Signal(m) < Level ? Lo : Hi) = m;
    }
}

} // namespace

TSignalRhythm SignalRhythm(double From, const TSignal& Signal, double Tick)
{
    const TSignalRhythm none{From, 0};
    if (!Signal || !std::isfinite(From) || !(Tick > 0))
        return none;
    // The rise search's values, taken at once: their peaks give the swing.
    // The scan that steps at an eighth of a period or finer has peaks next
    // to the signal's own, however the coarser scans alias.
    double values[kRiseLevels][kRiseSteps + 1];
    const double firstT = std::nextafter(From, -HUGE_VAL);
    const double first = Signal(firstT);
    for (int level = 0; level < kRiseLevels; ++level) {
        values[level][0] = first;
        for (int j = 1; j <= kRiseSteps; ++j)
            values[level][j] = Signal(From + RiseSpan(level, Tick) * j / kRiseSteps);
    }
    double swing[2];
    for (int k = 0; k < 2; ++k) {
        const double sign = k == 0 ? 1.0 : -1.0;
        TPeak peak;
        for (int level = 0; level < kRiseLevels; ++level)
            peak.Consider(values[level], kRiseSteps, sign,
                          [&](int j) { return j == 0 ? firstT : From + RiseSpan(level, Tick) * j / kRiseSteps; });
        if (!peak.Found()) {
            // A period just under the tick can put both its turns of this
            // kind in the first and last steps of the tick's scan; two ticks
            // hold two periods and a turn between their steps.
            constexpr int n = 2 * kRiseSteps;
            double wide[n + 1];
            const auto at = [&](int j) { return From + 2 * Tick * j / n; };
            for (int j = 0; j <= n; ++j)
                wide[j] = j == 0 ? Signal(From) : j <= kRiseSteps ? values[kRiseLevels - 1][j] : Signal(at(j));
            peak.Consider(wide, n, sign, at);
        }
        if (!peak.Found())
            return none; // no turn at all: a DC level or a slow signal
        swing[k] = sign * peak.Refined(Signal, sign, 40);
    }
    const double size = std::abs(swing[0]) + std::abs(swing[1]);
    if (!std::isfinite(size) || !(swing[0] - swing[1] > 1e-9 * size))
        return none;
    const double level = swing[1] + (swing[0] - swing[1]) / 2;
    const auto rise = FirstRise(Signal, level, From, Tick, true, values);
    if (!rise)
        return none;
    const double start = RiseInstant(Signal, level, rise->first, rise->second);
    // The next rising edge more than a tick later: a signal slower than the
    // timer, drawn from the hundredth as it comes.  A period of just the tick
    // (20 Hz at 50 ms) counts as within it, however the times round.
    const auto next = FirstRise(Signal, level, start, Tick * (1 + 1e-6), false);
    if (!next)
        return none;
    return {start, RiseInstant(Signal, level, next->first, next->second) - start};
}

double SyncStart(double From, const TSignal& Signal, double Tick)
{
    return SignalRhythm(From, Signal, Tick).Rise;
}
