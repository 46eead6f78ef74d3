#include "ui/MemoText.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace nb::ui {

namespace {
// A chunk is cut at about kTarget bytes and grows in place up to kMax.
constexpr std::size_t kTarget = 256;
constexpr std::size_t kMax = 512;

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The counts below read a chunk eight bytes at a time: a key scans the part
// of its chunk before the caret several times, and byte by byte that scan is
// what a key in a chunk of a few hundred bytes costs above one in an empty
// memo. A word's bytes are flagged by their top bit; flags are counted, so
// the order of the bytes in the word does not matter.
using Word = std::uint64_t;
constexpr Word kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr Word kTop = 0x8080808080808080ull;

Word load(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The bytes of w equal to c (exact: no carry runs from one byte to the next).
Word bytesEqual(Word w, char c) {
    const Word x = w ^ (0x0101010101010101ull * static_cast<unsigned char>(c));
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// How many bytes m flags: each flag brought down to its byte's low bit, and
// the bytes summed into the top one by a multiplication (no popcount
// instruction is taken for granted, and its library call costs more).
int flags(Word m) { return int(((m >> 7) * 0x0101010101010101ull) >> 56); }

// The bytes of w that continue a character (10xxxxxx).
Word continuations(Word w) { return w & ~(w << 1) & kTop; }

int charactersIn(Word w) { return 8 - flags(continuations(w)); }

int characters(std::string_view s) {
    const char* p = s.data();
    std::size_t i = 0;
    int n = 0;
    for (; i + 8 <= s.size(); i += 8) n += charactersIn(load(p + i));
    for (; i < s.size(); ++i)
        if (!continuation(p[i])) ++n;
    return n;
}

int breaksIn(std::string_view s) {
    const char* p = s.data();
    std::size_t i = 0;
    int n = 0;
    // Each CR and each LF, less the CRs an LF follows: the word after a word
    // holds their next bytes, so these words stop a byte short of the end.
    for (; i + 9 <= s.size(); i += 8) {
        const Word w = load(p + i);
        const Word lf = bytesEqual(w, '\n'), cr = bytesEqual(w, '\r');
        if (!(lf | cr)) continue;
        n += flags(lf | cr);
        if (cr) n -= flags(cr & bytesEqual(load(p + i + 1), '\n'));
    }
    // An LF here whose CR was in the last word counts: that CR did not.
    for (; i < s.size(); ++i) {
        if (s[i] == '\n') {
            ++n;
        } else if (s[i] == '\r') {
            ++n;
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        }
    }
    return n;
}

// The byte at which character k of s starts; s.size() past its last.
std::size_t byteOf(std::string_view s, int k) {
    if (k <= 0) return 0;
    const char* p = s.data();
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        const int c = charactersIn(load(p + i));
        if (c > k) break;
        k -= c;
    }
    for (; i < s.size(); ++i)
        if (!continuation(p[i]) && k-- == 0) return i;
    return s.size();
}

// Where the k-th break of s (from 1) starts and ends, in bytes.
std::pair<std::size_t, std::size_t> kthBreak(std::string_view s, int k) {
    const char* p = s.data();
    std::size_t i = 0;
    // Words whose breaks end before the k-th: a break is counted at its last
    // byte, an LF or a CR no LF follows.
    for (; i + 9 <= s.size(); i += 8) {
        const Word w = load(p + i);
        const Word lf = bytesEqual(w, '\n'), cr = bytesEqual(w, '\r');
        if (!(lf | cr)) continue;
        const int ends = flags(lf | (cr & ~bytesEqual(load(p + i + 1), '\n')));
        if (ends >= k) break;
        k -= ends;
    }
    int n = 0;
    for (; i < s.size(); ++i) {
        if (s[i] != '\r' && s[i] != '\n') continue;
        // An LF that starts the rest is the end of a CR LF the words left.
        const std::size_t from = s[i] == '\n' && i > 0 && s[i - 1] == '\r' ? i - 1 : i;
        const std::size_t end = s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n' ? i + 2 : i + 1;
        if (++n == k) return {from, end};
        i = end - 1;
    }
    return {s.size(), s.size()};
}

// The breaks of s that end at or before byte `off`: a CR LF whose CR is the
// last byte before it ends after it.
int breaksBefore(std::string_view s, std::size_t off) {
    off = std::min(off, s.size());
    const bool cut = off > 0 && off < s.size() && s[off - 1] == '\r' && s[off] == '\n';
    return breaksIn(s.substr(0, off)) - (cut ? 1 : 0);
}

// A chunk may start at s[i]: not inside a character, not between CR and LF.
bool cutsAt(std::string_view s, std::size_t i) {
    return i > 0 && i < s.size() && !continuation(s[i]) && !(s[i - 1] == '\r' && s[i] == '\n');
}
}  // namespace

struct MemoText::Node {
    std::string s;
    std::unique_ptr<Node> l, r;
    std::uint32_t prio = 0;
    int ownChars = 0, ownBreaks = 0;
    std::size_t bytes = 0;  // the subtree's
    int chars = 0, breaks = 0;
};

namespace {
using Node = MemoText::Node;
using Ptr = std::unique_ptr<Node>;

std::size_t bytesOf(const Ptr& n) { return n ? n->bytes : 0; }
int charsOf(const Ptr& n) { return n ? n->chars : 0; }
int breaksOf(const Ptr& n) { return n ? n->breaks : 0; }

void pull(Node& n) {
    n.bytes = n.s.size() + bytesOf(n.l) + bytesOf(n.r);
    n.chars = n.ownChars + charsOf(n.l) + charsOf(n.r);
    n.breaks = n.ownBreaks + breaksOf(n.l) + breaksOf(n.r);
}

void recount(Node& n) {
    n.ownChars = characters(n.s);
    n.ownBreaks = breaksIn(n.s);
    pull(n);
}

Ptr merge(Ptr a, Ptr b) {
    if (!a) return b;
    if (!b) return a;
    if (a->prio >= b->prio) {
        a->r = merge(std::move(a->r), std::move(b));
        pull(*a);
        return a;
    }
    b->l = merge(std::move(a), std::move(b->l));
    pull(*b);
    return b;
}

// a: the first k characters of t; b: the rest. A chunk cut in two keeps its
// left part and gives the right part to a new node of the same priority.
void split(Ptr t, int k, Ptr& a, Ptr& b) {
    if (!t) {
        a.reset();
        b.reset();
        return;
    }
    const int lc = charsOf(t->l);
    if (k <= lc) {
        split(std::move(t->l), k, a, t->l);
        pull(*t);
        b = std::move(t);
        return;
    }
    k -= lc;
    if (k >= t->ownChars) {
        split(std::move(t->r), k - t->ownChars, t->r, b);
        pull(*t);
        a = std::move(t);
        return;
    }
    const std::size_t cut = byteOf(t->s, k);
    auto right = std::make_unique<Node>();
    right->s = t->s.substr(cut);
    right->prio = t->prio;
    t->s.resize(cut);
    Ptr left = std::move(t->l), rest = std::move(t->r);
    recount(*t);
    recount(*right);
    a = merge(std::move(left), std::move(t));
    b = merge(std::move(right), std::move(rest));
}

// The first chunk (LAST: the last) taken out of the tree, its counts and
// those above it made again.
template <bool Last>
Ptr pop(Ptr& t) {
    Ptr& inward = Last ? t->r : t->l;
    if (inward) {
        Ptr n = pop<Last>(inward);
        pull(*t);
        return n;
    }
    Ptr n = std::move(t);
    t = std::move(Last ? n->l : n->r);
    pull(*n);
    return n;
}

// The chunks in order (BACK: from the end), SKIP bytes passed over first:
// each given to F, the first cut where the skip ends, until F says stop.
template <bool Back, class F>
bool visit(const Node* n, std::size_t& skip, F& f) {
    if (!n) return true;
    if (skip >= n->bytes) {
        skip -= n->bytes;
        return true;
    }
    if (!visit<Back>(Back ? n->r.get() : n->l.get(), skip, f)) return false;
    if (skip < n->s.size()) {
        std::string_view v(n->s);
        if constexpr (Back) v.remove_suffix(skip);
        else v.remove_prefix(skip);
        skip = 0;
        if (!f(v)) return false;
    } else {
        skip -= n->s.size();
    }
    return visit<Back>(Back ? n->l.get() : n->r.get(), skip, f);
}

struct Delta {
    std::ptrdiff_t bytes = 0;
    int chars = 0, breaks = 0;
};

// An edit that lies inside chunk n, its first and last bytes kept, and
// leaves it within kMax: made in place, the chunk's own counts corrected.
bool editChunk(Node& n, int local, int len, std::string_view ins, Delta& d) {
    if (local == 0 || local + len >= n.ownChars) return false;
    const std::size_t a = byteOf(n.s, local);
    const std::size_t b = a + byteOf(std::string_view(n.s).substr(a), len);
    if (n.s.size() - (b - a) + ins.size() > kMax) return false;
    // The breaks of the bytes around the edit, before and after: a CR
    // before it may pair with an LF it brings, or lose the one it takes.
    const std::string_view old(n.s);
    const int before = breaksIn(old.substr(a - 1, b - a + 2));
    const int removed = characters(old.substr(a, b - a));
    n.s.replace(a, b - a, ins);
    const int after = breaksIn(std::string_view(n.s).substr(a - 1, ins.size() + 2));
    d.bytes = std::ptrdiff_t(ins.size()) - std::ptrdiff_t(b - a);
    d.chars = characters(ins) - removed;
    d.breaks = after - before;
    n.ownChars += d.chars;
    n.ownBreaks += d.breaks;
    return true;
}

void addTo(Node& n, const Delta& d) {
    n.bytes = std::size_t(std::ptrdiff_t(n.bytes) + d.bytes);
    n.chars += d.chars;
    n.breaks += d.breaks;
}

// The same, the chunk found from the top of the tree, the counts on the way
// up corrected.
bool editInPlace(Node* n, int pos, int len, std::string_view ins, Delta& d) {
    if (!n) return false;
    const int lc = charsOf(n->l);
    if (pos < lc) {
        if (!editInPlace(n->l.get(), pos, len, ins, d)) return false;
    } else if (pos - lc >= n->ownChars) {
        if (!editInPlace(n->r.get(), pos - lc - n->ownChars, len, ins, d)) return false;
    } else if (!editChunk(*n, pos - lc, len, ins, d)) {
        return false;
    }
    addTo(*n, d);
    return true;
}
}  // namespace

MemoText::MemoText() = default;
MemoText::~MemoText() = default;
MemoText::MemoText(MemoText&&) noexcept = default;
MemoText& MemoText::operator=(MemoText&&) noexcept = default;

namespace {
Ptr build(std::string_view s, std::uint32_t& seed) {
    Ptr t;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t end = std::min(s.size(), i + kTarget);
        while (end < s.size() && !cutsAt(s, end)) ++end;
        auto n = std::make_unique<Node>();
        n->s.assign(s.substr(i, end - i));
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        n->prio = seed;
        recount(*n);
        t = merge(std::move(t), std::move(n));
        i = end;
    }
    return t;
}
}  // namespace

