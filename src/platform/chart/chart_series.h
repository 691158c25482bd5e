#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace junction {

// A colour as 0x00BBGGRR; the high byte 0x80 marks the system's symbolic colours.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
// A point colour meaning "the series' own colour".
constexpr TColor clSeriesColor = 0x80000000;

// Smallest and largest of the values seen so far; NaN values are left out.
struct ValueRange {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();

    bool empty() const { return !(min <= max); }
    void include(double v) {
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
};

// The points of one line series, kept in ascending X, in contiguous arrays. Labels and colours
// are stored only when they differ from the empty label and clSeriesColor, which is all the
// sweeps ever add.
class TChartSeries {
public:
    explicit TChartSeries(TColor seriesColor = clGreen) : seriesColor_(seriesColor) {}
    virtual ~TChartSeries() = default;

    TChartSeries(const TChartSeries&) = delete;
    TChartSeries& operator=(const TChartSeries&) = delete;

    // Stores the point at its place in ascending X (after every point of equal X) and returns
    // its index. Never paints; the owning chart is told to repaint later.
    int AddPoint(double x, double y, const std::string& label = {}, TColor color = clSeriesColor);
    // Removes every point. Never paints.
    void ClearPoints();
    // Replaces every point at once, with one change: for series of many points. Stored in
    // ascending X as AddPoint keeps them, points of equal X in the given order, points of NaN X
    // last. Labels and point colours are dropped; the shorter array counts.
    void SetPoints(std::vector<double> x, std::vector<double> y);

    int Count() const { return static_cast<int>(x_.size()); }
    double XValue(int index) const { return x_[index]; }
    double YValue(int index) const { return y_[index]; }
    std::string Label(int index) const;
    TColor PointColor(int index) const;

    const std::vector<double>& XValues() const { return x_; }
    const std::vector<double>& YValues() const { return y_; }

    // Ranges of the stored values, kept up to date as points arrive; NaN Y values are left out.
    const ValueRange& XRange() const { return xRange_; }
    const ValueRange& YRange() const { return yRange_; }
    // The same over the points whose Y is positive: what a logarithmic Y axis shows.
    const ValueRange& PositiveYRange() const { return positiveYRange_; }
    const ValueRange& XRangeOfPositiveY() const { return xRangeOfPositiveY_; }

    TColor SeriesColor() const { return seriesColor_; }
    void SetSeriesColor(TColor color);

    // How the points are drawn: joined by a line, and with a square mark of MarkSize() pixels
    // on each point when that is not 0.
    bool DrawsLine() const { return drawsLine_; }
    int MarkSize() const { return markSize_; }
    // The series' name in a legend that lists series (a chart of two or more).
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    // Whether a legend that lists series gives this one a row (the default).
    bool ShowInLegend() const { return showInLegend_; }
    void SetShowInLegend(bool shown) { showInLegend_ = shown; }
    // A short text written in the plot along the series' first X, from the top down (a vertical
    // mark named where it stands); empty for none.
    const std::string& PlotLabel() const { return plotLabel_; }
    void SetPlotLabel(std::string label) { plotLabel_ = std::move(label); }

    // Changes with every change of the points or the colour, and differs between any two series:
    // what was computed from a series stays good while its version stays the same.
    std::uint64_t Version() const { return version_; }

    // Called after every change so that the owner can mark itself for repainting.
    void SetChangeListener(std::function<void()> listener) { onChange_ = std::move(listener); }

private:
    static std::uint64_t nextVersion();
    void changed() {
        version_ = nextVersion();
        if (onChange_)
            onChange_();
    }

    std::vector<double> x_;
    std::vector<double> y_;
    // Parallel to x_ once any point has a label or colour of its own; empty until then.
    std::vector<std::string> labels_;
    std::vector<TColor> colors_;
    ValueRange xRange_;
    ValueRange yRange_;
    ValueRange positiveYRange_;
    ValueRange xRangeOfPositiveY_;
    TColor seriesColor_;
    std::function<void()> onChange_;
    std::string title_;
    bool showInLegend_ = true;
    std::string plotLabel_;
    std::uint64_t version_ = nextVersion();

protected:
    bool drawsLine_ = true;
    int markSize_ = 0;
};

// The fast line series: a line through the points in series order, no marks.
class TFastLineSeries : public TChartSeries {
public:
    using TChartSeries::TChartSeries;
};

// A point series: a mark on every point and no line, for measured data.
class TPointSeries : public TChartSeries {
public:
    explicit TPointSeries(TColor seriesColor, int markSize = 5) : TChartSeries(seriesColor) {
        drawsLine_ = false;
        markSize_ = markSize;
    }
};

}  // namespace junction
