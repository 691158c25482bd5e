#include "analysis_window/session.h"

namespace junction {

AnalysisPlan planAnalysis(const SessionState& state) {
    if (state.opening)
        return {AnalysisSource::OpeningFile, false};
    if (state.rereadingGrowing || state.rereadingAsked)
        return {AnalysisSource::FileShown, state.rereadingGrowing};
    if (!state.hasText)
        return {AnalysisSource::Nothing, false};
    return {state.tableFits ? AnalysisSource::TableShown : AnalysisSource::TextShown, false};
}

}  // namespace junction
