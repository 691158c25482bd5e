#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_options.h"
#include "analysis/report/output_formats.h"
#include "plot/plot_request.h"

namespace junction {

extern const std::string kAnalyzeCommandUsage;

// The options of junction-analyze, checked and in the units the analysis takes.
struct AnalyzeOptions {
    analysis::OutputFormat format = analysis::OutputFormat::Text;
    analysis::AnalysisOptions analysis;
    std::string file;  // "-": standard input; for --window, empty when none is given
    // Every FILE, in the order given: more than one is a batch, file the first of them.
    std::vector<std::string> files;
    // --plot FILE and --size WxH: the Mott-Schottky plot, if asked for.
    std::optional<std::string> plotPath;
    int plotWidth = 0;
    int plotHeight = 0;
    // --chart: which of the analysis window's charts the plot draws.
    MeasuredChart plotChart = MeasuredChart::MottSchottky;
    bool plotChartGiven = false;
};

struct AnalyzeCommandLine {
    enum class Action { Analyze, Inspect, Window, Help, Version, Usage };
    Action action = Action::Usage;
    AnalyzeOptions options;
    std::string problem;  // for Usage: what is wrong with the command line
};

// Every option takes its value as --name VALUE or --name=VALUE; a value may begin with "-".
AnalyzeCommandLine parseAnalyzeCommandLine(const std::vector<std::string>& args);

}  // namespace junction
