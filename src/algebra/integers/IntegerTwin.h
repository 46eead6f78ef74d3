#pragma once
// The integer tutor's loading check: the line worked in a twin of the tutor
// (LoadingTwin.h), the steps typed as workThrough plans them on the rows the
// twin shows, row after row from row B.
#include <string_view>

#include "algebra/common/LoadingTwin.h"

namespace nb::app {
struct Flags;
}

namespace nb::alg::integers {

TwinVerdict workInIntegerTwin(std::string_view line, const app::Flags& flags);

}  // namespace nb::alg::integers