void MemoText::assign(std::string_view text) {
    hint_ = {};
    root_ = build(text, seed_);
}

const MemoText::Node* MemoText::chunkAt(int pos, Hint& at) const {
    if (hint_.node && pos >= hint_.chars && pos < hint_.chars + hint_.node->ownChars) {
        at = hint_;
        return at.node;
    }
    at = {};
    depth_ = 0;
    for (Node* n = root_.get(); n;) {
        if (depth_ >= 0 && depth_ < kPath) path_[depth_++] = n;
        else depth_ = -1;
        const int lc = charsOf(n->l);
        if (pos < lc) {
            n = n->l.get();
            continue;
        }
        pos -= lc;
        at.chars += lc;
        at.breaks += breaksOf(n->l);
        at.bytes += bytesOf(n->l);
        if (pos < n->ownChars) {
            at.node = n;
            hint_ = at;
            return n;
        }
        pos -= n->ownChars;
        at.chars += n->ownChars;
        at.breaks += n->ownBreaks;
        at.bytes += n->s.size();
        n = n->r.get();
    }
    hint_ = {};  // the way kept is no longer the hint's
    return nullptr;
}

std::string MemoText::whole() const {
    std::string out;
    out.reserve(bytes());
    forEachChunkFrom(0, [&out](std::string_view v) {
        out += v;
        return true;
    });
    return out;
}

