#include "analysis_window/analysis_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

#include "analysis_window/depletion_drawing.h"
#include "platform/application.h"
#include "platform/chart/chart_settings.h"
#include "results/chart_menu.h"

namespace junction {

namespace {

// Colours told apart, one per group; one group keeps blue for the points and red for the fit.
constexpr TColor kGroupColours[] = {clBlue,   0x00A000, 0x0080FF, 0x800080,
                                    0x008080, 0x808000, 0x4040C0, 0x000000};
// Points per ideal C-V curve: smooth at any chart width.
constexpr std::size_t kIdealCurvePoints = 256;
// Points per line of a depletion voltage: its C is a curve on the C-V chart.
constexpr std::size_t kDepletionLinePoints = 64;
// The gain layer's and full depletion's colours, and the tints of the rise and the plateau, whose
// lines are drawn in them.
constexpr TColor kGainLayerColour = 0xA000C8;
constexpr TColor kFullDepletionColour = 0x404040;
constexpr TColor kRiseColour = 0x0078E6;
constexpr TColor kPlateauColour = 0x509600;
constexpr TColor kDepletionLineColours[4] = {kGainLayerColour, kGainLayerColour, kRiseColour,
                                             kPlateauColour};

TColor groupColour(std::size_t group) {
    return kGroupColours[group % std::size(kGroupColours)];
}

// The colour mixed with white: points drawn apart from those in the colour itself.
TColor lighter(TColor colour) {
    TColor mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const TColor channel = (colour >> shift) & 0xFF;
        mixed |= (channel + (255 - channel) * 3 / 5) << shift;
    }
    return mixed;
}

struct ChartTexts {
    const char* title;
    AxisQuantity left;
    AxisQuantity bottom;
    const char* dataXTitle;
    const char* dataYTitle;
    const char* exportName;
    bool logarithmic;
    bool leftIncludesZero;
};

// Capacitance is plotted in pF and shown in the prefix that suits it; the Mott-Schottky chart
// reaches 1/C^2 = 0, where the fitted line meets the voltage axis.
const ChartTexts kChartTexts[3] = {
    {"C-V",
     {"C", "F", 1e-12, true},
     {"電圧", "V"},
     "voltage (V)",
     "C (pF)",
     "measured-cv",
     false,
     false},
    {"Mott-Schottky",
     {"1/C²", "F⁻²"},
     {"電圧", "V"},
     "voltage (V)",
     "1/C^2 (1/F^2)",
     "mott-schottky",
     false,
     true},
    {"ドーピングプロファイル",
     {"N", "cm⁻³"},
     {"深さ W", "µm"},
     "depth (um)",
     "N (cm^-3)",
     "doping-profile",
     true,
     false},
};

std::unique_ptr<TChart> makeChart(const ChartTexts& texts, QWidget* parent) {
    auto chart = std::make_unique<TChart>(parent);
    TChartSettings settings = scientificChartSettings();
    settings.title = texts.title;
    settings.leftQuantity = texts.left;
    settings.bottomQuantity = texts.bottom;
    settings.leftAxisTitle = texts.left.name;
    settings.bottomAxisTitle = texts.bottom.name;
    settings.dataXTitle = texts.dataXTitle;
    settings.dataYTitle = texts.dataYTitle;
    settings.exportName = texts.exportName;
    settings.leftAxisLogarithmic = texts.logarithmic;
    settings.leftIncludesZero = texts.leftIncludesZero;
    chart->SetSettings(std::move(settings));
    // Three side by side fit the window on a 1024-pixel screen.
    chart->setMinimumSize(150, 200);
    if (Application) {
        const NumberSeparators& separators = Application->Separators();
        chart->SetNumberSeparators(separators.decimal, separators.thousands);
        TChart* shown = chart.get();
        QObject::connect(Application, &TApplication::LocaleSettingsChanged, shown, [shown] {
            const NumberSeparators& now = Application->Separators();
            shown->SetNumberSeparators(now.decimal, now.thousands);
        });
    }
    // A double click on the plot undoes the zoom as well.
    TChart* zoomed = chart.get();
    installChartMenu(*chart,
                     {ChartMenuData::EverySeries,
                      {{QStringLiteral("ズームを戻す"), [zoomed] { zoomed->UndoZoom(); }}}});
    return chart;
}

template <class Series>
TChartSeries* addSeries(TChart& chart, TColor colour, const std::string& title) {
    TChartSeries* series = chart.AddSeries(std::make_unique<Series>(colour));
    series->SetTitle(title);
    return series;
}

// "V_i = -0.657 V" with the locale's decimal separator.
std::string interceptTitle(double intercept_V) {
    return voltageTitle("V_i", intercept_V, Application ? Application->Separators().decimal : ".");
}

TintedRange tinted(const VoltageBand& range, TColor colour) {
    return {{range.first, range.second},
            static_cast<unsigned char>(colour & 0xFF),
            static_cast<unsigned char>((colour >> 8) & 0xFF),
            static_cast<unsigned char>((colour >> 16) & 0xFF)};
}

ValueRange unionOf(const std::vector<const ValueRange*>& ranges) {
    ValueRange all;
    for (const ValueRange* range : ranges) {
        if (!range->empty()) {
            all.include(range->min);
            all.include(range->max);
        }
    }
    return all;
}

}  // namespace

