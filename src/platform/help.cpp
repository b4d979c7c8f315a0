#include "platform/help.h"

#include "platform/forms.h"
#include "platform/windowmanager.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace Help {
namespace {
Request g_last;
int g_count = 0;
QMap<QString, QPointer<QTextBrowser>>& viewers()
{
    static QMap<QString, QPointer<QTextBrowser>> m;
    return m;
}

QString baseName(const QString& helpFile)
{
    return QFileInfo(helpFile).completeBaseName();
}

// The frame of a viewer: its own once it is framed, else another viewer's
// (a laboratory window filling the screen has a thinner one).
QMargins FrameOf(const QTextBrowser* v)
{
    auto framed = [](const QWidget* w) { return w->windowHandle() && !w->windowHandle()->frameMargins().isNull(); };
    if (framed(v))
        return v->windowHandle()->frameMargins();
    for (const QPointer<QTextBrowser>& w : viewers())
        if (w && w->isVisible() && framed(w))
            return w->windowHandle()->frameMargins();
    return WindowManager::FrameMarginsOf(v);
}

// Narrower than this, a line of a page holds too few words to be read;
// lower than this, a window shows too little of a long page.
constexpr int kNarrowest = 300;
constexpr int kShortest = 200;
constexpr int kWidthStep = 20;
// The window manager may nudge a window it frames by a few pixels; a
// student moving or resizing one moves it further.
constexpr int kMoveSlack = 8;

// Where each named window was last put, and where the student put one
// (moved or resized), which it keeps for the rest of the run.
struct Places {
    QRect placed;
    QRect students;
};
QMap<QString, Places>& places()
{
    static QMap<QString, Places> m;
    return m;
}

// The height of the viewer's page, frame of the text included, shown
// `width` pixels wide.  A topic's pages are laid out once for each width
// tried: a student working through the bench asks for the same ones again
// and again.
int PageHeight(const QTextBrowser* v, int width)
{
    static QHash<std::pair<QString, int>, int> known;
    const std::pair<QString, int> key(v->document()->toPlainText(), width);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    const std::unique_ptr<QTextDocument> page(v->document()->clone());
    const int chrome = 2 * v->frameWidth();
    page->setTextWidth(width - chrome);
    const int height = int(std::ceil(page->size().height())) + chrome;
    known.insert(key, height);
    return height;
}

// The frames of the other viewers shown, which a viewer opens beside.
QList<QRect> OtherViewers(const QTextBrowser* v)
{
    QList<QRect> others;
    for (const QPointer<QTextBrowser>& w : viewers())
        if (w && w != v && w->isVisible())
            others << w->frameGeometry();
    return others;
}

bool ClearOf(const QRect& r, const QList<QRect>& others)
{
    return std::none_of(others.begin(), others.end(), [&](const QRect& o) { return o.intersects(r); });
}

// Beside a form that does not fill the screen (the start form): at the
// bottom of the wider of the spaces left and right of the form, narrowed to
// fit, next to the form or to a viewer already shown there; else in the
// other space.  None when neither has room.
std::optional<QRect> BesideForm(const QTextBrowser* v, const QWidget* form, const QRect& area, const QMargins& frame,
                                const QSize& most, const QList<QRect>& others)
{
    const QRect f = form->frameGeometry();
    const int left = f.left() - area.left(), right = area.right() - f.right();
    for (const bool onRight : {right >= left, right < left}) {
        // The first column free beside the form, past the viewers there.
        int from = onRight ? f.right() + 1 : f.left() - 1;
        for (const QRect& o : others)
            from = onRight ? (o.right() > f.right() ? std::max(from, o.right() + 1) : from)
                           : (o.left() < f.left() ? std::min(from, o.left() - 1) : from);
        const int room = (onRight ? area.right() + 1 - from : from + 1 - area.left()) - frame.left() - frame.right();
        if (room < kNarrowest)
            continue;
        const int width = std::min(most.width(), room);
        const QSize outer = QSize(width, std::min(most.height(), PageHeight(v, width))).grownBy(frame);
        const QRect r(QPoint(onRight ? from : from + 1 - outer.width(), area.bottom() + 1 - outer.height()), outer);
        if (ClearOf(r, others))
            return r;
    }
    return std::nullopt;
}

// Over a laboratory form: the largest window that the form's free ground
// holds, clear of its instruments and of the viewers shown, as low and then
// as far left as it goes.  None when the form does not say where its
// instruments are, or its ground has no room for a readable window.
std::optional<QRect> OnFreeGround(const QTextBrowser* v, const TForm* form, const QRect& area,
                                  const QMargins& frame, int widest, const QList<QRect>& others)
{
    const std::vector<TRect> instruments = form->InstrumentRects();
    if (instruments.empty())
        return std::nullopt;
    const QRect ground = QRect(form->mapToGlobal(QPoint()), form->size()) & area;
    QList<QRect> obstacles = others;
    for (const TRect& r : instruments)
        obstacles << r.q().translated(form->mapToGlobal(QPoint()));
    // The edges of the ground and of everything on it cut it into cells;
    // every free rectangle worth trying is made of whole cells.
    std::vector<int> xs{ground.left(), ground.right() + 1}, ys{ground.top(), ground.bottom() + 1};
    for (const QRect& t : obstacles) {
        xs.push_back(std::clamp(t.left(), ground.left(), ground.right() + 1));
        xs.push_back(std::clamp(t.right() + 1, ground.left(), ground.right() + 1));
        ys.push_back(std::clamp(t.top(), ground.top(), ground.bottom() + 1));
        ys.push_back(std::clamp(t.bottom() + 1, ground.top(), ground.bottom() + 1));
    }
    for (std::vector<int>* cut : {&xs, &ys}) {
        std::sort(cut->begin(), cut->end());
        cut->erase(std::unique(cut->begin(), cut->end()), cut->end());
    }
    const int nx = int(xs.size()) - 1, ny = int(ys.size()) - 1;
    if (nx <= 0 || ny <= 0)
        return std::nullopt;
    // Taken cells, marked obstacle by obstacle, then counted along each row
    // from its left end.
    auto index = [](const std::vector<int>& cut, int at) {
        return int(std::lower_bound(cut.begin(), cut.end(), at) - cut.begin());
    };
    std::vector<int> taken(size_t((nx + 1) * ny), 0);
    auto before = [&](int i, int j) -> int& { return taken[size_t(j * (nx + 1) + i)]; };
    for (const QRect& o : obstacles) {
        const QRect on = o & ground;
        for (int j = index(ys, on.top()), j1 = on.isEmpty() ? j : index(ys, on.bottom() + 1); j < j1; ++j)
            for (int i = index(xs, on.left()), i1 = index(xs, on.right() + 1); i < i1; ++i)
                before(i + 1, j) = 1;
    }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            before(i + 1, j) += before(i, j);
    QMap<int, int> heights;
    std::optional<QRect> best;
    long long bestShown = 0;
    for (int i0 = 0; i0 < nx; ++i0)
        for (int i1 = i0 + 1; i1 <= nx; ++i1) {
            // In steps of kWidthStep, so that few widths need a layout of the page.
            const int free = xs[size_t(i1)] - xs[size_t(i0)] - frame.left() - frame.right();
            const int width = std::min(widest, free / kWidthStep * kWidthStep);
            if (width < kNarrowest)
                continue;
            auto known = heights.find(width);
            const int needed = known != heights.end() ? *known : *heights.insert(width, PageHeight(v, width));
            // Each run of rows free across these columns, taken whole.
            bool anyFree = false;
            for (int j1 = ny; j1 > 0; --j1) {
                int j0 = j1;
                while (j0 > 0 && before(i1, j0 - 1) == before(i0, j0 - 1))
                    --j0;
                if (j0 == j1)
                    continue;
                anyFree = true;
                const int room = ys[size_t(j1)] - ys[size_t(j0)] - frame.top() - frame.bottom();
                if (room >= std::min(needed, kShortest)) {
                    const int height = std::min(needed, room);
                    const QRect r(QPoint(xs[size_t(i0)], ys[size_t(j1)] - height - frame.top() - frame.bottom()),
                                  QSize(width, height).grownBy(frame));
                    const long long shown = (long long)width * height;
                    if (!best || shown > bestShown ||
                        (shown == bestShown && (r.bottom() > best->bottom() ||
                                                (r.bottom() == best->bottom() && r.left() < best->left())))) {
                        best = r;
                        bestShown = shown;
                    }
                }
                j1 = j0 + 1;
            }
            // Wider, the columns are free in no more rows, and the window
            // would be no wider.
            if (!anyFree || width == widest)
                break;
        }
    return best;
}

// The most a viewer takes of the work area.
QSize Largest(const QRect& area, const QMargins& frame)
{
    return {std::min(560, area.width() / 2 - frame.left() - frame.right()),
            std::min(480, area.height() * 2 / 3 - frame.top() - frame.bottom())};
}

// A viewer opens at the bottom of the work area, clear of the tool strip
// along the top of a laboratory window, which fills the screen and may come
// while the viewer is open, and no taller than its page needs.  Beside a
// form that does not fill the screen (the start form), it opens beside the
// form where the screen has room, so that the form's buttons stay in
// sight.  Over a laboratory window it opens on the window's free ground,
// clear of the instruments the page is about.  With neither, at the right
// edge or beside a viewer already shown, so that the topic of an instrument
// does not hide the topic of the work; smaller screens make it smaller, so
// that two of them fit side by side.  One the student has moved or resized
// opens where the student put it.
void Place(QTextBrowser* v)
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const QMargins frame = FrameOf(v);
    Places& place = places()[v->objectName()];
    if (!place.students.isNull()) {
        // Within the screen, should the student have pulled it partly off.
        const QSize size = place.students.size().boundedTo(area.size().shrunkBy(frame));
        const QRect outer = QRect(place.students.topLeft(), size).marginsAdded(frame);
        const QPoint corner(std::clamp(outer.left(), area.left(), area.right() + 1 - outer.width()),
                            std::clamp(outer.top(), area.top(), area.bottom() + 1 - outer.height()));
        place.placed = QRect(corner + QPoint(frame.left(), frame.top()), size);
        v->setGeometry(place.placed);
        return;
    }
    const QSize most = Largest(area, frame);
    const QList<QRect> others = OtherViewers(v);
    std::optional<QRect> outer;
    if (const QWidget* form = FormToOpenBeside())
        outer = BesideForm(v, form, area, frame, most, others);
    else if (const TForm* lab = FormToOpenOver())
        outer = OnFreeGround(v, lab, area, frame, most.width(), others);
    if (!outer) {
        const QSize size = QSize(most.width(), std::min(most.height(), PageHeight(v, most.width())));
        outer = QRect(QPoint(area.right() + 1 - size.grownBy(frame).width(),
                             area.bottom() + 1 - size.grownBy(frame).height()),
                      size.grownBy(frame));
        for (const QRect& beside : others) {
            const int x = beside.left() - outer->width() >= area.left() ? beside.left() - outer->width()
                                                                        : beside.right() + 1;
            outer->moveLeft(std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - outer->width())));
        }
    }
    // Placed by its client area: the window manager keeps a client position
    // given before it has framed the window.
    place.placed = outer->marginsRemoved(frame);
    v->setGeometry(place.placed);
}

