/*
 * Runs the junction-analyze command in this process and checks its exit status, standard output
 * and standard error on impedance data: the choice of series or parallel model, the warning for
 * large D, the printed frequency and the subtraction of an open measurement. Input comes from
 * fixtures or from tables written to temporary files just before the run that reads them, and
 * withSample puts the sample's options ahead of a case's own. Expected numbers follow from a known
 * formula or from a second run that should agree, read back out of the JSON by jsonNumbers.
 * Refusals are checked by their message and by an empty standard output.
 */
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
    // The closing quote, colon and single space are part of the marker, so "model" does not match
    // "model_columns", and the search depends on the writer's exact spacing. A key that does not
    // occur gives an empty vector.
    const std::string marker = "\"" + key + "\": ";
    for (std::size_t at = json.find(marker); at != std::string::npos;
         at = json.find(marker, at + 1)) {
        // strtod stops at the first character that cannot belong to the number, such as a comma or
        // line end; a value that is no number at all would be read as 0.
        numbers.push_back(std::strtod(json.c_str() + at + marker.size(), nullptr));
    }
    return numbers;
}

// 1/C^2 = 1e24 (0.8 - V) as Cp, with D growing towards 0 V, at 21 voltages.
std::string meterTable(const char* header, bool withD) {
    std::string text = std::string(header) + "\n";
    for (int i = 0; i <= 20; ++i) {
        // The voltages run from -5 V (i = 0) to 0 V (i = 20), below 0.8 V throughout, so the
        // square root's argument stays positive: 5.8 at the first row, 0.8 at the last.
        const double v = -5 + 0.25 * i;
        char row[120];
        if (withD) {
            // 17 significant digits bring a double back unchanged when the text is parsed, which a
            // comparison to 1e-15 relies on. D goes from 0.02 at -5 V to 0.22 at 0 V.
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
    // Without --model the capacitance is reported as the Cp column gives it, which makes this run
    // the baseline for the series one.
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
        // D is rebuilt from the row's index by the expression in meterTable, so the points must
        // come out in file order. At i = 20, D is 0.22 and the factor 1 + D^2 is 1.0484.
        const double d = 0.02 + 0.01 * static_cast<double>(i);
        // The ratio is compared with 1 to make the tolerance relative: the capacitances are near
        // 1e-12 F, where an absolute 1e-15 would let through errors of about 0.1 %.
        EXPECT_NEAR(cs[i] / (cp[i] * (1 + d * d)), 1, 1e-15);
    }
    // The text searched for spans two lines, so it also fixes the order of the two members and
    // their indentation.
    EXPECT_NE(series.out.find("\"model\": \"series\",\n    \"model_columns\": \"Cp, D\""),
              std::string::npos)
        << series.out;
    // The member appears only on request: a run without --model must not name one.
    EXPECT_EQ(parallel.out.find("\"model\""), std::string::npos);
    const CommandRun text = runInProcess(withSample({"--model", "series", path}));
    EXPECT_NE(text.out.find(", model series (from Cp, D)\n"), std::string::npos) << text.out;
}

TEST(AnalyzeImpedance, AModelTheColumnsCannotGiveIsRefused) {
    const std::string plain = writeTempFile("plain.csv", meterTable("V,C", false));
    // Series capacitance needs D, and from a conductance D = G / (2 pi f Cp). The table gives G
    // but no frequency, so the same file is refused or accepted depending on --frequency.
    std::string conductance = "V,Cp,G\n";
    for (int i = 0; i <= 20; ++i) {
        const double v = -5 + 0.25 * i;
        char row[80];
        std::snprintf(row, sizeof row, "%.17g,%.17g,1e-7\n", v, 1e-12 / std::sqrt(0.8 - v));
        conductance += row;
    }
    const std::string withG = writeTempFile("conductance.csv", conductance);
    // err is the start of the expected message, not always the whole of it. The 22 in both
    // messages is the table's last line, a header and 21 rows, since no single row is at fault.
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
        // An accepted case only has to print a report, its numbers being checked elsewhere; a
        // refused one must leave standard output empty, so that no partial result can be taken for
        // a good one.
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
        // An empty list means that no warning about D may appear at all.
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
        // The warning does not alter the exit status: a run with D above the limit still succeeds.
        ASSERT_EQ(run.status, kExitOk) << run.err;
        std::size_t at = 0;
        for (const std::string& part : c.warned) {
            // Each search starts where the previous piece was found, which enforces the order. The
            // last "a leakage" must therefore follow "Freq=10000:" and cannot be met by the cause
            // given for 1000 Hz. After a miss, at is npos and the later pieces fail too.
            at = run.err.find(part, at);
            EXPECT_NE(at, std::string::npos) << part << "\n" << run.err;
        }
        // The loop above does nothing for an empty list, so the absence of the warning needs its
        // own check.
        if (c.warned.empty()) {
            EXPECT_EQ(run.err.find("D exceeds"), std::string::npos) << run.err;
        }
    }
}

// A single frequency in the file's own column wins over --frequency: 1e3 chosen by --where prints
// 1000 Hz although 5e3 is given. A curve that mixes several frequencies has no one value to print,
// so its line is left out.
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
        // An empty line needs the opposite check: searching for "\n" alone would succeed on nearly
        // any report. The line break before "frequency " ties both searches to the start of a
        // line.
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
    // The sensor's header is dropped, as the open table already has its own.
    std::getline(rows, row);
    // The voltage is copied as text up to the first comma, so both files spell it alike and every
    // point of the sensor finds its partner.
    while (std::getline(rows, row))
        open += row.substr(0, row.find(',')) + ",5e-14\n";
    const std::string openPath = writeTempFile("open.csv", open);
    const CommandRun constant =
        runInProcess(withSample({"--format", "json", "--open", "5e-14F", sensor}));
    const CommandRun measured =
        runInProcess(withSample({"--format", "json", "--open", openPath, sensor}));
    ASSERT_EQ(constant.status, kExitOk) << constant.err;
    ASSERT_EQ(measured.status, kExitOk) << measured.err;
    // Exact equality is meant: 5e-14 read from a row and 5e-14F from the option are the same
    // double, so subtracting either must give the same results.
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
    // Only the start is compared, which leaves the wording after "cannot open" free. The message
    // begins with the option, not with a line of the sensor's file.
    EXPECT_TRUE(missing.err.starts_with("--open no-such-open.csv: cannot open")) << missing.err;
}

// The voltages of a fixture's rows (after its header line), each with the rest of a row.
std::string rowsAtVoltagesOf(const std::string& path, const std::string& header,
                             const std::string& rest) {
    // Only the text before the first comma of a row is kept: "-5,1e-12,0.1" with the rest
    // "1e-13,0.01" becomes "-5,1e-13,0.01". The rest must have one field for each header name
    // after the voltage.
    std::string text = header + "\n";
    std::istringstream rows(readFile(path));
    std::string row;
    std::getline(rows, row);
    while (std::getline(rows, row))
        text += row.substr(0, row.find(',')) + "," + rest + "\n";
    return text;
}

// The difference is taken relative to b, the reference value, which must not be zero: 1.01 against
// 1 gives 0.01.
double relativeDifference(double a, double b) {
    return std::fabs(a - b) / std::fabs(b);
}

