#include "algebra/common/LoadingTwin.h"

namespace nb::alg {

const char* twinOutcomeName(TwinOutcome o) {
    switch (o) {
        case TwinOutcome::Worked: return "worked";
        case TwinOutcome::NotLaid: return "not laid";
        case TwinOutcome::NoValue: return "no value";
        case TwinOutcome::NoPlan: return "no step planned";
        case TwinOutcome::KeyRefused: return "key refused";
        case TwinOutcome::KeyIgnored: return "key without effect";
        case TwinOutcome::NotAStep: return "not a step of the row";
        case TwinOutcome::WrongResult: return "wrong result";
        case TwinOutcome::TooManySteps: return "too many steps";
    }
    return "?";
}

std::string lastNumberSaid(const std::vector<std::string>& spoken) {
    for (auto it = spoken.rbegin(); it != spoken.rend(); ++it) {
        const std::string& s = *it;
        const std::size_t from = !s.empty() && s[0] == '-' ? 1 : 0;
        if (s.size() > from && s.find_first_not_of("0123456789/", from) == std::string::npos) return s;
    }
    return {};
}

namespace detail {

TwinVerdict twinStopped(TwinOutcome o, const std::string& row, const std::vector<std::string>& keys, std::size_t at) {
    std::string typed;
    for (std::size_t i = 0; i < at && i < keys.size(); ++i) typed += keys[i];
    std::string d = row + " | " + typed;
    if (at < keys.size()) d += " [" + keys[at] + "]";
    return {o, d};
}

}  // namespace detail

}  // namespace nb::alg
