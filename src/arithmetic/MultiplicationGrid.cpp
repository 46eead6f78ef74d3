// The multiplication grid: two factor rows, one shared carry row, six
// partial-product rows (one per multiplier digit, each one column further
// left) and the product row. Every partial-product cell is one rule bound to
// its row k and place p; every product cell one rule bound to its column.
// The grid works from the factors' values in the calculator fields, so leading
// zeros never add a row.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "arithmetic/FormNUM.h"
#include "arithmetic/TaskLine.h"

namespace nb::arith {

using namespace nb::ui;

namespace {

constexpr int kRows = kMaxMultiplierDigits;   // Mo3 .. Mo8
constexpr int kColumns = kPlaces;             // places 0 (units) .. 9 (billions)
constexpr int kFactorCells = kMaxMultiplicandDigits;

// Rows from the top of the box: the factors, the carry row, the six partial
// products and the product, each clear of the next.
constexpr int kFactor1Top = 16, kFactor2Top = 45, kFactorHeight = 28;
constexpr int kCarryTop = 77;
constexpr int kPartTop = 99, kPartHeight = 25;
constexpr int kProductTop = kPartTop + 6 * kPartHeight + 6;

std::string word(int digit) { return digitWord(digit).value_or(std::string()); }

class MultiplicationGrid : public GridExtension {
public:
    explicit MultiplicationGrid(TFormNUM& f) : f_(f) {
        build();
        wire();
    }

    void layOperand(bool first, const std::string& text) override {
        auto v = fieldValue(text);
        if (!v) return;
        awaited_ = nullptr;
        // A new first factor starts a new task: the old second factor goes.
        if (first) TFormNUM::emptyOperandRow(rowMo2_);
        auto& row = first ? rowMo1_ : rowMo2_;
        for (std::size_t i = 0; i < row.cells.size(); ++i)
            row.cells[i]->setText(std::to_string(digitAt(*v, static_cast<int>(i))));
    }

    void clear() override {
        awaited_ = nullptr;
        TFormNUM::emptyOperandRow(rowMo1_);
        TFormNUM::emptyOperandRow(rowMo2_);
        for (auto& row : part_)
            for (Edit* e : row)
                if (e) TFormNUM::writeClearMark(*e);
        for (Edit* e : product_) TFormNUM::writeClearMark(*e);
        for (Label* l : carry_)
            if (l) {
                l->setText("");
                l->setFontColor(clTeal);
            }
    }

    Control* firstResultCell() override { return part_[0][0]; }

private:
    // ---- construction

    void build() {
        GroupBox* box = f_.GrBMoltiplicazioni;
        for (int p = 0; p < kColumns; ++p) {
            const Place& pl = place(p + 1);
            const int x = 358 - 26 * p;
            auto cell = [&](const std::string& prefix, int y, int h, int size) {
                Edit* e = f_.add<Edit>(prefix + pl.operandSuffix, box);
                e->setBounds(x, y, 20, h);
                e->setFont(boldVerdana(size, pl.productColour));
                e->setColor(clMenu);
                e->maxLength = 1;
                return e;
            };
            if (p < kFactorCells) mo1_[p] = cell("Mo1", kFactor1Top, kFactorHeight, 19);
            if (p < kRows) {
                mo2_[p] = cell("Mo2", kFactor2Top, kFactorHeight, 19);
                mo2_[p]->setFontColor(clTeal);
            }
            for (int k = 0; k <= p && k < kRows; ++k)
                part_[k][p] = cell("Mo" + std::to_string(k + 3), kPartTop + kPartHeight * k, kPartHeight, 16);
            product_[p] = cell("RSMo9", kProductTop, kFactorHeight, 19);
            if (p >= 1) {
                Label* l = f_.add<Label>(pl.productCarry, box);
                l->setBounds(x + 4, kCarryTop, 8, 16);
                Font lf;
                lf.name = "MS Sans Serif";
                lf.size = 15;
                lf.color = clTeal;
                l->setFont(lf);
                carry_[p] = l;
            }
        }
        part_[1][9]->setFontColor(clNavy);
        product_[0]->setReadOnly(true);
        mo1_[0]->hint = "\xC3\x89" "cris le premier facteur";
        mo2_[0]->hint = "\xC3\x89" "cris le second facteur";
        product_[0]->hint = "\xC3\x89" "cris le produit";
        auto sign = [&](const char* name, const char* text, int y) {
            f_.addCaptioned<Label>(name, box, text, 386, y, 20, 26)->setFont(boldVerdana(19, clTeal));
        };
        sign("Label30", "X", kFactor1Top);
        sign("Label29", "=", kFactor2Top + 2);
        // The rules under the factors and over the product: lines in the gaps
        // between the rows, so that no cell lies on them.
        for (auto [name, y] : {std::pair{"Label28", kFactor2Top + kFactorHeight + 2},
                               std::pair{"Label35", kProductTop - 3}})
            f_.add<Bevel>(name, box)->setBounds(120, y, 260, 2);
        rowMo1_ = {{mo1_.begin(), mo1_.end()}, f_.RichOperat, {}, true, {}};
        rowMo2_ = {{mo2_.begin(), mo2_.end()}, f_.RichDivMol, {}, true, [this](std::int64_t m) {
                       // A multiplier whose product does not fit is taken back.
                       auto a = fieldValue(f_.RichOperat->text());
                       return !a || taskFit('*', *a, m) == TaskFit::Fits;
                   }};
    }

