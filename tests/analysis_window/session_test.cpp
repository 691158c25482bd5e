// The window's state without its widgets: where an analysis for changed settings starts from,
// what reading a file again analyses, the options a dragged range gives, which options the
// controls do not hold and the rows of the files listed.
#include "analysis_window/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace junction {
namespace {

std::string fixture(const std::string& name) {
    return std::string(JUNCTION_FIXTURES_DIR) + "/" + name;
}

analysis::AnalysisOptions optionsOf(const std::vector<std::pair<const char*, const char*>>& given) {
    analysis::AnalysisOptions options;
    for (const auto& [name, value] : given) {
        std::string problem;
        EXPECT_TRUE(analysis::applyAnalysisOption(name, value, options, problem)) << problem;
    }
    return options;
}

const analysis::AnalysisOptions kSample =
    optionsOf({{"--permittivity", "11.9"}, {"--area", "0.785mm2"}});
const analysis::AnalysisOptions kSensor = optionsOf(
    {{"--permittivity", "11.9"}, {"--area", "0.785mm2"}, {"--depletion-method", "inverse-square"}});

std::shared_ptr<analysis::AnalysisReport> reportOf(const std::string& file,
                                                   const analysis::AnalysisOptions& options) {
    std::ifstream in(fixture(file), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::make_shared<analysis::AnalysisReport>(
        analysis::analyzeText(text.str(), options.reading, options.settings, file));
}

std::string arguments(const analysis::AnalysisOptions& options) {
    std::string all;
    for (const std::string& argument : analysis::analysisArguments(options))
        all += argument + " ";
    return all;
}

TEST(Session, AnAnalysisStartsFromWhatIsAtHand) {
    const struct {
        const char* name;
        SessionState state;
        AnalysisPlan expected;
    } cases[] = {
        {"nothing opened", {}, {AnalysisSource::Nothing, false}},
        {"a file on its way in",
         {true, false, false, false, false},
         {AnalysisSource::OpeningFile, false}},
        {"a file on its way in over one shown",
         {true, true, false, true, true},
         {AnalysisSource::OpeningFile, false}},
        {"the file shown grew",
         {false, true, false, true, true},
         {AnalysisSource::FileShown, true}},
        {"the file shown read again on request",
         {false, false, true, true, true},
         {AnalysisSource::FileShown, false}},
        {"the same reading",
         {false, false, false, true, true},
         {AnalysisSource::TableShown, false}},
        {"another reading", {false, false, false, true, false}, {AnalysisSource::TextShown, false}},
        {"a table without its text",
         {false, false, false, false, true},
         {AnalysisSource::Nothing, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AnalysisPlan plan = planAnalysis(c.state);
        EXPECT_EQ(plan.source, c.expected.source);
        EXPECT_EQ(plan.completeLinesOnly, c.expected.completeLinesOnly);
    }
}

// The command line's settings hold for the first file opened; another starts afresh.
TEST(Session, OnlyTheFirstFileKeepsTheCommandLinesSettings) {
    Session session(kSample);
    EXPECT_FALSE(session.BeginOpening("a.csv"));
    session.AdoptOpening();
    EXPECT_EQ(session.Path(), "a.csv");
    EXPECT_TRUE(session.Opening().empty());
    EXPECT_TRUE(session.BeginOpening("b.csv"));
    Trigger trigger = Trigger::Setting;
    const std::optional<AnalysisJob> job = session.AnalysisJobFor(trigger, kSample, true, true);
    ASSERT_TRUE(job);
    EXPECT_EQ(trigger, Trigger::Open);
    EXPECT_EQ(job->path, "b.csv");
}

// The file shown read again: with the settings when they are valid, analysed when they are or
// when an analysis is shown (its settings serve).
TEST(Session, ReadingAgainAnalysesWhatCanBeAnalysed) {
    const analysis::AnalysisOptions other =
        optionsOf({{"--permittivity", "12"}, {"--area", "1mm2"}});
    const struct {
        const char* name;
        bool valid;
        bool analysed;
        bool expectAnalyse;
        const analysis::AnalysisOptions* expectOptions;
    } cases[] = {
        {"valid settings, nothing analysed", true, false, true, &other},
        {"settings wrong, nothing analysed", false, false, false, &kSample},
        {"valid settings over an analysis", true, true, true, &other},
        {"settings wrong over an analysis", false, true, true, &kSample},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session(kSample);
        session.BeginOpening("two_step.csv");
        session.AdoptOpening();
        if (c.analysed) {
            AnalysisJobResult result;
            result.report = reportOf("two_step.csv", kSample);
            session.TakeResult(result, kSample);
        }
        const AnalysisJob job =
            session.RereadJob(c.valid ? std::optional(other) : std::nullopt, true);
        EXPECT_EQ(job.path, "two_step.csv");
        EXPECT_TRUE(job.completeLinesOnly);
        EXPECT_EQ(job.analyse, c.expectAnalyse);
        EXPECT_EQ(arguments(job.options), arguments(*c.expectOptions));
    }
}

// A range let go gives the option the command line takes for it; a depletion range keeps the
// other range as the analysis used it.
TEST(Session, ADraggedRangeGivesTheCommandLinesOption) {
    const auto sensor = reportOf("pin_plateau.csv", kSensor);
    const auto plain = reportOf("two_step.csv", kSample);
    const struct {
        const char* name;
        const analysis::AnalysisReport* report;
        DraggedRange range;
        double lo, hi;
        const char* expected;  // the argument, or the start of the problem
    } cases[] = {
        {"fit range", plain.get(), DraggedRange::Fit, -5, -1.5, "--fit-range=-5:-1.5"},
        {"rise", sensor.get(), DraggedRange::Rise, -60, -10, "--depletion-ranges=-60:-10,-200:-68"},
        {"plateau", sensor.get(), DraggedRange::Plateau, -190, -80,
         "--depletion-ranges=-66:0,-190:-80"},
        {"no depletion voltages", plain.get(), DraggedRange::Rise, -5, -1, "--depletion-ranges: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        const std::optional<analysis::AnalysisOptions> options =
            optionsWithRange(kSensor, *c.report, c.range, c.lo, c.hi, problem);
        if (options) {
            EXPECT_NE(arguments(*options).find(std::string(c.expected) + " "), std::string::npos)
                << arguments(*options);
        } else {
            EXPECT_TRUE(problem.starts_with(c.expected)) << problem;
        }
    }
}

// A depletion range let go analyses again with the other range as the analysis found it; the same
// ranges again change nothing. (The window writes them into their control, which later
// analyses read like any other.)
TEST(Session, ADraggedDepletionRangeIsAnalysedOnce) {
    Session session(kSensor);
    session.BeginOpening("pin_plateau.csv");
    session.AdoptOpening();
    AnalysisJobResult result;
    result.report = reportOf("pin_plateau.csv", kSensor);
    session.TakeResult(result, kSensor);
    const Session::RangeOutcome outcome =
        session.FinishDepletionRange(DraggedRange::Plateau, -190, -80, std::nullopt);
    EXPECT_EQ(outcome.action, Session::RangeAction::Analyse);
    const std::string expected = "--depletion-ranges=-66:0,-190:-80 ";
    EXPECT_NE(arguments(outcome.options).find(expected), std::string::npos);
    // The same ranges again change nothing.
    result.report = reportOf("pin_plateau.csv", outcome.options);
    session.TakeResult(result, outcome.options);
    EXPECT_EQ(session.FinishDepletionRange(DraggedRange::Plateau, -190, -80, std::nullopt).action,
              Session::RangeAction::Nothing);
}

// A depletion range let go while a changed setting is still being analysed: the options are the
// settings' with the ranges dragged, as the settings and the command copied show them; without
// valid settings, those shown.
TEST(Session, ADraggedDepletionRangeTakesTheSettingsWhenTheyAreValid) {
    const analysis::AnalysisOptions edited = optionsOf({{"--permittivity", "11.9"},
                                                        {"--area", "0.785mm2"},
                                                        {"--depletion-method", "inverse-square"},
                                                        {"--temperature", "250"}});
    const struct {
        const char* name;
        std::optional<analysis::AnalysisOptions> settings;
        const analysis::AnalysisOptions* base;
    } cases[] = {
        {"settings edited", edited, &edited},
        {"settings as shown", kSensor, &kSensor},
        {"settings wrong", std::nullopt, &kSensor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session(kSensor);
        session.BeginOpening("pin_plateau.csv");
        session.AdoptOpening();
        AnalysisJobResult result;
        result.report = reportOf("pin_plateau.csv", kSensor);
        session.TakeResult(result, kSensor);
        const Session::RangeOutcome outcome =
            session.FinishDepletionRange(DraggedRange::Plateau, -190, -80, c.settings);
        EXPECT_EQ(outcome.action, Session::RangeAction::Analyse);
        analysis::AnalysisOptions expected = *c.base;
        std::string problem;
        ASSERT_TRUE(analysis::applyAnalysisOption("--depletion-ranges", "-66:0,-190:-80", expected,
                                                  problem))
            << problem;
        EXPECT_EQ(arguments(outcome.options), arguments(expected));
    }
}

// The other files of the list are analysed with the settings when they are valid: a file shown
// that failed to open leaves the options shown behind it, while the settings started afresh.
TEST(Session, TheOtherFilesTakeTheSettingsWhenTheyAreValid) {
    const struct {
        const char* name;
        bool analysed;  // an analysis is shown
        std::optional<analysis::AnalysisOptions> settings;
        const analysis::AnalysisOptions* expected;  // null: no jobs
    } cases[] = {
        {"valid settings over an analysis", true, kSample, &kSample},
        {"valid settings, nothing analysed", false, kSample, &kSample},
        {"settings wrong over an analysis", true, std::nullopt, &kSensor},
        {"settings wrong, nothing analysed", false, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session(kSensor);
        session.SetFiles({"missing.csv", "lgad.csv"});
        if (c.analysed) {
            session.BeginOpening("pin_plateau.csv");
            session.AdoptOpening();
            AnalysisJobResult result;
            result.report = reportOf("pin_plateau.csv", kSensor);
            session.TakeResult(result, kSensor);
        }
        // The first file listed fails to open: the file shown, if any, stays.
        session.BeginOpening("missing.csv");
        session.GiveUpOpening();
        const std::vector<std::pair<std::size_t, AnalysisJob>> jobs =
            session.OtherFileJobs(c.settings);
        if (!c.expected) {
            EXPECT_TRUE(jobs.empty());
            continue;
        }
        ASSERT_EQ(jobs.size(), 2u);
        for (const auto& [index, job] : jobs)
            EXPECT_EQ(arguments(job.options), arguments(*c.expected)) << job.path;
    }
}

// The list of files: each analysed file its summary row, a failed one its error, in order; a
// file listed again keeps its analysis, and the others are analysed with the options shown.
TEST(Session, EachFileIsARowAndAFailedOneShowsItsError) {
    Session session(kSensor);
    session.SetFiles({"pin_plateau.csv", "lgad.csv", "missing.csv"});
    session.BeginOpening("pin_plateau.csv");
    session.AdoptOpening();
    AnalysisJobResult result;
    result.report = reportOf("pin_plateau.csv", kSensor);
    session.TakeResult(result, kSensor);
    const std::vector<std::pair<std::size_t, AnalysisJob>> jobs =
        session.OtherFileJobs(std::nullopt);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].first, 1u);
    EXPECT_EQ(jobs[0].second.path, "lgad.csv");
    EXPECT_EQ(arguments(jobs[0].second.options), arguments(kSensor));
    EXPECT_EQ(jobs[1].second.path, "missing.csv");
    session.SetFileResult(1, reportOf("lgad.csv", kSensor), {});
    session.SetFileResult(2, nullptr, "missing.csv: cannot open the file");

    const std::vector<FileRow> rows = fileRows(session.Files());
    const struct {
        const char* file;
        bool analysed;
        bool gainLayer;
        const char* error;
    } expected[] = {
        {"pin_plateau.csv", true, false, ""},
        {"lgad.csv", true, true, ""},
        {"missing.csv", false, false, "missing.csv: cannot open the file"},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_EQ(rows[i].file, i);
        EXPECT_EQ(rows[i].row.file, expected[i].file);
        EXPECT_EQ(rows[i].row.analysed, expected[i].analysed);
        EXPECT_EQ(std::isnan(rows[i].row.fullDepletion_V), !expected[i].analysed);
        EXPECT_EQ(std::isnan(rows[i].row.gainLayer_V), !expected[i].gainLayer);
        EXPECT_EQ(rows[i].row.error, expected[i].error);
    }

    // Nothing new to analyse with the same options.
    EXPECT_TRUE(session.OtherFileJobs(std::nullopt).empty());
    session.SetFiles({"lgad.csv", "pin_plateau.csv"});
    ASSERT_EQ(session.Files().size(), 2u);
    EXPECT_NE(session.Files()[0].report, nullptr);
    EXPECT_EQ(session.ShownFileIndex(), 1u);
}

}  // namespace
}  // namespace junction
