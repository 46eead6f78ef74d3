#include "speech/WordLists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace nb::speech {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("numbrel-lists-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
};

TEST(WordLists, LoadingCases) {
    TempDir dir;
    struct Case {
        const char* text;
        ListMode mode;
        const char* word;
        const char* code;  // nullptr: not found
        int count;
        std::size_t size;
    } cases[] = {
        {"CIAO=c1\r\nCIAO=c2\r\n", ListMode::WordCode, "CIAO", "c1", 2, 1},
        {"\r\nABC=x\n\nDEF=y\n", ListMode::WordCode, "DEF", "y", 1, 2},
        {"ABCDEFGHIJKLMNOPQRST=code123456789\n", ListMode::WordCode, "ABCDEFGHIJKLMNOPQ", "code12345", 1, 1},
        {"ABCDEFGHIJKLMNOPQRST=x\n", ListMode::WordCode, "ABCDEFGHIJKLMNOPQRST", nullptr, 0, 1},
        {"=A=B\n", ListMode::WordCode, "=A", "B", 1, 1},
        {"UNO\nDUE\n", ListMode::WordOnly, "DUE", "", 1, 2},
        // The last line without its line break is a line all the same.
        {"CIAO=c1\r\nBELLO=c2", ListMode::WordCode, "BELLO", "c2", 1, 2},
        {"UNO\nDUE", ListMode::WordOnly, "DUE", "", 1, 2},
        {"MAISON", ListMode::User, "MAISON", "", 1, 1},
    };
    for (const auto& c : cases) {
        WordList list;
        ::alarm(10);  // a list read without end stops the test here
        EXPECT_EQ(LoadWordList(list, dir.write("l.db", c.text), c.mode), LoadResult::Ok) << c.text;
        ::alarm(0);
        EXPECT_EQ(list.size(), c.size) << c.text;
        const auto* e = list.find(c.word);
        if (!c.code) {
            EXPECT_EQ(e, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.text;
        EXPECT_EQ(e->code, c.code) << c.text;
        EXPECT_EQ(e->count, c.count) << c.text;
    }
    WordList missing;
    EXPECT_EQ(LoadWordList(missing, dir.path / "none.db", ListMode::WordCode), LoadResult::Missing);
}

TEST(WordLists, UserListStopsAtItsLimit) {
    TempDir dir;
    std::string text;
    for (int i = 1; i <= 300; ++i) text += "W" + std::to_string(i) + "\n";
    WordList list;
    EXPECT_EQ(LoadWordList(list, dir.write("utente.db", text), ListMode::User), LoadResult::UserListFull);
    EXPECT_EQ(list.size(), 250u);
    EXPECT_NE(list.find("W250"), nullptr);
    EXPECT_EQ(list.find("W251"), nullptr);
}

TEST(WordTables, LinesIndexAndLookups) {
    EXPECT_EQ(WordTable::SplitLines("A=1\r\nB=2\r\nZZZZZZZmore\r\nC=3\r\n"),
              (std::vector<std::string>{"A=1", "B=2", "ZZZZZZZ"}));

    WordTable t;
    t.loadText("X=0\r\nAB=1\r\nAC=2\r\nBA=3\r\nCA=4\r\nCB=5\r\nZZZZZZZ\r\n");
    EXPECT_EQ(t.size(), 6u);
    EXPECT_EQ(t.indexEntry(1), 1u);
    EXPECT_EQ(t.indexEntry(2), 3u);  // last A word
    EXPECT_EQ(t.indexEntry(3), 4u);  // last B word
    EXPECT_EQ(t.code(5), "4");
    EXPECT_TRUE(t.inGroup("AC", 1));
    EXPECT_FALSE(t.inGroup("X", 1));   // the first line is never searched
    EXPECT_FALSE(t.inGroup("CA", 2));  // only in its own letter's group
    EXPECT_TRUE(t.inGroup("CB", 3));
    EXPECT_FALSE(t.inGroup("AB", 40));  // no such group: a miss, not a fault
    EXPECT_EQ(t.code(99), "");

    // A first word beginning with B: index entry 1 is still 1.
    WordTable b;
    b.loadText("BA=1\r\nBB=2\r\nCA=3\r\nZZZZZZZ\r\n");
    EXPECT_EQ(b.indexEntry(1), 1u);
    EXPECT_TRUE(b.inGroup("BB", 2));
    EXPECT_TRUE(b.inGroup("CA", 3));

    // No end mark: every line is an entry.
    WordTable open;
    open.loadText("AB=1\r\nAC=2");
    EXPECT_EQ(open.size(), 2u);
}

}  // namespace
}  // namespace nb::speech
