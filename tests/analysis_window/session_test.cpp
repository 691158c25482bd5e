// Where an analysis for changed settings starts from: the file on its way in, the file shown
// read again, the table or the text at hand.
#include "analysis_window/session.h"

#include <gtest/gtest.h>

namespace junction {
namespace {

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

}  // namespace
}  // namespace junction
