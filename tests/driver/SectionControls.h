#pragma once
// Each tutor section as the driver reaches it: the controls a test clicks,
// types in and reads, and a two-line task it can start with, so that the
// tables of tests on several sections name them once.
#include <string_view>

namespace nb::driver {

struct SectionControls {
    const char* name;
    const char* open;        // its section's button on the main menu
    const char* window;      // the tutor's window
    const char* answer;      // "Reponds"
    const char* testButton;  // "Modalité Test"
    const char* evaluation;  // the tutor's own "Évaluation"
    const char* errors;      // the counter the wrong key shows in
    const char* task;        // two lines, as the editor's memo holds them
};

// The column sections share one window and its controls; the algebra tutors
// but the first name theirs alike in each of their windows.
constexpr SectionControls column(const char* name, const char* open, const char* task) {
    return {name, open, "FormNUM", "RispondiTu", "BtImpostaVerif", "BtValutazione", "NumErr", task};
}
constexpr SectionControls algebra(const char* name, const char* open, const char* window, const char* task) {
    return {name, open, window, "FRispondiTuAlg", "FBtImpostaVerAl", "FBtValutazioneAl", "FNmErrClc", task};
}

// The five column sections first, then the five algebra tutors.
inline constexpr SectionControls kSectionControls[] = {
    column("Additions", "BtAddiction", "47+85=\\r\\n31+4="),
    column("Subtractions", "BtSubtraction", "52-27=\\r\\n31-4="),
    column("Multiplications", "BtMoltiplication", "47*36=\\r\\n3*2="),
    column("Divisions", "BtDivision", "7845/23=\\r\\n8/2="),
    column("AllOperations", "MathOper", "12+5=\\r\\n9*3="),
    {"Integer", "PosNumbExt", "Form7", "RispondiTuAlg", "BtImpostaVerAl", "BtValutazioneAl", "NmErrClc",
     "2+3=\\r\\n4*5="},
    algebra("PositiveGrid", "PosNumbContr", "Form8", "2+3=\\r\\n4*5="),
    algebra("SignedGrid", "RationalNumb", "Form8", "2+3=\\r\\n4*5="),
    algebra("Power", "RationalNumbPot", "FormPt", "2+3=\\r\\n4*5="),
    algebra("Fraction", "BitBtn1", "FormPotFr", "1/2*1/3=\\r\\n1/2*1/4="),
};

// The section of that name; a name not in the table does not compile.
consteval const SectionControls& sectionControls(std::string_view name) {
    for (const SectionControls& s : kSectionControls)
        if (name == s.name) return s;
    throw "no such section";
}

}  // namespace nb::driver
