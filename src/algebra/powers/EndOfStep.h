#pragma once
// The end-of-step checks of row B: the closing bracket that row A closes after
// the source column, and the exponents row B must carry over when "=" ends a step.
#include <string>

#include "algebra/common/steps/StepHost.h"
#include "algebra/powers/Rows.h"

namespace nb::alg::powers {

using alg::ErrorKind;

// How a check reports: the key is shown and spoken, and the error counted.
class CheckReport {
public:
    virtual ~CheckReport() = default;
    virtual void refuse(const std::string& key, ErrorKind kind) = 0;
};

// Hands every refusal on and notes that one was made: a check that ends
// without a word leaves the caller to answer the key.
class NotingReport : public CheckReport {
public:
    explicit NotingReport(CheckReport& to) : to_(to) {}
    void refuse(const std::string& key, ErrorKind kind) override {
        refused = true;
        to_.refuse(key, kind);
    }
    bool refused = false;

private:
    CheckReport& to_;
};

struct ClosingCheck {
    bool missing = false;      // a bracket was demanded: the caller drops the key
    bool squareClosed = false; // "]" written after the source column by this key
    bool curlyClosed = false;  // "}" written after the source column by this key
};

// A run's result typed under its first column, source column k (2..12): a
// "]" or "}" that row A closes after column k and row B has open and not yet
// closed there is due now. The closing key of this very key event is handed
// in ('\0' for any other key): "]" writes the square bracket, "}" the curly one
// (only once no square one is due). Otherwise the due bracket is demanded,
// the square one first: one refusal per key.
ClosingCheck CheckClosingBracket(const Row& a, Row& b, OpenFlags openB, int sourceColumn, char closingKey,
                                 CheckReport& report);

// "=" typed in row B at source column k: the exponents of row-A column k (the
// number's unless it is the fuchsia power being computed, and those of the
// brackets closed after it) must stand on row-B cell k, or, where row B holds
// nothing there and a bracket closes after column k, on the nearest cell to
// its left. When they do (or row-A cell k is the red right operand and has
// nothing to copy), "=" is written into the operator label that ends the step
// and true returned. A wrong copy is one "No, copiasopra " and one copy error
// per call. Nothing is said when there is nothing to check.
bool CheckCopiedExponents(const Row& a, Row& b, int sourceColumn, CheckReport& report);

// How a call of the check ended: accepted ("=" written), refused (said and
// counted, the step goes on), or ended without an answer.
enum class CopyOutcome { Accepted, Refused, Ended };
struct CopyRules {
    // The red-pair gate (row-A cell k red, nothing to copy) may accept a step
    // whose own column was just refused. The fraction tutor refuses only.
    bool gateAfterRefusal = true;
};
// The check itself, for both tutors. Row-B cells 2.. that are hidden are
// passed over (a summed run's merged cells keep their texts while hidden),
// and a hidden number does not count as held.
CopyOutcome checkCopiedExponents(const Row& a, Row& b, int sourceColumn, CheckReport& report, const CopyRules& rules);

}  // namespace nb::alg::powers
