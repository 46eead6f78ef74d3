// Time a tutor takes to judge one key, headless, with a speech engine that
// returns at once: one expression is worked through every step row key by key,
// many times over, and each key's handling (key handler, the box taking the
// key, the change handler, the simulated keys it queues) is timed.
// Prints one line per tutor ("integer", "signed", "powers", "fractions"): "NAME: median N us, slowest M us": the median of
// every key timed, and the key of the expression that takes longest, by its
// median over the rounds (so that a moment the shared machine's scheduler
// takes the processor away is not counted as the tutor's).
// Goal: median under 100 us and slowest under 1 ms (a thousandth and a
// hundredth of what a pupil perceives as instant).
//
//   keystroke-bench [ROUNDS] [--keys]   (default 200 rounds)
// --keys also prints every key's median, in the order typed, to find the
// keys worth profiling.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "algebra/integers/IntegerTutor.h"
#include "algebra/integers/InstantWindow.h"
#include "algebra/common/Twins.h"
#include "algebra/signed/ImmediateWindow.h"
#include "algebra/signed/SignedTutor.h"
#include "algebra/powers/PowerWindow.h"
#include "algebra/fractions/FractionWindow.h"
#include "algebra/fractions/steps/TutorSteps.h"
#include "app/Context.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace ig = nb::alg::integers;

using InstantWindow = ig::headless::InstantWindow;

// The times of each key of the expression, over `rounds` runs: [key][round].
using KeyTimes = std::vector<std::vector<double>>;

