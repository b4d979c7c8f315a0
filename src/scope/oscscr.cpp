#include "scope/oscscr.h"

#include "models/s1_73scale.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/raster.h"
#include "platform/vectorstate.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

namespace {

// Truncation toward zero that never hands an out-of-range or non-finite
// double to an integer conversion.
inline int TruncClamped(double v)
{
    if (v > -1073741824.0 && v < 1073741824.0)
        return int(v);
    return v > 0 ? 1 << 30 : (v < 0 ? -(1 << 30) : 0);
}

// Clamps into [lo, hi]; NaN counts as the low end, like a huge negative value.
double ClampDivs(double v, double lo, double hi)
{
    if (std::isnan(v))
        return lo;
    return std::clamp(v, lo, hi);
}

// Black lines with the end pixel left out: [x0, x1) on row y, [y0, y1) in column x.
void HLine(QImage& img, int x0, int x1, int y)
{
    if (y < 0 || y >= img.height())
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, img.width());
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = x0; x < x1; ++x)
        line[x] = qRgb(0, 0, 0);
}

void VLine(QImage& img, int x, int y0, int y1)
{
    if (x < 0 || x >= img.width())
        return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, img.height());
    for (int y = y0; y < y1; ++y)
        reinterpret_cast<QRgb*>(img.scanLine(y))[x] = qRgb(0, 0, 0);
}

} // namespace

TTracePen TracePen(int d, double focus, double brightness)
{
    d = std::clamp(d, 0, 64);
    const double speed = (64 - d) / 128.0 + 0.5;
    double I = (focus / 2 + 0.5) * brightness * speed;
    if (!(I >= 0))
        I = 0;
    double w = ((64 - d) / 64.0 + 1) * ((1 - focus) * 9 + 1);
    if (!(w >= 1))
        w = 1;
    TTracePen pen;
    pen.Width = TruncClamped(std::min(w, 1000.0));
    if (I <= 1) {
        const int g = (TruncClamped(127 * I) + 128) % 256;
        pen.Color = qRgb(0, g, 0);
    } else {
        const int k = std::min(TruncClamped((I - 1) * 255), 255);
        pen.Color = qRgb(k, 255, k);
    }
    return pen;
}

TOscScreen::TOscScreen()
    : TimeOfDay(&Clock::TimeOfDay)
    , m_jitter(std::random_device{}() | 1u)
{
}

double TOscScreen::NextJitter()
{
    // xorshift64: cheap enough to run twice per pixel column every frame.
    m_jitter ^= m_jitter << 13;
    m_jitter ^= m_jitter >> 7;
    m_jitter ^= m_jitter << 17;
    return double(m_jitter >> 11) * (1.0 / 9007199254740992.0);
}

void TOscScreen::DrawGraticule()
{
    PixelsPerDiv = HorzDivs > 0 ? double(Width) / HorzDivs : 0.0;
    VertDivs = PixelsPerDiv > 0 ? Height / PixelsPerDiv : 0.0;
    CenterY = Height / 2;

    const int w = std::max(Width, 0), h = std::max(Height, 0);
    if (Graticule.width() != w || Graticule.height() != h || Graticule.format() != QImage::Format_RGB32)
        Graticule = QImage(w, h, QImage::Format_RGB32);
    ++m_graticuleGen;
    Graticule.fill(qRgb(0, 128, 0));
    if (w == 0 || h == 0 || PixelsPerDiv <= 0)
        return;

    for (int i = 0; i <= HorzDivs; ++i) {
        VLine(Graticule, TruncClamped(i * PixelsPerDiv), 0, Height);
        for (int j = 1; j <= 4; ++j)
            VLine(Graticule, TruncClamped((i + j / 5.0) * PixelsPerDiv), CenterY - 2, CenterY + 2);
    }
    const int n = TruncClamped(VertDivs / 2 + 1);
    const int cx = Width / 2;
    for (int i = 0; i <= n; ++i) {
        const int y = TruncClamped(i * PixelsPerDiv);
        HLine(Graticule, 0, Width, CenterY - y);
        if (i > 0)
            HLine(Graticule, 0, Width, CenterY + y);
        for (int j = 1; j <= 4; ++j) {
            const int yt = TruncClamped((i + j / 5.0) * PixelsPerDiv);
            HLine(Graticule, cx - 2, cx + 2, CenterY - yt);
            HLine(Graticule, cx - 2, cx + 2, CenterY + yt);
        }
    }
}