std::size_t MemoText::bytes() const { return bytesOf(root_); }
int MemoText::length() const { return charsOf(root_); }
int MemoText::breaks() const { return breaksOf(root_); }

int MemoText::lineOf(int pos) const {
    Hint at;
    const Node* n = chunkAt(pos, at);
    if (!n) return breaks();
    return at.breaks + breaksBefore(n->s, byteOf(n->s, pos - at.chars));
}

namespace {
// The character position of the start (or end) of break k (from 1).
int breakIn(const Node* n, int k, bool end) {
    int acc = 0;
    while (n) {
        const int lb = breaksOf(n->l);
        if (k <= lb) {
            n = n->l.get();
            continue;
        }
        k -= lb;
        acc += charsOf(n->l);
        if (k <= n->ownBreaks) {
            const auto [from, to] = kthBreak(n->s, k);
            return acc + characters(std::string_view(n->s).substr(0, end ? to : from));
        }
        k -= n->ownBreaks;
        acc += n->ownChars;
        n = n->r.get();
    }
    return acc;
}
}  // namespace

int MemoText::breakAt(int k, bool end) const {
    // Mostly in the chunk of the caret's last look-up.
    if (const Node* n = hint_.node; n && k > hint_.breaks && k <= hint_.breaks + n->ownBreaks) {
        const auto [from, to] = kthBreak(n->s, k - hint_.breaks);
        return hint_.chars + characters(std::string_view(n->s).substr(0, end ? to : from));
    }
    return breakIn(root_.get(), k, end);
}

