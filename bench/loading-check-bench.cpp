// The loading check's cost: each line a tutor is handed is worked in a twin of
// the tutor before it is laid (LoadingTwin.h). For each tutor, a task of 500
// lines (short and long ones, lines the twin works and lines it refuses, as
// teachers write them) is checked line by line, many times over; prints the
// median, the 90th percentile and the slowest line's median, and the time the
// whole task's lines take together.
// Goal: one line in at most 2 ms at the median, 500 lines in under 1 s.
//
//   loading-check-bench [ROUNDS]   (default 20 rounds)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "algebra/common/Twins.h"
#include "algebra/fractions/FractionTwin.h"
#include "algebra/signed/SignedTutor.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Tutor {
    const char* name;
    std::function<nb::alg::TwinVerdict(const std::string&)> check;
    std::vector<std::string> lines;  // a teacher's lines, repeated to 500
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    namespace sg = nb::alg::sgn;
    const std::vector<std::string> positive = {
        "47+85=", "2*3+4=", "{[(2+3)*4]-5}:3=", "(2*1*1*1*1*1)+[(1+2)+3]=", "1+1+1+1+1+1+1+1+1+1+1+1+2*3=",
        "{(2*3+1)*4-2}:2=", "[(1+2)*3+4]:13+5=", "{[(8-2)*3-(1+1)]:4}*5+1=", "(1+(2*3)*4)=", "[2+[3]*4]=",
        "(48):(2):1:6=", "10-{[(7)]-1}=", "(8+(7+6)-9)=", "8:(2-2)=", "(6+{8}*8)=", "2*3*4*5+1=",
    };
    const std::vector<std::string> signs = {
        "-2*3+1=", "(-12)+3*2=", "(3+(-8)-36)*2=", "(6:(-2)-5)*2=", "(9-(-7)*5-42)=", "[2+[-3]*4]=",
        "{12*{-7}-38+9}=", "1-(-4)*2=", "(2*3*(-4)-1)=", "2+1+1+1+1+1+1+1+1+1*3*[-4]=", "{[(2+3)*4]-5}:3=",
        "(10*[-9]+4)=", "(1+(2+3)*1)=", "[2*3+[-4]]=", "{(6)*[(3)+5]+4}*4-6=", "-1*(15)+0*[(-4)-96]=",
    };
    const std::vector<std::string> powers = {
        "2^3+1=", "(-2)^3+4*5=", "[(2^3)^1]=", "4:[(2^2)]+1=", "[4+1]+[2]*[3]=", "{[-11]^0-(-7)}*3:[-8]=",
        "(2+3)^2*1=", "10-{[(7)]-1}=", "(1+(2*3)*4)=", "(4*5+(8*8)-12:3):5=", "(1+(2+3)*1)=", "{[2]}^3=",
        "3*[1]+[(8)^0]^7+3=", "(3-3)^0+1=", "2^2*3^2-1+4*5:2=", "{2*[1+(2*3)*4]}=",
    };
    const std::vector<std::string> fractions = {
        "1/2+1/3=", "2*(1/2+1/3)=", "1/2:3/4=", "3/5*10/9=", "(2/3)^2+1/9=", "2*3+1/2=", "7:9*1/2=",
        "2*3*4*5/7=", "1/3+(-2):5=", "{1/2*3/4+1}=", "{[1/3+1/2]^2}^2=", "[(-6:6)^2]*1/2=",
        "{[(-8):1]:9}^2*7/7=", "6/9=", "{[(0/1)]}+1*9=", "1/2-[(2)^2*(1-2^2)]=",
    };
    std::vector<Tutor> tutors = {
        {"integer", [&](const std::string& l) { return nb::alg::workInIntegerTwin(l); }, positive},
        {"positive", [&](const std::string& l) { return nb::alg::workInSignedTwin(sg::Grid::Positive, l); },
         positive},
        {"signed", [&](const std::string& l) { return nb::alg::workInSignedTwin(sg::Grid::Signed, l); }, signs},
        {"powers", [&](const std::string& l) { return nb::alg::workInPowerTwin(l); }, powers},
        {"fractions", [&](const std::string& l) { return nb::alg::fractions::workInFractionTwin(l); }, fractions},
    };
    for (Tutor& t : tutors) {
        std::vector<std::string> task;
        while (task.size() < 500) task.push_back(t.lines[task.size() % t.lines.size()]);
        std::vector<std::vector<double>> us(task.size());
        std::vector<double> totals;
        int worked = 0;
        for (int round = 0; round < rounds; ++round) {
            const auto start = Clock::now();
            for (std::size_t i = 0; i < task.size(); ++i) {
                const auto t0 = Clock::now();
                const bool w = t.check(task[i]).worked();
                us[i].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
                if (round == 0) worked += w;
            }
            totals.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::vector<double> medians;
        for (const auto& u : us) medians.push_back(percentile(u, 0.5));
        std::printf("%s: median %.0f us, 90%% %.0f us, slowest %.0f us a line; 500 lines (%d worked) in %.1f ms\n",
                    t.name, percentile(medians, 0.5), percentile(medians, 0.9),
                    *std::max_element(medians.begin(), medians.end()), worked, percentile(totals, 0.5));
    }
    return 0;
}