namespace {

// One sample of a trace.
struct TTraceSample {
    double T = 0, X = 0;
    double Row = 0; // Y in pixels, for the bend test
    int Px = 0, Py = 0;
    bool Visible = false;
    // On the way from the sample before, a pulse of the laboratory leaves
    // the straight path (see PulseIn).
    bool Kink = false;
};

// How far, in pixels, a sample may lie off the chord between its neighbours
// before the trace beside it is drawn column by column: the chords then
// miss the curve by about a pixel.  A trace smooth at its time base bends
// less, and keeps its pixels and its cost.  The chord is taken at the
// sample's own instant, so that the jitter makes no bend of a steep line.
constexpr double kBendPixels = 4;
// A column's span: values at eight steps, each extreme refined ten times,
// which finds a peak or an edge to well within a pixel.
constexpr int kSpanSteps = 8;
constexpr int kSpanRefine = 10;
// The swing of a repeating signal, taken once a trace over its first period,
// to the resolution of the doubles.
constexpr int kSwingSteps = 16;
constexpr int kSwingRefine = 40;
// A column that holds periods of a signal that does not repeat is searched
// at an eighth of a period, in at most this many steps.
constexpr int kMaxColumnSteps = 64;

void Widen(TSignalSpan& Span, const TSignalSpan& More)
{
    Span.Max = std::max(Span.Max, More.Max);
    Span.Min = std::min(Span.Min, More.Min);
}

// The row of the straight path from a to b at instant t.
double ChordAt(const TTraceSample& a, const TTraceSample& b, double t)
{
    return a.Row + (b.Row - a.Row) * (t - a.T) / (b.T - a.T);
}

// The laboratory's pulses come on the hundredths of a second, with an edge
// narrower than any column at the slow time bases: the first instant of a
// hundredth in (From, To], where the signal is looked at as well; NaN if
// there is none.
double PulseIn(double From, double To)
{
    if (!(std::trunc(To * 100) > std::trunc(From * 100)))
        return NAN;
    const double p = TraceStart(To);
    return p > From ? p : NAN;
}

} // namespace

