#pragma once
// Picture model of the oscilloscope screen: the green graticule and the
// trace of the beam sampled from two deflection sources.

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <cstdint>
#include <functional>
#include <vector>

#include "scope/frameraster.h"

class QPainter;
class TCanvas;

// Voltage at an oscilloscope input for model time T (seconds).
using TSignalSource = std::function<double(double T)>;
// Beam deflection in divisions for model time T; may clear Visible to blank
// the beam for this sample.
using TScreenDeflection = std::function<void(double& V, bool& Visible, double T)>;

// Where a trace starts, and what is known there of the Y signal's rhythm.
struct TTraceStart {
    double T = 0;
    // The signal's period from T; 0 when none is known (no signal, or one
    // slower than the timer's tick).
    double Period = 0;
    // The signal repeats itself every Period, as a generator's does, so a
    // column that holds a period covers the swing of its first period.
    // Otherwise (a ring-down dying away after each pulse) each such column
    // is searched at steps of a fraction of the period.
    bool Repeats = false;
};

// Pen of one trace segment: width in pixels and colour.
struct TTracePen {
    int Width = 1;
    QRgb Color = 0;
    bool operator==(const TTracePen&) const = default;
};

// The pen for a segment whose ends are `d` pixels apart (Manhattan), with the
// screen's focus (0 blurred .. 1 sharp) and brightness (0 .. 2).
TTracePen TracePen(int d, double focus, double brightness);

class TOscScreen {
public:
    TOscScreen();
    TOscScreen(const TOscScreen&) = delete;
    TOscScreen& operator=(const TOscScreen&) = delete;

    double VertDivs = 0;
    double PixelsPerDiv = 0;
    int CenterY = 0;
    QImage Graticule;
    int Width = 0;
    int Height = 0;
    int HorzDivs = 0;
    bool BeamOn = false;
    TScreenDeflection OnXValue;
    TScreenDeflection OnYValue;
    double Brightness = 1.0;
    double Focus = 0.0;

    // Model time in seconds of the day; the platform clock unless replaced.
    std::function<double()> TimeOfDay;
    // Uniform numbers in [0, 1) for the sampling jitter; a built-in
    // generator when unassigned.
    std::function<double()> Random;
    // Where a trace starts, given the hundredth of a second it falls in (see
    // TraceStart), with the signal's period there: the front panel
    // synchronises its sweep here.  Unassigned, every trace starts on the
    // hundredth, its signal's period unknown.
    std::function<TTraceStart(double Hundredth)> OnTraceStart;
    // X is a sweep, running across the screen evenly in time.  Where a pixel
    // column's time holds a period of the signal, or the signal bends faster
    // than the samples follow, the column shows the whole span the signal
    // covers in its time, as a beam sweeping the screen draws every
    // excursion: a fast signal at a slow time base is a solid band, whatever
    // the samples alias to.
    bool TimeSweep = false;

    void DrawGraticule();
    // Draws the graticule and one sweep of N + 1 samples spread over
    // Duration seconds, starting now.
    void DrawTrace(TCanvas& Canvas, int N, double Duration);
    void DrawTrace(QPainter& Canvas, int N, double Duration);
    // Where the last trace's frame differs from the one before (none: it
    // may differ anywhere).
    std::optional<QRegion> TakeChange() { return m_restorer.TakeChange(); }

private:
    // Sampling of the trace; Draw(from, to, pen) gets every segment, from the
    // pen position as line-to leaves it.
    template <class Seg>
    void Sample(int N, double Duration, Seg&& Draw);

    double NextJitter();

    std::uint64_t m_jitter;
    paint::FrameRestorer m_restorer;
    std::uint64_t m_graticuleGen = 0;
};
