/*
 * Implements the chart widget, which owns the series and holds the settings, the zoom, the band
 * and the tinted ranges, and turns paint and mouse events into drawing and changes of that state.
 * Painting and hit testing each build a fresh layout from the current state, so a setter that
 * alters the picture only has to call update(). A left press tries a band edge, then a range edge,
 * then a zoom box, while a right press may start a scroll or a context menu click. Moves and
 * releases then follow whichever drag state the press left set.
 */
#include "platform/chart/tchart.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "platform/application.h"
#include "platform/chart/log_scale.h"
#include "platform/chart/scientific_ticks.h"
#include "platform/exceptions.h"

namespace junction {

TChart::TChart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer erases the background before a paint event, so painting has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TChart::~TChart() = default;

// The series must not be null, as it is used before it is stored. The returned pointer survives
// later additions, because the vector moves only the owning pointers, but it dangles after
// ClearSeries.
TChartSeries* TChart::AddSeries(std::unique_ptr<TChartSeries> series) {
    series->SetChangeListener([this] { update(); });
    series_.push_back(std::move(series));
    update();
    return series_.back().get();
}

void TChart::ClearSeries() {
    series_.clear();
    // The pixels kept are keyed by series: a new series could take an old one's address.
    scratch_.series.clear();
    update();
}

TChartSeries* TChart::Series(int index) const {
    // Tested before the cast below, which would turn a negative index into a huge one.
    if (index < 0 || index >= SeriesCount()) {
        throw Exception("リストのインデックスが範囲を超えています (" + std::to_string(index) + ")");
    }
    return series_[static_cast<std::size_t>(index)].get();
}

void TChart::SetNumberSeparators(std::string decimalSeparator, std::string thousandsSeparator) {
    decimalSeparator_ = std::move(decimalSeparator);
    thousandsSeparator_ = std::move(thousandsSeparator);
    update();
}

void TChart::SetSettings(TChartSettings settings) {
    // A range held on one scale means nothing on the other.
    if (settings.leftAxisLogarithmic != settings_.leftAxisLogarithmic)
        zoom_.Undo();
    // Assigned only after the comparison above, which needs the old scale.
    settings_ = std::move(settings);
    update();
}

AxisScale TChart::LeftScale() const {
    return settings_.leftAxisLogarithmic ? AxisScale::Logarithmic : AxisScale::Linear;
}

std::vector<const TChartSeries*> TChart::drawnSeries() const {
    std::vector<const TChartSeries*> all;
    all.reserve(series_.size());
    for (const auto& series : series_)
        all.push_back(series.get());
    return all;
}

// The axes take in the points of every series; a logarithmic axis only those of positive Y.
PlotRanges TChart::automaticRanges() const {
    const bool logarithmic = LeftScale() == AxisScale::Logarithmic;
    // The scientific style goes on without series: x and y stay empty and the fallbacks further
    // down supply its ranges.
    if (series_.empty() && settings_.style != ChartStyle::Scientific)
        return logarithmic ? PlotRanges{{}, logAutomaticRange({})} : PlotRanges{};
    ValueRange x, y;
    const auto include = [](ValueRange& into, const ValueRange& from) {
        if (!from.empty()) {
            into.include(from.min);
            into.include(from.max);
        }
    };
    for (const auto& series : series_) {
        // With a logarithmic left axis, points of zero or negative Y must not stretch the bottom
        // axis either, so X is taken from the same points as Y.
        include(x, logarithmic ? series->XRangeOfPositiveY() : series->XRange());
        include(y, logarithmic ? series->PositiveYRange() : series->YRange());
    }
    if (settings_.style == ChartStyle::Scientific) {
        // Points on the limits are drawn whole, and a left axis that must show 0 reaches it.
        constexpr double kMargin = 0.05;
        // Zero is included before the padding, so it gets a margin too: values from 2 to 10 become
        // 0 to 10, and 5 % at each end makes that -0.5 to 10.5. A logarithmic axis has no place
        // for zero.
        if (settings_.leftIncludesZero && !logarithmic && !y.empty())
            y.include(0);
        // No points: -1 to 1, or 1 to 10 in decades.
        const AxisRange left = logarithmic && y.empty()
                                   ? logAutomaticRange(y)
                                   : paddedRange(automaticRange(y), kMargin, LeftScale());
        // The bottom axis is padded linearly whatever the left scale is.
        return {paddedRange(automaticRange(x), kMargin, AxisScale::Linear), left};
    }
    return {automaticRange(x), logarithmic ? logAutomaticRange(y) : automaticRange(y)};
}

PlotRanges TChart::AxisRanges() const {
    // The automatic ranges are worked out anew on each call, and the zoom state decides what is
    // shown. Layout, painting and hit tests all take their ranges from here, so they agree.
    return zoom_.Current(automaticRanges());
}

void TChart::UndoZoom() {
    zoom_.Undo();
    update();
}

void TChart::SetBand(std::optional<BandRange> band) {
    band_ = band;
    updateTracking();
    // Removing the band ends a drag of it, while replacing it lets the drag go on with the new
    // values. The change listener is not called from here; it hears only of moves made with the
    // mouse.
    if (!band_) {
        bandDrag_ = BandEdge::None;
        unsetCursor();
    }
    update();
}

void TChart::SetBandDraggable(bool draggable) {
    bandDraggable_ = draggable;
    updateTracking();
    if (!draggable) {
        bandDrag_ = BandEdge::None;
        // A resize cursor could otherwise stay on, since without tracking no move without a button
        // arrives to clear it.
        unsetCursor();
    }
}

// Moves without a button show where an edge can be grabbed, only while there is one to grab.
void TChart::updateTracking() {
    setMouseTracking((band_.has_value() && bandDraggable_) ||
                     (!ranges_.empty() && rangesDraggable_));
}

void TChart::SetRanges(std::vector<TintedRange> ranges) {
    ranges_ = std::move(ranges);
    // A drag is tied to a position in the list, not to a particular range: with index 2 it goes on
    // in a new list of three and ends with a list of two. handleMouseMove indexes the list
    // unchecked and relies on this.
    if (rangeDragIndex_ >= ranges_.size())
        rangeDrag_ = BandEdge::None;
    updateTracking();
    update();
}

void TChart::SetRangesDraggable(bool draggable) {
    rangesDraggable_ = draggable;
    if (!draggable)
        rangeDrag_ = BandEdge::None;
    updateTracking();
}

// Uses the same edge test as a mouse press, so the cursor changes where a press would take hold.
// The caller checks that the point is inside the plot.
bool TChart::grabsEdge(const ChartLayout& layout, double x) const {
    if (band_ && bandDraggable_ && grabbedBandEdge(*band_, layout.BottomMap(), x) != BandEdge::None)
        return true;
    if (!rangesDraggable_)
        return false;
    return std::any_of(ranges_.begin(), ranges_.end(), [&](const TintedRange& range) {
        return grabbedBandEdge(range.range, layout.BottomMap(), x) != BandEdge::None;
    });
}

void TChart::SetBandSnapValues(std::shared_ptr<const std::vector<double>> sortedValues) {
    bandSnapValues_ = std::move(sortedValues);
}

std::span<const double> TChart::bandSnapValues() const {
    // The span only views the shared vector, so it must not be kept across SetBandSnapValues.
    return bandSnapValues_ ? std::span<const double>(*bandSnapValues_) : std::span<const double>();
}

ChartLayout TChart::Layout() const {
    return layOutChart(
        {size(), settings_, drawnSeries(), AxisRanges(), decimalSeparator_, thousandsSeparator_});
}

void TChart::Render(QPainter& painter, const TChartSettings& settings) const {
    const std::vector<const TChartSeries*> series = drawnSeries();
    // The settings passed in govern layout and painting, but the axis ranges still come from the
    // widget's own settings and zoom.
    const ChartLayout layout = layOutChart(
        {size(), settings, series, AxisRanges(), decimalSeparator_, thousandsSeparator_});
    paintChart(painter, layout, settings, series, palette(), rect(), scratch_, band_, ranges_);
}

QImage TChart::RenderImage(qreal scale) const {
    // The image has scaled pixels while the painter keeps working in widget coordinates: a 400 x
    // 300 chart at scale 2 gives 800 x 600 pixels, drawn in units of 400 x 300.
    QImage image((QSizeF(size()) * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    Render(painter);
    return image;
}

void TChart::handlePaint() {
    QPainter painter(this);
    Render(painter);
    // Drawn here and not in Render, so the zoom box lies over the chart on screen and does not
    // appear in RenderImage.
    if (zoomDrag_) {
        QPen pen(Qt::black, 1);
        pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Corners on the pixels where the drag started and where the mouse is.
        painter.drawRect(QRect(zoomDrag_->from, zoomDrag_->to).normalized().adjusted(0, 0, -1, -1));
    }
}

void TChart::handleMousePress(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const ChartLayout layout = Layout();
    const bool overPlot = layout.plot.contains(at);
    // A press that misses both band edges falls through to the ranges and then to the zoom.
    if (event->button() == Qt::LeftButton && band_ && bandDraggable_ && overPlot) {
        bandDrag_ = grabbedBandEdge(*band_, layout.BottomMap(), at.x());
        bandMoved_ = false;
        if (bandDrag_ != BandEdge::None)
            return;
    }
    if (event->button() == Qt::LeftButton && rangesDraggable_ && overPlot) {
        // Ranges side by side have edges a few pixels apart: the nearest edge is taken.
        const AxisMap bottom = layout.BottomMap();
        // Starts beyond the grab distance, so that an edge within reach can beat it. With the
        // mouse at 103 and edges in reach at 100 and 104, the distances 3 and 1 pick the second;
        // on a tie the earlier range stays.
        double nearest = kBandGrabPixels + 1;
        for (std::size_t i = 0; i < ranges_.size(); ++i) {
            const BandRange& range = ranges_[i].range;
            const BandEdge edge = grabbedBandEdge(range, bottom, at.x());
            if (edge == BandEdge::None)
                continue;
            const double distance =
                std::abs(bottom.pixel(edge == BandEdge::Low ? range.lo : range.hi) - at.x());
            if (distance < nearest) {
                nearest = distance;
                rangeDragIndex_ = i;
                rangeDrag_ = edge;
            }
        }
        if (rangeDrag_ != BandEdge::None) {
            rangeMoved_ = false;
            return;
        }
    }
    if (event->button() == Qt::LeftButton && settings_.allowZoom && overPlot) {
        zoomDrag_ = ZoomDrag{at, at};
        update();
    } else if (event->button() == Qt::RightButton) {
        // Remembered wherever the press falls and whether or not panning is allowed, so a context
        // menu can open outside the plot as well.
        stillRightPress_ = at;
        if (settings_.allowPanning && overPlot)
            scrollFrom_ = at;
    }
}

void TChart::handleMouseMove(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The first step away clears the press for good: coming back to the same pixel does not make
    // it a click again.
    if (stillRightPress_ && at != *stillRightPress_)
        stillRightPress_.reset();
    if (band_ && bandDrag_ != BandEdge::None && (event->buttons() & Qt::LeftButton)) {
        const BandRange moved =
            draggedBand(*band_, bandDrag_, Layout().BottomMap().value(at.x()), bandSnapValues());
        // A mouse step that leaves the band's values as they were causes neither a repaint nor a
        // call.
        if (moved != *band_) {
            band_ = moved;
            bandMoved_ = true;
            update();
            // The band is stored before the listener runs, so a listener that asks for the chart's
            // state finds the new one. The last argument is false during the drag and true once,
            // on release.
            if (onBandChanged_)
                onBandChanged_(moved.lo, moved.hi, false);
        }
        return;
    }
    if (rangeDrag_ != BandEdge::None && (event->buttons() & Qt::LeftButton)) {
        TintedRange& range = ranges_[rangeDragIndex_];
        const BandRange moved = draggedBand(range.range, rangeDrag_,
                                            Layout().BottomMap().value(at.x()), bandSnapValues());
        if (moved != range.range) {
            range.range = moved;
            rangeMoved_ = true;
            update();
            // Passes the copy in `moved`: a listener that calls SetRanges replaces the list that
            // `range` refers to.
            if (onRangeChanged_)
                onRangeChanged_(rangeDragIndex_, moved.lo, moved.hi, false);
        }
        return;
    }
    // Each hover step builds a layout, so this is limited to times when updateTracking found
    // something to grab.
    if (hasMouseTracking() && event->buttons() == Qt::NoButton) {
        const ChartLayout layout = Layout();
        const bool grabbable = layout.plot.contains(at) && grabsEdge(layout, at.x());
        if (grabbable)
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
    }
    if (zoomDrag_ && (event->buttons() & Qt::LeftButton)) {
        zoomDrag_->to = at;
        update();
    }
    if (scrollFrom_ && (event->buttons() & Qt::RightButton)) {
        const ChartLayout layout = Layout();
        // Leaving the plot ends the scroll; coming back with the button still down does not resume
        // it.
        if (!layout.plot.contains(at)) {
            scrollFrom_.reset();
            return;
        }
        zoom_.Hold(scrolledRanges(layout.ranges, layout.BottomMap(), layout.LeftMap(),
                                  scrollFrom_->x(), scrollFrom_->y(), at.x(), at.y()),
                   LeftScale());
        // The next step starts here because the ranges have already moved: going from x 100 to 110
        // and then 125 scrolls by 10 and then 15. Measuring from the press each time would count
        // the first 10 twice.
        scrollFrom_ = at;
        update();
    }
}

void TChart::handleMouseRelease(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && bandDrag_ != BandEdge::None) {
        bandDrag_ = BandEdge::None;
        // A click on an edge that moved nothing changes nothing.
        if (band_ && bandMoved_ && onBandChanged_)
            onBandChanged_(band_->lo, band_->hi, true);
        // The release belongs to the band drag alone and must not go on to finish another gesture.
        return;
    }
    if (event->button() == Qt::LeftButton && rangeDrag_ != BandEdge::None) {
        rangeDrag_ = BandEdge::None;
        if (rangeMoved_ && onRangeChanged_ && rangeDragIndex_ < ranges_.size()) {
            const BandRange& range = ranges_[rangeDragIndex_].range;
            onRangeChanged_(rangeDragIndex_, range.lo, range.hi, true);
        }
        return;
    }
    if (event->button() == Qt::LeftButton && zoomDrag_) {
        const QPoint from = zoomDrag_->from;
        // Cleared before the work below, so that no zoom box is left on screen if the layout
        // throws.
        zoomDrag_.reset();
        // The offsets keep their sign, so the direction of the drag can count as well as its
        // length.
        switch (leftDragAction(at.x() - from.x(), at.y() - from.y())) {
            case LeftDragAction::Zoom: {
                const ChartLayout layout = Layout();
                // The corners are read through the maps of the view as it stands, so a zoom within
                // a zoom narrows what is already shown.
                zoom_.Hold(zoomedRanges(layout.BottomMap(), layout.LeftMap(), from.x(), from.y(),
                                        at.x(), at.y()),
                           LeftScale());
                break;
            }
            case LeftDragAction::Undo:
                zoom_.Undo();
                break;
            case LeftDragAction::None:
                break;
        }
        update();
    } else if (event->button() == Qt::RightButton) {
        scrollFrom_.reset();
        // The release point is compared too, in case the mouse moved without a move event before
        // it. Both right-button states are cleared before the listener runs, so none of this press
        // remains while it shows a menu.
        const bool still = stillRightPress_ && at == *stillRightPress_;
        stillRightPress_.reset();
        if (still && onContextMenu_)
            onContextMenu_(event->globalPosition().toPoint());
    }
}

void TChart::paintEvent(QPaintEvent*) {
    // Nothing may escape into Qt's event machinery.
    RunGuarded([this] { handlePaint(); });
}

void TChart::mousePressEvent(QMouseEvent* event) {
    RunGuarded([this, event] { handleMousePress(event); });
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
    RunGuarded([this, event] { handleMouseMove(event); });
}

void TChart::mouseDoubleClickEvent(QMouseEvent* event) {
    // The scientific style's charts undo the zoom with a double click of the left button; the
    // classic ones take it as another press, as they always have.
    if (settings_.style != ChartStyle::Scientific) {
        // QWidget's own handler calls mousePressEvent, which leads back to the guarded override
        // above.
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    RunGuarded([this, event] {
        // Qt sends press, release, double click, release. The first pair passes through the normal
        // zoom path without movement, and the last release finds no zoom drag to finish.
        if (event->button() == Qt::LeftButton &&
            Layout().plot.contains(event->position().toPoint()))
            UndoZoom();
    });
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
    RunGuarded([this, event] { handleMouseRelease(event); });
}

}  // namespace junction
