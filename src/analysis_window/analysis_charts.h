#pragma once

#include <QHBoxLayout>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/fit/fit_preview.h"
#include "analysis_window/measured_points.h"
#include "platform/chart/tchart.h"

namespace junction {

// The fit of one group as the charts draw it: the exact one, or a preview's.
struct DrawnFit {
    analysis::MottSchottkyFit fit;
    analysis::Sample sample;
};

// The analysis window's three charts side by side, in the scientific style: C-V (the measured
// points and the ideal curve of the fit over the fit range), Mott-Schottky (1/C^2 from 0 up, the
// fitted line down to its intercept V_i, marked, the fit range as a band whose edges the user
// drags) and the doping profile N(W) on a logarithmic axis
// (the points of the fit range a series apart from the others, the range's depths as a band). A
// series per group in each, named in the legend. A sensor's depletion voltages are marked on the
// C-V and Mott-Schottky charts with the lines they were found from, and the rise and plateau
// of full depletion are ranges the user drags in the Mott-Schottky chart. Each chart has the chart
// menu with the data of every series.
class AnalysisCharts : public QWidget {
    Q_OBJECT

public:
    explicit AnalysisCharts(QWidget* parent = nullptr);

    TChart* Capacitance() const { return charts_[0]; }
    TChart* MottSchottky() const { return charts_[1]; }
    TChart* Profile() const { return charts_[2]; }

    // New points, one entry per group (titles empty without groups). Without fits (analysed
    // false) only the measured points are drawn.
    void ShowPoints(const std::vector<std::string>& titles, std::vector<CurvePoints> points,
                    bool analysed);
    // The groups' fits (nothing where a group has none), with the fit range as the band and,
    // with markProfile, the profile's points within it marked apart (ShowPoints marks those of
    // the points' own analysis).
    void ShowFits(const std::vector<std::optional<DrawnFit>>& fits, BandRange range,
                  bool markProfile);
    // While a range edge is dragged: the previewed lines and curves, and where the range lies
    // in depth; the marked profile points stay until the exact fits come.
    void ShowPreviews(const std::vector<std::optional<DrawnFit>>& fits, BandRange range,
                      std::optional<BandRange> depths);

    // Where the dragged edges stop, ascending.
    // The profiles' points again, after a refit computed the analyses' profiles anew (the
    // points with a density are others when the fitted slope changes sign).
    void ReorderProfiles();
    void SetSnapVoltages(std::shared_ptr<const std::vector<double>> voltages);
    // Whether the ranges can be dragged: not while the charts overlay several files.
    void SetDraggable(bool draggable);
    // Runs as an edge of the fit range moves (finished false) and when it is let go.
    void SetOnRangeDragged(std::function<void(double lo, double hi, bool finished)> handler) {
        onRangeDragged_ = std::move(handler);
    }
    // Runs as an edge of the rise (plateau false) or the plateau moves, and when it is let go.
    void SetOnDepletionRangeDragged(
        std::function<void(bool plateau, double lo, double hi, bool finished)> handler) {
        onDepletionRangeDragged_ = std::move(handler);
    }

private:
    struct GroupSeries {
        TChartSeries* capacitance = nullptr;
        TChartSeries* ideal = nullptr;
        TChartSeries* inverseSquare = nullptr;
        TChartSeries* line = nullptr;
        // Where the fitted line meets 1/C^2 = 0.
        TChartSeries* intercept = nullptr;
        // The profile's points outside the fit range and inside it.
        TChartSeries* profile = nullptr;
        TChartSeries* fitRange = nullptr;
        // A sensor's, in the C-V chart ([0]) and the Mott-Schottky chart ([1]): the marks of V_gl
        // and V_fd, and the gain layer's two lines, the rise and the plateau.
        TChartSeries* depletionMarks[2][2] = {};
        TChartSeries* depletionLines[2][4] = {};
    };
    void rebuild(const std::vector<std::string>& titles, bool analysed, bool sensor);
    void drawDepletion(double capacitanceMin, double capacitanceMax);
    void depletionRangeMoved(std::size_t index, double lo, double hi, bool finished);
    // Exact fits set the box the Mott-Schottky lines are drawn in; previews draw within it.
    void drawFits(const std::vector<std::optional<DrawnFit>>& fits, bool markProfile, bool exact);
    void bandMoved(double lo, double hi, bool finished);

    QHBoxLayout* layout_;
    TChart* charts_[3];
    std::vector<GroupSeries> groups_;
    std::vector<CurvePoints> points_;
    bool analysed_ = false;
    bool sensor_ = false;
    bool grouped_ = false;
    std::vector<std::string> titles_;
    struct {
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    } lineBox_;
    std::function<void(double, double, bool)> onRangeDragged_;
    std::function<void(bool, double, double, bool)> onDepletionRangeDragged_;
};

}  // namespace junction