// Times every key of the integer tutor's expression, over `rounds` runs.
KeyTimes integerKeys(int rounds) {
    const std::string expression = "(2*1*1*1*1*1)+[(1+2)+3]=";
    nb::app::Flags flags;
    // The keys of its steps, as the loading check typed them.
    const nb::alg::TwinVerdict worked = nb::alg::workInIntegerTwin(expression);
    if (!worked.worked() || worked.steps.size() != 8) {
        std::fprintf(stderr, "integer: the expression is not worked through rows B to I\n");
        std::exit(1);
    }
    const std::vector<std::string>& steps = worked.steps;
    InstantWindow window;
    ig::IntegerTutor tutor(window, flags);
    window.tutor = &tutor;
    window.memo = expression;
    tutor.formCreate();

    KeyTimes us;
    for (int round = 0; round < rounds; ++round) {
        tutor.display.IndEspr = "0";
        tutor.answer();
        std::size_t key = 0;
        for (const std::string& s : steps) {
            for (char ch : s) {
                const auto t0 = Clock::now();
                window.typeKey(static_cast<unsigned char>(ch));
                window.processMessages();
                if (us.size() <= key) us.emplace_back();
                us[key++].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
        }
        // Each "Reponds" from the task's start begins a task of its own.
        if (tutor.ExprDone != 1) {
            std::fprintf(stderr, "integer: the expression did not end in row I\n");
            std::exit(1);
        }
    }
    return us;
}

// The signed tutor: expressions of both grids worked key by key, wrong keys
// included (refusals, copies, pairs, runs, a negative result's own bracket).
// Its window handles the simulated keys at once, as its real window does.
KeyTimes signedKeys(int rounds) {
    namespace sg = nb::alg::sgn;
    struct Lesson {
        sg::Grid grid;
        const char* task;
        const char* keys;
    };
    const Lesson lessons[] = {
        {sg::Grid::Signed, "-2*3+1=", "6d-6q5cq1 -5 "},
        {sg::Grid::Signed, "(-12)+3*2=", "d-2-12cq6 -6 "},
        {sg::Grid::Positive, "{[(2+3)*4]-5}:3=", "asd65e4xw5zr3 as20x-5zr3 15r3 5 "},
        {sg::Grid::Positive, "2*3*4+1=", "56e4q1 24q1 25 "},
    };
    nb::app::Flags flags;
    sg::headless::ImmediateWindow window;
    sg::SignedTutor tutor(window, flags);
    window.tutor = &tutor;
    tutor.formCreate();
    KeyTimes us;
    for (int round = 0; round < rounds; ++round) {
        std::size_t key = 0;
        for (const Lesson& l : lessons) {
            tutor.grid = l.grid;
            window.memo = l.task;
            tutor.display.FIndEspr = "0";
            tutor.answer();
            const int done = tutor.ExprDone;
            for (const char* p = l.keys; *p; ++p) {
                const auto t0 = Clock::now();
                window.key(static_cast<unsigned char>(*p));
                if (us.size() <= key) us.emplace_back();
                us[key++].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
            if (tutor.ExprDone != done + 1) {
                std::fprintf(stderr, "signed: the expression %s did not end\n", l.task);
                std::exit(1);
            }
            tutor.TaskTranscript.clear();  // one lesson at a time, as a pupil works
        }
    }
    return us;
}

// The power tutor: tasks with powers and every bracket kind worked key by key,
// a wrong digit and a wrong exponent included ("^d" is the exponent key d).
KeyTimes powerKeys(int rounds) {
    struct Lesson {
        const char* task;
        const char* keys;
        int expressions;  // worked to the end by these keys
    };
    const Lesson lessons[] = {
        {"(-2)^3+4*5=\r\n2^2-1=", "-8+4*5 -8+230 12 4-1 3 ", 2},
        {"{2^3-[(-3)^2+4]}:5=", "{2^3-[9+4]}:5 {2^3-13}:5 {8-13}:5 {-5}:5 -1 ", 1},
        {"2*(3+4)^2-[1+1]^2=", "2*(87)^3^2-[1+1]^2 2*49-[1+1]^2 2*49-[2]^2 2*49-4 98-4 94 ", 1},
    };
    KeyTimes us;
    for (int round = 0; round < rounds; ++round) {
        std::size_t key = 0;
        for (const Lesson& l : lessons) {
            nb::alg::powers::headless::PowerFixture f;
            f.start(l.task);
            const std::string keys = l.keys;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                std::string one(1, keys[i]);
                if (keys[i] == '^' && i + 1 < keys.size()) one += keys[++i];
                const auto t0 = Clock::now();
                f.window.type(one);
                if (us.size() <= key) us.emplace_back();
                us[key++].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
            if (f.tutor.ExprDone != l.expressions) {
                std::fprintf(stderr, "powers: the keys of %s do not work it through\n", l.task);
                std::exit(1);
            }
        }
    }
    return us;
}

// The fraction tutor: a division (inversion, cross-simplification, product)
// and a sum (common denominator, expanded numerators, result box) worked key
// by key, one wrong key at each sub-step.
KeyTimes fractionKeys(int rounds) {
    const std::string keys = "1 2132re344 3 2132 4332 " "5 5643wq3245 ";
    KeyTimes us;
    for (int round = 0; round < rounds; ++round) {
        nb::alg::fractions::headless::FractionFixture f;
        f.tutor.setStepCells(nb::alg::fractions::makeStepCells(f.tutor));
        f.start("1/2:3/4=\r\n1/2+1/3=");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto t0 = Clock::now();
            f.window.type(std::string(1, keys[i]));
            if (us.size() <= i) us.emplace_back();
            us[i].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        if (f.tutor.ExprDone != 2) {
            std::fprintf(stderr, "fractions: the keys do not work the task through\n");
            std::exit(1);
        }
    }
    return us;
}

struct Case {
    const char* name;
    std::function<KeyTimes(int)> keys;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 200;
    bool perKey = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--keys")
            perKey = true;
        else
            rounds = std::max(1, std::atoi(argv[i]));
    }
    const Case cases[] = {{"integer", integerKeys}, {"signed", signedKeys}, {"powers", powerKeys},
                          {"fractions", fractionKeys}};
    for (const Case& c : cases) {
        const KeyTimes times = c.keys(rounds);
        std::vector<double> all;
        double slowest = 0;
        for (std::size_t k = 0; k < times.size(); ++k) {
            all.insert(all.end(), times[k].begin(), times[k].end());
            slowest = std::max(slowest, median(times[k]));
            if (perKey) std::printf("%s key %zu: %.1f us\n", c.name, k, median(times[k]));
        }
        std::printf("%s: median %.1f us, slowest %.1f us\n", c.name, median(all), slowest);
    }
}
