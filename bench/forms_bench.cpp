// One repaint of each laboratory form and of each bridge device as the
// paint cycle runs it: the oscilloscope's front panel at 920 px, the bridge
// bench form at 1024 x 700, and the part of the bench a device covers (the
// bench behind it, the device and the controls that lie on it); both forms
// built and painted for the first time (…Cold); and the oscilloscope's
// trace of one tick with a signal on its Y input (BM_ScopeTrace…).

#include "render.h"

#include <QApplication>

#include "bridge/dblonoff.h"
#include "bridge/eldevice.h"
#include "bridge/elgalvan.h"
#include "bridge/elscale.h"
#include "bridge/elstand.h"
#include "bridge/resbridge.h"
#include "controls/oscknob.h"
#include "models/generator.h"
#include "platform/forms.h"
#include "platform/types.h"
// The front panel's header was renamed; the benchmark builds against both.
#if __has_include("scope/s1_73.h")
#include "scope/s1_73.h"
#else
#include "scope/S1_73.h"
#endif

#include <functional>
#include <memory>

namespace {

using bench::Render;

std::unique_ptr<TS1_73Form> MakeFrontPanel()
{
    auto form = std::make_unique<TS1_73Form>();
    const TPoint size = form->FitSize(TPoint(920, 600));
    form->SetBounds(0, 0, size.X, size.Y);
    form->ArrangeControls();
    form->ResetControls();
    return form;
}

std::unique_ptr<TResBridgeForm> MakeBridgeForm()
{
    auto form = std::make_unique<TResBridgeForm>(nullptr);
    form->resize(1024, 700);
    return form;
}

template <class Form>
Form& Shown(std::unique_ptr<Form> form)
{
    form->show();
    QApplication::processEvents();
    return *form.release();
}

TS1_73Form& FrontPanel()
{
    static TS1_73Form& f = Shown(MakeFrontPanel());
    return f;
}

TResBridgeForm& BridgeForm()
{
    static TResBridgeForm& f = Shown(MakeBridgeForm());
    return f;
}

void BM_FrontPanel920(benchmark::State& state)
{
    Render(state, FrontPanel());
}
BENCHMARK(BM_FrontPanel920);

void BM_FrontPanel920Cold(benchmark::State& state) { bench::RenderCold(state, MakeFrontPanel, true); }
BENCHMARK(BM_FrontPanel920Cold)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A move of the time-base switch as the mouse turns it: the switch is
// set and painted at once.
void BM_FrontPanelTimeBaseStep(benchmark::State& state)
{
    TS1_73Form& f = FrontPanel();
    int v = 0;
    for (auto _ : state) {
        f.TimeBaseSwitch->SetValue(v);
        v = (v + 1) % 12;
    }
}
BENCHMARK(BM_FrontPanelTimeBaseStep);

// One tick's trace with the power on and a generator's 5 V at 2 V a division
// on Y, the sweep synchronised to it, on a screen about as wide as on a
// 1920 x 1080 desktop (456 px): a fast signal at a slow time base, whose
// columns each hold many periods (a band), and a fast time base.
void ScopeTrace(benchmark::State& state, int waveform, double hertz, int timeBaseStep)
{
    static TS1_73Form& f = [] {
        auto form = std::make_unique<TS1_73Form>();
        const TPoint size = form->FitSize(TPoint(1500, 500));
        form->SetBounds(0, 0, size.X, size.Y);
        form->ArrangeControls();
        form->ResetControls();
        form->SetPower(true);
        form->GainSwitch->SetValue(4);
        return std::ref(Shown(std::move(form)));
    }();
    f.OnYSignal = [=](double t) { return GeneratorValue(waveform, hertz, 5, 0, t); };
    f.TimeBaseSwitch->SetValue(timeBaseStep);
    f.RepaintScreen();
    for (auto _ : state)
        f.RepaintScreen();
}

void BM_ScopeTrace100kHzAt50ms(benchmark::State& state) { ScopeTrace(state, gwSine, 1e5, 0); }
BENCHMARK(BM_ScopeTrace100kHzAt50ms);

void BM_ScopeTrace1MHzSquareAt1us(benchmark::State& state) { ScopeTrace(state, gwSquare, 1e6, 14); }
BENCHMARK(BM_ScopeTrace1MHzSquareAt1us);

// One tick of the screen with the beam on and a 1 kHz sine of two divisions,
// as the window's timer runs it: the frame drawn and put on the window. The
// panel is 920 device pixels wide at every ratio, as on one screen at
// several desktop scales, so that the ratios compare the same screen.
void BM_ScreenTick(benchmark::State& state)
{
    static TS1_73Form& f = [] () -> TS1_73Form& {
        auto form = std::make_unique<TS1_73Form>();
        const qreal dpr = form->devicePixelRatioF();
        const TPoint size = form->FitSize(TPoint(int(920 / dpr), int(600 / dpr)));
        form->SetBounds(0, 0, size.X, size.Y);
        form->ArrangeControls();
        form->ResetControls();
        TS1_73Form* p = form.get();
        form->OnYSignal = [p](double t) { return GeneratorValue(gwSine, 1000, 2 * p->VoltsPerDiv, 0, t); };
        form->SetPower(true);
        return Shown(std::move(form));
    }();
    f.RepaintScreen();
    for (auto _ : state)
        f.RepaintScreen();
}
BENCHMARK(BM_ScreenTick);

void BM_BridgeForm1024x700(benchmark::State& state)
{
    Render(state, BridgeForm());
}
BENCHMARK(BM_BridgeForm1024x700);

void BM_BridgeForm1024x700Cold(benchmark::State& state) { bench::RenderCold(state, MakeBridgeForm, true); }
BENCHMARK(BM_BridgeForm1024x700Cold)->UseManualTime()->Unit(benchmark::kMicrosecond);

void RenderDevice(benchmark::State& state, QWidget* device)
{
    TElectricStand* stand = BridgeForm().Stand();
    Render(state, *stand, QRegion(device->geometry()));
}

void BM_Galvanometer(benchmark::State& state) { RenderDevice(state, BridgeForm().Galvanometer()); }
BENCHMARK(BM_Galvanometer);

void BM_GalvanometerDial(benchmark::State& state) { Render(state, *BridgeForm().Galvanometer()->Scale()); }
BENCHMARK(BM_GalvanometerDial);

void BM_DoubleOnOff(benchmark::State& state) { Render(state, *BridgeForm().Galvanometer()->RangeSwitch()); }
BENCHMARK(BM_DoubleOnOff);

void BM_DecadeBox(benchmark::State& state) { RenderDevice(state, BridgeForm().R0()); }
BENCHMARK(BM_DecadeBox);

void BM_FourPositionResistor(benchmark::State& state) { RenderDevice(state, BridgeForm().R1()); }
BENCHMARK(BM_FourPositionResistor);

void BM_SampleResistor(benchmark::State& state) { RenderDevice(state, BridgeForm().Rx()); }
BENCHMARK(BM_SampleResistor);

void BM_DCSource(benchmark::State& state) { RenderDevice(state, BridgeForm().Source()); }
BENCHMARK(BM_DCSource);

void BM_BridgeStand(benchmark::State& state) { Render(state, *BridgeForm().Stand()); }
BENCHMARK(BM_BridgeStand);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LabApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
