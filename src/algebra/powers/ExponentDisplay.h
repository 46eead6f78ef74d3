#pragma once
// Texts and states of the window's controls that the logic writes, alike in
// the power tutor and the fraction tutor but for the frame's caption.
#include <string>
#include <utility>

namespace nb::alg::powers {

struct ExponentDisplay {
    explicit ExponentDisplay(std::string caption) : frameCaption(std::move(caption)) {}

    std::string frameCaption;  // GrBxNumPosNeg
    bool frameRed = false;
    std::string LabInfo8;
    std::string Label7 = "Partial result:";
    std::string FNmErrPar = "x", FNmErrCop = "x", FNmErrSgn = "x", FNmErrClc = "x", FEsprSvolte = "x", FNmErrTot = "x";
    std::string PtIndEspr;
    std::string FLabFatto = "F";
    std::string FAlgModalita = "Mode de leçon:";
    bool imageVisible = true;
    bool answerEnabled = true;
    bool saveEnabled = true;
};

}  // namespace nb::alg::powers
