#pragma once
// A speech engine that speaks nothing: it records what it is asked (turn on
// logging) and builds number words like the real one. For other modules' tests.
#include "speech/NumberWords.h"
#include "speech/Speech.h"

namespace nb::speech {

class RecordingSpeech : public Speech {
public:
    RecordingSpeech() { setLogging(true); }
    using Speech::NumberToWords;
    std::string NumberToWords(long long n) override { return FrenchNumberWords(n); }

protected:
    void speakText(std::string_view) override {}
    void readAloud(std::string_view) override {}
};

}  // namespace nb::speech
