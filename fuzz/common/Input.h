#pragma once
// Reads a fuzz input as a sequence of small decisions and texts.
#include <cstddef>
#include <cstdint>
#include <string>

namespace nb::fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
    bool empty() const { return n_ == 0; }
    std::size_t left() const { return n_; }
    // Next byte, 0 once the input is used up.
    std::uint8_t byte() {
        if (!n_) return 0;
        --n_;
        return *p_++;
    }
    // A choice among n (n >= 1).
    std::size_t pick(std::size_t n) { return n ? byte() % n : 0; }
    // A text of up to `max` bytes: a length byte, then the bytes.
    std::string text(std::size_t max = 255) {
        std::size_t len = byte();
        if (len > max) len = max;
        return bytes(len);
    }
    std::string bytes(std::size_t len) {
        if (len > n_) len = n_;
        std::string s(reinterpret_cast<const char*>(p_), len);
        p_ += len;
        n_ -= len;
        return s;
    }
    std::string rest() { return bytes(n_); }

private:
    const std::uint8_t* p_;
    std::size_t n_;
};

}  // namespace nb::fuzz
