#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <vector>

#include "chart_test_support.h"
#include "support/worked_example.h"

namespace junction {
namespace {

using testing::beyondDiffusionPotential;
using testing::ChartsTest;
using testing::feedChart;
using testing::SweepRecorder;

// Records, for every paint of a chart, how many points its series held.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(TChart& chart) : chart_(chart) { chart.installEventFilter(this); }
    ~PaintRecorder() override { chart_.removeEventFilter(this); }

    std::vector<int> pointsAtPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &chart_ && event->type() == QEvent::Paint)
            pointsAtPaint.push_back(chart_.Series(0)->Count());
        return false;
    }

private:
    TChart& chart_;
};

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST_F(ChartsTest, ClearAndAddNeverPaintTheyMarkForRepaint) {
    settle();
    PaintRecorder recorder(chart1);
    TChartSeries* series = chart1.Series(0);
    series->ClearPoints();
    for (int v = -6; v <= 0; ++v)
        series->AddPoint(v, 0.1 * (7 + v));
    EXPECT_TRUE(recorder.pointsAtPaint.empty());

    settle();
    // One repaint with all points, when the event loop gets to it.
    EXPECT_EQ(recorder.pointsAtPaint, std::vector<int>{7});
}

TEST_F(ChartsTest, AModalBoxDuringASweepRepaintsThePointsSoFar) {
    settle();
    PaintRecorder recorder(chart2);
    SweepRecorder output;
    std::vector<std::vector<int>> paintsWhileBoxUp;
    feedChart(output, chart2, [&](const std::string& text) {
        // The window shows a modal box here; its own event loop serves paint requests.
        const auto paintsBefore = recorder.pointsAtPaint.size();
        QMessageBox box(QMessageBox::Critical, "", QString::fromStdString(text));
        QTimer poll;
        int polls = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (recorder.pointsAtPaint.size() > paintsBefore || ++polls > 100)
                box.done(0);
        });
        poll.start(5);
        box.exec();
        paintsWhileBoxUp.emplace_back(recorder.pointsAtPaint.begin() + paintsBefore,
                                      recorder.pointsAtPaint.end());
    });
    runSweep(SweepKind::InverseSquare, beyondDiffusionPotential(), ".", output);

    // The first box comes at 1 V, after the points -6 .. 0.
    ASSERT_EQ(paintsWhileBoxUp.size(), 2u);
    ASSERT_FALSE(paintsWhileBoxUp[0].empty());
    EXPECT_EQ(paintsWhileBoxUp[0].back(), 7);
    settle();
    EXPECT_EQ(recorder.pointsAtPaint.back(), 9);
}

}  // namespace
}  // namespace junction
