#pragma once
// Scales of the С1-73 front panel: the gain and time-base steps, the sweep
// sawtooth and its synchronisation to the signal on the Y input.

#include <array>
#include <functional>

inline constexpr std::array<double, 12> VoltsPerDivTable = {50, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01};
inline constexpr std::array<double, 18> SecPerDivTable = {0.05, 0.02, 0.01, 5e-3, 2e-3, 1e-3, 5e-4, 2e-4, 1e-4,
                                                          5e-5, 2e-5, 1e-5, 5e-6, 2e-6, 1e-6, 5e-7, 2e-7, 1e-7};

// The table value of a step switch, divided further by the fine knob
// (FineValue / 200) when the fine knob is not fixed. A step outside the
// table takes the nearest end; a fine value of 0 counts as fixed.
double StepScale(const double* Table, int Count, int Step, bool FineFixed, int FineValue);
inline double VoltsPerDivAt(int Step, bool FineFixed = true, int FineValue = 0)
{
    return StepScale(VoltsPerDivTable.data(), int(VoltsPerDivTable.size()), Step, FineFixed, FineValue);
}
inline double SecPerDivAt(int Step, bool FineFixed = true, int FineValue = 0)
{
    return StepScale(SecPerDivTable.data(), int(SecPerDivTable.size()), Step, FineFixed, FineValue);
}

// Position of the sweep at model time T, in divisions 0 .. 10, for a sweep
// that starts at T = 0 (the front panel gives the time since its trace's
// start).
double SweepDivs(double T, double SecPerDiv);

// Where the hundredth of a second that TimeOfDay falls in begins, the step
// of the laboratory's 100 Hz pulses; a trace starts here unless its sweep is
// synchronised to its signal (SyncStart).  It is the first double whose
// hundredths, counted as the pulse generator counts them (trunc(T·100)), are
// the reading's: the hundredth itself has no exact double, and a reading's
// double may lie just below the hundredth it is written as (0.29 s is
// 0.28999… and counts in the hundredth of 0.28).  The first sample of a trace
// that starts here is in the new pulse period, so work 3's ring-down starts
// at its first maximum.
double TraceStart(double TimeOfDay);

// The lowest and highest values of a signal over an interval, with their
// instants.
struct TSignalSpan {
    double TMin = 0, Min = 0, TMax = 0, Max = 0;
};

// The span of Signal over [T0, T1] from Steps + 1 evenly spaced values (at
// most 65): each extreme is the higher of the ends and the best peak among
// the values, refined by Refine steps of a golden-section search between the
// values beside it, so that a peak or an edge between them is found at its
// height.  With RefineEnds an end that is higher than the value beside it is
// refined too, within the step next to it, where a peak just inside the
// interval lies.  A peak narrower than the steps, away from the values, is
// missed.
TSignalSpan SignalSpan(const std::function<double(double)>& Signal, double T0, double T1, int Steps, int Refine,
                       bool RefineEnds = false);

// What the sync search finds of Signal from From (a hundredth, from
// TraceStart), looking at most a tick (the laboratory timer's, in seconds)
// ahead: the first instant at or after From at which the signal rises
// through the middle of its swing, to the resolution of the time's doubles,
// and the time from there to the next such rise, a period of a periodic
// signal.  Period is 0, and Rise From, when there is no such crossing within
// a tick of From or the next one comes more than a tick later: a DC level,
// no signal, a signal slower than the timer.  A periodic signal whose
// period is no longer than the tick (from 20 Hz up at 50 ms) is found
// whatever its phase at From: its swing is taken from the turns of the
// search's scans, and where the scans over one tick hold none (a period
// just under the tick, with its turns at the scans' ends) from a scan over
// two ticks; a next rise just a tick later (20 Hz itself) counts as within
// the tick, whatever the rounding of the times.  It costs at most about 950
// values of the signal.
struct TSignalRhythm {
    double Rise = 0;
    double Period = 0;
};
TSignalRhythm SignalRhythm(double From, const std::function<double(double)>& Signal, double Tick);

// Where a sweep synchronised to Signal starts: the rise SignalRhythm finds,
// or From itself where it finds none.  The start falls at the same phase of
// a periodic signal in every trace, so its picture stands still whatever
// its frequency.  Every trace of a signal whose period is no longer than
// the tick (20 Hz and up at 50 ms) starts so, whatever its waveform; no
// trace of a slower one does: each starts on its hundredth.
double SyncStart(double From, const std::function<double(double)>& Signal, double Tick);
