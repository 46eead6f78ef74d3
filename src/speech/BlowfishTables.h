/*
 * Declares constant 32-bit tables shaped like Blowfish's subkeys and S-boxes.
 */
#pragma once
#include <cstdint>

namespace nb::speech::blowfish_tables {
extern const std::uint32_t kP[18];
extern const std::uint32_t kS[4][256];
}  // namespace nb::speech::blowfish_tables
