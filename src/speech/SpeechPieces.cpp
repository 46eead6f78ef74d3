#include "speech/SpeechPieces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "speech/Cp1252.h"
#include "speech/TextPasses.h"

namespace nb::speech {

std::string TrimBlanks(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::vector<std::uint8_t> ShapePiece(const std::vector<std::int16_t>& pcm, int sampleRate) {
    const std::vector<std::uint8_t> silent(1, 0x80);
    if (pcm.empty()) return silent;
    // Loudness of the voiced part: the mean power of the 10 ms frames above
    // -40 dB, so that silence around a sound does not count.
    const std::size_t frame = std::max<std::size_t>(1, std::size_t(sampleRate / 100));
    const double floor = 32768.0 * 0.01;
    double power = 0;
    std::size_t voiced = 0;
    double peak = 0;
    for (std::size_t a = 0; a < pcm.size(); a += frame) {
        const std::size_t b = std::min(pcm.size(), a + frame);
        double p = 0;
        for (std::size_t i = a; i < b; ++i) {
            p += double(pcm[i]) * pcm[i];
            peak = std::max(peak, std::abs(double(pcm[i])));
        }
        p /= double(b - a);
        if (std::sqrt(p) > floor) {
            power += p * double(b - a);
            voiced += b - a;
        }
    }
    if (voiced == 0) return silent;
    const double rms = std::sqrt(power / double(voiced));
    double gain = 32768.0 * std::pow(10.0, kPieceLoudnessDb / 20.0) / rms;
    gain = std::min(gain, 32768.0 * 0.89 / peak);  // never clipped: at most -1 dB at the peak
    std::vector<double> x(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) x[i] = pcm[i] * gain;
    // Trimmed after: the cut edges are measured at the common loudness.
    const double edge = 32768.0 * 0.005;
    std::size_t first = 0, last = x.size();
    while (first < x.size() && std::abs(x[first]) < edge) ++first;
    while (last > first && std::abs(x[last - 1]) < edge) --last;
    if (first >= last) return silent;
    std::vector<double> y(x.begin() + std::ptrdiff_t(first), x.begin() + std::ptrdiff_t(last));
    // Raised-cosine fades, zero at both ends.
    const std::size_t fade = std::min(y.size() / 2, std::size_t(kPieceFadeMs * sampleRate / 1000.0));
    const double pi = std::acos(-1.0);
    for (std::size_t i = 0; i < fade; ++i) {
        const double g = 0.5 - 0.5 * std::cos(pi * double(i) / double(fade));
        y[i] *= g;
        y[y.size() - 1 - i] *= g;
    }
    std::vector<std::uint8_t> out(y.size());
    for (std::size_t i = 0; i < y.size(); ++i)
        out[i] = std::uint8_t(std::clamp(std::lround(y[i] / 256.0) + 128, 0L, 255L));
    out.front() = out.back() = 0x80;
    return out;
}

namespace {

// espeak-ng's phonemes of a rule without stress marks, and without the
// consonants it sounds only in liaison (z2, t2, n2, r2, p2).
std::string cleanPhonemes(const std::string& p) {
    std::string out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\'' || c == ',' || c == '%' || c == '=' || c == '_' || c == ' ' || c == '|') continue;
        if (i + 1 < p.size() && p[i + 1] == '2' && std::string("ztnrp").find(c) != std::string::npos) {
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

// The letters a rule matched: its text without the context before ")" and
// after "(".
std::string matchedLetters(std::string rule) {
    if (auto k = rule.find(") "); k != std::string::npos) rule = rule.substr(k + 2);
    if (auto k = rule.find(" ("); k != std::string::npos) rule = rule.substr(0, k);
    return TrimBlanks(rule);
}

}  // namespace

std::map<std::string, std::vector<LetterRule>> ParseTrace(const std::string& trace) {
    std::map<std::string, std::vector<LetterRule>> out;
    std::istringstream in(trace);
    std::string line;
    std::vector<LetterRule>* current = nullptr;
    LetterRule pending;
    bool havePending = false;
    long bestScore = 0;
    auto flush = [&] {
        if (current && havePending) current->push_back(pending);
        havePending = false;
    };
    while (std::getline(in, line)) {
        if (line.rfind("Translate '", 0) == 0) {
            flush();
            const std::string word = line.substr(11, line.rfind('\'') - 11);
            // A word's first reading is its own; later ones are of its stem.
            current = out.count(word) ? nullptr : &out[word];
            continue;
        }
        if (line.rfind("Found: ", 0) == 0 || line.rfind("Flags: ", 0) == 0 || line.rfind("Replace: ", 0) == 0) {
            flush();
            current = nullptr;
            continue;
        }
        if (TrimBlanks(line).empty()) {
            flush();  // the rule of a group with the highest score is the one chosen
            continue;
        }
        const auto tab = line.find('\t');
        const auto open = line.rfind('['), close = line.rfind(']');
        if (!current || tab == std::string::npos || open == std::string::npos || close == std::string::npos ||
            close < open || open < tab) {
            if (line.find('\t') == std::string::npos && line.find('[') == std::string::npos) {
                flush();
                current = nullptr;  // the phoneme line after a clause
            }
            continue;
        }
        const long score = std::atol(line.substr(0, tab).c_str());
        if (havePending && score <= bestScore) continue;
        bestScore = score;
        pending = {matchedLetters(line.substr(tab + 1, open - tab - 1)),
                   cleanPhonemes(line.substr(open + 1, close - open - 1))};
        havePending = true;
    }
    flush();
    for (auto it = out.begin(); it != out.end();) {
        std::string all;
        for (const auto& r : it->second) all += r.letters;
        if (all != it->first) it = out.erase(it);  // a reading that does not cover the word
        else ++it;
    }
    return out;
}

std::vector<std::string> PiecePhonemes(const std::string& letters, const std::string& folded,
                                       const std::vector<std::string>& pieces, const std::vector<LetterRule>& rules) {
    // Where each letter of the word lies in the folded word.
    std::vector<std::size_t> at(letters.size() + 1, 0);
    std::string refold;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        at[i] = refold.size();
        refold += FoldForSyllables(UpperAscii(std::string(1, letters[i])));
    }
    at[letters.size()] = refold.size();
    if (refold != folded) return {};
    std::vector<std::size_t> start;
    std::size_t total = 0;
    for (const auto& p : pieces) {
        start.push_back(total);
        total += p.size();
    }
    if (total != folded.size() || pieces.empty()) return {};
    std::vector<std::string> out(pieces.size());
    std::size_t letter = 0;
    for (const auto& r : rules) {
        const std::size_t n = Utf8ToCp1252(r.letters).size();
        if (letter + n > letters.size()) return {};
        const std::size_t a = at[letter], b = at[letter + n];
        letter += n;
        std::size_t best = 0, bestOverlap = 0;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const std::size_t lo = std::max(a, start[k]), hi = std::min(b, start[k] + pieces[k].size());
            const std::size_t overlap = hi > lo ? hi - lo : 0;
            if (overlap > 0 && overlap >= bestOverlap) {
                best = k;
                bestOverlap = overlap;
            }
        }
        out[best] += r.phonemes;
    }
    if (letter != letters.size()) return {};
    // espeak-ng makes a glide of i, u and y before a vowel only when it says
    // the whole word ("nation": [sjO~], not [siO~]); a piece said alone needs
    // it written.
    for (auto& ph : out)
        for (std::size_t i = 0; i + 1 < ph.size(); ++i) {
            if (std::string("aeEioOuy@WY9A").find(ph[i + 1]) == std::string::npos) continue;
            if (ph[i] == 'i') ph[i] = 'j';
            else if (ph[i] == 'u' && ph[i + 1] != 'u') ph[i] = 'w';
            else if (ph[i] == 'y' && ph[i + 1] != 'y') ph[i] = 'H';
        }
    return out;
}

}  // namespace nb::speech
