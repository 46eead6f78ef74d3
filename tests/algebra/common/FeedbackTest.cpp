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
        this->red = red;
        log.push_back((red ? "red:" : "teal:") + c);
    }
    void processMessages() override { log.push_back("pump"); }
    void blockInput(bool on) override {
        blocked = on;
        log.push_back(on ? "block" : "release");
    }
    void readAloud(const std::string& s) override {
        log.push_back("read:" + s);
        if (failReading) throw std::runtime_error("device");
    }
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
    SayFeedback(integers::kFeedbackTable, integers::kRestingTitle, s, c.key);
    const std::vector<std::string> expected{"red:" + c.key, "red:" + c.shown, "pump", "block",
                                            "read:" + c.spoken, "release", "pump",
                                            std::string("teal:") + integers::kRestingTitle};
    EXPECT_EQ(s.log, expected);
}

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
    SayFeedback(integers::kFeedbackTable, integers::kRestingTitle, s, "");
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.caption, "design");
}

TEST(SayFeedback, InputIsReleasedWhenSpeakingFails) {
    RecordingSurface s;
    s.failReading = true;
    EXPECT_THROW(SayFeedback(integers::kFeedbackTable, integers::kRestingTitle, s, "Non "), std::runtime_error);
    EXPECT_FALSE(s.blocked);
}

}  // namespace
}  // namespace nb::alg
