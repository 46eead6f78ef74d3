/*
 * Turns a key's text into the list of words that are looked up in the speech data. Both entry
 * points end in the same scan, which appends words to the caller's list in text order and keeps
 * duplicates. The spoken form only upper-cases the text first, while the read form runs it through
 * the character, word and punctuation passes and scans it sentence by sentence.
 */
#include "speech/LookedUpWords.h"

#include "speech/TextPasses.h"

namespace nb::speech {

namespace {

void scanWords(const std::string& text, std::vector<std::string>& out) {
    const std::string scan = TrimLeading(text) + std::string(1, '\0');
    std::size_t i = 0;
    while (true) {
        const ScanWord sw = NextScanWord(scan, i);
        const std::string w = TrimLeading(PunctuationWord(sw.word));
        // Same test as the one before syllabify in buildUtterance: a word sorting at or below a
        // blank has no sound.
        if (!w.empty() && w != " " && w.compare(" ") > 0) out.push_back(w);
        i = sw.d + 1;
        if (sw.end) break;
    }
}

std::string symbolWordOf(char c, const std::string& symbols) {
    std::string s(1, c);
    if (c == '^') s = "|";
    else if (c == '_') s = " ";
    if (s.size() == 1 && s[0] != '\0' && symbols.find(s[0]) != std::string::npos) return " " + s + " ";
    return s;
}

}  // namespace

std::vector<std::string> SpokenWords(const std::string& cpText, const std::string&) {
    std::string t = cpText;
    if (t.empty() || t == " ") t = "lll ";
    std::vector<std::string> out;
    scanWords(UpperAscii(t), out);
    return out;
}

std::vector<std::string> ReadWords(const std::string& cpText, const std::string& symbols) {
    std::vector<std::string> out;
    if (cpText.empty()) return out;
    std::string working = CharacterPass(cpText);
    const auto sentences = WordPass(working, [&](char c) { return symbolWordOf(c, symbols); });
    for (const auto& s : sentences) {
        const std::string t = SpacePunctuation(s);
        if (t.empty()) continue;
        std::string u = UpperAscii(t);
        // Alone in its sentence, this phrase is joined into one word.
        if (u == " CARRIED OVER ONE " || u == "CARRIED OVER ONE " || u == "CARRIED OVER ONE" || u == " CARRIED OVER ONE")
            u = "CARRIEDOVERONE ";
        if (u == " ") continue;
        scanWords(u, out);
    }
    return out;
}

}  // namespace nb::speech