// An open measurement of Cs and D is taken from the measured curve in the model asked for, as
// a constant of that model's capacitance would be: Cs 0.35 pF with D 1 is Cp 0.175 pF.
TEST(AnalyzeImpedance, AnOpenMeasurementIsConvertedToTheModel) {
    const std::string sensor = fixture("series_dissipation.csv");
    const std::string open =
        writeTempFile("open_cs_d.csv", rowsAtVoltagesOf(sensor, "V,Cs,D", "0.35e-12,1.0"));
    struct Case {
        const char* model;
        const char* constant;  // the same open as that model's capacitance
    };
    // The constants follow from Cp = Cs / (1 + D^2): with D = 1 the divisor is 2 for the parallel
    // model, while the series model takes Cs as it stands.
    const Case cases[] = {{"parallel", "0.175pF"}, {"series", "0.35pF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // Both runs share these arguments, so they differ in nothing but the source of the open.
        const std::vector<std::string> common = {"--format", "json",    "--columns",
                                                 "V,Cs",     "--model", c.model};
        std::vector<std::string> withFile = common;
        withFile.insert(withFile.end(), {"--open", open, sensor});
        std::vector<std::string> withConstant = common;
        withConstant.insert(withConstant.end(), {"--open", c.constant, sensor});
        const CommandRun measured = runInProcess(withSample(withFile));
        const CommandRun constant = runInProcess(withSample(withConstant));
        ASSERT_EQ(measured.status, kExitOk) << measured.err;
        ASSERT_EQ(constant.status, kExitOk) << constant.err;
        const std::vector<double> n = jsonNumbers(measured.out, "donor_density_cm3");
        const std::vector<double> expected = jsonNumbers(constant.out, "donor_density_cm3");
        // Without this check two empty lists would agree and the loop would compare nothing.
        ASSERT_FALSE(n.empty());
        ASSERT_EQ(n.size(), expected.size());
        for (std::size_t k = 0; k < n.size(); ++k)
            EXPECT_LT(relativeDifference(n[k], expected[k]), 1e-9) << n[k] << " " << expected[k];
    }
    // The two models' opens differ enough to tell apart: taken as read, Cs would be subtracted.
    const CommandRun asRead =
        runInProcess(withSample({"--format", "json", "--columns", "V,Cs", "--model", "parallel",
                                 "--open", "0.35pF", sensor}));
    const CommandRun converted = runInProcess(withSample(
        {"--format", "json", "--columns", "V,Cs", "--model", "parallel", "--open", open, sensor}));
    ASSERT_EQ(asRead.status, kExitOk) << asRead.err;
    ASSERT_EQ(converted.status, kExitOk) << converted.err;
    // The gap must exceed 1e-4, far above the 1e-9 allowed in the loop, so an open subtracted
    // without conversion could not have passed there. at(0) throws if the density is absent, which
    // fails the test.
    EXPECT_GT(relativeDifference(jsonNumbers(converted.out, "donor_density_cm3").at(0),
                                 jsonNumbers(asRead.out, "donor_density_cm3").at(0)),
              1e-4);
}

// An open file that cannot give what is subtracted is refused before any input, in one line
// naming the open file and the line at fault in it; nothing is written to standard output.
TEST(AnalyzeImpedance, OpenFilesThatCannotBeUsed) {
    const std::string sensor = fixture("series_dissipation.csv");
    // A wide table of the fixture's curve at two frequencies, a little lower at the higher.
    std::string wideText = "V,C@1kHz,C@10kHz\n";
    std::istringstream rows(readFile(sensor));
    std::string row;
    std::getline(rows, row);
    while (std::getline(rows, row)) {
        const std::size_t comma = row.find(',');
        // strtod ends at the next comma, so only the second field is read, whatever columns
        // follow. A capacitance of 1e-12 gives 1e-12 and 9.9e-13 in the wide row.
        const double c = std::strtod(row.c_str() + comma + 1, nullptr);
        char line[120];
        std::snprintf(line, sizeof line, "%s,%.17g,%.17g\n", row.substr(0, comma).c_str(), c,
                      0.99 * c);
        wideText += line;
    }
    const std::string wideSensor = writeTempFile("wide_sensor.csv", wideText);
    struct Case {
        const char* name;
        std::string openText;
        std::vector<std::string> args;  // before --open
        std::string input;
        std::string error;  // after "OPEN:"
    };
    const std::vector<Case> cases = {
        {"the model's columns missing",
         rowsAtVoltagesOf(sensor, "V,Cs,Rs", "0.35e-12,1000"),
         {"--columns", "V,Cs", "--model", "parallel"},
         sensor,
         "27: --model parallel: the capacitance from Cs, Rs needs the frequency"},
        {"several capacitance columns beside a wide table",
         rowsAtVoltagesOf(sensor, "V,C@1kHz,C@10kHz", "1e-13,2e-13"),
         {"--columns", "V,*"},
         wideSensor,
         "1: the open measurement holds 2 capacitance columns (\"C@1kHz\", \"C@10kHz\"); one "
         "open is taken from every column of a wide table, so it must hold one"},
        {"a voltage held twice",
         "V,C\n-5,1e-13\n-4,1e-13\n-5,2e-13\n",
         {},
         sensor,
         "4: the open measurement holds two capacitances at -5 V, 1e-13 F and 2e-13 F: which "
         "one is open?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string open = writeTempFile("open_refused.csv", c.openText);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--open", open, c.input});
        const CommandRun run = runInProcess(withSample(args));
        EXPECT_EQ(run.status, kExitBadInput);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with(open + ":" + c.error)) << run.err;
        // The first line break must be the last character, which proves that the message is
        // exactly one line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    // One capacitance column, beside a meter's other quantities or not, is the open of every
    // column of the wide table.
    for (const std::string header : {"V,C", "V,C,D"}) {
        SCOPED_TRACE(header);
        // The fields after the voltage must match the header, hence one or two of them. The D
        // column does not count as a second capacitance, so this file still holds a single open.
        const std::string oneColumn = writeTempFile(
            "open_one_column.csv",
            rowsAtVoltagesOf(sensor, header, header == "V,C" ? "1e-13" : "1e-13,0.01"));
        const CommandRun wide =
            runInProcess(withSample({"--columns", "V,*", "--open", oneColumn, wideSensor}));
        EXPECT_EQ(wide.status, kExitOk) << wide.err;
    }
}

}  // namespace
}  // namespace junction
