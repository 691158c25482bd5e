// The summary of a lot of files loses no warning: a grouped file's rows together count every
// warning of its report, the reader's on the file's first row.
#include "analysis/report/batch_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>

#include "analysis/analyze_input.h"

namespace junction::analysis {
namespace {

TEST(BatchSummary, AGroupedFilesRowsCountEveryWarning) {
    // A wide table whose second column misses a cell: the reader's warning, of no group's fit.
    std::string text = "V,C1,C2\n";
    for (int i = 0; i <= 20; ++i) {
        char row[96];
        const double v = -5 + 0.25 * i;
        const double c = 1e-10 / std::sqrt(0.7 - v);
        if (i == 10)
            std::snprintf(row, sizeof row, "%.9g,%.9g,\n", v, c);
        else
            std::snprintf(row, sizeof row, "%.9g,%.9g,%.9g\n", v, c, 2 * c);
        text += row;
    }
    AnalysisOptions options;
    std::string problem;
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"--permittivity", "11.9"},
                                      {"--area", "0.785mm2"},
                                      {"--columns", "V,*"}})
        ASSERT_TRUE(applyAnalysisOption(name, value, options, problem)) << problem;
    const AnalysisOutcome outcome = analyzeInput(text, "wide.csv", options);
    ASSERT_TRUE(outcome.report);
    const AnalysisReport& report = *outcome.report;
    ASSERT_TRUE(report.grouped);
    ASSERT_FALSE(report.input.warnings.empty());
    const std::vector<SummaryRow> rows = summaryRows(report);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].warnings + rows[1].warnings, report.warnings.size());
    EXPECT_EQ(rows[0].firstWarning, report.input.warnings.front());
}

}  // namespace
}  // namespace junction::analysis
