// The fraction tutor's expression strings: the work-through that lets an
// expression into a lesson, the reader that lays a line into row A, the
// writers, the marker and the step evaluation on what was read.
#include <string>

#include "algebra/fractions/Evaluation.h"
#include "algebra/fractions/Marker.h"
#include "common/Input.h"
#include "common/Target.h"

using namespace nb::alg::fractions;

namespace {
struct Silent : CheckReport {
    void refuse(const std::string&, nb::alg::ErrorKind) override {}
};
}  // namespace

FUZZ_TARGET(fraction_expressions) {
    nb::fuzz::Input in(data, size);
    const std::string text = in.rest();
    const Workability w = checkWorkable(text);
    FUZZ_CHECK(w.ok || !w.key.empty(), "a refusal without its message: " + w.why);

    Board board;
    readExpression(board.a, text);
    const std::string line = rowAToString(board.a);
    if (w.ok) {
        // A workable expression lays out as it was written, up to its "=".
        const std::string written = text.substr(0, text.find('=') + 1);
        FUZZ_CHECK(line == written, written + " laid out as " + line);
    }
    HideEmptyCells(board.a, board.b);
    MarkNextOperation(board);
    Silent report;
    for (int k = 1; k <= kWidth; ++k) {
        FlagSumTerms(board, k);
        ExpectedCommonDenominator(board);
        ExpectedSum(board, k);
        ExpectedProduct(board, k);
        MarkRunConverting(board, k);
        readExpression(board.b, text);
        ExpectedExpandedNumerators(board, k);
        SumConvertedTerms(board);
        ReduceResult(board);
        CollapseSumRun(board);
        RestoreSumRun(board);
        CollapseProductPair(board);
        ScanRowBBrackets(board);
        CheckClosingBracket(board, k, ']', report);
        CheckCopiedExponents(board, k, report);
    }
    MarkSumRunExtent(board);
    DetectLastOperation(board);
    (void)rowBToString(board.b);
}
