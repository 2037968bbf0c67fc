/*
 * Stands in for the link's side of the window. The four overrides add a short text to one shared
 * list, so a test can compare the order of different kinds of call, while the latest indicator and
 * status text are also kept as plain values.
 */
#pragma once
#include "cart/ConnectionView.h"

#include <optional>
#include <string>
#include <vector>

/// Records what the cartridge link showed, in order.
class FakeConnectionView : public ConnectionView {
public:
    void ShowIndicator(ConnectionIndicator indicator) override {
        visibleIndicator = indicator;
        // Anything other than Connected is logged as "show 1058".
        calls.push_back(indicator == ConnectionIndicator::Connected ? "show 1057" : "show 1058");
    }
    void RepaintWindow() override { calls.push_back("repaint"); }
    void ShowConnectionStatus(const std::string& message) override {
        statusText = message;
        calls.push_back("status " + message);
    }

    void ReportPermissionProblem(const std::string& text) override {
        ++permissionReports;
        calls.push_back("permission " + text);
    }

    std::optional<ConnectionIndicator> visibleIndicator; ///< nullopt: as laid out
    std::string statusText;
    std::vector<std::string> calls;
    int permissionReports = 0;
};
