// Pictures decode from JPEG bytes; damaged bytes raise an error that the
// event loop shows instead of ending the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

#include "ui/UI.h"

using namespace nb::ui;

namespace {

// A width x height picture in one colour, encoded by libjpeg at top quality.
std::vector<unsigned char> encodeJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    for (int x = 0; x < width; ++x) row[std::size_t(x) * 3] = r, row[std::size_t(x) * 3 + 1] = g, row[std::size_t(x) * 3 + 2] = b;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<unsigned char> bytes(out, out + size);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
}

}  // namespace

TEST(Jpeg, DecodesSizeAndColour) {
    const auto bytes = encodeJpeg(10, 6, 200, 40, 90);
    Picture p = decodeJpeg(bytes);
    EXPECT_EQ(p.width, 10);
    EXPECT_EQ(p.height, 6);
    ASSERT_EQ(p.rgb.size(), 10u * 6u * 3u);
    for (std::size_t i = 0; i < p.rgb.size(); i += 3) {
        EXPECT_NEAR(p.rgb[i], 200, 4);
        EXPECT_NEAR(p.rgb[i + 1], 40, 4);
        EXPECT_NEAR(p.rgb[i + 2], 90, 4);
    }
}

TEST(Jpeg, DamagedBytesAreRefused) {
    const auto good = encodeJpeg(16, 16, 10, 20, 30);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"cut inside the header", std::vector<unsigned char>(good.begin(), good.begin() + 40)},
        {"cut inside the picture", std::vector<unsigned char>(good.begin(), good.end() - 40)},
        {"start marker broken", [&] { auto b = good; b[1] = 0x00; return b; }()},
    };
    for (const Case& c : cases) EXPECT_THROW(decodeJpeg(c.bytes), std::runtime_error) << c.name;
}

TEST(Jpeg, ImageControlLoadsAndAnErrorInItsHandlerIsShown) {
    Application app;
    auto* dialogs = new ScriptedDialogs;
    app.setDialogs(std::unique_ptr<Dialogs>(dialogs));
    Form form(app, "F");
    auto* img = form.add<Image>("Img");
    img->loadJpeg(encodeJpeg(3, 2, 0, 0, 0));
    EXPECT_EQ(img->picture().width, 3);
    app.dispatch([&] { img->loadJpeg({0xFF, 0xD8, 0x01}); });
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(img->picture().width, 3);  // the old picture stays
}
