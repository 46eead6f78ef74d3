#include "algebra/common/Feedback.h"

#include <algorithm>

namespace nb::alg {

namespace {
bool squeezedOut(char c) { return c == ' ' || c == ','; }

// Whether a and b are the same text once blanks and commas are left out.
// Compared in place: a spoken number or result, in no table, is looked up
// against every row.
bool sameSqueezed(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && squeezedOut(a[i])) ++i;
        while (j < b.size() && squeezedOut(b[j])) ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (a[i++] != b[j++]) return false;
    }
}
}  // namespace

FeedbackText lookupFeedback(std::span<const FeedbackRow> table, std::string_view key) {
    for (const FeedbackRow& r : table)
        if (r.key == key) return {std::string(r.caption), std::string(r.sound), true};
    const bool onlySqueezedOut = std::all_of(key.begin(), key.end(), squeezedOut);
    if (!onlySqueezedOut)
        for (const FeedbackRow& r : table)
            if (sameSqueezed(r.key, key)) return {std::string(r.caption), std::string(r.sound), true};
    return {std::string(key), std::string(key), false};
}

void SayFeedback(std::span<const FeedbackRow> table, FeedbackSurface& surface, std::string key) {
    if (key.empty()) return;
    surface.showFeedbackCaption(key, true);
    FeedbackText t = lookupFeedback(table, key);
    surface.showFeedbackCaption(t.caption, true);
    surface.processMessages();
    struct Release {
        FeedbackSurface& s;
        ~Release() { s.blockInput(false); }
    };
    {
        surface.blockInput(true);
        Release release{surface};
        surface.readAloud(t.sound);
    }
    surface.processMessages();
}

void FeedbackCaption::keyArrived(char32_t key) {
    if (key == U'\b' && programBackspaces_ > 0) {
        --programBackspaces_;
        return;
    }
    rest();
}

void FeedbackCaption::rest() {
    if (!standing_) return;
    standing_ = false;
    show_(resting_, false);
}

}  // namespace nb::alg
