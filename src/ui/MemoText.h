#pragma once
// The text of a multi-line box, held so that an edit, and the look-ups the
// caret keys make, cost what the line and the caret need, never the whole
// text: chunks of a few hundred bytes in a balanced tree (a treap ordered
// by position), each subtree counting its bytes, characters and line breaks.
//
// Characters are code points (the bytes that are no UTF-8 continuation
// bytes); a line break is CR LF, a lone CR or a lone LF, and counts as the
// characters it is made of. No chunk starts with a continuation byte, and no
// CR LF pair is cut between two chunks: each chunk's counts add up to those of
// the whole text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace nb::ui {

class MemoText {
public:
    MemoText();
    ~MemoText();
    MemoText(MemoText&&) noexcept;
    MemoText& operator=(MemoText&&) noexcept;

    void assign(std::string_view text);
    std::string whole() const;
    bool empty() const { return bytes() == 0; }
    std::size_t bytes() const;
    int length() const;  // characters
    int breaks() const;

    // The line the character at `pos` belongs to: the breaks that end at or
    // before it (a break belongs to the line it ends). At length(), the last
    // line.
    int lineOf(int pos) const;
    // Where line `line` (0 .. breaks()) starts, and where its break starts
    // (length() on the last line), in characters.
    int lineStart(int line) const;
    int lineEnd(int line) const;
    std::string line(int line) const;

    // The UTF-8 of the characters [pos, pos + len), clamped to the text.
    std::string range(int pos, int len) const;
    // The characters [pos, pos + len) replaced by `ins`.
    void replace(int pos, int len, std::string_view ins);

    // The chunks of the text from byte `from` on, in order, until `f` returns
    // false; the first chunk starts at `from`.
    void forEachChunkFrom(std::size_t from, const std::function<bool(std::string_view)>& f) const;
    // The chunks before byte `to`, last first, until `f` returns false; the
    // first chunk ends at `to`.
    void forEachChunkBefore(std::size_t to, const std::function<bool(std::string_view)>& f) const;

    struct Node;

private:
    // The chunk a look-up last landed on and what lies before it: the next
    // look-up near the caret starts there, without going down the tree.
    struct Hint {
        Node* node = nullptr;
        int chars = 0, breaks = 0;
        std::size_t bytes = 0;
    };
    const Node* chunkAt(int pos, Hint& at) const;
    std::size_t byteAtChar(int pos) const;
    int breakAt(int k, bool end) const;  // where break k (from 1) starts or ends

    std::unique_ptr<Node> root_;
    std::uint32_t seed_ = 0x9E3779B9u;
    mutable Hint hint_;
    // The chunks from the top of the tree down to the hint's, itself the
    // last (-1: a way longer than is kept).
    static constexpr int kPath = 64;
    mutable Node* path_[kPath];
    mutable int depth_ = 0;
};

}  // namespace nb::ui