// The student has moved or resized the viewer since it was placed (the
// window manager's own small corrections aside): it keeps that place.
void NoteStudentsPlace(const QTextBrowser* v)
{
    Places& place = places()[v->objectName()];
    const QRect now = v->geometry();
    const QPoint moved = now.topLeft() - place.placed.topLeft();
    const QSize resized = now.size() - place.placed.size();
    if (!place.placed.isNull() && !v->isMaximized() &&
        (moved.manhattanLength() > kMoveSlack || std::abs(resized.width()) + std::abs(resized.height()) > kMoveSlack))
        place.students = now;
}

// A viewer the student has not put anywhere goes with the student onto a
// laboratory form opened afresh (from the start form, beside which it was
// opened, or after another one), to the form's free ground, as one opened
// there does.  The form is laid out once the window manager has fitted it
// to the screen, so the viewer follows its sizes until the run is over.
// On a form without free ground it stays where it is; and a form shown
// again within its run (after the calculator) finds it where it was.
void FollowOnto(TForm* form)
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s || !form->isVisible() || form->ShownAgainInRun() || FormToOpenOver() != form)
        return;
    const QRect area = s->availableGeometry();
    for (const QPointer<QTextBrowser>& v : viewers()) {
        if (!v || !v->isVisible())
            continue;
        NoteStudentsPlace(v);
        Places& place = places()[v->objectName()];
        if (!place.students.isNull())
            continue;
        const QMargins frame = FrameOf(v);
        if (const std::optional<QRect> outer =
                OnFreeGround(v, form, area, frame, Largest(area, frame).width(), OtherViewers(v))) {
            place.placed = outer->marginsRemoved(frame);
            v->setGeometry(place.placed);
        }
    }
}

