#include "platform/chart/tchart.h"

#include <QPainter>

#include "platform/exceptions.h"

namespace junction {

TChart::TChart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TChart::~TChart() = default;

TChartSeries* TChart::AddSeries(std::unique_ptr<TChartSeries> series) {
    series->SetChangeListener([this] { update(); });
    series_.push_back(std::move(series));
    update();
    return series_.back().get();
}

TChartSeries* TChart::Series(int index) const {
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

void TChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().light().color());
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette().dark().color());
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

}  // namespace junction
