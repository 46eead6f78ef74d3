#pragma once
// The integer tutor's logic: the state of the window (rows, counters, worksheet,
// key map, lesson position) and the routines every handler of the tutor leans
// on. It runs without any window: its side effects (speech, pumping messages,
// focus, simulated keys, the task editor) go through TutorWindow, which the
// window TForm7 implements and tests fake.
//
// The step rows (rows B..I) are checked by the step-row checker, which reaches
// this tutor through StepHost (implemented here) and shares StepValues with it
// (the window's SourceColumn, RedPairMarked, Relaying, FeedbackKey, key map,
// open-bracket flags, row texts and partial-result line). The tutor owns the
// checker and hands it the keys and changes of the number boxes of rows B..I.
// Routines the step rows may use besides StepHost: writeRowToWorksheet(row),
// markRow(row), sumPartialLine(start), addCountsToTotals(), clearAll(), answer().
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "algebra/common/DisplayFirst.h"
#include "algebra/common/Feedback.h"
#include "algebra/common/KeyMap.h"
#include "algebra/common/LessonFlow.h"
#include "algebra/common/LessonRecord.h"
#include "algebra/common/RowAEntry.h"
#include "algebra/common/Rows.h"
#include "algebra/common/steps/StepHost.h"

namespace nb::app {
struct Flags;
}

namespace nb::alg {
class StepChecker;
}

namespace nb::alg::integers {

using alg::TutorWindow;

// The feedback table of this tutor: message key, caption shown, sound key.
extern const std::array<FeedbackRow, 26> kFeedbackTable;
inline constexpr const char* kRestingTitle = "Expressions algébriques avec des nombres positifs ";
inline constexpr const char* kDesignTitle = "Expressions algébriques avec des nombres entiers positifs";
inline constexpr const char* kLongHeading = "Express. N°       pag.       ";
inline constexpr const char* kShortHeading = "Express. N°       pag.  ";
using alg::kHintStart;
using alg::kKeyIncoherent;
using alg::kKeyNoNumber;

using Worksheet = nb::alg::Worksheet;  // line 0 the heading, line n row n

// Texts and states of the window's other controls that the logic writes.
struct Display {
    std::string gridCaption = kDesignTitle;  // GrBEspressioni
    bool gridCaptionRed = false;
    std::string LabInfo7;
    std::string Label7 = "Partial result:";
    std::string NmErrPar = "x", NmErrCop = "x", NmErrSgn = "x", NmErrClc = "x", EsprSvolte = "x", NmErrTot = "x";
    std::string IndEspr = "IndEspr";
    std::string LabFatto;
    std::string EAlgModalita7 = "Modalità lezione";
    bool imageVisible = true;   // ImageAlg over the counters
    bool answerEnabled = true;  // RispondiTuAlg
    bool saveEnabled = true;    // BtnSalvaAlg
};

class IntegerTutor : public alg::DisplayFirst<Display>, public LessonFlow {
public:
    IntegerTutor(TutorWindow& window, const nb::app::Flags& flags);
    ~IntegerTutor() override;

    // ---- feedback and counters
    void sayFeedback(const std::string& key) override;
    void setSourceColumn(int n);

    // ---- rows
    Row& row(char letter) override { return table.row(letter); }
    void cellChanged(char row, int k) override;
    void keyPress(char row, int k, char32_t& key);
    void writeRowToWorksheet(char row);
    MarkerFlags markRow(char row);
    std::optional<std::int32_t> sumPartialLine(std::int32_t start);

    // Address of this tutor's task library, shown by "Charge  Leçon" when the
    // tutor was opened from its own menu entry.
    std::string taskLibraryAddress = "https://numbrel.example/tasks/A_EsprAlgebriche/EsprNumPositivi/";

    // ---- state (the window's variables)
    Table table;
    StepValues v;  // shared with the step rows (SourceColumn, RedPairMarked, Relaying, FeedbackKey, ...)
    // The display is DisplayFirst's (made before the flow); the lesson's task,
    // worksheet and counters are LessonRecord's.
    MarkerFlags marker;  // the flags of the last marking (RedPairMarked is v.redPairMarked)

    OpenFlags& openFlags(char row) { return v.openIn(row); }
    std::string& rowText(char row) { return v.rowTextOf(row); }

private:
    // ---- LessonFlow
    StepValues& values() override { return v; }
    void markRowA() override { markRow('A'); }
    bool workable(const Row& a) override;
    void clearSteps() override;
    void keysChanged() override { v.keys = keyBoxes_; }
    std::string loadHint() const override;
    std::string taskEditorCaption() const override;
    void rowAKeyPress(int k, char32_t& key);
    FeedbackCaption& feedbackCaption() override { return caption_; }

    FeedbackCaption caption_;
    std::unique_ptr<StepChecker> checker_;  // the key and change handlers of rows B..I
};

using alg::trimUpper;

}  // namespace nb::alg::integers
