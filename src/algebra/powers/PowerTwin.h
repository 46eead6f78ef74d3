#pragma once
// The power tutor's loading check: the line worked in a twin of the tutor
// (LoadingTwin.h), each step typed as planStep plans it on the row A the twin
// shows, marked by the tutor's own marker.
#include <string_view>

#include "algebra/common/LoadingTwin.h"

namespace nb::app {
struct Flags;
}

namespace nb::alg::powers {

TwinVerdict workInPowerTwin(std::string_view line, const app::Flags& flags);

}  // namespace nb::alg::powers
