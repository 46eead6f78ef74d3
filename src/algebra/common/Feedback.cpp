/*
 * Turns a message key into a caption and a sound, shows and speaks them with input blocked, and
 * later brings the resting title back. The caption object tracks whether a message stands and how
 * many program-sent Backspaces are still to arrive.
 */
#include "algebra/common/Feedback.h"

namespace nb::alg {

namespace {
std::string squeezed(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != ',') out += c;
    return out;
}
}  // namespace

FeedbackText lookupFeedback(std::span<const FeedbackRow> table, std::string_view key) {
    for (const FeedbackRow& r : table)
        if (r.key == key) return {std::string(r.caption), std::string(r.sound), true};
    const std::string k = squeezed(key);
    // A key of blanks and commas alone squeezes to nothing and must not match a row whose key does
    // too.
    if (!k.empty())
        for (const FeedbackRow& r : table)
            if (squeezed(r.key) == k) return {std::string(r.caption), std::string(r.sound), true};
    return {std::string(key), std::string(key), false};
}

void SayFeedback(std::span<const FeedbackRow> table, FeedbackSurface& surface, std::string key) {
    if (key.empty()) return;
    surface.showFeedbackCaption(key, true);
    FeedbackText t = lookupFeedback(table, key);
    surface.showFeedbackCaption(t.caption, true);
    surface.processMessages();
    // The destructor unblocks input even if readAloud throws, and at the end of the inner block,
    // before the waiting messages are processed.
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
    // With one Backspace announced, the first to arrive is only counted off and the message stays;
    // a second one clears it.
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
