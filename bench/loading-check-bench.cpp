// The loading check's cost: each line a tutor is handed is worked in a twin of
// the tutor before it is laid (LoadingTwin.h). For each tutor, a task of 500
// lines (short and long ones, lines the twin works and lines it refuses, as
// teachers write them) is checked line by line, many times over; prints the
// median, the 90th percentile, and the time the whole task's lines take
// together. Then the lines that cost the tutor most (long lines whose steps
// have many ways of writing them, each way tried on a twin of its own:
// from reports, lines of numbers in two and three own brackets, and the
// slowest of thousands of lines written from the grammar the task parsers
// read) are checked as often, and the slowest line
// of all, task and these, is printed with its median.
// Goal: one line in at most 2 ms at the median, the slowest line of each
// tutor in at most 2 ms, 500 lines in under 1 s.
//
//   loading-check-bench [ROUNDS]          (default 20 rounds)
//   loading-check-bench --time TUTOR      each line of standard input checked
//                                         three times: its median in us, the
//                                         verdict and the line
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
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
    std::vector<std::string> slow;   // the lines that cost this tutor most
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
        {"integer", [&](const std::string& l) { return nb::alg::workInIntegerTwin(l); }, positive,
         {"[14*{(3)}-6]+(14:7+20*11)+0:12:12-(13+17)-19:(19)=",
          "(19*19)+(15)-{8*13+11}-[9+(15)*11:5]+2+2*2:[2]=",
          "14*18:(36)+{18}+0+19+[19*0*17+15]+2*{[15]}=",
          "{[(1)]}-{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}="}},
        {"positive", [&](const std::string& l) { return nb::alg::workInSignedTwin(sg::Grid::Positive, l); },
         positive,
         {"9:(1)*9+[3+17+15+(6)-3]+(19*8)-[(19)*4:76*1]=",
          "7+{[13]+6+19-5-5}+[18*14:14]+[(416)+5+6:6+14]=",
          "{(7)}*{[5]}+{(3)}+{[2]}+{[(5)]}-{[(1)]}-[(6)]+{[(7)]}+[3]+{[(0)]}+[5]+{[(9)]}+[4]+{5}=",
          "{[(1)]}-{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}*{[(1)]}="}},
        {"signed", [&](const std::string& l) { return nb::alg::workInSignedTwin(sg::Grid::Signed, l); }, signs,
         {"+9*2:(-3)+{1:1}-14-(10)*0+(9+13)+[956*7]=",
          "[(-9)+11]*(-0*10)*(1+[-13]+702)*[-19*2*7]*(-16-19)=",
          "{[(2)]}+[(4)]+(1+(-2*3)*4)*{(4)}+{[(9)]}+{[9]}+{(8)}+{[(5)]}="}},
        {"powers", [&](const std::string& l) { return nb::alg::workInPowerTwin(l); }, powers,
         {"-14+(-940^1)^0*8+3*(+215^2-{[(17)^1]}+13)*7-2-[(10)+8]=",
          "10+(14)*11+4+[(-0)*18^2+(-18+17)]^3-10*{17}*{593}-{2^2}="}},
        {"fractions", [&](const std::string& l) { return nb::alg::fractions::workInFractionTwin(l); }, fractions,
         {"-3/4-{-8/6}*{6-12:1/9+(-12^2)}^2+[(-4/8)]*8^2-7^2=",
          "8/3+7/7*(-28)*{[(6)]}+{[(8)]+20-1}:9^3/2*[-7/9]=",
          "82-{[(7/6)]}:{4^2/7+0/9}*(0/4+6^0/5)-0/6=",
          "{+8*3}+[+15/11*(+7/8)]:(9^1/6)*[-470]*20/12:[7^3]+6/7*4*[-6/10-16^2/6]^1=",
          "{-6-18}*3^0+11/6-{6/9:11^1/5}*4/9+{-3}:(-3^2)+[(725/3-13):2]=",
          "306/9*{[-8^3/2]*4/9}^0*12-6/11-9+[7/9*17]^2*(-10/2+0):(5)=",
          "{[(2/3)]}+[(4)]+{(4)}+{[(9)]}+{[9]}+{(8)}+{[(5)]}+{[(1/2)]}="}},
    };
    if (argc > 2 && std::string(argv[1]) == "--time") {
        for (Tutor& t : tutors) {
            if (t.name != std::string(argv[2])) continue;
            for (std::string l; std::getline(std::cin, l);) {
                std::vector<double> us;
                nb::alg::TwinVerdict v;
                for (int r = 0; r < 3; ++r) {
                    const auto t0 = Clock::now();
                    v = t.check(l);
                    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
                }
                std::printf("%.0f\t%s\t%s\n", percentile(us, 0.5), nb::alg::twinOutcomeName(v.outcome), l.c_str());
            }
        }
        return 0;
    }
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
        const auto most = std::max_element(medians.begin(), medians.end());
        double slowest = *most;
        std::string slowestLine = task[static_cast<std::size_t>(most - medians.begin())];
        for (const std::string& l : t.slow) {
            std::vector<double> u;
            for (int round = 0; round < rounds; ++round) {
                const auto t0 = Clock::now();
                t.check(l);
                u.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
            if (percentile(u, 0.5) > slowest) {
                slowest = percentile(u, 0.5);
                slowestLine = l;
            }
        }
        std::printf("%s: median %.0f us, 90%% %.0f us; 500 lines (%d worked) in %.1f ms; slowest line %.0f us: %s\n",
                    t.name, percentile(medians, 0.5), percentile(medians, 0.9), worked, percentile(totals, 0.5),
                    slowest, slowestLine.c_str());
    }
    return 0;
}
