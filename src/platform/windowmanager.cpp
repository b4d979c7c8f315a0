#include "platform/windowmanager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#ifdef LAB_HAVE_XCB
#include <xcb/xcb.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace WindowManager {

namespace {
#if defined(LAB_HAVE_XCB) && QT_CONFIG(xcb)
// The connection to the X server, for a window that has its own on it;
// none elsewhere.
xcb_connection_t* DesktopConnection(const QWidget* w)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !w->internalWinId())
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}
#endif
} // namespace

void KeepTitleEmpty(QWidget* w)
{
#if defined(LAB_HAVE_XCB) && QT_CONFIG(xcb)
    xcb_connection_t* c = DesktopConnection(w);
    if (!c)
        return;
    const auto win = xcb_window_t(w->internalWinId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), 8, 0, "");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(c);
#else
    (void)w;
#endif
}

int TitleWidth(const QString& title)
{
    if (title.isEmpty())
        return 0;
    // Window managers draw titles bold, in the desktop's title font.  The
    // frame holds the window's icon and three buttons (minimise, maximise,
    // close), each about as wide as the title bar is high, and pads the
    // text on both sides.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics fm(font);
    const int button = fm.height() + 4;
    return fm.horizontalAdvance(title) + 4 * button + 2 * fm.height();
}

QMargins FrameMarginsOf(const QWidget* w)
{
    if (QWindow* h = w->windowHandle(); h && !h->frameMargins().isNull())
        return h->frameMargins();
    for (QWidget* o : QApplication::topLevelWidgets())
        if (o != w && o->isVisible() && o->windowHandle() && !o->windowHandle()->frameMargins().isNull())
            return o->windowHandle()->frameMargins();
    return {};
}

#if defined(LAB_HAVE_XCB) && QT_CONFIG(xcb)
void SetTransientFor(QWidget* w, QWidget* owner)
{
    xcb_connection_t* c = DesktopConnection(w);
    if (!c)
        return;
    const auto win = xcb_window_t(w->internalWinId());
    if (owner) {
        const auto o = xcb_window_t(owner->winId());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &o);
    } else {
        xcb_delete_property(c, win, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(c);
}

void Activate(QWidget* w)
{
    xcb_connection_t* c = DesktopConnection(w);
    if (!c) {
        w->activateWindow();
        return;
    }
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xcb_window_t(w->internalWinId());
    ev.type = Atom(c, "_NET_ACTIVE_WINDOW");
    // As a pager asks for the user: the student returns to the window after
    // another (a message box, the calculator), and a window manager that
    // keeps programs from stealing the focus would hold back a program's
    // own request, which bears the time of its last event, from before the
    // other window came.
    ev.data.data32[0] = 2;
    ev.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

void AllowMaximise(QWidget* w)
{
    xcb_connection_t* c = DesktopConnection(w);
    if (!c)
        return;
    // The Motif hints: flags, functions, decorations, input mode, status.
    // Functions given and not all of them: the maximise function is added.
    enum : std::uint32_t { FlagFunctions = 1, FunctionAll = 1, FunctionMaximise = 0x10 };
    const auto win = xcb_window_t(w->internalWinId());
    const xcb_atom_t hints = Atom(c, "_MOTIF_WM_HINTS");
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, win, hints, hints, 0, 5), nullptr);
    if (r && r->format == 32 && xcb_get_property_value_length(r) == 5 * 4) {
        std::uint32_t v[5];
        std::memcpy(v, xcb_get_property_value(r), sizeof v);
        if ((v[0] & FlagFunctions) && !(v[1] & (FunctionAll | FunctionMaximise))) {
            v[1] |= FunctionMaximise;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, hints, hints, 32, 5, v);
            xcb_flush(c);
        }
    }
    std::free(r);
}

void AwaitRelease(QWidget* w)
{
    xcb_connection_t* c = DesktopConnection(w);
    if (!c)
        return;
    const auto win = xcb_window_t(w->internalWinId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    // Let go of, the window is back on the root with its state withdrawn
    // (0) or gone.  The window manager answers within milliseconds; one
    // that never does costs the opening a quarter of a second.
    auto released = [&] {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, win), nullptr);
        xcb_get_property_reply_t* state =
            xcb_get_property_reply(c, xcb_get_property(c, 0, win, wmState, wmState, 0, 1), nullptr);
        const bool onRoot = !tree || tree->parent == root;
        const bool withdrawn = !state || state->type == XCB_ATOM_NONE || xcb_get_property_value_length(state) < 4 ||
                               *static_cast<const std::uint32_t*>(xcb_get_property_value(state)) == 0;
        std::free(tree);
        std::free(state);
        return onRoot && withdrawn;
    };
    QElapsedTimer waited;
    waited.start();
    while (!released() && waited.elapsed() < 250)
        QThread::msleep(1);
}
#else
void SetTransientFor(QWidget*, QWidget*) {}
void AwaitRelease(QWidget*) {}
void Activate(QWidget* w)
{
    w->activateWindow();
}
void AllowMaximise(QWidget*) {}
#endif

namespace {
// A window manager takes no activation of a window it has yet to map: the
// request waits for the window's first exposure.  As the other program's
// window goes, the window manager may yet hand the activation to the window
// of ours the student used last (a help window): for a second the request
// is made again whenever the window has lost it, unless another modal
// window has come since.
class ActivateWhenExposed : public QObject {
public:
    explicit ActivateWhenExposed(QWidget* w) : QObject(w), m_window(w)
    {
        if (w->windowHandle()->isExposed())
            request();
        else
            w->windowHandle()->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && m_window->windowHandle()->isExposed()) {
            o->removeEventFilter(this);
            request();
        }
        return false;
    }

private:
    void request()
    {
        const QWidget* modal = QApplication::activeModalWidget();
        if (!m_window->isVisible() || (modal && modal != m_window) || m_checks-- == 0) {
            deleteLater();
            return;
        }
        if (!m_window->isActiveWindow())
            Activate(m_window);
        QTimer::singleShot(100, this, [this] { request(); });
    }
    QWidget* m_window;
    int m_checks = 10;
};
} // namespace

void ActivateOnceShown(QWidget* w)
{
    w->winId();
    new ActivateWhenExposed(w);
}

} // namespace WindowManager
