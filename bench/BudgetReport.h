// SPDX-License-Identifier: MIT
// A list of budgets, each a measured value against its limit, printed as met or missed.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

class BudgetReport {
public:
    explicit BudgetReport(std::string title) : title_(std::move(title)) {}

    // A value that must stay at or below its limit. A negative value means that it was not
    // measured, which counts as missed.
    void AtMost(const std::string& what, double value, double limit, const std::string& unit) {
        lines_.push_back({what, value, limit, unit});
    }

    bool AllMet() const {
        for (const Line& line : lines_)
            if (!line.Met())
                return false;
        return true;
    }

    void Print() const {
        std::printf("\n%s\n", title_.c_str());
        for (const Line& line : lines_) {
            if (line.value < 0)
                std::printf("  %-52s %10s   limit %9.3f %-3s  MISSED (not measured)\n",
                            line.what.c_str(), "-", line.limit, line.unit.c_str());
            else
                std::printf("  %-52s %10.3f   limit %9.3f %-3s  %s\n", line.what.c_str(),
                            line.value, line.limit, line.unit.c_str(),
                            line.Met() ? "met" : "MISSED");
        }
        std::fflush(stdout);
    }

private:
    struct Line {
        std::string what;
        double value;
        double limit;
        std::string unit;
        bool Met() const { return value >= 0 && value <= limit; }
    };

    std::string title_;
    std::vector<Line> lines_;
};
