#pragma once
// Texts and states of the window's controls that the logic writes, alike in
// the power tutor and the fraction tutor but for the frame's caption.
#include <string>
#include <utility>

#include "algebra/common/TaskFlow.h"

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

// The labels of the display the lesson flow writes (a tutor hands them to its
// flow before the display is made: only their places are taken).
inline LessonLabels lessonLabels(ExponentDisplay& d) {
    return {&d.FNmErrPar, &d.FNmErrCop, &d.FNmErrSgn, &d.FNmErrClc, &d.FEsprSvolte, &d.FNmErrTot, &d.saveEnabled};
}
inline FlowLabels flowLabels(ExponentDisplay& d) {
    return {&d.LabInfo8, &d.Label7, &d.PtIndEspr, &d.FAlgModalita, &d.FLabFatto, &d.imageVisible, &d.answerEnabled};
}

}  // namespace nb::alg::powers