AnalysisCharts::AnalysisCharts(QWidget* parent) : QWidget(parent) {
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        charts_[i] = makeChart(kChartTexts[i], this).release();
        layout_->addWidget(charts_[i], 1);
    }
}

void AnalysisCharts::rebuild(const std::vector<std::string>& titles, bool analysed, bool sensor) {
    // Another set of series in the same charts: a chart's menu or file dialog may be open while
    // a reading ends, and the chart under it must stay.
    for (TChart* chart : charts_) {
        chart->ClearSeries();
        chart->UndoZoom();
    }
    const bool grouped = titles.size() > 1 || (!titles.empty() && !titles.front().empty());
    const auto named = [&](std::size_t g, const char* alone, const char* suffix) {
        return grouped ? titles[g] + suffix : std::string(alone);
    };
    groups_.assign(titles.size(), {});
    for (std::size_t g = 0; g < titles.size(); ++g) {
        const TColor colour = groupColour(g);
        groups_[g].capacitance =
            addSeries<TPointSeries>(*Capacitance(), colour, named(g, "測定値", ""));
        groups_[g].inverseSquare =
            addSeries<TPointSeries>(*MottSchottky(), colour, named(g, "測定値", ""));
    }
    // With groups the legend names each group once, by its points; lines and marks of the
    // fit go in the group's colour.
    if (analysed) {
        for (std::size_t g = 0; g < titles.size(); ++g) {
            const TColor colour = grouped ? groupColour(g) : clRed;
            groups_[g].ideal = addSeries<TFastLineSeries>(*Capacitance(), colour,
                                                          named(g, "理想曲線", " フィット"));
            groups_[g].line = addSeries<TFastLineSeries>(*MottSchottky(), colour,
                                                         named(g, "フィット", " フィット"));
            groups_[g].ideal->SetShowInLegend(!grouped);
            groups_[g].line->SetShowInLegend(!grouped);
        }
        for (std::size_t g = 0; g < titles.size(); ++g) {
            const TColor colour = grouped ? groupColour(g) : clBlack;
            groups_[g].intercept =
                MottSchottky()->AddSeries(std::make_unique<TPointSeries>(colour, 9));
            groups_[g].intercept->SetTitle("V_i");
            groups_[g].intercept->SetShowInLegend(!grouped);
        }
        for (std::size_t g = 0; g < titles.size(); ++g) {
            groups_[g].profile = addSeries<TPointSeries>(
                *Profile(), grouped ? lighter(groupColour(g)) : clBlue, named(g, "N(W)", ""));
            groups_[g].profile->SetShowInLegend(!grouped);
        }
        // With groups the legend names each group by its points of the fit range, in the
        // group's full colour.
        for (std::size_t g = 0; g < titles.size(); ++g) {
            groups_[g].fitRange = addSeries<TPointSeries>(
                *Profile(), grouped ? groupColour(g) : clRed, named(g, "フィット範囲", ""));
        }
    }
    // After the fit's series, which keep their places. The marks name their voltages in the
    // legend; the lines go in the colours of the ranges they were fitted over.
    if (analysed && sensor) {
        TChart* charts[2] = {Capacitance(), MottSchottky()};
        for (std::size_t g = 0; g < titles.size(); ++g) {
            for (int c = 0; c < 2; ++c) {
                for (int k = 0; k < 4; ++k) {
                    TChartSeries* line = addSeries<TFastLineSeries>(
                        *charts[c], kDepletionLineColours[k], named(g, "空乏", " 空乏"));
                    line->SetShowInLegend(false);
                    groups_[g].depletionLines[c][k] = line;
                }
                for (int k = 0; k < 2; ++k) {
                    // Over one another, each file's or group's marks in its own colour.
                    const TColor colour = grouped  ? groupColour(g)
                                          : k == 0 ? kGainLayerColour
                                                   : kFullDepletionColour;
                    TChartSeries* mark =
                        addSeries<TFastLineSeries>(*charts[c], colour, k == 0 ? "V_gl" : "V_fd");
                    mark->SetShowInLegend(!grouped);
                    groups_[g].depletionMarks[c][k] = mark;
                }
            }
        }
    }
    // A legend of one series would list its points' values.
    for (TChart* chart : charts_) {
        TChartSettings settings = chart->Settings();
        settings.legendVisible = chart->SeriesCount() > 1;
        chart->SetSettings(std::move(settings));
    }
    // The range is dragged in the Mott-Schottky chart; the others show where it lies.
    MottSchottky()->SetOnBandChanged(
        [this](double lo, double hi, bool finished) { bandMoved(lo, hi, finished); });
    Capacitance()->SetBandDraggable(false);
    Profile()->SetBandDraggable(false);
    MottSchottky()->SetOnRangeChanged(
        [this](std::size_t index, double lo, double hi, bool finished) {
            depletionRangeMoved(index, lo, hi, finished);
        });
    MottSchottky()->SetBandDraggable(true);
    MottSchottky()->SetRangesDraggable(true);
    Capacitance()->SetRangesDraggable(false);
    titles_ = titles;
    analysed_ = analysed;
    sensor_ = sensor;
    grouped_ = grouped;
}

