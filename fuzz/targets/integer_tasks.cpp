// The integer tutor's task reader: a task text read expression after
// expression into row A, each complete one checked, marked, and laid out
// again from its expression string.
#include <string>

#include "algebra/common/Rows.h"
#include "algebra/common/TaskParser.h"
#include "common/Input.h"
#include "common/Target.h"

using namespace nb::alg;

FUZZ_TARGET(integer_tasks) {
    nb::fuzz::Input in(data, size);
    const std::string text = in.rest();
    int pos = 0;
    for (int expressions = 0; pos < int(text.size()); ++expressions) {
        FUZZ_CHECK(expressions <= int(text.size()), "more expressions than characters");
        Row a = makeRow('A');
        const ParseResult r = parseExpression(text, pos, a);
        FUZZ_CHECK(r.pos >= pos && r.pos <= int(text.size()), "read position " + std::to_string(r.pos));
        FUZZ_CHECK(r.lastCell >= 0 && r.lastCell <= a.width(), "last cell " + std::to_string(r.lastCell));
        FUZZ_CHECK(a.width() == rowWidth('A'), "row A changed its width");
        if (r.outcome == ParseOutcome::Complete) {
            const std::string line = rowToString(a);
            FUZZ_CHECK(!line.empty() && line.back() == '=', "a complete expression without its \"=\": " + line);
            if (checkWorkable(a) == Unworkable::None) {
                // A workable expression lays out again as it was read.
                Row again = makeRow('A');
                layOutRow(again, line);
                FUZZ_CHECK(rowToString(again) == line, line + " laid out again as " + rowToString(again));
                const MarkerFlags m = markNextOperation(again);
                (void)m;
                const OpenFlags open = scanOpenBrackets(again, r.lastCell);
                FUZZ_CHECK(!open.any(), "brackets left open in workable " + line);
                colourBracketLabels(again, open, r.lastCell);
                hideEmptyCells(again);
            }
            for (int k = 1; k <= a.width(); ++k) {
                Row copy = a;
                (void)backspaceCleanUp(copy, k, k % 2 == 0);
            }
        }
        if (r.pos <= pos) break;  // nothing more to read
        pos = r.pos;
    }
    // Rows of every width take an expression string laid out from the text.
    for (char letter = 'A'; letter <= 'I'; ++letter) {
        Row row = makeRow(letter);
        layOutRow(row, text);
        FUZZ_CHECK(row.width() == rowWidth(letter), "row width changed");
    }
    PartialLine partial;
    for (std::size_t i = 0; i < partial.op.size() && i < text.size(); ++i) partial.op[i] = text.substr(i, 3);
    for (std::size_t i = 0; i < partial.se.size() && i < text.size(); ++i) partial.se[i] = text[i] & 1 ? "+" : "-";
    (void)sumPartialLine(partial, 0);
}