class FollowForms : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::Resize)
            if (auto* form = qobject_cast<TForm*>(o); form && form->isWindow())
                // Once the form has taken its show in (whether it is shown
                // again within its run) and the window manager its size.
                QTimer::singleShot(0, this, [form = QPointer<TForm>(form)] {
                    if (form)
                        FollowOnto(form);
                });
        return false;
    }
};

void WatchForms()
{
    static QPointer<FollowForms> watch;
    if (!watch && qApp) {
        watch = new FollowForms(qApp);
        qApp->installEventFilter(watch);
    }
}

// Until the window manager has framed a new viewer, its frame is taken to
// be that of another window; framed (by its first exposure), a viewer whose
// frame differs is placed again, so that it neither runs off the screen nor
// over its neighbour.
class PlaceOnceFramed : public QObject {
public:
    explicit PlaceOnceFramed(QTextBrowser* v) : QObject(v), m_viewer(v), m_guess(FrameOf(v))
    {
        v->winId();
        v->windowHandle()->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Expose) {
            const QMargins frame = m_viewer->windowHandle()->frameMargins();
            if (!frame.isNull()) {
                o->removeEventFilter(this);
                if (frame != m_guess)
                    Place(m_viewer);
                deleteLater();
            }
        }
        return false;
    }

private:
    QTextBrowser* m_viewer;
    QMargins m_guess;
};
} // namespace