    void wire() {
        for (int p = 0; p < kColumns; ++p) {
            if (p < kFactorCells) {
                Edit* e = mo1_[p];
                e->onChange = [this, e, p] { f_.operandCellChange(*e, p + 1, false, f_.GrBMoltiplicazioni); };
                e->onClick = [this] { mo1_[0]->setFocus(); };
            }
            if (p < kRows) {
                Edit* e = mo2_[p];
                e->onChange = [this, e, p] { f_.operandCellChange(*e, p + 1, true, f_.GrBMoltiplicazioni); };
                e->onClick = [this] {
                    f_.state.SumCompleted = 0;
                    mo2_[0]->setFocus();
                };
            }
            for (int k = 0; k <= p && k < kRows; ++k) {
                Edit* e = part_[k][p];
                e->onClick = [this, k, p] { partClick(k, p); };
                e->onChange = [this, k, p] { partChange(k, p); };
                e->onKeyPress = [this, e](char32_t& c) { f_.resultKeyPress(*e, c, awaited()); };
            }
            Edit* e = product_[p];
            e->onClick = [this, p] { productClick(p); };
            e->onChange = [this, p] { productChange(p); };
            e->onKeyPress = [this, e](char32_t& c) { f_.resultKeyPress(*e, c, awaited()); };
        }
        f_.wireOperandRow(rowMo1_);
        f_.wireOperandRow(rowMo2_);
    }

    // ---- values

    struct Factors {
        std::int64_t a = 0, b = 0;
    };
    std::optional<Factors> factors() const {
        auto a = fieldValue(f_.RichOperat->text());
        auto b = fieldValue(f_.RichDivMol->text());
        if (!a || !b) return std::nullopt;
        return Factors{*a, *b};
    }
    // The digits of a row joined from the billions down; empty cells add nothing.
    static std::optional<std::int64_t> rowValue(const std::array<Edit*, kColumns>& row) {
        std::string s;
        for (int p = kColumns - 1; p >= 0; --p)
            if (row[p]) s += row[p]->text();
        return fieldValue(s);
    }
    static std::optional<int> typedDigit(const Edit& e) {
        const std::string& t = e.text();
        if (t.size() != 1 || t[0] < '0' || t[0] > '9') return std::nullopt;
        return t[0] - '0';
    }
    void colour(std::initializer_list<Edit*> cells, Color c) {
        for (Edit* e : cells)
            if (e) e->setColor(c);
    }
    void carryFonts(int red, Color c) {
        for (int p = 1; p < kColumns; ++p) carry_[p]->setFontColor(p == red ? c : clTeal);
    }
    // Cells of a product column: the partial-product rows that reach it.
    std::vector<Edit*> columnCells(int c) const {
        std::vector<Edit*> out;
        for (int k = 0; k <= c && k < kRows; ++k) out.push_back(part_[k][c]);
        return out;
    }
    // Grid opening of every prompt: transcript, active grid, caret at the end.
    void opening() {
        f_.restartTranscript();
        f_.state.GridIdle = 0;
        f_.SendKeyStroke(vk::End);
    }

