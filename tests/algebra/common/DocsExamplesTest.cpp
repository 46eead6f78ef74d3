// The examples docs/tutors.md gives of what each algebra tutor does with a
// line, each checked against that tutor. An example is marked beside the
// prose that tells it with an HTML comment, which the rendered page hides:
//
//   <!-- check signed: {[-5]*{[(15)]-13}*13}= -> {[-5]*{[2]}*13}= -->
//   <!-- check integer, positive: (8+(7+6)-9)= refused "Attention, la définition ne est pas cohérente" -->
//   <!-- check power: (20-(2+3)+1)= ends 16; signed: [3]*5+7= keys 1 "Ouvre crochet" -->
//
// Each ";"-separated group names its tutors (integer, positive, signed,
// power, fraction), then one line or more ("=" last), each followed by what
// the prose says of it:
//   refused ["MESSAGE"]  not laid (said with that message, where given);
//                        anything else says the line is laid;
//   -> ROW               the next step: ROW typed into the step row as a
//                        pupil types it is taken, key for key, no error
//                        counted, and is the row the worksheet writes (in the
//                        fraction tutor, whose rows are typed box by box,
//                        the row its own loading check's steps lay);
//   ends VALUE           the result the tutor reads out;
//   keys KEYS "MESSAGE"  KEYS typed into the step row from its first cell:
//                        the last is refused with MESSAGE, one error counted
//                        in all ("" for a key taken or dropped without a
//                        word, no error counted); "_" in KEYS is the space
//                        bar (a fraction result begins with it).
// The line and each row must stand as code spans in the prose of the same
// paragraph and each message in it within quotes, so that a marker follows
// what the prose says: an example changed in the prose and not in its
// marker fails here too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include "LaidLine.h"
#include "algebra/common/LoadingTwin.h"
#include "algebra/common/Twins.h"
#include "algebra/fractions/Feedback.h"
#include "algebra/fractions/FractionTwin.h"
#include "algebra/integers/IntegerTutor.h"
#include "algebra/powers/PowerFeedback.h"
#include "algebra/signed/SignedTutor.h"

