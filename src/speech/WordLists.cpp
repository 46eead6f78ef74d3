/*
 * Loads plain word lists into a hash map and deciphered table text into arrays numbered from 1,
 * and looks words up in both. LoadWordList and loadText both cut lines into word and code with
 * SplitEntry, but a list merges duplicates while a table keeps every line in order, because its
 * letter index stores positions. loadText rebuilds that index last, and inGroup depends on it to
 * scan one group instead of the whole table.
 */
#include "speech/WordLists.h"

#include <cerrno>
#include <system_error>

#include "ui/FileReading.h"

namespace nb::speech {

// The word is cut before the lookup, so words sharing their first 17 bytes are one entry. A repeat
// keeps the first code and only raises the count, which stays at 65535 rather than wrapping to 0.
void WordList::add(std::string_view word, std::string_view code) {
    std::string w(word.substr(0, kWordMax));
    auto it = entries_.find(w);
    if (it != entries_.end()) {
        if (it->second.count < 0xFFFF) ++it->second.count;
        return;
    }
    entries_.emplace(std::move(w), Entry{std::string(code.substr(0, kCodeMax)), 1});
}

const WordList::Entry* WordList::find(std::string_view word) const {
    // Stored words are already cut, so a longer text can match nothing, even if it was added in
    // that spelling.
    if (word.size() > kWordMax) return nullptr;
    auto it = entries_.find(std::string(word));
    return it == entries_.end() ? nullptr : &it->second;
}

std::pair<std::string, std::string> SplitEntry(std::string_view line) {
    if (line.empty()) return {};
    // Searching from index 1 lets "=" itself be a word: "==x" gives "=" and "x".
    const std::size_t eq = line.find('=', 1);
    if (eq == std::string_view::npos) return {std::string(line), std::string()};
    return {std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))};
}

LoadResult LoadWordList(WordList& list, const std::filesystem::path& file, ListMode mode) {
    const ui::FileRead r = ui::readRegularFile(file.string(), ui::kSpeechListLimit);
    if (r.absent()) return LoadResult::Missing;
    // EIO stands in when no error number was set, so the exception never carries a success code.
    if (!r.read()) throw std::system_error(r.error ? r.error : EIO, std::generic_category(), file.string());
    const std::string& text = r.bytes;
    int counted = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        switch (mode) {
            case ListMode::WordCode: {
                auto [w, c] = SplitEntry(line);
                list.add(w, c);
                break;
            }
            case ListMode::WordOnly:
                list.add(line, "");
                break;
            case ListMode::User:
                list.add(line, "");
                // Counts non-empty lines, repeats included, so the list may hold fewer than 250
                // words; those added stay in it.
                if (++counted >= 250) return LoadResult::UserListFull;
                break;
        }
    }
    return LoadResult::Ok;
}

int CapitalLetterNumber(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0; }

std::vector<std::string> WordTable::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    const std::size_t limit = std::min(text.size(), kScanLimit);
    lines.reserve(limit / 12);
    constexpr std::string_view kEnd = "ZZZZZZZ";
    std::size_t i = 0;
    bool ended = false;
    // A line ends at a carriage return (the byte after it is skipped
    // unexamined) or as soon as it reads the end mark.
    while (i < limit && !ended) {
        std::size_t j = i;
        while (j < limit && text[j] != '\r' && !(j - i + 1 == kEnd.size() && text.substr(i, kEnd.size()) == kEnd)) ++j;
        if (j < limit && text[j] != '\r') {
            lines.emplace_back(kEnd);  // the end mark, read whole
            ended = true;
            break;
        }
        std::string_view line = text.substr(i, j - i);
        if (j >= limit) {
            // The text ran out inside a line.
            if (!line.empty() || limit == kScanLimit) lines.emplace_back(line.substr(0, kLineMax));
            return lines;
        }
        lines.emplace_back(line.substr(0, kLineMax));
        ended = line == kEnd;
        i = j + 2;
    }
    if (!ended && limit == kScanLimit) lines.emplace_back();  // a text cut at the limit ends in a line
    return lines;
}

void WordTable::loadText(std::string_view text, const std::function<void()>& pump) {
    // Slot 0 is a placeholder that makes positions start at 1; size() subtracts it.
    words_.assign(1, "");
    codes_.assign(1, "");
    auto lines = SplitLines(text);
    // The last line is the end marker when there is one; without it every
    // line is taken as an entry.
    std::size_t L = lines.size();
    if (L && lines.back() == "ZZZZZZZ") --L;
    L = std::min(L, kMaxEntries);
    words_.reserve(L + 1);
    codes_.reserve(L + 1);
    for (std::size_t k = 0; k < L; ++k) {
        auto [w, c] = SplitEntry(lines[k]);
        if (c.size() > kCodeMax) c.resize(kCodeMax);
        words_.push_back(std::move(w));
        codes_.push_back(std::move(c));
        // Until buildIndex runs, index_ still describes the previous text, so pump must not rely
        // on lookups here.
        if (pump && k % 1024 == 0) pump();
    }
    buildIndex();
}

void WordTable::buildIndex() {
    index_.assign(1, 0);
    index_.push_back(1);
    const std::size_t W = size();
    // Words A, AB, BA, C give entries 1, 2, 3 and the closing 5. A rise adds one entry however
    // many letters it skips, and a fall adds none. Word 1 counts as 'A' whatever it holds, and the
    // unsigned comparison puts accented letters above Z.
    for (std::size_t k = 2; k <= W; ++k) {
        const unsigned char prev = k == 2 ? 'A' : static_cast<unsigned char>(words_[k - 1].empty() ? 0 : words_[k - 1][0]);
        const unsigned char curc = static_cast<unsigned char>(words_[k].empty() ? 0 : words_[k][0]);
        if (curc > prev) index_.push_back(k - 1);
    }
    index_.push_back(W + 1);
}

const std::string& WordTable::word(std::size_t k) const {
    static const std::string none;
    return k >= 1 && k < words_.size() ? words_[k] : none;
}

const std::string& WordTable::code(std::size_t k) const {
    static const std::string none;
    return k >= 1 && k < codes_.size() ? codes_[k] : none;
}

std::size_t WordTable::indexEntry(std::size_t l) const {
    if (l < 1 || l >= index_.size()) return 0;
    // The closing entry W + 1 is brought back to W; in an empty table this gives 0, which callers
    // read as absent.
    return std::min(index_[l], size());
}

bool WordTable::inGroup(std::string_view text, std::size_t l, std::size_t* foundK) const {
    if (l < 1 || l + 1 >= index_.size()) return false;
    // With entries 1, 2, 3, 5 over four words, group 3 runs from 4 to min(5, 4), so just word 4.
    // The first match wins, and foundK is untouched on a miss.
    const std::size_t a = index_[l] + 1, b = std::min(index_[l + 1], size());
    for (std::size_t k = a; k <= b; ++k)
        if (words_[k] == text) {
            if (foundK) *foundK = k;
            return true;
        }
    return false;
}

}  // namespace nb::speech
