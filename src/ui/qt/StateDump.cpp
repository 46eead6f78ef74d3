/*
 * Writes the state of the visible forms to a file each time the process is asked to by signal. The
 * signal handler puts a byte in a pipe, a socket notifier wakes the event loop, and requested()
 * empties the pipe, raises the request number and calls write(), which saves what text() composes.
 * The widgets are thus read in the event loop and not inside the handler. The handler reaches the
 * pipe through one file-wide descriptor, so one object at a time can be served.
 */
#include "ui/qt/StateDump.h"

#include <QAction>
#include <QMenuBar>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/StateText.h"
#include "ui/qt/QtFrontEnd.h"

namespace nb::ui::qt {

namespace {

// The write end of the self-pipe: the signal handler only writes a byte to
// it; the event loop does the rest.
volatile std::sig_atomic_t requestFd = -1;

extern "C" void onDumpSignal(int) {
    // The signal may land between a failed call and its caller's look at errno, so the write must
    // leave errno as it was.
    const int saved = errno;
    const char byte = 1;
    if (requestFd >= 0) (void)!::write(requestFd, &byte, 1);
    errno = saved;
}

// " screen=X,Y,W,H" for a widget on the screen, else nothing.
std::string screenPlace(const QWidget* w) {
    if (!w || !w->isVisible()) return {};
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    std::ostringstream s;
    s << " screen=" << at.x() << ',' << at.y() << ',' << w->width() << ',' << w->height();
    return s.str();
}

// The same for a title of a window's menu bar, where the bar shows it.
std::string titlePlace(const QAction* a) {
    if (!a) return {};
    // One action can sit in several places; only a visible menu bar gives a position, so an item
    // found only in drop-down menus gets none.
    for (QObject* o : a->associatedObjects()) {
        const auto* bar = qobject_cast<const QMenuBar*>(o);
        if (!bar || !bar->isVisible()) continue;
        const QRect r = bar->actionGeometry(const_cast<QAction*>(a));
        if (r.isEmpty()) return {};
        const QPoint at = bar->mapToGlobal(r.topLeft());
        std::ostringstream s;
        s << " screen=" << at.x() << ',' << at.y() << ',' << r.width() << ',' << r.height();
        return s.str();
    }
    return {};
}

}  // namespace

StateDump::StateDump(Application& app, QtFrontEnd& frontEnd, std::string path, std::function<bool()> busy)
    : app_(app), frontEnd_(frontEnd), path_(std::move(path)), busy_(std::move(busy)) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // Set before the handler is installed, so the first signal already finds the pipe.
    requestFd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { requested(); });
    struct sigaction sa {};
    sa.sa_handler = onDumpSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &sa, nullptr);
}

StateDump::~StateDump() {
    // The signal is ignored before the descriptors close, so that no late one writes to a closed
    // or reused number.
    std::signal(SIGUSR1, SIG_IGN);
    requestFd = -1;
    for (int fd : pipe_)
        if (fd >= 0) ::close(fd);
}

std::unique_ptr<StateDump> StateDump::fromEnvironment(Application& app, QtFrontEnd& frontEnd,
                                                     std::function<bool()> busy) {
    const char* path = std::getenv("NUMBREL_STATE_DUMP");
    if (!path || !*path) return nullptr;
    return std::make_unique<StateDump>(app, frontEnd, path, std::move(busy));
}

void StateDump::requested() {
    char bytes[64];
    // Ends only because the pipe is non-blocking: once empty, read returns -1. Three signals
    // waiting together are drained here and count as one request.
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    ++requests_;
    write();
}

std::string StateDump::text() const {
    const bool speaking = busy_ && busy_();
    const char* input = app_.inputBlocked() ? "blocked" : app_.holdingInput() ? "held" : "free";
    // Held input also counts as unrest, since it is still to be handled.
    const bool atRest = !speaking && !app_.holdingInput() && app_.idle();
    std::ostringstream s;
    s << "state: request=" << requests_ << " at-rest=" << (atRest ? 1 : 0) << " speaking=" << (speaking ? 1 : 0)
      << " input=" << input << '\n';
    for (const Form* f : app_.forms()) {
        if (!f->visible()) continue;
        s << controlState(f->name(), *f) << screenPlace(frontEnd_.clientArea(*f));
        // The window's id, for a check that raises it before it clicks.
        if (const QWidget* w = frontEnd_.window(*f); w && w->isVisible()) s << " window=" << w->winId();
        s << '\n';
        for (const auto& c : f->controls())
            s << controlState(f->name() + '.' + c->name(), *c)
              << (c->kind() == Kind::MenuItem ? titlePlace(frontEnd_.action(*c)) : screenPlace(frontEnd_.widget(*c)))
              << '\n';
    }
    // The file is rewritten in place, so a reader knows by this line that the dump is complete.
    s << "end\n";
    return s.str();
}

void StateDump::write() {
    const std::string out = text();
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    for (std::size_t done = 0; done < out.size();) {
        // A write may take only part: after 4096 of 10000 bytes the next starts at offset 4096.
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    ::close(fd);
}

}  // namespace nb::ui::qt
