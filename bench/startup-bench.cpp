// Start-up benchmark: launch to main window of the program and of an empty Qt
// window, side by side, on the X display in DISPLAY (run it under Xvfb, see
// startup-bench.sh). Each is launched in turn, the clock stops when its first
// top-level window is mapped, and the process is ended. Prints the median of
// each and their ratio.
//
// usage: startup-bench PROGRAM EMPTY_WINDOW [RUNS]
#include <X11/Xlib.h>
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

// Milliseconds from fork to the first window the child maps; -1 on failure.
double launchToWindow(Display* dpy, const std::string& path) {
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
    if (pid < 0) return -1;
    double ms = -1;
    const auto limit = start + std::chrono::seconds(30);
    while (Clock::now() < limit) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && ms < 0)
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        if (ms >= 0) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return -1;  // ended without a window
        usleep(200);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return ms;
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
    // One warm-up of each fills the file cache, then they alternate so that a
    // passing load on the machine falls on both alike.
    launchToWindow(dpy, program);
    launchToWindow(dpy, empty);
    std::vector<double> p, e;
    for (int i = 0; i < runs; ++i) {
        const double a = launchToWindow(dpy, program);
        const double b = launchToWindow(dpy, empty);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "startup-bench: a launch showed no window\n");
            return 1;
        }
        p.push_back(a);
        e.push_back(b);
    }
    const double mp = median(p), me = median(e);
    std::printf("launch to main window, median of %d\n", runs);
    std::printf("  program          %8.1f ms\n", mp);
    std::printf("  empty Qt window  %8.1f ms\n", me);
    std::printf("  ratio            %8.2f\n", mp / me);
    XCloseDisplay(dpy);
    return 0;
}