void AnalysisCharts::ShowPoints(const std::vector<std::string>& titles,
                                std::vector<CurvePoints> points, bool analysed) {
    bool sensor = false;
    for (const CurvePoints& p : points)
        sensor = sensor || (p.analysis && p.analysis->depletion);
    if (titles != titles_ || analysed != analysed_ || sensor != sensor_ ||
        groups_.size() != titles.size())
        rebuild(titles, analysed, sensor);
    points_.assign(points.size(), {});
    // The arrays go to the series as they are: a million points are not copied.
    for (std::size_t g = 0; g < groups_.size() && g < points.size(); ++g) {
        CurvePoints& p = points[g];
        GroupSeries& s = groups_[g];
        s.capacitance->SetPoints(std::move(p.voltage_V), std::move(p.capacitance_pF));
        s.inverseSquare->SetPoints(std::move(p.usableVoltage_V), std::move(p.inverseSquare_per_F2));
        if (analysed) {
            s.profile->SetPoints(std::move(p.outsideFitRange.x), std::move(p.outsideFitRange.y));
            s.fitRange->SetPoints(std::move(p.inFitRange.x), std::move(p.inFitRange.y));
            s.ideal->SetPoints({}, {});
            s.line->SetPoints({}, {});
            s.intercept->SetPoints({}, {});
            // What marking another fit range needs: the profile's order.
            points_[g].analysis = std::move(p.analysis);
            points_[g].profileOrder = std::move(p.profileOrder);
        }
    }
    for (TChart* chart : charts_) {
        chart->SetBand(std::nullopt);
        chart->SetRanges({});
    }
}

