#pragma once
// The engine's word lists (plain text files, word=code or one word a line)
// and its three enciphered word tables with their letter index.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nb::speech {

// One list: words of at most 17 characters, codes of at most 9, each word
// once with the number of times it was added.
class WordList {
public:
    static constexpr std::size_t kWordMax = 17;
    static constexpr std::size_t kCodeMax = 9;

    struct Entry {
        std::string code;
        std::uint16_t count = 0;
    };

    void add(std::string_view word, std::string_view code);
    // Exact, case-sensitive match; nullptr on a miss.
    const Entry* find(std::string_view word) const;
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }
    template <class F>
    void forEach(F&& f) const {
        for (const auto& [w, e] : entries_) f(w, e);
    }

private:
    std::unordered_map<std::string, Entry> entries_;
};

enum class ListMode { WordCode = 0, WordOnly = 1, User = 2 };

// Result of loading a list file.
enum class LoadResult { Ok, Missing, UserListFull };

// Reads a list file into the list. A file that is not there at all gives
// Missing; the user list stops at its 250th word with UserListFull. Anything
// else that keeps it from being read (not a regular file, too big, a link to
// nothing) throws std::system_error naming the file.
LoadResult LoadWordList(WordList& list, const std::filesystem::path& file, ListMode mode);

// Word before the first "=" (the first character always belongs to it) and
// the rest after it.
std::pair<std::string, std::string> SplitEntry(std::string_view line);

// A deciphered word table: words and codes numbered from 1, and its letter
// index (entry 1 is 1; each rise of the first character adds the last word
// before it; a closing entry W + 1).
class WordTable {
public:
    static constexpr std::size_t kMaxEntries = 30000;
    static constexpr std::size_t kCodeMax = 8;
    static constexpr std::size_t kScanLimit = 500000;
    static constexpr std::size_t kLineMax = 100;

    // Builds the table from deciphered text.
    void loadText(std::string_view text, const std::function<void()>& pump = {});

    std::size_t size() const { return words_.size() - 1; }  // W
    // 1-based; empty text outside 1..W.
    const std::string& word(std::size_t k) const;
    const std::string& code(std::size_t k) const;
    // Letter index entry l (1-based), clamped to the words; 0 when absent.
    std::size_t indexEntry(std::size_t l) const;
    std::size_t indexSize() const { return index_.size() - 1; }

    // Whether the text is one of words entry(l) + 1 .. entry(l + 1).
    bool inGroup(std::string_view text, std::size_t l, std::size_t* foundK = nullptr) const;
    // The syllabifier's group: words entry(l) .. entry(l + 1), calling f for
    // each equal word.
    template <class F>
    void forEachEqualInWideGroup(std::string_view text, std::size_t l, F&& f) const {
        const std::size_t a = indexEntry(l), b = indexEntry(l + 1);
        if (a == 0 || b == 0) return;
        for (std::size_t k = a; k <= b && k <= size(); ++k)
            if (words_[k] == text) f(k);
    }

    // The table's lines as the splitter cuts them (for tests).
    static std::vector<std::string> SplitLines(std::string_view text);

private:
    void buildIndex();
    std::vector<std::string> words_{""};
    std::vector<std::string> codes_{""};
    std::vector<std::size_t> index_{0};  // 1-based
};

// Letter number of a capital A..Z (1..26), 0 for anything else.
int CapitalLetterNumber(char c);

}  // namespace nb::speech
