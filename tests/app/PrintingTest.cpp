/*
 * Prints short texts through printLines into a RecordingPrinter, which keeps the drawing
 * operations of each page, and checks where pages break and where the footer lands. numbered
 * builds the input, and pages reduces the recording to body lines with their rows, so expected
 * breaks read as plain tables. The row height handed to pages has to match the font and resolution
 * used for printing, here 16.
 */
#include <gtest/gtest.h>

#include "app/Printing.h"

namespace nb::app {
namespace {

using ui::RecordingPrinter;

std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back("L" + std::to_string(i));
    return v;
}

// Lines printed on each page (heading and footer left out), with their rows.
std::vector<std::vector<std::pair<std::string, int>>> pages(const RecordingPrinter::Document& d, int a) {
    std::vector<std::vector<std::pair<std::string, int>>> out;
    for (const auto& p : d.pages) {
        // Added before the operations are read, so a page with no body line still counts.
        out.emplace_back();
        // Body lines are recognised by their capital L, so a heading used here must not begin with
        // one. Integer division turns y into a row: 80 / 16 = 5.
        for (const auto& op : p.ops)
            if (op.kind == RecordingPrinter::Op::Text && op.text[0] == 'L') out.back().push_back({op.text, op.y1 / a});
    }
    return out;
}

TEST(Printing, LineHeightAddsFortyPercent) {
    EXPECT_EQ(printLineHeight(ui::Font{"x", 10, 0, {}}, 600), 116);  // 83 + 33
    EXPECT_EQ(printLineHeight(ui::Font{"x", 12, 0, {}}, 72), 16);    // 12 + 4
}

TEST(Printing, PagesBreakBeforeTheLastRowWithAFooterOnEach) {
    // 12 pt at 72 dpi: a = 16; a page 192 high holds r = 12 - 4 = 8 rows.
    RecordingPrinter p(400, 192, 72);
    printLines(p, "RivozudEdi - t.txt", "t.txt", numbered(9), ui::Font{"x", 12, 0, {}});
    ASSERT_EQ(p.documents().size(), 1u);
    const auto& d = p.documents()[0];
    EXPECT_EQ(d.title, "RivozudEdi - t.txt");
    auto got = pages(d, 16);
    using P = std::vector<std::pair<std::string, int>>;
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (P{{"L1", 5}, {"L2", 6}, {"L3", 7}}));
    EXPECT_EQ(got[1], (P{{"L4", 4}, {"L5", 5}, {"L6", 6}, {"L7", 7}}));
    EXPECT_EQ(got[2], (P{{"L8", 4}, {"L9", 5}}));
    for (std::size_t i = 0; i < d.pages.size(); ++i) {
        const auto texts = d.pages[i].texts();
        EXPECT_EQ(texts.back(), "Page " + std::to_string(i + 1));
        // The footer's text sits at page height - 2a, the rule two pixels above it.
        const auto& ops = d.pages[i].ops;
        // The rule is recorded last, after the footer's text, hence size - 2 for the text below.
        const auto& rule = ops.back();
        ASSERT_EQ(rule.kind, RecordingPrinter::Op::Line);
        EXPECT_EQ(rule.y1, 192 - 32 - 2);
        EXPECT_EQ(rule.x1, 0);
        EXPECT_EQ(rule.x2, 400);
        EXPECT_EQ(ops[ops.size() - 2].y1, 192 - 32);
    }
    EXPECT_EQ(d.pages[0].texts().front(), "t.txt");
}

TEST(Printing, TinyPagesStillBreak) {
    // r = (128 / 16) - 4 = 4: the row never equals r, yet each line must get a page.
    RecordingPrinter p(400, 128, 72);
    printLines(p, "RivozudEdi - ", "", numbered(3), ui::Font{"x", 12, 0, {}});
    auto got = pages(p.documents()[0], 16);
    ASSERT_EQ(got.size(), 4u);
    // Even with an empty heading the first page has no room for a body line, so three lines take
    // four pages.
    EXPECT_TRUE(got[0].empty());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(got[i], (std::vector<std::pair<std::string, int>>{{"L" + std::to_string(i), 4}}));
}

TEST(Printing, AnEmptyTextPrintsOnePageWithItsFooter) {
    RecordingPrinter p(400, 192, 72);
    printLines(p, "RivozudEdi - ", "", {}, ui::Font{"x", 12, 0, {}});
    ASSERT_EQ(p.documents()[0].pages.size(), 1u);
    EXPECT_EQ(p.documents()[0].pages[0].texts().back(), "Page 1");
}

}  // namespace
}  // namespace nb::app
