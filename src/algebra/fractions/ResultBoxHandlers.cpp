/*
 * Checks the pupil's typed sum or product against the scratch record at every change, and passes a
 * right result on to be reduced and collapsed into row B. Keys are filtered before they reach a
 * box; the change handlers then read the text already stored in board.result. ResultAwaitsSum and
 * ResultAwaitsProduct choose the branch, and a right result lowers them. A product is finished
 * only by the numerator handler, since the denominator handler merely moves the focus there.
 */
#include "algebra/fractions/ResultBoxHandlers.h"

#include "algebra/common/ValueCheck.h"
#include "algebra/fractions/Evaluation.h"

namespace nb::alg::fractions {

char32_t resultBoxKey(const KeyMap& keys, const std::string& text, char32_t key) {
    key = keys.symbolOf(key);  // a letter is judged as its character
    if (key == U'\b') return key;  // always: a wrong seventh character can be erased
    const bool passes = (key >= U'0' && key <= U'9') || key == U'-' || key == U'+';
    // The size is taken before the key is added: with six characters a digit still passes and
    // makes the seventh.
    if (!passes || text.size() >= static_cast<std::size_t>(kResultBoxChars)) return 0;
    return key;
}

bool resultBoxOpen(const Board& board, bool denominator) {
    const Flags& f = board.flags;
    const Background bg = denominator ? board.result.denBg : board.result.numBg;
    return (f.ResultAwaitsProduct && bg != Background::Yellow) || (!denominator && f.ResultAwaitsSum);
}

bool wrongCharacter(const std::string& text, const std::string& expected) {
    const std::size_t n = text.size();
    if (n == 0) return false;
    // The length test comes before the indexing below, which would otherwise read past the
    // expected text. Only the last character is compared, as earlier ones were judged when typed:
    // for 12, the text 13 fails at its second character and 123 by its length.
    if (hasLeadingZero(text) || n > expected.size()) return true;
    return text[n - 1] != expected[n - 1];
}

namespace {

// One refusal per wrong character: the Backspace that erases it runs the
// handler again on the shortened text, which is right so far.
bool refused(const std::string& text, const std::string& expected, ResultBoxHost& host) {
    if (!wrongCharacter(text, expected)) return false;
    host.refuseCharacter();
    return true;
}

// The cell where the navy run of row A starts (0 when there is none); a run
// starting at cell 12 has nothing to sum.
int navyRunStart(const Row& a) {
    // k == 1 is tested first because cells count from 1 and have no left neighbour there; with
    // cells 3 to 5 navy the result is 3.
    for (int k = 1; k < kWidth; ++k)
        if (a.cell(k).number.colour == Colour::Navy && (k == 1 || a.cell(k - 1).number.colour != Colour::Navy))
            return k;
    return 0;
}

}  // namespace

void ResultNumeratorChanged(Board& board, ResultBoxHost& host) {
    Flags& f = board.flags;
    ResultBoxes& r = board.result;
    if (f.ResultAwaitsSum) {
        f.ResultAccepted = false;
        const std::string expected = Scratch::text(board.scratch.sumNumerator);
        // The refusal has already run this handler again on the shortened text, so going on here
        // would repeat its work.
        if (refused(r.num.text, expected, host)) return;
        if (r.num.text == expected) {
            f.ResultAwaitsSum = false;
            f.ResultAccepted = true;
            if (const int k = navyRunStart(board.a)) {
                // The common denominator typed under the run's first cell.
                r.den.text = board.b.cell(k).den.text;
                ReduceResult(board);
                CollapseSumRun(board);
                if (!f.ResultReducible) RestoreSumRun(board);
            }
        }
    }
    if (!f.ResultAwaitsProduct) return;
    f.ResultAccepted = false;
    const std::string num = Scratch::text(board.scratch.productNum);
    const std::string den = Scratch::text(board.scratch.productDen);
    if (refused(r.num.text, num, host)) return;
    const bool reducedRight = f.ResultReducible && r.num.text == Scratch::text(board.scratch.simpleNum) &&
                              r.den.text == Scratch::text(board.scratch.simpleDen);
    if (reducedRight) {
        f.ResultAccepted = true;
        DetectLastOperation(board);
    }
    if (r.num.text == num && r.den.text == den) {
        r.numBg = r.denBg = Background::Yellow;
        ReduceResult(board);
        CollapseProductPair(board);
        f.ResultAwaitsProduct = false;
        // A product such as 6/35 is accepted at once, while 12/18 still has to be reduced in row
        // B.
        if (!f.ResultReducible) {
            f.ResultAccepted = true;
            DetectLastOperation(board);
        }
    }
}

void ResultDenominatorChanged(Board& board, ResultBoxHost& host) {
    Flags& f = board.flags;
    if (!f.ResultAwaitsProduct) return;
    f.ResultAccepted = false;
    const std::string den = Scratch::text(board.scratch.productDen);
    if (refused(board.result.den.text, den, host)) return;
    if (board.result.den.text == den) board.focus = Focus{Focus::ResultNum, 'B', 1, false};
}

// The scratch values, ResultAccepted and ResultReducible are left as they are.
void CloseResultBoxes(Board& board) {
    ResultBoxes& r = board.result;
    r.num.text.clear();
    r.den.text.clear();
    r.numVisible = r.denVisible = r.captionVisible = false;
    r.numBg = r.denBg = Background::Window;
    r.cell = r.captionCell = 0;
    board.flags.ResultAwaitsSum = board.flags.ResultAwaitsProduct = false;
}

}  // namespace nb::alg::fractions
