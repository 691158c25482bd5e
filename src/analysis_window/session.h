#pragma once

namespace junction {

// What the window knows when a setting changes: the decisions of what to read and analyse
// again, kept apart from the widgets so that they are tested as tables.
struct SessionState {
    // A file on its way in (opened, not yet shown).
    bool opening = false;
    // The file shown is being read again: because it grew (an instrument writing it) or because
    // the user asked.
    bool rereadingGrowing = false;
    bool rereadingAsked = false;
    // The text of the file shown is at hand.
    bool hasText = false;
    // A table read from that text is at hand, read the way the new settings read it.
    bool tableFits = false;
};

enum class AnalysisSource {
    // The file on its way in, read with the new settings.
    OpeningFile,
    // The file shown, read again with them: what changed in it would be lost otherwise.
    FileShown,
    // The table at hand, analysed with them.
    TableShown,
    // The text at hand, read into a table with them.
    TextShown,
    // Nothing to analyse yet.
    Nothing,
};

struct AnalysisPlan {
    AnalysisSource source = AnalysisSource::Nothing;
    // Only the complete lines of the file shown (it is still being written).
    bool completeLinesOnly = false;
};

// Where an analysis for changed settings starts from.
AnalysisPlan planAnalysis(const SessionState& state);

}  // namespace junction
