// The power tutor's keystrokes timed: the headless tutor, with a window whose
// speech returns at once and whose simulated keys are handled at once, works
// tasks key by key (wrong keys included), over and over; the time per key
// judged (the key handler and the change it makes) is printed as
//     powers: median N us, slowest M us
// the median over every key typed, and the slowest key: the key whose own
// median over the rounds is highest (so that a pause the machine takes
// elsewhere is not counted as the tutor's). Goal: median under 100 us and
// slowest under 1 ms.
//
//   power-keystroke-bench [ROUNDS]   (default 200)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PowerWindow.h"

namespace {

using Clock = std::chrono::steady_clock;
using nb::alg::powers::testing::PowerFixture;

struct Lesson {
    const char* task;
    const char* keys;  // "^d" an exponent key, "\b" Backspace
    int expressions;   // worked to the end by these keys
};
const Lesson kLessons[] = {
    {"(-2)^3+4*5=\r\n2^2-1=", "-8+4*5 -8+230 12 4-1 3 ", 2},
    {"{2^3-[(-3)^2+4]}:5=", "{2^3-[9+4]}:5 {2^3-13}:5 {8-13}:5 {-5}:5 -1 ", 1},
    {"2*(3+4)^2-[1+1]^2=", "2*(87)^2-[1+1]^2 2*49-[1+1]^2 2*49-[2]^2 2*49-4 98-4 94 ", 1},
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::vector<std::vector<double>> perKey;  // [key][round]
    std::vector<double> all;
    for (int r = 0; r < rounds; ++r) {
        std::size_t keyIndex = 0;
        for (const Lesson& l : kLessons) {
            PowerFixture f;
            f.start(l.task);
            const std::string keys = l.keys;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                std::string one(1, keys[i]);
                if (keys[i] == '^' && i + 1 < keys.size()) one += keys[++i];
                const auto t0 = Clock::now();
                f.window.type(one);
                const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
                if (perKey.size() <= keyIndex) perKey.emplace_back();
                perKey[keyIndex++].push_back(us);
                all.push_back(us);
            }
            if (f.tutor.ExprDone != l.expressions) {
                std::fprintf(stderr, "the keys of %s do not work it through\n", l.task);
                return 1;
            }
        }
    }
    double slowest = 0;
    for (const auto& k : perKey) slowest = std::max(slowest, median(k));
    std::printf("powers: median %.1f us, slowest %.1f us\n", median(all), slowest);
    return 0;
}
