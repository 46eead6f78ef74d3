#pragma once
// <regex> for the tests. GCC 12 warns, at -O1 and above, that a std::function
// member of the regex compiler's NFA states "may be used uninitialized" when a
// state is moved: the state is built whole before it is moved, and the warning
// is the compiler's own mistake inside the library's headers (it names only
// std_function.h and regex_automaton.h). It is silenced for this header alone;
// the tests' own code keeps every warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif
