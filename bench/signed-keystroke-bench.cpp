// The signed tutor's keystrokes timed: the headless tutor, with a window whose
// speech returns at once and whose simulated keys are handled at once, works
// expressions of both grids key by key, over and over; the time per key judged
// (the key handler and the change it makes) is printed as
//     signed: median N us, slowest M us
// the median over every key typed, and the slowest key: the key whose own
// median over the rounds is highest (so that a pause the machine takes
// elsewhere is not counted as the tutor's). Goal: median under 100 us and
// slowest under 1 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "algebra/signed/ImmediateWindow.h"
#include "algebra/signed/SignedTutor.h"
#include "app/Context.h"

namespace {

using nb::alg::sgn::Grid;
using nb::alg::sgn::SignedTutor;

using Window = nb::alg::sgn::testing::ImmediateWindow;

struct Lesson {
    Grid grid;
    const char* task;
    const char* keys;  // the pupil's keys, wrong ones included
};

// Each works its expression to the end: refusals, copies, pairs, runs, brackets.
const Lesson kLessons[] = {
    {Grid::Signed, "-2*3+1=", "6d-6q5cq1 -5 "},
    {Grid::Signed, "(-12)+3*2=", "d-2-12cq6 -6 "},
    {Grid::Positive, "{[(2+3)*4]-5}:3=", "asd65e4xw5zr3 as20x-5zr3 15r3 5 "},
    {Grid::Positive, "2*3*4+1=", "56e4q1 24q1 25 "},
};

}  // namespace

int main() {
    nb::app::Flags flags;
    Window window;
    window.focus = {'B', 1};
    SignedTutor tutor(window, flags);
    window.tutor = &tutor;
    tutor.formCreate();
    constexpr int kRounds = 200;
    std::vector<double> times;
    std::vector<std::vector<double>> perKey;  // by key position, over the rounds
    for (int round = 0; round < kRounds; ++round) {
        std::size_t position = 0;
        for (const Lesson& l : kLessons) {
            tutor.grid = l.grid;
            window.memo = l.task;
            tutor.display.FIndEspr = "0";
            tutor.answer();
            for (const char* p = l.keys; *p; ++p) {
                const auto start = std::chrono::steady_clock::now();
                window.key(static_cast<unsigned char>(*p));
                const auto end = std::chrono::steady_clock::now();
                const double us = std::chrono::duration<double, std::micro>(end - start).count();
                times.push_back(us);
                if (perKey.size() <= position) perKey.resize(position + 1);
                perKey[position++].push_back(us);
            }
            if (tutor.ExprDone == 0) {
                std::fprintf(stderr, "signed: the lesson %s did not end\n", l.task);
                return 1;
            }
            tutor.ExprDone = 0;
            tutor.TaskTranscript.clear();  // one lesson at a time, as a pupil works
        }
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double slowest = 0;
    for (std::vector<double>& key : perKey) slowest = std::max(slowest, median(key));
    std::printf("signed: median %.0f us, slowest %.0f us\n", median(times), slowest);
    return 0;
}
