#pragma once
// A step-row host that does nothing: tests derive from it and keep only the
// calls they watch.
#include <string>

#include "algebra/common/steps/StepHost.h"

namespace nb::alg::test {

struct QuietStepHost : StepHost {
    void sayFeedback(const std::string&) override {}
    void readAloud(const std::string&) override {}
    void countError(ErrorKind) override {}
    void focusCell(char, int) override {}
    void sendKey(int) override {}
    void setCellText(char, int, const std::string&) override {}
    void pause() override {}
    std::string worksheetLine(int) override { return {}; }
    void setWorksheetLine(int, const std::string&) override {}
    void showSourceColumn(int) override {}
    void hidePicture() override {}
    void processMessages() override {}
    void addExpressionToRunningTotal() override {}
    void countExpressionDone() override {}
    bool taskHasMoreExpressions() override { return false; }
    void startNextExpression() override {}
    void closeTask() override {}
};

}  // namespace nb::alg::test