QString TopicPath(const QString& helpFile, long long context)
{
    QString p = QString(":/help/%1/%2.html").arg(baseName(helpFile)).arg(context);
    return QFile::exists(p) ? p : QString();
}

bool Show(QWidget* owner, const QString& fileName, unsigned command, long long data)
{
    (void)owner;
    Request r;
    int gt = fileName.indexOf('>');
    r.file = gt < 0 ? fileName : fileName.left(gt);
    r.window = gt < 0 ? QString("main") : fileName.mid(gt + 1);
    r.command = command;
    r.context = data;
    ++g_count;
    if (command != HELP_CONTEXT && command != HELP_CONTEXTPOPUP) {
        g_last = r;
        return false;
    }
    QString path = TopicPath(r.file, data);
    r.found = !path.isEmpty();
    g_last = r;

    QPointer<QTextBrowser>& v = viewers()[r.window];
    const bool fresh = !v;
    if (fresh) {
        WatchForms();
        v = new QTextBrowser();
        v->setObjectName(r.window);
        // Minimised, a window kept in front of a form takes the form with it
        // (a laboratory form comes straight back): like a tool window, it
        // asks for no minimise button of its own.
        v->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
        SetUsableOverModal(v);
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        v->setOpenLinks(true);
    } else {
        NoteStudentsPlace(v);
    }
    QString title = Application ? Application->Title() : QString();
    v->setWindowTitle(title.isEmpty() ? QString("Справка") : QString("Справка — %1").arg(title));
    if (r.found) {
        v->setSearchPaths({QFileInfo(path).path()});
        v->setSource(QUrl("qrc" + path));
    } else {
        v->setHtml(QString("<h3>Раздел справки не найден</h3><p>В справочном файле «%1» нет раздела с номером %2.</p>")
                       .arg(r.file.toHtmlEscaped())
                       .arg(data));
    }
    // Placed once its page is in, which sets its height.  Opened again, or
    // given another page, it is placed for the form worked in now (the
    // student may have moved the start form, or a laboratory form have
    // come), unless the student has put it somewhere.
    Place(v);
    if (fresh)
        new PlaceOnceFramed(v);
    // A page changed in a minimised or hidden window would go unseen.
    v->setWindowState((v->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    v->show();
    v->raise();
    v->activateWindow();
    // A student reads the page while working the bench: a click there must
    // not bury it.
    KeepInFrontOfForms(v);
    return true;
}

const Request& LastRequest() { return g_last; }
int RequestCount() { return g_count; }

QTextBrowser* Viewer(const QString& window)
{
    return viewers().value(window);
}

void CloseAll()
{
    for (auto& v : viewers())
        delete v.data();
    viewers().clear();
    places().clear();
}

} // namespace Help
