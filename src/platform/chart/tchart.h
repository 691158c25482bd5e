#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/chart/chart_series.h"

namespace junction {

// A line chart widget painted with QPainter. It owns its series; a series change only marks the
// chart for repainting, and painting happens in paintEvent.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::unique_ptr<TChartSeries>> series_;
    std::string decimalSeparator_ = ".";
    std::string thousandsSeparator_ = ",";
};

}  // namespace junction