namespace nb::alg::test {
namespace {

struct Claim {
    int docLine = 0;     // where its marker stands in docs/tutors.md
    Tutor tutor{};
    std::string line;
    bool refused = false;
    std::string refusal;  // the message of a refusal, where given
    std::vector<std::string> rows;
    std::string result;
    struct Keys {
        std::string keys, message;
    };
    std::vector<Keys> keys;
};

std::string docsText() {
    const char* src = std::getenv("NUMBREL_SOURCE_DIR");
    const std::filesystem::path root =
        src ? std::filesystem::path(src)
            : std::filesystem::path(__FILE__).lexically_normal().parent_path().parent_path().parent_path().parent_path();
    std::ifstream in(root / "docs/tutors.md");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<Tutor> tutorNamed(const std::string& name) {
    static const std::pair<const char*, Tutor> names[] = {{"integer", Tutor::Integer},
                                                           {"positive", Tutor::Positive},
                                                           {"signed", Tutor::Signed},
                                                           {"power", Tutor::Powers},
                                                           {"fraction", Tutor::Fractions}};
    for (const auto& [n, t] : names)
        if (name == n) return t;
    return std::nullopt;
}

const char* nameOf(Tutor t) {
    switch (t) {
        case Tutor::Integer: return "integer";
        case Tutor::Positive: return "positive";
        case Tutor::Signed: return "signed";
        case Tutor::Powers: return "power";
        case Tutor::Fractions: return "fraction";
    }
    return "";
}

// The words of a claim: blanks part them, but inside double quotes.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == ' ' || s[i] == '\n') {
            ++i;
            continue;
        }
        std::size_t j = i;
        if (s[i] == '"') {
            j = s.find('"', i + 1);
            j = j == std::string::npos ? s.size() : j + 1;
        } else {
            while (j < s.size() && s[j] != ' ' && s[j] != '\n') ++j;
        }
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string unquoted(const std::string& w) {
    return w.size() >= 2 && w.front() == '"' && w.back() == '"' ? w.substr(1, w.size() - 2) : w;
}
std::string withEquals(const std::string& row) { return !row.empty() && row.back() == '=' ? row : row + "="; }
std::string trimmed(std::string s) {
    auto blank = [](char c) { return c == ' ' || c == '\n'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    while (!s.empty() && blank(s.front())) s.erase(0, 1);
    return s;
}

// The paragraph a marker stands in: back to the list item or the blank line
// that begins it, on to the next; its line breaks and indents read as the
// blanks they show as.
std::string paragraphAt(const std::string& text, std::size_t at) {
    std::size_t from = 0;
    for (const char* start : {"\n- ", "\n\n", "\n#"}) {
        const auto p = text.rfind(start, at);
        if (p != std::string::npos) from = std::max(from, p + 1);
    }
    std::size_t to = text.size();
    for (const char* start : {"\n- ", "\n\n", "\n#"}) to = std::min(to, text.find(start, at));
    std::string flat;
    for (std::size_t i = from; i < to; ++i) {
        const bool blank = text[i] == ' ' || text[i] == '\n';
        if (!blank || flat.empty() || flat.back() != ' ') flat += blank ? ' ' : text[i];
    }
    return flat;
}

// Every claim of every marker, or a failure where a marker is not read whole.
std::vector<Claim> claims(const std::string& text) {
    std::vector<Claim> out;
    const std::string open = "<!-- check";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const std::size_t end = text.find("-->", at);
        const int docLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        if (end == std::string::npos) {
            ADD_FAILURE() << "docs/tutors.md:" << docLine << ": a marker without its end";
            break;
        }
        if (text[at + open.size()] != ' ' && text[at + open.size()] != '\n') {
            ADD_FAILURE() << "docs/tutors.md:" << docLine << ": a marker not read";
            continue;
        }
        const std::string paragraph = paragraphAt(text, at);
        std::stringstream body(text.substr(at + open.size(), end - at - open.size()));
        for (std::string group; std::getline(body, group, ';');) {
            const auto colon = group.find(':');
            const std::vector<std::string> w = words(colon == std::string::npos ? "" : group.substr(colon + 1));
            std::vector<Tutor> tutors;
            std::stringstream names(colon == std::string::npos ? "" : group.substr(0, colon));
            bool known = true;
            for (std::string n; std::getline(names, n, ',');) {
                const auto t = tutorNamed(trimmed(n));
                if (t) tutors.push_back(*t);
                else known = false;
            }
            if (w.empty() || tutors.empty() || !known) {
                ADD_FAILURE() << "docs/tutors.md:" << docLine << ": no tutor or no line in \"" << group << "\"";
                continue;
            }
            // What the marker claims stands in the prose beside it.
            auto inProse = [&](const std::string& span) {
                return paragraph.find("`" + span + "`") != std::string::npos ||
                       (span.back() == '=' &&
                        paragraph.find("`" + span.substr(0, span.size() - 1) + "`") != std::string::npos);
            };
            auto take = [&](const Claim& c) {
                EXPECT_TRUE(inProse(c.line)) << "docs/tutors.md:" << docLine << ": " << c.line << " not in its paragraph";
                for (const std::string& r : c.rows)
                    EXPECT_TRUE(inProse(r)) << "docs/tutors.md:" << docLine << ": " << r << " not in its paragraph";
                std::vector<std::string> messages;
                if (!c.refusal.empty()) messages.push_back(c.refusal);
                for (const auto& k : c.keys)
                    if (!k.message.empty()) messages.push_back(k.message);
                for (const std::string& m : messages)
                    EXPECT_NE(paragraph.find("\"" + m), std::string::npos)
                        << "docs/tutors.md:" << docLine << ": \"" << m << "\" not in its paragraph";
                for (Tutor t : tutors) {
                    Claim one = c;
                    one.tutor = t;
                    out.push_back(one);
                }
            };
            // Each line, what is claimed of it after it, up to the next line.
            Claim c;
            c.docLine = docLine;
            c.line = w[0];
            bool read = true;
            for (std::size_t i = 1; i < w.size() && read; ++i) {
                const bool more = i + 1 < w.size();
                if (w[i] == "refused") {
                    c.refused = true;
                    if (more && w[i + 1].front() == '"') c.refusal = unquoted(w[++i]);
                } else if (w[i] == "->" && more) {
                    c.rows.push_back(withEquals(w[++i]));
                } else if (w[i] == "ends" && more) {
                    c.result = w[++i];
                } else if (w[i] == "keys" && i + 2 < w.size() && w[i + 2].front() == '"') {
                    std::string keys = w[i + 1];
                    std::replace(keys.begin(), keys.end(), '_', ' ');
                    c.keys.push_back({keys, unquoted(w[i + 2])});
                    i += 2;
                } else if (w[i].back() == '=' && w[i].front() != '"') {
                    take(c);
                    c = Claim{};
                    c.docLine = docLine;
                            c.line = w[i];
                } else {
                    read = false;
                }
            }
            if (!read) {
                ADD_FAILURE() << "docs/tutors.md:" << docLine << ": a claim not read whole: \"" << group << "\"";
                continue;
            }
            take(c);
        }
    }
    return out;
}

// The sound keys a tutor says a message with: its feedback table's, where
// the message is one of its captions, else the message itself.
std::vector<std::string> soundsOf(Tutor t, const std::string& message) {
    std::span<const FeedbackRow> table;
    switch (t) {
        case Tutor::Integer: table = integers::kFeedbackTable; break;
        case Tutor::Positive:
        case Tutor::Signed: table = sgn::kFeedbackTable; break;
        case Tutor::Powers: table = powers::kFeedbackTable; break;
        case Tutor::Fractions: table = fractions::kFeedbackTable; break;
    }
    std::vector<std::string> sounds;
    for (const FeedbackRow& r : table)
        if (trimmed(std::string(r.caption)) == message) sounds.emplace_back(r.sound);
    if (sounds.empty()) sounds.push_back(message + " ");
    return sounds;
}

bool said(Tutor t, const std::vector<std::string>& spoken, std::size_t from, const std::string& message) {
    const std::vector<std::string> sounds = soundsOf(t, message);
    for (std::size_t i = from; i < spoken.size(); ++i)
        for (const std::string& s : sounds)
            if (spoken[i] == s) return true;
    return false;
}

TwinVerdict verdictOf(Tutor t, const std::string& line) {
    switch (t) {
        case Tutor::Integer: return workInIntegerTwin(line);
        case Tutor::Positive: return workInSignedTwin(sgn::Grid::Positive, line);
        case Tutor::Signed: return workInSignedTwin(sgn::Grid::Signed, line);
        case Tutor::Powers: return workInPowerTwin(line);
        case Tutor::Fractions: return fractions::workInFractionTwin(line);
    }
    return {};
}

// What typing a claim's rows, or its keys, into the tutor's step row gave.
struct Typed {
    std::vector<std::string> sheet;  // the worksheet's line of each row typed
    std::vector<long> errors;        // the errors counted once each row, or the keys, were typed
    std::vector<std::string> spoken;
    std::size_t spokenBefore = 0;  // what was said before the last key typed
};

Typed typeIntoSteps(Tutor tutor, const std::string& line, const std::vector<std::string>& rows) {
    Typed out;
    layLineThen(tutor, line, [&](auto& window, auto& t) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TwinKeys keys = plannedAsTyped(rows[i]).terms[0][0];
            for (std::size_t k = 0; k < keys.size(); ++k) {
                if (k + 1 == keys.size()) out.spokenBefore = window.spoken.size();
                window.type(keys[k]);
                window.processMessages();
            }
            out.sheet.push_back(t.worksheet.line(static_cast<int>(2 + i)));
            out.errors.push_back(t.ErrBrackets + t.ErrCopy + t.ErrSign + t.ErrCalc + t.TotErrAll);
        }
        out.spoken = window.spoken;
    });
    return out;
}

