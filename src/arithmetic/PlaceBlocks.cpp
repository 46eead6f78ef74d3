// The place-value panel's blocks, drawn here pixel by pixel: a unit cube, a
// rod of ten cubes and a flat of a hundred, each seen a little from above and
// from the right, so that a pupil sees a hundred as ten rods and a rod as ten
// cubes. The 0 block is the shape's outline alone: nothing of that place.
#include "arithmetic/PlaceBlocks.h"

#include <algorithm>
#include <cstddef>

namespace nb::arith {

namespace {

struct Canvas {
    ui::Picture p;
    void dot(int x, int y, ui::Color c) {
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
        unsigned char* px = &p.rgb[static_cast<std::size_t>((y * p.width + x) * 3)];
        px[0] = static_cast<unsigned char>(ui::redOf(c));
        px[1] = static_cast<unsigned char>(ui::greenOf(c));
        px[2] = static_cast<unsigned char>(ui::blueOf(c));
    }
};

constexpr ui::Color rgb(int r, int g, int b) { return ui::Color(r) | ui::Color(g) << 8 | ui::Color(b) << 16; }

ui::Color scaled(ui::Color c, int percent) {
    auto ch = [&](int v) { return std::min(255, v * percent / 100); };
    return rgb(ch(ui::redOf(c)), ch(ui::greenOf(c)), ch(ui::blueOf(c)));
}

// A box of cols × rows cells of `cell` pixels seen from the front, with its
// top, `depth` rows deep and leaning `lean` pixels to the right over them, and
// its right side. Lines part the cells on the front and, every `cell` pixels,
// along the top (and across it every `across` rows, 0 for none), so that
// they can be counted. (x0, y0) is the top face's far left corner less the lean.
void drawBox(Canvas& cv, int x0, int y0, int cols, int rows, int cell, int depth, int lean, int across,
             ui::Color face, bool filled) {
    const ui::Color edge = scaled(face, 45);
    const ui::Color top = scaled(face, 125), side = scaled(face, 75);
    const int fw = cols * cell, fh = rows * cell;
    const int fx = x0, fy = y0 + depth;  // the front's upper left corner
    auto shift = [&](int r) { return (r + 1) * lean / depth; };
    auto paint = [&](int x, int y, bool line, ui::Color fill) {
        if (line) cv.dot(x, y, edge);
        else if (filled) cv.dot(x, y, fill);
    };
    for (int r = 0; r < depth; ++r) {
        const int y = fy - 1 - r;
        for (int x = 0; x <= fw; ++x)
            paint(fx + shift(r) + x, y, x % cell == 0 || r == depth - 1 || (across > 0 && (r + 1) % across == 0), top);
        // The right side under this row of the top, down to the front's foot.
        for (int d = 1; d <= fh; ++d) paint(fx + fw + shift(r), y + d, d == fh || r == depth - 1, side);
    }
    for (int y = 0; y <= fh; ++y)
        for (int x = 0; x <= fw; ++x) paint(fx + x, fy + y, x % cell == 0 || y % cell == 0, face);
}

}  // namespace

ui::Picture placeBlockPicture(int place, bool zero, int width, int height, ui::Color background) {
    Canvas cv;
    cv.p.width = width;
    cv.p.height = height;
    cv.p.rgb.resize(static_cast<std::size_t>(width * height * 3));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) cv.dot(x, y, background);
    // Units orange, tens green, hundreds blue: one colour for each place.
    static const ui::Color colours[] = {rgb(240, 140, 20), rgb(40, 170, 60), rgb(60, 110, 220)};
    place = std::clamp(place, 0, 2);
    const ui::Color face = colours[place];
    const bool filled = !zero;
    if (place == 0) {  // one cube, in the middle
        const int depth = 4, cell = std::max(4, std::min(width, height) - depth - 4);
        drawBox(cv, (width - cell - depth) / 2, (height - cell - depth) / 2, 1, 1, cell, depth, depth, 0, face, filled);
    } else if (place == 1) {  // a rod of ten cubes lying along the block
        const int depth = 3, lean = 2, cell = std::max(2, (width - lean - 1) / 10);
        drawBox(cv, (width - 10 * cell - lean - 1) / 2, (height - cell - depth) / 2, 10, 1, cell, depth, lean, 0, face,
                filled);
    } else {  // a flat: ten rods side by side, seen from above at a slant
        const int lean = 2, cell = std::max(2, (width - lean - 1) / 10);
        const int depth = std::max(4, height - cell - 2);
        drawBox(cv, (width - 10 * cell - lean - 1) / 2, 1, 10, 1, cell, depth, lean, 0, face, filled);
    }
    return cv.p;
}

}  // namespace nb::arith
