/*
 * Checks how a feedback key becomes a caption and a sound, and how long that caption stands. A
 * recording surface logs its calls in order, so the first tests compare the whole sequence that
 * SayFeedback makes through it, including a failing reader. The last test drives FeedbackCaption
 * with short event strings and looks at the caption and colour left at the end. Both parts work on
 * the integer tutor's feedback table.
 */
#include "algebra/common/Feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algebra/integers/IntegerTutor.h"

namespace nb::alg {
namespace {

class RecordingSurface : public FeedbackSurface {
public:
    void showFeedbackCaption(const std::string& c, bool red) override {
        caption = c;
        // The parameter hides the field of the same name, so "this->" is needed for the colour to
        // be kept.
        this->red = red;
        log.push_back((red ? "red:" : "teal:") + c);
    }
    void processMessages() override { log.push_back("pump"); }
    void blockInput(bool on) override {
        blocked = on;
        log.push_back(on ? "block" : "release");
    }
    void readAloud(const std::string& s) override {
        // Logged before the throw, so a failed reading still leaves its entry.
        log.push_back("read:" + s);
        if (failReading) throw std::runtime_error("device");
    }
    // A text that no feedback sets: finding it afterwards proves the caption was never touched.
    std::string caption = "design";
    bool red = false, blocked = false, failReading = false;
    std::vector<std::string> log;
};

struct LookupCase {
    std::string key;
    std::string shown;   // caption while speaking
    std::string spoken;  // sound key
};

class Lookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, ShowsAndSpeaksTheRowOfTheKey) {
    const LookupCase& c = GetParam();
    RecordingSurface s;
    // The key itself is shown first, then the row's caption in its place. The first pump comes
    // before input is blocked and the sound read, the second only after the release. As the whole
    // log is compared, an added, missing or swapped call fails.
    SayFeedback(integers::kFeedbackTable, s, c.key);
    // The message stays after it has been spoken (FeedbackCaption brings the resting title back).
    const std::vector<std::string> expected{"red:" + c.key, "red:" + c.shown, "pump", "block",
                                            "read:" + c.spoken, "release", "pump"};
    EXPECT_EQ(s.log, expected);
}

// Matching forgives a missing blank or comma but not a change of case: "No, copy above" finds its
// row, while "non " finds none and comes back as caption and sound alike.
INSTANTIATE_TEST_SUITE_P(IntegerTable, Lookup, ::testing::Values(
    LookupCase{"Non ", "Non ", "Non "},
    LookupCase{"No, copy above ", "Non, copies le dessus ", "Noncopiesdessus "},
    LookupCase{"Close curly ", "Fermer accolade ", "Fermeracc "},
    LookupCase{"Attention, long algebraic expression too much ", "Attention, la définition ne est pas cohérente ",
               "Attdefpascoher "},
    // spelt without a blank or a comma that the row has: the row it plainly means
    LookupCase{"No, without curly andround ", "Non, sans accolade at ronde ", "Nonsansaccatronde "},
    LookupCase{"No, copy above", "Non, copies le dessus ", "Noncopiesdessus "},
    LookupCase{"No without round ", "Non, sans ronde ", "Nonsansron "},
    // keys without a row are shown and spoken unchanged
    LookupCase{"Resultats ", "Resultats ", "Resultats "},
    LookupCase{"Fin ", "Fin ", "Fin "},
    LookupCase{"non ", "non ", "non "},
    LookupCase{"No, copy below ", "No, copy below ", "No, copy below "}));

TEST(SayFeedback, EmptyKeyDoesNothing) {
    RecordingSurface s;
    SayFeedback(integers::kFeedbackTable, s, "");
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.caption, "design");
}

TEST(SayFeedback, InputIsReleasedWhenSpeakingFails) {
    RecordingSurface s;
    s.failReading = true;
    // The exception must reach the caller, and the block must be lifted on the way out, or the
    // pupil could type nothing more.
    EXPECT_THROW(SayFeedback(integers::kFeedbackTable, s, "Non "), std::runtime_error);
    EXPECT_FALSE(s.blocked);
}

// The window FeedbackCaption speaks through.
struct QuietWindow {
    void processMessages() {}
    void blockInput(bool) {}
    void readAloud(const std::string&) {}
};

TEST(FeedbackCaption, AMessageStandsUntilThePupilsNextKey) {
    // S: a refusal said; b: the program sends a Backspace; \b or 5: a key
    // reaches a cell; r: a new expression; f: program keys forgotten.
    struct Case {
        const char* name;
        const char* events;
        const char* caption;
        bool red;
    } cases[] = {
        {"spoken, it stays", "S", "Non ", true},
        {"the pupil's next key", "S5", integers::kRestingTitle, false},
        {"the program's Backspace is not the pupil's", "Sb\b", "Non ", true},
        {"the pupil's key after the program's Backspace", "Sb\b5", integers::kRestingTitle, false},
        {"the pupil's own Backspace", "S\b", integers::kRestingTitle, false},
        {"a new expression", "Sr", integers::kRestingTitle, false},
        {"a program Backspace that never came", "Sbf\b", integers::kRestingTitle, false},
        {"a key with no message standing", "5", "design", false},
        {"a second message after the first rested", "S5S", "Non ", true},
    };
    // Each case has its own caption and FeedbackCaption, so no pending Backspace carries over. In
    // "Sb\b5", b announces one program Backspace, \b uses it up and leaves "Non " in red, and 5
    // then brings the resting title back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string caption = "design";
        bool red = false;
        FeedbackCaption fc(integers::kRestingTitle, [&](const std::string& t, bool r) {
            caption = t;
            red = r;
        });
        QuietWindow window;
        for (const char* e = c.events; *e; ++e) {
            switch (*e) {
                case 'S': fc.say(integers::kFeedbackTable, window, "Non "); break;
                case 'b': fc.programBackspaceSent(); break;
                case 'r': fc.rest(); break;
                case 'f': fc.forgetProgramKeys(); break;
                // Both "\b" and "5" arrive here; only an announced Backspace still pending tells
                // the program's from the pupil's.
                default: fc.keyArrived(char32_t(*e)); break;
            }
        }
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(red, c.red);
        // In these cases the caption is red exactly while a message stands, so one expected value
        // serves both checks.
        EXPECT_EQ(fc.messageStands(), c.red);
    }
}

}  // namespace
}  // namespace nb::alg