template <class Seg>
void TOscScreen::Sample(int N, double Duration, Seg&& Draw)
{
    ClearUpperVectorState();
    TTraceStart start{TraceStart(TimeOfDay())};
    if (OnTraceStart)
        start = OnTraceStart(start.T);
    const double T0 = start.T;
    // The signal's period, where a column can hold one.
    const double period = TimeSweep && start.Period > 0 && std::isfinite(start.Period) ? start.Period : 0;
    // One sample (N = 0) only places the pen, so its interval never matters.
    const double dt = N > 0 ? Duration / N : 0.0;
    // The pen depends on the settings and the distance only.
    TTracePen pens[65];
    for (int d = 0; d <= 64; ++d)
        pens[d] = TracePen(d, Focus, Brightness);
    const std::function<double(double)> yAt = [this](double t) {
        double Y = 0;
        bool Visible = true;
        if (OnYValue)
            OnYValue(Y, Visible, t);
        return ClampDivs(Y, -100, 100);
    };
    // Rows further off the centre than the screen is high all look alike to
    // the bend test, so a signal beyond the edges costs nothing more.
    const double rowLimit = std::max(Height, 1);
    QPoint pos; // the pen position, as line-to leaves it
    int spanDone = std::numeric_limits<int>::min(); // the last column drawn as a span
    // A repeating signal's swing, taken when a column first holds a period.
    std::optional<TSignalSpan> swing;

    // The span of the signal in a column's time [t0, t1].
    const auto columnSpan = [&](double t0, double t1) {
        if (!(period > 0 && t1 - t0 >= period)) {
            TSignalSpan span = SignalSpan(yAt, t0, t1, kSpanSteps, kSpanRefine);
            if (const double p = PulseIn(t0, t1); !std::isnan(p)) {
                const double v = yAt(p);
                Widen(span, {p, v, p, v});
            }
            return span;
        }
        if (start.Repeats) {
            if (!swing)
                swing = SignalSpan(yAt, T0, T0 + period, kSwingSteps, kSwingRefine, true);
            return *swing;
        }
        // A signal that dies away from the column's start, or from a pulse
        // within it, has its extremes in the period after either; the whole
        // column is looked at as well, at an eighth of a period.  A peak
        // just inside an end counts, refined from the end.
        const int steps = int(std::clamp(std::ceil(8 * (t1 - t0) / period), double(kSpanSteps), double(kMaxColumnSteps)));
        TSignalSpan span = SignalSpan(yAt, t0, t1, steps, kSpanRefine, true);
        Widen(span, SignalSpan(yAt, t0, std::min(t1, t0 + period), kSpanSteps, kSpanRefine, true));
        if (const double p = PulseIn(t0, t1); !std::isnan(p))
            Widen(span, SignalSpan(yAt, p, std::min(t1, p + period), kSpanSteps, kSpanRefine, true));
        return span;
    };
    // Columns of a band, each the repeating signal's swing, drawn at once as
    // one block row by row: a run a row, where a column each would cost a
    // run a pixel.
    struct {
        int X0 = 0, X1 = -1, Top = 0, Bottom = 0;
    } block;
    const auto flushBlock = [&] {
        if (block.X1 < block.X0)
            return;
        const TTracePen& pen = pens[std::clamp(block.Bottom - block.Top, 0, 64)];
        const int y0 = std::max(block.Top, -pen.Width), y1 = std::min(block.Bottom, Height + pen.Width);
        for (int y = y0; y <= y1; ++y)
            Draw(QPoint(block.X0, y), QPoint(block.X1 + 1, y), pen);
        block.X1 = block.X0 - 1;
    };
    // Columns a second where X runs evenly in time from sample a to b; 0 if
    // it does not.
    const auto columnRate = [&](const TTraceSample& a, const TTraceSample& b) {
        const double rate = (b.X - a.X) / (b.T - a.T) * PixelsPerDiv;
        return rate > 0 && std::isfinite(rate) ? rate : 0.0;
    };
    // The columns from sample a's to sample b's, each as the span of the
    // signal within its time; X runs evenly in time between the two.
    const auto drawSpans = [&](const TTraceSample& a, const TTraceSample& b) {
        const double rate = columnRate(a, b);
        if (rate == 0)
            return false;
        for (int x = std::max({a.Px, spanDone + 1, 0}); x <= std::min(b.Px, Width - 1); ++x) {
            const double from = a.T + (x - a.X * PixelsPerDiv) / rate;
            const double to = a.T + (x + 1 - a.X * PixelsPerDiv) / rate;
            const double t0 = std::max(from, T0), t1 = std::min(to, T0 + Duration);
            const TSignalSpan span = columnSpan(t0, t1);
            const int top = CenterY - TruncClamped(span.Max * PixelsPerDiv);
            const int bottom = CenterY - TruncClamped(span.Min * PixelsPerDiv);
            spanDone = x;
            if (start.Repeats && period > 0 && t1 - t0 >= period) {
                if (block.X1 == x - 1 && block.Top == top && block.Bottom == bottom) {
                    block.X1 = x;
                } else {
                    flushBlock();
                    block = {x, x, top, bottom};
                }
                continue;
            }
            flushBlock();
            const int d = std::clamp(bottom - top, 0, 64);
            Draw(QPoint(x, top), d == 0 ? QPoint(x + 1, top) : QPoint(x, bottom + 1), pens[d]);
        }
        return true;
    };
    // Sample b drawn after sample a: a move, a segment from the pen position,
    // or the spans of its columns where the path bends sharply beside it.
    const auto drawTo = [&](int i, const TTraceSample& a, const TTraceSample& b, bool bent) {
        if (i == 0 || !b.Visible) {
            pos = QPoint(b.Px, b.Py);
        } else if ((bent || (period > 0 && columnRate(a, b) * period <= 1)) && drawSpans(a, b)) {
            pos = QPoint(b.Px, b.Py);
        } else {
            flushBlock();
            const int d = std::min(std::abs(b.Px - a.Px) + std::abs(b.Py - a.Py), 64);
            const QPoint to = d == 0 ? QPoint(b.Px + 1, b.Py) : QPoint(b.Px, b.Py);
            Draw(pos, to, pens[d]);
            pos = to;
        }
    };

    // Each sample is drawn once the next is known, which tells whether the
    // path bends at it.
    TTraceSample before, last; // samples i - 2 and i - 1
    bool bentBefore = false;   // the path bends at sample i - 2
    for (int i = 0; i <= N; ++i) {
        TTraceSample s;
        double X = HorzDivs / 2.0, Y = 0;
        s.Visible = true;
        const double r = (Random ? Random() : NextJitter()) * 0.1;
        s.T = (i + r) * dt + T0;
        if (OnXValue)
            OnXValue(X, s.Visible, s.T);
        if (OnYValue)
            OnYValue(Y, s.Visible, s.T);
        s.X = ClampDivs(X, -100, 100);
        Y = ClampDivs(Y, -100, 100);
        s.Row = std::clamp(Y * PixelsPerDiv, -rowLimit, rowLimit);
        s.Px = TruncClamped(s.X * PixelsPerDiv);
        s.Py = CenterY - TruncClamped(Y * PixelsPerDiv);
        const bool bentLast = TimeSweep && i >= 2 && before.Visible && last.Visible && s.Visible
                              && std::abs(last.Row - ChordAt(before, s, last.T)) > kBendPixels;
        if (TimeSweep && i >= 1 && last.Visible && s.Visible) {
            if (const double p = PulseIn(last.T, s.T); !std::isnan(p)) {
                const double row = std::clamp(yAt(p) * PixelsPerDiv, -rowLimit, rowLimit);
                s.Kink = std::abs(row - ChordAt(last, s, p)) > kBendPixels;
            }
        }
        if (i >= 1)
            drawTo(i - 1, before, last, bentBefore || bentLast || last.Kink);
        bentBefore = bentLast;
        before = last;
        last = s;
    }
    drawTo(N, before, last, bentBefore || last.Kink);
    flushBlock();
}