void AnalysisCharts::drawFits(const std::vector<std::optional<DrawnFit>>& fits, bool markProfile,
                              bool exact) {
    if (!analysed_)
        return;
    std::vector<const ValueRange*> inverseSquares, capacitances, voltages;
    for (const GroupSeries& s : groups_) {
        inverseSquares.push_back(&s.inverseSquare->YRange());
        capacitances.push_back(&s.capacitance->YRange());
        voltages.push_back(&s.inverseSquare->XRange());
    }
    const ValueRange capacitance = unionOf(capacitances);
    if (exact) {
        // The exact fits' lines reach 1/C^2 = 0 at their intercepts, unless an intercept lies so
        // far off that the points would shrink to a corner. A dragged range draws within this
        // same box, so that the axes stay still under the mouse.
        const ValueRange inverseSquare = unionOf(inverseSquares);
        ValueRange box = unionOf(voltages);
        const double reach = box.max - box.min;
        for (const std::optional<DrawnFit>& drawn : fits) {
            const double intercept = drawn ? drawn->fit.line.xIntercept : NAN;
            if (!box.empty() && intercept >= box.min - reach && intercept <= box.max + reach)
                box.include(intercept);
        }
        lineBox_ = {box.min, box.max, std::min(inverseSquare.min, 0.0), inverseSquare.max};
    }
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        GroupSeries& s = groups_[g];
        const std::optional<DrawnFit>& drawn = g < fits.size() ? fits[g] : std::nullopt;
        if (!drawn) {
            s.line->SetPoints({}, {});
            s.ideal->SetPoints({}, {});
            s.intercept->SetPoints({}, {});
            if (markProfile) {
                // No fit: every point of the profile outside a range (an empty one).
                XYPoints inside, outside;
                splitProfile(points_[g], 1, 0, inside, outside);
                s.profile->SetPoints(std::move(outside.x), std::move(outside.y));
                s.fitRange->SetPoints({}, {});
            }
            continue;
        }
        const analysis::MottSchottkyFit& fit = drawn->fit;
        const auto segment = lineInBox(fit.line.slope, fit.line.xIntercept, lineBox_.xMin,
                                       lineBox_.xMax, lineBox_.yMin, lineBox_.yMax);
        if (segment)
            s.line->SetPoints({segment->x0, segment->x1}, {segment->y0, segment->y1});
        else
            s.line->SetPoints({}, {});
        const double intercept = fit.line.xIntercept;
        if (intercept >= lineBox_.xMin && intercept <= lineBox_.xMax)
            s.intercept->SetPoints({intercept}, {0.0});
        else
            s.intercept->SetPoints({}, {});
        // The legend reads the exact intercept; a preview's moves with the mouse.
        if (exact)
            s.intercept->SetTitle(interceptTitle(intercept));
        XYPoints ideal = idealCurve(fit, drawn->sample, fit.voltageMin_V, fit.voltageMax_V,
                                    kIdealCurvePoints, capacitance.min, capacitance.max);
        s.ideal->SetPoints(std::move(ideal.x), std::move(ideal.y));
        if (markProfile) {
            XYPoints inside, outside;
            splitProfile(points_[g], fit.voltageMin_V, fit.voltageMax_V, inside, outside);
            s.profile->SetPoints(std::move(outside.x), std::move(outside.y));
            s.fitRange->SetPoints(std::move(inside.x), std::move(inside.y));
        }
    }
    if (exact)
        drawDepletion(capacitance.min, capacitance.max);
}

