// Text to speak: the engine's text passes on any bytes, and the engine itself
// (on a small data set) speaking and reading any text. Nothing may escape
// from speaking, and no report may come from it: the data are whole.
#include <string>

#include "common/Input.h"
#include "common/MiniSpeechData.h"
#include "common/Target.h"
#include "common/TempDir.h"
#include "speech/Cp1252.h"
#include "speech/TextPasses.h"

using namespace nb;

namespace {

// Built on the first call and shared by every later input, so the data set is written and the
// engine started once. Nothing deletes it, so its destructor does not run at exit.
fuzz::EngineRig& rig() {
    static fuzz::EngineRig* r = [] {
        const auto data = fuzz::tempDir() / "speechdata";
        fuzz::MiniSpeechData().write(data);
        auto* made = new fuzz::EngineRig(data, fuzz::tempDir() / "engine");
        // A bad start fails here, so that later reports can be blamed on the text spoken and not
        // on the data.
        if (!made->engine->ready() || !made->reports.empty())
            fuzz::fail("the engine does not start on the small data: " +
                       (made->reports.empty() ? std::string("not ready") : made->reports.front()));
        return made;
    }();
    return *r;
}

void passes(const std::string& cp) {
    using namespace speech;
    (void)TrimLeading(cp);
    (void)FoldFinalAccent(cp);
    (void)UpperAscii(cp);
    (void)CleanSentence(cp);
    (void)SpacePunctuation(cp);
    (void)FoldForSyllables(cp);
    (void)CodeWordDigit(cp, 3);
    std::string digits;
    for (char c : cp)
        if (c >= '0' && c <= '9') digits += c;
    (void)DigitGroupWords(digits);
    // The scanned text gets a zero byte at its end, even when the input is empty, so the scan has
    // at least one character to read.
    const std::string scan = TrimLeading(cp) + std::string(1, '\0');
    for (std::size_t i = 0, words = 0; words <= scan.size(); ++words) {
        const ScanWord w = NextScanWord(scan, i);
        (void)PunctuationWord(w.word);
        if (w.end) break;
        FUZZ_CHECK(w.d >= i, "the word scan goes back");
        // The next scan starts one past w.d. As w.d is at least i, i grows each round, and the
        // word count bounds the loop as well.
        i = w.d + 1;
    }
    std::string working = CharacterPass(cp);
    for (const auto& s : WordPass(working, [](char c) { return std::string(1, c); })) (void)SpacePunctuation(s);
}

}  // namespace

FUZZ_TARGET(speech_text) {
    fuzz::Input in(data, size);
    // Must be read before rest() takes what is left. Only its lowest bit counts: 3 speaks the
    // text, 2 reads it aloud.
    const std::uint8_t how = in.byte();
    const std::string text = in.rest();
    passes(text);
    // The passes run twice: on the raw bytes, and on the same bytes converted from UTF-8.
    passes(speech::Utf8ToCp1252(text));

    fuzz::EngineRig& r = rig();
    if (how & 1) r.engine->SpeakText(text);
    else r.engine->ReadAloud(text);
    // The engine outlives this input, so its pending requests are cleared before the reports are
    // collected and judged.
    r.engine->clearRequests();
    r.collect();
    FUZZ_CHECK(r.reports.empty(), "speaking reported: " + (r.reports.empty() ? std::string() : r.reports.front()));
    FUZZ_CHECK(r.engine->ready(), "the engine stopped after speaking");
}