void TOscScreen::DrawTrace(TCanvas& Canvas, int N, double Duration)
{
    DrawTrace(*Canvas.Painter(), N, Duration);
}

void TOscScreen::DrawTrace(QPainter& Canvas, int N, double Duration)
{
    int scale = 1;
    if (QImage* img = DirectTarget(Canvas, nullptr, &scale)) {
        // The frame still holds the last trace over the graticule: only the
        // tiles it covered are copied back.
        m_restorer.Restore(*img, Graticule, m_graticuleGen);
        if (!BeamOn || N < 0)
            return;
        raster::RunSink target(img, scale, nullptr, m_restorer.Tiles());
        Sample(N, Duration, [&](QPoint a, QPoint b, const TTracePen& pen) {
            if (pen.Width <= 1)
                RasterThinLine(target, a.x(), a.y(), b.x(), b.y(), pen.Color);
            else
                RasterWideLine(target, a.x(), a.y(), b.x(), b.y(), pen.Width, pen.Color);
        });
        return;
    }

    m_restorer.Invalidate();
    Canvas.drawImage(0, 0, Graticule);
    if (!BeamOn || N < 0)
        return;
    // A scaled or clipped canvas: the same pixels as above, each run filled
    // through the painter.
    Canvas.save();
    Canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Only what can show is rasterised: the screen, and the clip within it.
    QRect visible = Canvas.worldTransform().inverted().mapRect(QRect(0, 0, Canvas.device()->width(), Canvas.device()->height()));
    if (Canvas.hasClipping())
        visible &= Canvas.clipBoundingRect().toAlignedRect();
    visible = visible.adjusted(-1, -1, 1, 1);
    const raster::Clip clip{visible.left(), visible.top(), visible.right(), visible.bottom()};
    Sample(N, Duration, [&](QPoint a, QPoint b, const TTracePen& pen) {
        const QColor c = QColor::fromRgb(pen.Color);
        auto span = [&](int x0, int x1, int y) { Canvas.fillRect(QRect(x0, y, x1 - x0 + 1, 1), c); };
        if (pen.Width <= 1)
            raster::ThinLine(a.x(), a.y(), b.x(), b.y(), clip, span);
        else
            raster::WideLine(a.x(), a.y(), b.x(), b.y(), pen.Width, clip, span);
    });
    Canvas.restore();
}