int MemoText::lineStart(int line) const {
    if (line <= 0) return 0;
    if (line > breaks()) return length();
    return breakAt(line, true);
}

int MemoText::lineEnd(int line) const {
    if (line < 0) return 0;
    if (line >= breaks()) return length();
    return breakAt(line + 1, false);
}

std::string MemoText::line(int i) const {
    const int start = lineStart(i);
    return range(start, lineEnd(i) - start);
}

std::size_t MemoText::byteAtChar(int pos) const {
    Hint at;
    const Node* n = chunkAt(pos, at);
    return n ? at.bytes + byteOf(n->s, pos - at.chars) : bytes();
}

std::string MemoText::range(int pos, int len) const {
    pos = std::clamp(pos, 0, length());
    len = std::clamp(len, 0, length() - pos);
    if (len == 0) return {};
    const std::size_t from = byteAtChar(pos), to = byteAtChar(pos + len);
    // Within one chunk, as mostly: taken from it at once.
    if (const Node* n = hint_.node; n && from >= hint_.bytes && to <= hint_.bytes + n->s.size())
        return n->s.substr(from - hint_.bytes, to - from);
    std::string out;
    out.reserve(to - from);
    forEachChunkFrom(from, [&](std::string_view v) {
        out.append(v.substr(0, std::min(v.size(), to - from - out.size())));
        return out.size() < to - from;
    });
    return out;
}

void MemoText::replace(int pos, int len, std::string_view ins) {
    pos = std::clamp(pos, 0, length());
    len = std::clamp(len, 0, length() - pos);
    if (len == 0 && ins.empty()) return;
    Delta d;
    // Mostly in the chunk of the caret's last look-up: edited there, the
    // counts of the chunks above it corrected along the way the look-up came
    // down. What lies before that chunk is unchanged: the look-up stays.
    if (Node* n = hint_.node; n && depth_ > 0 && pos >= hint_.chars && pos < hint_.chars + n->ownChars &&
                              editChunk(*n, pos - hint_.chars, len, ins, d)) {
        for (int i = 0; i < depth_; ++i) addTo(*path_[i], d);
        return;
    }
    hint_ = {};
    if (editInPlace(root_.get(), pos, len, ins, d)) return;
    // Otherwise the chunks on both sides of the edit are joined with what it
    // brings and cut again: no chunk is left to start inside a character or
    // between a CR and its LF.
    Ptr a, rest, gone, c;
    split(std::move(root_), pos, a, rest);
    split(std::move(rest), len, gone, c);
    gone.reset();
    std::string joined;
    if (a) joined = std::move(pop<true>(a)->s);
    joined.append(ins);
    if (c) joined += pop<false>(c)->s;
    root_ = merge(merge(std::move(a), build(joined, seed_)), std::move(c));
}

void MemoText::forEachChunkFrom(std::size_t from, const std::function<bool(std::string_view)>& f) const {
    visit<false>(root_.get(), from, f);
}

void MemoText::forEachChunkBefore(std::size_t to, const std::function<bool(std::string_view)>& f) const {
    std::size_t skip = to < bytes() ? bytes() - to : 0;
    visit<true>(root_.get(), skip, f);
}

}  // namespace nb::ui
