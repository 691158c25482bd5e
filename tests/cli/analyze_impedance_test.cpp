#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analyze_run.h"
#include "cli/analyze_command.h"
#include "support/program_run.h"

namespace junction {
namespace {

using testing::fixture;
using testing::readFile;
using testing::runInProcess;
using testing::withSample;
using testing::writeTempFile;

using CommandRun = testing::ProgramRun;

// The numbers of a JSON member in order of appearance: "key": value.
std::vector<double> jsonNumbers(const std::string& json, const std::string& key) {
    std::vector<double> numbers;
    const std::string marker = "\"" + key + "\": ";
    for (std::size_t at = json.find(marker); at != std::string::npos;
         at = json.find(marker, at + 1)) {
        numbers.push_back(std::strtod(json.c_str() + at + marker.size(), nullptr));
    }
    return numbers;
}

// 1/C^2 = 1e24 (0.8 - V) as Cp, with D growing towards 0 V, at 21 voltages.
std::string meterTable(const char* header, bool withD) {
    std::string text = std::string(header) + "\n";
    for (int i = 0; i <= 20; ++i) {
        const double v = -5 + 0.25 * i;
        char row[120];
        if (withD) {
            std::snprintf(row, sizeof row, "%.17g,%.17g,%.17g\n", v, 1e-12 / std::sqrt(0.8 - v),
                          0.02 + 0.01 * i);
        } else {
            std::snprintf(row, sizeof row, "%.17g,%.17g\n", v, 1e-12 / std::sqrt(0.8 - v));
        }
        text += row;
    }
    return text;
}

// The series model's capacitance is Cp (1 + D^2) at every point, and the columns it came from
// are echoed in the settings.
TEST(AnalyzeImpedance, TheSeriesModelIsComputedFromCpAndD) {
    const std::string path = writeTempFile("meter.csv", meterTable("V,Cp,D", true));
    const CommandRun parallel = runInProcess(withSample({"--format", "json", path}));
    const CommandRun series =
        runInProcess(withSample({"--format", "json", "--model", "series", path}));
    ASSERT_EQ(parallel.status, kExitOk) << parallel.err;
    ASSERT_EQ(series.status, kExitOk) << series.err;
    const std::vector<double> cp = jsonNumbers(parallel.out, "capacitance_F");
    const std::vector<double> cs = jsonNumbers(series.out, "capacitance_F");
    ASSERT_EQ(cp.size(), 21u);
    ASSERT_EQ(cs.size(), cp.size());
    for (std::size_t i = 0; i < cp.size(); ++i) {
        SCOPED_TRACE(i);
        const double d = 0.02 + 0.01 * static_cast<double>(i);
        EXPECT_NEAR(cs[i] / (cp[i] * (1 + d * d)), 1, 1e-15);
    }
    EXPECT_NE(series.out.find("\"model\": \"series\",\n    \"model_columns\": \"Cp, D\""),
              std::string::npos)
        << series.out;
    EXPECT_EQ(parallel.out.find("\"model\""), std::string::npos);
    const CommandRun text = runInProcess(withSample({"--model", "series", path}));
    EXPECT_NE(text.out.find(", model series (from Cp, D)\n"), std::string::npos) << text.out;
}

TEST(AnalyzeImpedance, AModelTheColumnsCannotGiveIsRefused) {
    const std::string plain = writeTempFile("plain.csv", meterTable("V,C", false));
    std::string conductance = "V,Cp,G\n";
    for (int i = 0; i <= 20; ++i) {
        const double v = -5 + 0.25 * i;
        char row[80];
        std::snprintf(row, sizeof row, "%.17g,%.17g,1e-7\n", v, 1e-12 / std::sqrt(0.8 - v));
        conductance += row;
    }
    const std::string withG = writeTempFile("conductance.csv", conductance);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string err;
    } const cases[] = {
        {"series from C alone",
         {"--model", "series", plain},
         kExitBadInput,
         plain + ":22: --model series: no header line names the columns that give it (Cs, or Cp "
                 "with D, or G or Rs with the frequency)\n"},
        {"parallel from C alone", {"--model", "parallel", plain}, kExitOk, ""},
        {"series from G without the frequency",
         {"--model", "series", withG},
         kExitBadInput,
         withG + ":22: --model series: "},
        {"series from G with the frequency",
         {"--model", "series", "--frequency", "1e4", withG},
         kExitOk,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = runInProcess(withSample(c.args));
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.status == kExitOk) {
            EXPECT_NE(run.out, "");
        } else {
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        }
    }
}

// D beyond 0.1 over the fit range is a warning; across frequencies it names the likely cause.
TEST(AnalyzeImpedance, LargeDissipationIsAWarningWithItsCause) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> warned;  // in the warnings, in order
    } const cases[] = {
        {"series resistance",
         {"--columns", "V,Cs", fixture("series_dissipation.csv")},
         {"warning: D exceeds 0.1 at "}},
        {"below 0.1 over the range chosen",
         {"--columns", "V,Cs", "--fit-range", "-5:-3", fixture("series_dissipation.csv")},
         {}},
        {"leakage across frequencies",
         {"--columns", "V,Cp", "--group-by", "Freq", fixture("leaky_frequencies.csv")},
         {"Freq=1000: D exceeds 0.1", "a leakage, a conductance beside the junction",
          "Freq=10000: D exceeds 0.1", "a leakage"}},
        {"no D at 100 kHz alone",
         {"--columns", "V,Cp", "--where", "Freq=1e5", fixture("leaky_frequencies.csv")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = runInProcess(withSample(c.args));
        ASSERT_EQ(run.status, kExitOk) << run.err;
        std::size_t at = 0;
        for (const std::string& part : c.warned) {
            at = run.err.find(part, at);
            EXPECT_NE(at, std::string::npos) << part << "\n" << run.err;
        }
        if (c.warned.empty()) {
            EXPECT_EQ(run.err.find("D exceeds"), std::string::npos) << run.err;
        }
    }
}

TEST(AnalyzeImpedance, TheFrequencyIsPrintedWhereTheFileOrTheOptionGivesIt) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string line;  // the text output's frequency line; empty: none
    } const cases[] = {
        {"chosen by where",
         {"--columns", "V,Cp", "--where", "Freq=1e4", fixture("leaky_frequencies.csv")},
         "frequency           10000 Hz (the file's frequency column)\n"},
        {"given",
         {"--frequency", "1e5", fixture("pin_plateau.csv")},
         "frequency           100000 Hz (given)\n"},
        {"the file's over the option",
         {"--columns", "V,Cp", "--where", "Freq=1e3", "--frequency", "5e3",
          fixture("leaky_frequencies.csv")},
         "frequency           1000 Hz (the file's frequency column)\n"},
        {"several in one curve", {"--columns", "V,Cp", fixture("leaky_frequencies.csv")}, ""},
        {"none", {fixture("pin_plateau.csv")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = runInProcess(withSample(c.args));
        ASSERT_EQ(run.status, kExitOk) << run.err;
        if (c.line.empty()) {
            EXPECT_EQ(run.out.find("\nfrequency "), std::string::npos) << run.out;
        } else {
            EXPECT_NE(run.out.find("\n" + c.line), std::string::npos) << run.out;
        }
    }
}

// An open measurement holding every voltage gives what the same constant gives; one that lacks
// a voltage is refused, naming it at its line of the measured file.
TEST(AnalyzeImpedance, AnOpenMeasurementFile) {
    const std::string sensor = fixture("pin_plateau.csv");
    std::string open = "V,C\n";
    std::istringstream rows(readFile(sensor));
    std::string row;
    std::getline(rows, row);
    while (std::getline(rows, row))
        open += row.substr(0, row.find(',')) + ",5e-14\n";
    const std::string openPath = writeTempFile("open.csv", open);
    const CommandRun constant =
        runInProcess(withSample({"--format", "json", "--open", "5e-14F", sensor}));
    const CommandRun measured =
        runInProcess(withSample({"--format", "json", "--open", openPath, sensor}));
    ASSERT_EQ(constant.status, kExitOk) << constant.err;
    ASSERT_EQ(measured.status, kExitOk) << measured.err;
    EXPECT_EQ(jsonNumbers(measured.out, "full_depletion_voltage_V"),
              jsonNumbers(constant.out, "full_depletion_voltage_V"));
    EXPECT_EQ(jsonNumbers(measured.out, "depleted_thickness_um"),
              jsonNumbers(constant.out, "depleted_thickness_um"));
    EXPECT_NE(measured.out.find("\"open_file\": \"" + openPath + "\""), std::string::npos);

    const CommandRun lacking =
        runInProcess(withSample({"--open", fixture("open_missing_voltage.csv"), sensor}));
    EXPECT_EQ(lacking.status, kExitBadInput);
    EXPECT_EQ(lacking.out, "");
    EXPECT_EQ(lacking.err, sensor + ":52: --open " + fixture("open_missing_voltage.csv") +
                               ": the open measurement has no point at -100 V; it must hold "
                               "every voltage of the sensor's (none is interpolated)\n");
    const CommandRun missing = runInProcess(withSample({"--open", "no-such-open.csv", sensor}));
    EXPECT_EQ(missing.status, kExitBadInput);
    EXPECT_TRUE(missing.err.starts_with("--open no-such-open.csv: cannot open")) << missing.err;
}

}  // namespace
}  // namespace junction
