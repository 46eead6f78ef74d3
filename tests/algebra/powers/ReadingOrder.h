#pragma once
// The labels and number boxes of a row of the power or the fraction tutor's
// window, judged from the controls' places alone, as a pupil reads them left
// to right: in each column the openers, the number box, the number's exponent
// over the box, each closer followed by its own exponent, then the operator,
// and the next column after it. Each shown control starts where the one
// before it ends or further on (the number's exponent over its box: from the
// box's left), takes some room, and lies inside the frame. The places are
// the controls' bounds, or what `placeOf` gives (a widget's real geometry,
// its ink), in the frame's coordinates; a control it gives none for is
// passed over.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/UI.h"

namespace nb::alg::powers::testing {

using PlaceOf = std::function<std::optional<nb::ui::Rect>(const nb::ui::Control&)>;

inline std::vector<std::string> readingOrderFaults(const nb::ui::Form& f, char row, int frameWidth,
                                                   const PlaceOf& placeOf = {}) {
    struct Item {
        std::string name;
        bool overBox = false;
    };
    const std::string r = std::string("R") + row, pt = std::string(1, row) + "Pt";
    std::vector<Item> order;
    for (int k = 1; k <= 12; ++k) {
        const std::string before = std::to_string(k - 1), at = std::to_string(k);
        for (const char* o : {"ga", "qa", "ta"}) order.push_back({r + o + before});
        order.push_back({"REd" + std::string(1, row) + at});
        order.push_back({pt + "N" + at, true});
        for (const char* c : {"tc", "T", "qc", "Q", "gc", "G"})
            order.push_back({(c[1] ? r + c : pt + c) + at});
        order.push_back({r + "s" + at});
    }
    std::vector<std::string> faults;
    auto where = [&](const nb::ui::Control& c) -> std::optional<nb::ui::Rect> {
        return placeOf ? placeOf(c) : std::optional<nb::ui::Rect>(c.bounds());
    };
    auto place = [&](const nb::ui::Control& c) {
        const nb::ui::Rect b = where(c).value_or(nb::ui::Rect{});
        return "\"" + c.text() + "\" " + std::to_string(b.left) + "-" + std::to_string(b.left + b.width);
    };
    const nb::ui::Control* last = nullptr;  // the last control laid left to right
    const nb::ui::Control* box = nullptr;   // the number box before the exponent over it
    int reached = 0;
    for (const Item& item : order) {
        const nb::ui::Control* c = f.find(item.name);
        if (!c) {
            faults.push_back("no control " + item.name);
            continue;
        }
        const bool isBox = c->kind() == nb::ui::Kind::Edit;
        if (isBox ? !c->visible() : c->text().empty()) continue;
        const std::optional<nb::ui::Rect> at = where(*c);
        if (!at) continue;
        const nb::ui::Rect b = *at;
        const std::string name = item.name + " " + place(*c);
        if (b.width <= 0) faults.push_back(name + " takes no room");
        if (b.left < 0 || b.left + b.width > frameWidth) faults.push_back(name + " past the frame");
        const int from = item.overBox && box ? where(*box).value_or(nb::ui::Rect{}).left : reached;
        if (b.left < from) {
            const nb::ui::Control* other = item.overBox && box ? box : last;
            faults.push_back(name + " starts before " +
                             (other ? other->name() + " " + place(*other) + (other == box && item.overBox ? "" : " ends")
                                    : std::string("the frame")));
        }
        reached = item.overBox ? std::max(reached, b.left + b.width) : b.left + b.width;
        if (!item.overBox) last = c;
        if (isBox) box = c;
    }
    return faults;
}

}  // namespace nb::alg::powers::testing
