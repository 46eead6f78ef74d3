#pragma once
// The signed tutor's loading check, on either grid: the line worked in a twin
// of the tutor (LoadingTwin.h), each step typed as stepByValues writes the
// row A the twin shows, marked by the grid's own marker.
#include <string_view>

#include "algebra/common/LoadingTwin.h"

namespace nb::app {
struct Flags;
}

namespace nb::alg::sgn {

enum class Grid;

TwinVerdict workInSignedTwin(Grid grid, std::string_view line, const app::Flags& flags);

}  // namespace nb::alg::sgn
