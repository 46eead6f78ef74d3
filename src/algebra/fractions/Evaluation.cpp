#include "algebra/fractions/Evaluation.h"

// First version: the signatures the row-B handlers code against. The bodies
// that are empty here are not built yet.

namespace nb::alg::fractions {

OpenFlags ScanRowBBrackets(Board& board) {
    board.flags.openB = powers::scanRowBrackets(board.b);
    return board.flags.openB;
}

ClosingCheck CheckClosingBracket(Board& board, int sourceColumn, char closingKey, CheckReport& report) {
    return powers::CheckClosingBracket(board.a, board.b, board.flags.openB, sourceColumn, closingKey, report);
}

bool CheckCopiedExponents(Board& board, int sourceColumn, CheckReport& report) {
    return powers::CheckCopiedExponents(board.a, board.b, sourceColumn, report);
}

int FlagSumTerms(Board&, int start) { return start; }
void ExpectedCommonDenominator(Board&) {}
void ExpectedSum(Board&, int) {}
void ExpectedProduct(Board&, int) {}
void CollapseProductPair(Board&) {}
void MarkRunConverting(Board&, int) {}
void ExpectedExpandedNumerators(Board&, int) {}
void SumConvertedTerms(Board&) {}
void CollapseSumRun(Board&) {}
void RestoreSumRun(Board&) {}
void ReduceResult(Board&) {}
void ReduceCrossSlot1(Board&, std::int64_t, std::int64_t) {}
void ReduceCrossSlot2(Board&, std::int64_t, std::int64_t) {}
bool CheckSimplified(Board&, CrossPart, std::string_view) { return false; }
void EndCrossSimplification(Board&) {}
void MarkSumRunExtent(Board&) {}
void DetectLastOperation(Board&) {}

}  // namespace nb::alg::fractions
