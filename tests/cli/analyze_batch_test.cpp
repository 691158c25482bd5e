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
using testing::runInProcess;
using testing::tempPath;
using testing::withSample;
using testing::writeTempFile;

using CommandRun = testing::ProgramRun;

// 1/C^2 = 1e24 (intercept - V) at 21 voltages: a straight line meeting zero at `intercept`.
std::string straightTable(double intercept) {
    std::string text = "V,C\n";
    for (int i = 0; i <= 20; ++i) {
        const double v = -5 + 0.25 * i;
        char row[80];
        std::snprintf(row, sizeof row, "%.17g,%.17g\n", v, 1e-12 / std::sqrt(intercept - v));
        text += row;
    }
    return text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

std::string firstField(const std::string& line) {
    return line.substr(0, line.find(','));
}

// The entry of one file in {"files": [...]} back as the file's own JSON object: its "file"
// member out and four spaces less on every line.
std::string unnested(const std::string& entry) {
    std::string result;
    for (const std::string& line : lines(entry)) {
        if (line.starts_with("      \"file\": "))
            continue;
        result += (line.starts_with("    ") ? line.substr(4) : line) + '\n';
    }
    return result;
}

class AnalyzeBatch : public ::testing::Test {
protected:
    void SetUp() override {
        first = writeTempFile("batch-first.csv", straightTable(0.8));
        second = writeTempFile("batch-second.csv", straightTable(0.5));
        tooShort = writeTempFile("batch-short.csv", "V,C\n-1,1e-12\n-2,0.8e-12\n");
        missing = tempPath("batch-missing.csv");
    }
    std::string first, second, tooShort, missing;
};

// A file that cannot be read and one that cannot be analysed are rows with their errors; the
// others are analysed and reported in the order given, each as it would be on its own.
TEST_F(AnalyzeBatch, FailedFilesAreRowsAndTheOthersAreReportedAsAlone) {
    const CommandRun text = runInProcess(withSample({first, missing, tooShort, second}));
    EXPECT_EQ(text.status, kExitBadInput);
    EXPECT_NE(text.err.find(missing + ": cannot open"), std::string::npos) << text.err;
    EXPECT_NE(text.err.find(tooShort + ":3: "), std::string::npos) << text.err;
    const std::vector<std::string> out = lines(text.out);
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(out[0], "files               4 files: 2 analysed, 2 failed");
    EXPECT_TRUE(out[1].starts_with("file ")) << out[1];
    EXPECT_TRUE(out[2].starts_with(first + " ")) << out[2];
    EXPECT_NE(out[2].find("straight"), std::string::npos) << out[2];
    EXPECT_TRUE(out[3].starts_with(missing + " ")) << out[3];
    EXPECT_NE(out[3].find("error: cannot open"), std::string::npos) << out[3];
    EXPECT_TRUE(out[4].starts_with(tooShort + " ")) << out[4];
    EXPECT_NE(out[4].find("error: line 3: "), std::string::npos) << out[4];
    EXPECT_TRUE(out[5].starts_with(second + " ")) << out[5];
    // The sections follow, each as the file's own report.
    for (const std::string& file : {first, second}) {
        SCOPED_TRACE(file);
        const CommandRun alone = runInProcess(withSample({file}));
        ASSERT_EQ(alone.status, kExitOk);
        EXPECT_NE(text.out.find("\n\n" + alone.out), std::string::npos);
    }
    EXPECT_LT(text.out.find("input               " + first),
              text.out.find("input               " + missing));
    EXPECT_LT(text.out.find("input               " + tooShort),
              text.out.find("input               " + second));
}

TEST_F(AnalyzeBatch, CsvIsTheSummaryRowsWithTheFileFirst) {
    const CommandRun csv = runInProcess(withSample({"--format", "csv", first, missing, second}));
    EXPECT_EQ(csv.status, kExitBadInput);
    const std::vector<std::string> out = lines(csv.out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_TRUE(out[0].starts_with("file,group,donor_density_cm3,")) << out[0];
    EXPECT_EQ(firstField(out[1]), first);
    EXPECT_EQ(firstField(out[2]), missing);
    EXPECT_EQ(firstField(out[3]), second);
    EXPECT_NE(out[2].find(",nan,nan,"), std::string::npos) << out[2];
    EXPECT_NE(out[2].find(",0,cannot open"), std::string::npos) << out[2];
    // The numbers are the single file's, to the last bit.
    const CommandRun json = runInProcess(withSample({"--format", "json", first}));
    const std::size_t at = json.out.find("\"donor_density_cm3\": ");
    ASSERT_NE(at, std::string::npos);
    const std::string density = json.out.substr(at + 21, json.out.find(',', at) - at - 21);
    EXPECT_EQ(out[1].substr(first.size() + 2, density.size() + 1), density + ",");
}

TEST_F(AnalyzeBatch, JsonHoldsEachFilesObject) {
    const CommandRun json = runInProcess(withSample({"--format", "json", first, missing, second}));
    EXPECT_EQ(json.status, kExitBadInput);
    ASSERT_TRUE(json.out.starts_with("{\n  \"files\": [\n    {\n      \"file\": ")) << json.out;
    ASSERT_TRUE(json.out.ends_with("\n  ]\n}\n"));
    const std::size_t failed = json.out.find("\"error\": {\"message\": \"cannot open");
    ASSERT_NE(failed, std::string::npos);
    // The entries, cut at the lines that close them.
    const std::string head = "{\n  \"files\": [\n";
    const std::string body = json.out.substr(
        head.size(), json.out.size() - head.size() - std::string("  ]\n}\n").size());
    const std::size_t firstEnd = body.find("\n    },\n");
    const std::size_t secondStart = body.find("    {\n", firstEnd + 8);
    ASSERT_NE(secondStart, std::string::npos);
    const std::size_t lastStart = body.find("    {\n", secondStart + 6);
    ASSERT_NE(lastStart, std::string::npos);
    const std::string entries[] = {body.substr(0, firstEnd + 6), body.substr(lastStart)};
    const std::string files[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(files[i]);
        const CommandRun alone = runInProcess(withSample({"--format", "json", files[i]}));
        EXPECT_EQ(unnested(entries[i]), alone.out);
        EXPECT_NE(entries[i].find("      \"file\": \"" + files[i] + "\",\n"), std::string::npos);
    }
    EXPECT_LT(json.out.find(first), failed);
    EXPECT_LT(failed, json.out.find(second));
}

// Files analysed in parallel come out in the order given, each with its own numbers.
TEST_F(AnalyzeBatch, ManyFilesKeepTheirOrder) {
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        const double intercept = 0.1 + 0.05 * ((i * 7) % 40);
        files.push_back(
            writeTempFile("order-" + std::to_string(i) + ".csv", straightTable(intercept)));
    }
    std::vector<std::string> args = {"--format", "csv"};
    args.insert(args.end(), files.begin(), files.end());
    const CommandRun run = runInProcess(withSample(args));
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), files.size() + 1);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(firstField(out[i + 1]), files[i]);
        // Column 5 is V_i.
        std::istringstream fields(out[i + 1]);
        std::string field;
        for (int f = 0; f < 5; ++f)
            std::getline(fields, field, ',');
        EXPECT_NEAR(std::stod(field), 0.1 + 0.05 * ((i * 7) % 40), 1e-9);
    }
}

