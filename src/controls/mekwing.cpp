#include "controls/mekwing.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>
#include <cmath>

TMekWinGControl::TMekWinGControl(QWidget* parent) : TCustomControl(parent)
{
    SetTabStop(false);
    setFocusPolicy(Qt::NoFocus);
}

void TMekWinGControl::SetBounds(int left, int top, int width, int height)
{
    TCustomControl::SetBounds(left, top, width, height);
    m_buffer.SetWidth(width);
    m_buffer.SetHeight(height);
}

void TMekWinGControl::PaintBuffer(TCanvas& canvas)
{
    canvas.Brush.Bitmap = nullptr;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = clRed;
    canvas.FillRect(ClientRect());
}

void TMekWinGControl::RenderFrame()
{
    // Sizes can also change through alignment, which bypasses SetBounds.
    m_buffer.SetDevicePixelRatio(FrameRatio(devicePixelRatioF()));
    m_buffer.SetSize(Width(), Height());
    if (m_buffer.Empty())
        return;
    PaintBuffer(m_buffer.Canvas());
    m_buffer.Canvas().Release();
}

void TMekWinGControl::FrameChanged(const QRegion& changed)
{
    m_changed = changed;
    m_changeKnown = true;
}

void TMekWinGControl::Paint()
{
    if (!m_frameReady) {
        // A frame of the paint cycle's own, which may be painted only in
        // part or somewhere else than on the screen (a grab).
        RenderFrame();
        m_screenStale = true;
        m_deviceStale = rect();
    }
    m_frameReady = false;
    QPainter* p = Canvas()->Painter();
    const QRegion& area = m_paintRegion;
    if (p && !m_buffer.Empty() && FractionalRatio(*p)) {
        PutFractional(*p, area);
        return;
    }
    if (!p || area.rectCount() <= 1 || m_buffer.Empty()) {
        Canvas()->Draw(0, 0, m_buffer);
        return;
    }
    // Part by part: one copy of the whole frame clipped to a few small
    // parts costs as much as the whole frame.
    const QImage& img = m_buffer.Image();
    const qreal dpr = img.devicePixelRatio();
    for (const QRect& r : area)
        p->drawImage(QRectF(r), img, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
}

void TMekWinGControl::PutFractional(QPainter& p, const QRegion& area)
{
    // The frame is kept at the next whole ratio as well as at the screen's,
    // where only what changed is scaled anew.
    const QImage& img = m_buffer.Image();
    const qreal dpr = p.device()->devicePixelRatio();
    if (m_device.devicePixelRatio() != dpr || m_device.size() != QSize(qCeil(Width() * dpr), qCeil(Height() * dpr)))
        m_deviceStale = rect();
    ScaleToDevice(img, m_device, dpr, m_deviceStale);
    m_deviceStale = QRegion();
    // Each part with the device pixels it touches; the paint event's own
    // clip keeps them within it.
    DrawDevicePixels(p, m_device, area.rectCount() > 1 ? area : QRegion());
}

void TMekWinGControl::paintEvent(QPaintEvent* e)
{
    m_paintRegion = e->region();
    TCustomControl::paintEvent(e);
    m_paintRegion = QRegion();
}

void TMekWinGControl::Repaint()
{
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_frameReady};
    m_changeKnown = false;
    RenderFrame();
    m_frameReady = true;
    m_deviceStale += m_changeKnown ? m_changed : QRegion(rect());
    // Synchronous: the frame is on the screen when this returns. Where the
    // screen holds the frame before, only what changed is put there.
    if (m_changeKnown && !m_screenStale) {
        QRegion changed = m_changed;
        // At a fractional ratio a device pixel straddles a changed pixel's
        // edge and takes in its neighbour: the neighbours go with it.
        if (const qreal dpr = devicePixelRatioF(); dpr != std::floor(dpr)) {
            changed += changed.translated(1, 0) + changed.translated(-1, 0);
            changed += changed.translated(0, 1) + changed.translated(0, -1);
        }
        changed &= rect();
        if (changed.isEmpty())
            return;
        repaint(changed);
    } else {
        repaint();
    }
    // Not painted (hidden, or the window not yet on the screen): the next
    // frame cannot count on the screen.
    m_screenStale = m_frameReady;
}
