/*
 * Stores a series' points in parallel arrays ordered by X and keeps their value ranges and a
 * version number in step. AddPoint inserts one point, while SetPoints sorts and replaces them all
 * with a single notification. Changes of points or colour end in changed(), which takes a new
 * version and calls the listener once the data is complete.
 */
#include "platform/chart/chart_series.h"

#include <algorithm>
#include <atomic>

namespace junction {

std::uint64_t TChartSeries::nextVersion() {
    static std::atomic<std::uint64_t> last{0};
    // One counter serves all series, so no two share a version, and the first one given is 1.
    // Being atomic, it stays unique across threads.
    return ++last;
}

int TChartSeries::AddPoint(double x, double y, const std::string& label, TColor color) {
    // Appending is the common case (the sweeps add ascending voltages). Otherwise the point goes
    // right after the last point whose X is not greater, or first when there is none.
    std::size_t index = x_.size();
    if (!x_.empty() && x < x_.back()) {
        // With X values 1, 2, 2, 3 a new 2 gets index 3, behind its equals.
        const auto after = std::upper_bound(x_.begin(), x_.end(), x);
        index = static_cast<std::size_t>(after - x_.begin());
    }
    const bool plain = label.empty() && color == clSeriesColor;
    if (!plain && labels_.empty()) {
        labels_.resize(x_.size());
        colors_.resize(x_.size(), clSeriesColor);
    }
    x_.insert(x_.begin() + static_cast<std::ptrdiff_t>(index), x);
    y_.insert(y_.begin() + static_cast<std::ptrdiff_t>(index), y);
    if (!labels_.empty()) {
        labels_.insert(labels_.begin() + static_cast<std::ptrdiff_t>(index), label);
        colors_.insert(colors_.begin() + static_cast<std::ptrdiff_t>(index), color);
    }
    xRange_.include(x);
    yRange_.include(y);
    // Zero, negative and NaN fail this test, so they never reach the ranges used for a logarithmic
    // axis.
    if (y > 0) {
        positiveYRange_.include(y);
        xRangeOfPositiveY_.include(x);
    }
    changed();
    return static_cast<int>(index);
}

void TChartSeries::ClearPoints() {
    x_.clear();
    y_.clear();
    labels_.clear();
    colors_.clear();
    // include() only widens a range, so removing points requires starting again from the empty
    // one.
    xRange_ = {};
    yRange_ = {};
    positiveYRange_ = {};
    xRangeOfPositiveY_ = {};
    changed();
}

void TChartSeries::SetPoints(std::vector<double> x, std::vector<double> y) {
    const std::size_t count = std::min(x.size(), y.size());
    x.resize(count);
    y.resize(count);
    // A plain < is no valid sort order once NaN is present. This one puts NaN behind every number:
    // 3, NaN, 1 becomes 1, 3, NaN.
    const auto before = [](double a, double b) { return a < b || (b != b && a == a); };
    if (!std::is_sorted(x.begin(), x.end(), before)) {
        std::vector<std::size_t> order(count);
        for (std::size_t i = 0; i < count; ++i)
            order[i] = i;
        // Sorting indices instead of values lets the same order be applied to X and Y, which keeps
        // the pairs together.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return before(x[a], x[b]); });
        std::vector<double> sortedX(count);
        std::vector<double> sortedY(count);
        for (std::size_t i = 0; i < count; ++i) {
            sortedX[i] = x[order[i]];
            sortedY[i] = y[order[i]];
        }
        x = std::move(sortedX);
        y = std::move(sortedY);
    }
    x_ = std::move(x);
    y_ = std::move(y);
    labels_.clear();
    colors_.clear();
    xRange_ = {};
    yRange_ = {};
    positiveYRange_ = {};
    xRangeOfPositiveY_ = {};
    for (std::size_t i = 0; i < count; ++i) {
        xRange_.include(x_[i]);
        yRange_.include(y_[i]);
        if (y_[i] > 0) {
            positiveYRange_.include(y_[i]);
            xRangeOfPositiveY_.include(x_[i]);
        }
    }
    changed();
}

std::string TChartSeries::Label(int index) const {
    return labels_.empty() ? std::string() : labels_[index];
}

TColor TChartSeries::PointColor(int index) const {
    return colors_.empty() ? clSeriesColor : colors_[index];
}

void TChartSeries::SetSeriesColor(TColor color) {
    seriesColor_ = color;
    changed();
}

}  // namespace junction
