// Scrambles (or unscrambles) a picture file in place of the program's own
// loader: every byte XORed with the program's generator after seeding it with
// the pictures' seed. Built and run by make_pictures.sh.
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "app/Picture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: scramble_tool IN OUT\n";
        return 2;
    }
    std::vector<unsigned char> data = nb::app::readWholeFile(argv[1]);
    nb::app::Random r;
    nb::app::scrambleBytes(r, data);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return out ? 0 : 1;
}