// The marks reach across the points of each chart; the ranges shown are the first sensor's,
// those --depletion-ranges gives all groups.
void AnalysisCharts::drawDepletion(double capacitanceMin, double capacitanceMax) {
    if (!sensor_)
        return;
    std::optional<DepletionDrawing> first;
    const std::string separator = Application ? Application->Separators().decimal : ".";
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        GroupSeries& s = groups_[g];
        const std::shared_ptr<const analysis::Analysis>& analysis =
            g < points_.size() ? points_[g].analysis : nullptr;
        const DepletionDrawing drawing =
            analysis && analysis->depletion
                ? depletionDrawing(*analysis->depletion, kDepletionLinePoints)
                : DepletionDrawing{};
        const double yMin[2] = {capacitanceMin, lineBox_.yMin};
        const double yMax[2] = {capacitanceMax, lineBox_.yMax};
        for (int c = 0; c < 2; ++c) {
            for (int k = 0; k < 2; ++k) {
                const char* name = k == 0 ? "V_gl" : "V_fd";
                TChartSeries* mark = s.depletionMarks[c][k];
                mark->SetPoints({}, {});
                mark->SetTitle(name);
                mark->SetPlotLabel({});
                // A voltage not found is no legend row: the results say why.
                mark->SetShowInLegend(false);
                for (const DepletionDrawing::Mark& found : drawing.marks) {
                    if (found.name != name)
                        continue;
                    mark->SetPoints({found.voltage_V, found.voltage_V}, {yMin[c], yMax[c]});
                    mark->SetTitle(voltageTitle(name, found.voltage_V, separator));
                    // Named where it stands too: the legend may be far, or list many files.
                    mark->SetPlotLabel(mark->Title());
                    mark->SetShowInLegend(!grouped_);
                }
            }
            const auto lineOf = [&](int k) -> const DepletionLine* {
                const std::vector<DepletionLine>& lines =
                    k < 2 ? drawing.gainLayerLines : drawing.fullDepletionLines;
                return static_cast<std::size_t>(k % 2) < lines.size() ? &lines[k % 2] : nullptr;
            };
            for (int k = 0; k < 4; ++k) {
                const DepletionLine* line = lineOf(k);
                if (!line) {
                    s.depletionLines[c][k]->SetPoints({}, {});
                    continue;
                }
                s.depletionLines[c][k]->SetPoints(
                    line->voltage_V, c == 0 ? line->capacitance_pF : line->inverseSquare_per_F2);
            }
        }
        if (!first && drawing.rise)
            first = drawing;
    }
    std::vector<TintedRange> ranges;
    if (first)
        ranges = {tinted(*first->rise, kRiseColour), tinted(*first->plateau, kPlateauColour)};
    Capacitance()->SetRanges(ranges);
    MottSchottky()->SetRanges(ranges);
}

void AnalysisCharts::ShowFits(const std::vector<std::optional<DrawnFit>>& fits, BandRange range,
                              bool markProfile) {
    drawFits(fits, markProfile, true);
    Capacitance()->SetBand(range);
    MottSchottky()->SetBand(range);
    ValueRange depths;
    for (const std::optional<DrawnFit>& drawn : fits) {
        if (drawn) {
            depths.include(drawn->fit.depthMin_um);
            depths.include(drawn->fit.depthMax_um);
        }
    }
    Profile()->SetBand(depths.empty() ? std::nullopt
                                      : std::optional<BandRange>({depths.min, depths.max}));
}

void AnalysisCharts::ShowPreviews(const std::vector<std::optional<DrawnFit>>& fits, BandRange range,
                                  std::optional<BandRange> depths) {
    drawFits(fits, false, false);
    Capacitance()->SetBand(range);
    MottSchottky()->SetBand(range);
    Profile()->SetBand(depths);
}

void AnalysisCharts::ReorderProfiles() {
    for (CurvePoints& points : points_) {
        if (points.analysis)
            addProfileOrder(points.analysis, points);
    }
}

void AnalysisCharts::SetDraggable(bool draggable) {
    MottSchottky()->SetBandDraggable(draggable);
    MottSchottky()->SetRangesDraggable(draggable);
}

void AnalysisCharts::SetSnapVoltages(std::shared_ptr<const std::vector<double>> voltages) {
    MottSchottky()->SetBandSnapValues(std::move(voltages));
}

void AnalysisCharts::depletionRangeMoved(std::size_t index, double lo, double hi, bool finished) {
    std::vector<TintedRange> ranges = Capacitance()->Ranges();
    if (index < ranges.size())
        ranges[index].range = {lo, hi};
    Capacitance()->SetRanges(std::move(ranges));
    if (onDepletionRangeDragged_)
        onDepletionRangeDragged_(index == 1, lo, hi, finished);
}

void AnalysisCharts::bandMoved(double lo, double hi, bool finished) {
    Capacitance()->SetBand(BandRange{lo, hi});
    if (onRangeDragged_)
        onRangeDragged_(lo, hi, finished);
}

}  // namespace junction
