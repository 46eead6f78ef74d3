#pragma once
// Read first in every file GCC compiles (CMakeLists.txt names it with
// -include). GCC 12 at -O3 warns that a copy inside std::string's insert and
// replace "may overlap" (-Wrestrict) whenever one string is put in front of
// another ("." + name): the sizes it names are past any object, and the
// library takes overlap into account there; the warning is the compiler's own
// mistake inside <string>. Read here first, with that warning off, <string>
// alone is spared it: the project's own code keeps every warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include <string>
#pragma GCC diagnostic pop
#endif
