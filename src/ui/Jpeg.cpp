// JPEG decoding for image controls, with libjpeg. Errors come back as
// exceptions instead of libjpeg's default exit().
#include <csetjmp>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

#include "ui/Control.h"

namespace nb::ui {

namespace {
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (a file cut short, corrupt data) mean a damaged picture too, which
// libjpeg would otherwise pad with grey; trace messages are dropped.
void onMessage(j_common_ptr info, int level) {
    if (level < 0) onError(info);
}
}  // namespace

Picture decodeJpeg(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) throw std::runtime_error("image vide");
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    Picture pic;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        throw std::runtime_error(std::string("image JPEG illisible: ") + err.message);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    pic.width = int(cinfo.output_width);
    pic.height = int(cinfo.output_height);
    pic.rgb.resize(std::size_t(pic.width) * std::size_t(pic.height) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pic.rgb.data() + std::size_t(cinfo.output_scanline) * std::size_t(pic.width) * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pic;
}

void Image::loadJpeg(const std::vector<unsigned char>& bytes) { setPicture(decodeJpeg(bytes)); }

}  // namespace nb::ui
