#pragma once
// What the windows of the program ask of the speech engine.
//
// Texts cross this boundary as UTF-8; the engine converts to its own working
// code page inside. Every call is logged when logging is on, so that tests and
// the scenario driver can read back what was asked to be spoken.
#include <string>
#include <string_view>
#include <vector>

namespace nb::speech {

// The arithmetic tutor's settings that the engine reads while it speaks.
// The arithmetic tutor implements this; the engine never touches its controls.
class ArithmeticSettings {
public:
    virtual ~ArithmeticSettings() = default;
    virtual bool voiceOn() const = 0;          // "Avec la voix" switch
    virtual bool withMessages() const = 0;     // "Avec messages" check box
    virtual bool anyAreaSet() const = 0;       // one of the four operation areas is set
    virtual void showReading(const std::string& text) = 0;  // text shown in the operation box
};

class Speech {
public:
    enum class Call { SpeakText, ReadAloud };
    struct Request {
        Call call;
        std::string text;
    };

    virtual ~Speech() = default;

    // Speaks a short phrase or sound key; returns when the sound has finished.
    void SpeakText(std::string_view text) { log(Call::SpeakText, text); speakText(text); }
    // Reads any text sentence by sentence, input blocked until it returns.
    void ReadAloud(std::string_view text) { log(Call::ReadAloud, text); readAloud(text); }
    // French words of a positive whole number (built, not spoken).
    virtual std::string NumberToWords(long long n) = 0;
    // The same for a value truncated toward zero; below 1 the result text is
    // left exactly as it was (callers set it beforehand when they need a word
    // for 0).
    void NumberToWords(std::string& result, double value) {
        if (!(value >= 1)) return;
        const long long n = value >= 9.2e18 ? 9200000000000000000LL : static_cast<long long>(value);
        result = NumberToWords(n);
    }

    // Pause in milliseconds slept after each SpeakText and, halved, before each
    // sentence of ReadAloud.
    int SpeechPause = 10;

    // A text a tutor keeps here before handing it to ReadAloud; the engine
    // itself never reads it.
    std::string SpeechText;

    void setArithmeticSettings(ArithmeticSettings* s) { settings_ = s; }
    ArithmeticSettings* arithmeticSettings() const { return settings_; }

    void setLogging(bool on) { logging_ = on; }
    const std::vector<Request>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

protected:
    virtual void speakText(std::string_view text) = 0;
    virtual void readAloud(std::string_view text) = 0;

private:
    void log(Call c, std::string_view t) {
        if (logging_) requests_.push_back({c, std::string(t)});
    }
    ArithmeticSettings* settings_ = nullptr;
    bool logging_ = false;
    std::vector<Request> requests_;
};

}  // namespace nb::speech