    // The cell whose digit is awaited: the first partial product's units
    // until the work starts, then the cell the last digit accepted moved to.
    Edit* awaited() const { return awaited_ ? awaited_ : part_[0][0]; }
    void await(Edit* cell) {
        awaited_ = cell;
        cell->setFocus();
    }

    // ---- partial-product rows: one rule for row k, place p

    void partClick(int k, int p) {
        if (part_[k][p] != awaited()) return;  // only the cell awaited answers a click
        opening();
        const auto fs = factors();
        if (!fs) return;
        Edit* a = p - k < kFactorCells ? mo1_[p - k] : nullptr;
        Edit* m = mo2_[k];
        if (p == k) {
            if (k == 0) {
                f_.startMouseLock();
                carryFonts(-1, clTeal);
            } else {
                // A new row: the carries of the row above go, the rows above rest.
                for (Label* l : carry_)
                    if (l) l->setText("");
                for (Edit* e : mo1_) e->setColor(clAqua);
                for (Edit* e : mo2_) e->setColor(clAqua);
                for (int r = 0; r < k; ++r)
                    for (Edit* e : part_[r])
                        if (e) e->setColor(clAqua);
            }
        } else {
            carryFonts(p, clRed);
        }
        colour({a, m}, clFuchsia);
        const bool carried = p > k && !carry_[p]->text().empty();
        if (!a) {
            // Beyond the multiplicand only a carry is left to write down.
            if (carried) f_.SpeakPhrase(" transcris-retiens ");
            return;
        }
        f_.SpeakPhrase(word(digitAt(fs->b, k)) + " multiplie " + word(digitAt(fs->a, p - k)) +
                       (carried ? " plus-retiens " : "") + " egal ");
    }

    void partChange(int k, int p) {
        Edit& cell = *part_[k][p];
        f_.restartTranscript();
        if (f_.wipedWhileIdle(cell, f_.state.ManualAdvance)) return;
        const auto typed = typedDigit(cell);
        const auto fs = factors();
        if (!typed || !fs) return;  // nothing to judge
        Edit* a = p - k < kFactorCells ? mo1_[p - k] : nullptr;
        Edit* m = mo2_[k];
        colour({a, m}, clFuchsia);
        const int carryIn = p > k ? std::atoi(carry_[p]->text().c_str()) : 0;  // no carry into a first cell
        const ColumnDigit d = productColumn(a ? digitAt(fs->a, p - k) : 0, digitAt(fs->b, k), carryIn);
        if (d.carry && p + 1 < kColumns) carry_[p + 1]->setText(std::to_string(d.carry));
        cell.setFontColor(k == 1 && p == 9 ? clNavy : place(p + 1).productColour);
        if (*typed != d.expected) {
            if (d.carry) f_.ChLeggiNumeri->setFocus();
            f_.refuseDigit(cell, d.carry == 0);
            return;
        }
        colour({a, m}, clAqua);
        f_.acceptDigit(cell, d.carry ? std::to_string(d.expected + 10 * d.carry) : cell.text(),
                       d.carry ? " retiens " + std::to_string(d.carry) : std::string());
        // A one-digit multiplier: the first partial product is the product.
        if (k == 0 && rowValue(part_[0]) == fs->a * fs->b) {
            finish(fs->a * fs->b);
            return;
        }
        if (rowValue(part_[k]) == fs->a * digitAt(fs->b, k)) {
            // The row is complete: the next multiplier digit's row, or the
            // product row after the last one, at once.
            if (k + 1 == digitCount(fs->b)) {
                await(product_[0]);
                productClick(0);
            } else {
                await(part_[k + 1][k + 1]);
                partClick(k + 1, k + 1);
            }
            return;
        }
        if (p + 1 >= kColumns) return;
        await(part_[k][p + 1]);
        if (f_.state.ManualAdvance) return;
        f_.pause();
        partClick(k, p + 1);
    }

