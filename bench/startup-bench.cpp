// Start-up benchmark: launch to main window of the program and of an empty Qt
// window, side by side, on the X display in DISPLAY (run it under Xvfb, see
// startup-bench.sh). Each is launched in turn; the clock stops when its first
// top-level window is mapped and then painted (the first drawing into it, as
// the X server's damage report shows it), and the process is ended. Prints
// the median of each and their ratio, with the time to the map alone beside.
//
// usage: startup-bench PROGRAM EMPTY_WINDOW [RUNS]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
    double mapped = -1;   // ms from fork to the first window's map
    double painted = -1;  // ms from fork to the first drawing into it
};

int damageEvent = 0;

// A window may be gone before its damage object is made: not an error here.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

Launch launchToWindow(Display* dpy, const std::string& path) {
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True);  // drop what earlier runs left
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string dir = path.substr(0, path.find_last_of('/') + 1);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);  // the program reads its pictures beside it
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Launch r;
    if (pid < 0) return r;
    auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    Window shown = None;
    bool ended = false;
    const auto limit = start + std::chrono::seconds(30);
    while (Clock::now() < limit && r.painted < 0) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == CreateNotify) {
                // Watched from its creation: nothing drawn before the map goes unseen.
                XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (e.type == MapNotify && shown == None) {
                r.mapped = since();
                shown = e.xmap.window;
            } else if (e.type == damageEvent + XDamageNotify && shown != None &&
                       reinterpret_cast<XDamageNotifyEvent&>(e).drawable == shown) {
                r.painted = since();
                break;
            }
        }
        int status = 0;
        if (r.painted < 0 && waitpid(pid, &status, WNOHANG) == pid) {  // ended without a painted window
            ended = true;
            break;
        }
        usleep(200);
    }
    if (!ended) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM EMPTY_WINDOW [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1], empty = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 8;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "startup-bench: no X display (run it under Xvfb)\n");
        return 2;
    }
    int damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup-bench: the X server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    // One warm-up of each fills the file cache, then they alternate so that a
    // passing load on the machine falls on both alike.
    launchToWindow(dpy, program);
    launchToWindow(dpy, empty);
    std::vector<double> pm, pp, em, ep;
    for (int i = 0; i < runs; ++i) {
        const Launch a = launchToWindow(dpy, program);
        const Launch b = launchToWindow(dpy, empty);
        if (a.painted < 0 || b.painted < 0) {
            std::fprintf(stderr, "startup-bench: a launch showed no painted window\n");
            return 1;
        }
        pm.push_back(a.mapped);
        pp.push_back(a.painted);
        em.push_back(b.mapped);
        ep.push_back(b.painted);
    }
    std::printf("launch to main window mapped and painted, median of %d (to the map alone)\n", runs);
    std::printf("  program          %8.1f ms  (%6.1f ms)\n", median(pp), median(pm));
    std::printf("  empty Qt window  %8.1f ms  (%6.1f ms)\n", median(ep), median(em));
    std::printf("  ratio            %8.2f     (%6.2f)\n", median(pp) / median(ep), median(pm) / median(em));
    XCloseDisplay(dpy);
    return 0;
}