void check(const Claim& c) {
    SCOPED_TRACE("docs/tutors.md:" + std::to_string(c.docLine) + ", the " + nameOf(c.tutor) + " tutor: " + c.line);
    const Laid laid = layLine(c.tutor, c.line);
    if (c.refused) {
        EXPECT_FALSE(laid.laid) << c.line << " laid";
        if (!c.refusal.empty()) {
            EXPECT_TRUE(said(c.tutor, laid.said, 0, c.refusal))
                << c.line << " refused otherwise than \"" << c.refusal << "\"";
        }
        return;
    }
    ASSERT_TRUE(laid.laid) << c.line << " refused";
    if (!c.rows.empty()) {
        if (c.tutor == Tutor::Fractions) {
            const TwinVerdict v = verdictOf(c.tutor, c.line);
            for (std::size_t i = 0; i < c.rows.size(); ++i)
                EXPECT_EQ(i < v.rows.size() ? withEquals(v.rows[i]) : "(none)", c.rows[i]) << "step " << i + 1;
        } else {
            const Typed typed = typeIntoSteps(c.tutor, c.line, c.rows);
            for (std::size_t i = 0; i < c.rows.size(); ++i) {
                EXPECT_EQ(typed.errors[i], 0) << c.rows[i] << " typed: an error counted";
                EXPECT_EQ(typed.sheet[i], c.rows[i]) << c.rows[i] << " typed: another row taken";
            }
        }
    }
    if (!c.result.empty()) {
        EXPECT_EQ(verdictOf(c.tutor, c.line).result, c.result) << c.line << " worked";
    }
    for (const auto& k : c.keys) {
        const Typed typed = typeIntoSteps(c.tutor, c.line, {k.keys});
        if (k.message.empty()) {
            EXPECT_EQ(typed.errors[0], 0) << k.keys << " counted";
            for (std::size_t i = typed.spokenBefore; i < typed.spoken.size(); ++i)
                EXPECT_EQ(trimmed(typed.spoken[i]), "") << k.keys << " answered";
        } else {
            EXPECT_EQ(typed.errors[0], 1) << k.keys << ": the errors counted";
            EXPECT_TRUE(said(c.tutor, typed.spoken, typed.spokenBefore, k.message))
                << k.keys << ": its last key answered otherwise than \"" << k.message << "\"";
        }
    }
}

TEST(DocsExamples, EachTutorDoesWhatItsRulesSay) {
    const std::string text = docsText();
    ASSERT_FALSE(text.empty()) << "docs/tutors.md not read";
    const std::vector<Claim> all = claims(text);
    for (Tutor t : {Tutor::Integer, Tutor::Positive, Tutor::Signed, Tutor::Powers, Tutor::Fractions})
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [t](const Claim& c) { return c.tutor == t; }))
            << "no example of the " << nameOf(t) << " tutor is checked";
    for (const Claim& c : all) check(c);
}

}  // namespace
}  // namespace nb::alg::test