// Standard input is one file of the lot, named as for one file.
TEST_F(AnalyzeBatch, StandardInputAmongTheFiles) {
    const CommandRun run =
        runInProcess(withSample({"--format", "csv", first, "-"}), straightTable(0.5));
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(firstField(out[2]), "(standard input)");
    const CommandRun second = runInProcess(withSample({"--format", "csv", first, this->second}));
    // Past the name, the row of the same table read from standard input is the file's.
    EXPECT_EQ(out[2].substr(out[2].find(',')),
              lines(second.out)[2].substr(lines(second.out)[2].find(',')));
}

// The status is 1 only when a file as a whole fails; a group that fails inside a file that is
// read keeps the rule of one file.
TEST_F(AnalyzeBatch, ExitStatus) {
    std::string grouped = "V,C,T\n";
    for (int i = 0; i <= 20; ++i) {
        const double v = -5 + 0.25 * i;
        char row[80];
        std::snprintf(row, sizeof row, "%.17g,%.17g,300\n", v, 1e-12 / std::sqrt(0.8 - v));
        grouped += row;
    }
    grouped += "-1,1e-12,350\n-2,0.9e-12,350\n";
    const std::string groups = writeTempFile("batch-groups.csv", grouped);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::size_t rows;  // of the CSV summary
    } const cases[] = {
        {"all analysed", {first, second}, kExitOk, 2},
        {"one unreadable", {first, missing}, kExitBadInput, 2},
        {"one not analysable", {tooShort, second}, kExitBadInput, 2},
        {"a group fails in a file read", {"--group-by", "3", groups, groups}, kExitOk, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--format", "csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CommandRun run = runInProcess(withSample(args));
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(lines(run.out).size(), c.rows + 1) << run.out;
    }
}

}  // namespace
}  // namespace junction
