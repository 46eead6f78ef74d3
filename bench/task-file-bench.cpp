// Loading a big task file into the task editor: for each size, the time the
// editor takes to read the file and put its text in its memo (and, with
// --qt, in its Qt widget on the offscreen platform), and the memory the
// process needs for it. The file is read as "Open" reads it, with the size
// limit lifted, so that sizes past it show what the limit spares. Each size
// runs in a process of its own, so that its peak is its own.
//
//   task-file-bench [--qt] [--shortest] [MB...]   (default sizes: 1 2 4 8 16)
//
// The file holds the lines a teacher writes (short column sums and products,
// bracketed expressions: 12 bytes a line on average), or with --shortest
// only the shortest task there is ("1+2=", 6 bytes a line): the widget's
// cost goes by lines. Prints one line a size: the load's seconds, the
// process's resident memory before the load, its peak, and what the load
// added to it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "bench-task-lines.h"
#include "app/TaskEditor.h"
#include "app/TaskFile.h"
#include "app/startup/Startup.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"
#include "ui/UI.h"
#ifdef NUMBREL_BENCH_QT
#include <QApplication>
#include "ui/qt/QtFrontEnd.h"
#endif

namespace fs = std::filesystem;

namespace {

// A task file of about `mb` megabytes, each line ended by CR LF.
void writeTaskFile(const fs::path& path, std::size_t mb, bool shortest) {
    std::ofstream out(path, std::ios::binary);
    out << nb::bench::taskText(mb << 20, shortest ? nb::bench::TaskLines::Shortest : nb::bench::TaskLines::Mix);
}

double residentMb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double peakMb() {
    rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024;  // kilobytes on Linux
}

struct Figures {
    double seconds, before, peak;
    long lines;
};

// In the child: the whole program, its editor shown, then the file loaded.
Figures load(const fs::path& file, bool qt) {
    nb::ui::Application app;
#ifdef NUMBREL_BENCH_QT
    std::unique_ptr<nb::ui::qt::QtFrontEnd> frontEnd;
    if (qt) frontEnd = std::make_unique<nb::ui::qt::QtFrontEnd>(app);
#endif
    nb::ui::installHeadlessServices(app);
    nb::speech::RecordingSpeech speech;
    auto program = nb::app::startProgram(app, speech);
    app.setMainForm(program->mainWindow());
    nb::app::TMainForm& editor = *program->shell.MainForm;
    editor.show();
    auto settle = [&] {
        app.processMessages();
#ifdef NUMBREL_BENCH_QT
        if (qt)
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
#endif
    };
    settle();
    const double before = residentMb();
    const auto start = std::chrono::steady_clock::now();
    editor.setTaskText(nb::app::readTaskText(file.string(), SIZE_MAX));
    settle();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, before, peakMb(), long(editor.Memo->lineCount())};
}

}  // namespace

int main(int argc, char** argv) {
    bool qt = false, shortest = false;
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--qt") == 0) qt = true;
        else if (std::strcmp(argv[i], "--shortest") == 0) shortest = true;
        else sizes.push_back(std::size_t(std::strtoul(argv[i], nullptr, 10)));
    }
    if (sizes.empty()) sizes = {1, 2, 4, 8, 16};
#ifndef NUMBREL_BENCH_QT
    if (qt) {
        std::fprintf(stderr, "task-file-bench: built without the Qt front end\n");
        return 2;
    }
#endif
    const fs::path dir = fs::temp_directory_path() / ("numbrel-task-file-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "config");
    // The main menu reads its pictures from the folder it starts in; no
    // setting of the user's is read.
    fs::current_path(NUMBREL_PICTURES);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    if (qt) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::printf("%s front end, %s; the editor takes up to %zu MB\n", qt ? "Qt" : "headless",
                shortest ? "the shortest tasks" : "a teacher's tasks", nb::ui::kTaskFileLimit >> 20);
    std::printf("%8s %10s %10s %12s %12s %12s\n", "file MB", "lines", "load s", "before MB", "peak MB", "added MB");
    for (const std::size_t mb : sizes) {
        const fs::path file = dir / ("tasks-" + std::to_string(mb) + ".txt");
        writeTaskFile(file, mb, shortest);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return 1;
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
#ifdef NUMBREL_BENCH_QT
            int qargc = 1;
            char* qargv[] = {argv[0], nullptr};
            std::unique_ptr<QApplication> qapp;
            if (qt) qapp = std::make_unique<QApplication>(qargc, qargv);
#endif
            const Figures f = load(file, qt);
            (void)!::write(pipeFds[1], &f, sizeof f);
            std::fflush(nullptr);
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        Figures f {};
        const bool got = ::read(pipeFds[0], &f, sizeof f) == ssize_t(sizeof f);
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (got)
            std::printf("%8zu %10ld %10.2f %12.0f %12.0f %12.0f\n", mb, f.lines, f.seconds, f.before, f.peak,
                        f.peak - f.before);
        else std::printf("%8zu the load failed (status %d)\n", mb, status);
        std::fflush(stdout);
        fs::remove(file);
    }
    fs::remove_all(dir);
    return 0;
}