    // ---- product row: one rule for column c

    void productClick(int c) {
        if (product_[c] != awaited()) return;  // only the cell awaited answers a click
        opening();
        carryFonts(c, clFuchsia);
        if (c == 0) {
            // The units are copied from the first partial product.
            for (Label* l : carry_)
                if (l) l->setText("");
            const auto u = typedDigit(*part_[0][0]);
            part_[0][0]->setColor(clFuchsia);
            if (u) f_.SpeakPhrase(" transcris unite " + word(*u));
            return;
        }
        std::string phrase;
        for (const std::string& t : columnTexts(c)) {
            const auto w = t.size() == 1 ? digitWord(t[0] - '0') : std::nullopt;
            if (!w) continue;
            phrase += phrase.empty() ? *w : " plus " + *w;
        }
        for (Edit* e : columnCells(c)) e->setColor(clFuchsia);
        if (phrase.empty()) return;  // no digit reaches this column
        f_.RichEdit1->setText("");
        f_.SpeakPhrase(phrase + " egal ");
    }

    std::vector<std::string> columnTexts(int c) const {
        std::vector<std::string> texts{carry_[c]->text()};
        for (Edit* e : columnCells(c)) texts.push_back(e->text());
        return texts;
    }

    void productChange(int c) {
        Edit& cell = *product_[c];
        f_.restartTranscript();
        if (f_.wipedWhileIdle(cell, f_.state.ManualAdvance)) return;
        const auto typed = typedDigit(cell);
        const auto fs = factors();
        if (!typed || !fs) return;
        const std::vector<Edit*> cells = columnCells(c);
        for (Edit* e : cells) e->setColor(clFuchsia);
        // The column's own sum, whichever column was prompted last.
        const ColumnSum sum = c == 0 ? productColumnSum({part_[0][0]->text()}) : productColumnSum(columnTexts(c));
        const ColumnDigit d = columnDigit(sum.sum);
        if (d.carry && c + 1 < kColumns) carry_[c + 1]->setText(std::to_string(d.carry));
        cell.setFontColor(place(c + 1).productColour);
        if (*typed != d.expected) {
            if (d.carry) f_.ChLeggiNumeri->setFocus();
            f_.refuseDigit(cell, d.carry == 0);
            return;
        }
        for (Edit* e : cells) e->setColor(clAqua);
        f_.acceptDigit(cell, d.carry ? std::to_string(sum.sum) : cell.text(),
                       d.carry ? " retiens " + std::to_string(d.carry) : std::string());
        if (rowValue(product_) == fs->a * fs->b) {
            finish(fs->a * fs->b);
            return;
        }
        if (c + 1 >= kColumns) return;
        await(product_[c + 1]);
        if (c > 0) {
            if (f_.state.ManualAdvance) return;
            f_.pause();
        }
        productClick(c + 1);
    }

    // The product is complete: the reader says it, the lock ends with the
    // task, and a lesson goes on to its next task.
    void finish(std::int64_t product) {
        awaited_ = nullptr;
        f_.RichEdit1->setText(std::to_string(product));
        f_.endMouseLock();
        f_.state.GridIdle = 1;
        if (!f_.state.LessonMode) return;
        f_.setAdvance(f_.state.ManualAdvance, false);
        f_.pause(2);
        f_.BtCancella->click();
        f_.RispondiTu->click();
    }

    TFormNUM& f_;
    Edit* awaited_ = nullptr;
    std::array<Edit*, kFactorCells> mo1_{};
    std::array<Edit*, kRows> mo2_{};
    std::array<std::array<Edit*, kColumns>, kRows> part_{};  // [k][p], null left of the row's start
    std::array<Edit*, kColumns> product_{};
    std::array<Label*, kColumns> carry_{};  // [p], none over the units
    OperandRow rowMo1_, rowMo2_;
};

}  // namespace

std::unique_ptr<GridExtension> makeMultiplicationGrid(TFormNUM& form) {
    return std::make_unique<MultiplicationGrid>(form);
}

}  // namespace nb::arith
