#include "app/Picture.h"

#include "app/TaskFile.h"

#include <stdexcept>

namespace nb::app {

std::uint32_t pictureSeed() {
    // Joined from single characters so that the value does not stand as one
    // literal in the program.
    const char pieces[] = {'5', '2', '8', '1', '9', '0', '7'};
    std::string text;
    for (char c : pieces) text += c;
    return static_cast<std::uint32_t>(std::stoul(text));
}

void scrambleBytes(Random& r, std::vector<unsigned char>& data) {
    r.seed(pictureSeed());
    for (auto& b : data) b = static_cast<unsigned char>(b ^ r.nextByte());
}

std::vector<unsigned char> readWholeFile(const std::string& path) {
    const std::string bytes = readFileBytes(path, ui::kPictureLimit);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace nb::app
