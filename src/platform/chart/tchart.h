#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/chart/band.h"
#include "platform/chart/chart_layout.h"
#include "platform/chart/chart_paint.h"
#include "platform/chart/chart_series.h"
#include "platform/chart/chart_settings.h"
#include "platform/chart/zoom_state.h"

namespace junction {

// A line chart widget painted with QPainter. It owns its series; a series change only marks the
// chart for repainting, and painting happens in paintEvent. The arithmetic of scales, labels,
// legend and zoom lives in pure functions; this widget lays out, paints and takes the mouse.
class TChart : public QWidget {
    Q_OBJECT

public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    // Takes ownership; the series' changes mark this chart for repainting.
    TChartSeries* AddSeries(std::unique_ptr<TChartSeries> series);
    // Removes every series and what was drawn of them: the chart shows another set of series.
    // The widget stays, so a menu or dialog it has open is not pulled from under the user.
    void ClearSeries();
    int SeriesCount() const { return static_cast<int>(series_.size()); }
    // Item index of the series list; throws Exception for an index outside the list.
    TChartSeries* Series(int index) const;

    // The separators of the value label format, from the user's locale.
    void SetNumberSeparators(std::string decimalSeparator, std::string thousandsSeparator);

    const TChartSettings& Settings() const { return settings_; }
    void SetSettings(TChartSettings settings);

    // The ranges the axes show now: held by zoom or scroll, or scaled to the points.
    PlotRanges AxisRanges() const;
    bool IsZoomed() const { return zoom_.IsHeld(); }
    // Back to automatic scaling.
    void UndoZoom();

    // Where the next paint puts everything, for the current size, points and ranges.
    ChartLayout Layout() const;

    // Paints the chart as it shows now (zoom and scroll included) on any paint device: the
    // screen, an image or an SVG file use this same drawing.
    void Render(QPainter& painter) const { Render(painter, settings_); }
    // The same with other settings of the same layout rules (other fonts, say).
    void Render(QPainter& painter, const TChartSettings& settings) const;
    // The chart drawn into an image at the given scale of its size.
    QImage RenderImage(qreal scale) const;

    // The shaded band over a range of X, drawn behind the series (nothing for nullopt). Setting
    // it runs no callback.
    void SetBand(std::optional<BandRange> band);
    const std::optional<BandRange>& Band() const { return band_; }
    // Whether a press near an edge drags it (the default). A band that is not draggable only
    // shows a range: presses near its edges zoom as anywhere else.
    void SetBandDraggable(bool draggable);
    bool BandDraggable() const { return bandDraggable_; }
    // The values a dragged edge snaps to, ascending (the X values of the measured points, say),
    // shared with whoever made them: a million values are not copied; none, nullptr.
    void SetBandSnapValues(std::shared_ptr<const std::vector<double>> sortedValues);
    // Runs while an edge is dragged, on each move that changes the band (finished false), and
    // once when the button is released after such a move (finished true). A left press within
    // kBandGrabPixels of an edge drags it; a press elsewhere zooms as always.
    void SetOnBandChanged(std::function<void(double lo, double hi, bool finished)> handler) {
        onBandChanged_ = std::move(handler);
    }

    // More ranges over X, each in its own tint, drawn behind the band. Setting them runs no
    // callback. Where draggable, a press near an edge that is not the band's drags it.
    void SetRanges(std::vector<TintedRange> ranges);
    const std::vector<TintedRange>& Ranges() const { return ranges_; }
    void SetRangesDraggable(bool draggable);
    // Runs as an edge of a range moves (finished false) and once when it is let go (finished
    // true), with the range's index in Ranges().
    void SetOnRangeChanged(
        std::function<void(std::size_t index, double lo, double hi, bool finished)> handler) {
        onRangeChanged_ = std::move(handler);
    }

    // Runs on a right click that does not move the mouse (press and release at one pixel), with
    // the click's position on the screen. A right drag is a scroll and runs nothing.
    void SetOnContextMenu(std::function<void(const QPoint& globalPosition)> handler) {
        onContextMenu_ = std::move(handler);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void handlePaint();
    void handleMousePress(QMouseEvent* event);
    void handleMouseMove(QMouseEvent* event);
    void handleMouseRelease(QMouseEvent* event);
    // A draggable edge under pixel column x: the band's, else a range's (index in rangeDrag_).
    bool grabsEdge(const ChartLayout& layout, double x) const;
    void updateTracking();

    std::vector<const TChartSeries*> drawnSeries() const;
    AxisScale LeftScale() const;
    PlotRanges automaticRanges() const;

    std::vector<std::unique_ptr<TChartSeries>> series_;
    std::string decimalSeparator_ = ".";
    std::string thousandsSeparator_ = ",";
    TChartSettings settings_;
    ZoomState zoom_;
    mutable PaintScratch scratch_;
    std::function<void(const QPoint&)> onContextMenu_;

    // A left-button drag in progress: where it started and where the mouse is.
    struct ZoomDrag {
        QPoint from;
        QPoint to;
    };
    std::optional<ZoomDrag> zoomDrag_;
    // A right-button scroll in progress: where the mouse was at the last step.
    std::optional<QPoint> scrollFrom_;
    // A right-button press that has not moved yet: where it happened.
    std::optional<QPoint> stillRightPress_;

    std::optional<BandRange> band_;
    bool bandDraggable_ = true;
    std::shared_ptr<const std::vector<double>> bandSnapValues_;
    std::span<const double> bandSnapValues() const;
    std::function<void(double, double, bool)> onBandChanged_;
    // The edge being dragged with the left button, and whether it has moved the band.
    BandEdge bandDrag_ = BandEdge::None;
    bool bandMoved_ = false;

    std::vector<TintedRange> ranges_;
    bool rangesDraggable_ = false;
    std::function<void(std::size_t, double, double, bool)> onRangeChanged_;
    // The range whose edge is being dragged.
    std::size_t rangeDragIndex_ = 0;
    BandEdge rangeDrag_ = BandEdge::None;
    bool rangeMoved_ = false;
};

}  // namespace junction
