#pragma once

#include <QPoint>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void handlePaint();
    void handleMousePress(QMouseEvent* event);
    void handleMouseMove(QMouseEvent* event);
    void handleMouseRelease(QMouseEvent* event);

    const TChartSeries* drawnSeries() const;
    PlotRanges automaticRanges() const;

    std::vector<std::unique_ptr<TChartSeries>> series_;
    std::string decimalSeparator_ = ".";
    std::string thousandsSeparator_ = ",";
    TChartSettings settings_;
    ZoomState zoom_;
    PaintScratch scratch_;

    // A left-button drag in progress: where it started and where the mouse is.
    struct ZoomDrag {
        QPoint from;
        QPoint to;
    };
    std::optional<ZoomDrag> zoomDrag_;
    // A right-button scroll in progress: where the mouse was at the last step.
    std::optional<QPoint> scrollFrom_;
};

}  // namespace junction
