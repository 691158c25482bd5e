#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "junction/sweep_output.h"
#include "junction/sweeps.h"
#include "platform/exceptions.h"
#include "results/result_line.h"

namespace junction::testing {

// One outside operation of a sweep, or the error that ended it.
struct SweepEvent {
    enum Kind { Clear, Point, Line, MathError, Error };
    Kind kind;
    // A point's (X, Y), or a line's (voltage, value).
    double x = 0;
    double y = 0;
    // The math-error text, or the ending error's message.
    std::string text;
};

// Records the outside operations of a sweep in the order they happen. The one sink of the
// tests, benchmarks and fuzz targets.
class SweepRecorder final : public SweepOutput {
public:
    std::vector<SweepEvent> events;
    // Runs as each operation is recorded, for callers that act while the sweep runs: feed a
    // chart point by point, or show a box.
    std::function<void(const SweepEvent&)> onEvent;

    void clearPoints() override { record({SweepEvent::Clear, 0, 0, {}}); }
    void addPoint(double x, double y) override { record({SweepEvent::Point, x, y, {}}); }
    void appendResultLine(double voltage, double value) override {
        record({SweepEvent::Line, voltage, value, {}});
    }
    void reportMathError(const std::string& text) override {
        record({SweepEvent::MathError, 0, 0, text});
    }

    bool Cleared() const { return count(SweepEvent::Clear) > 0; }
    std::vector<double> PointX() const { return values(SweepEvent::Point, &SweepEvent::x); }
    std::vector<double> PointY() const { return values(SweepEvent::Point, &SweepEvent::y); }
    std::vector<double> LineValues() const { return values(SweepEvent::Line, &SweepEvent::y); }
    std::vector<std::string> MathErrors() const { return texts(SweepEvent::MathError); }

    // The result lines, as the log shows them.
    std::vector<std::string> Lines(std::string_view separator = ".") const {
        std::vector<std::string> lines;
        for (const SweepEvent& e : events)
            if (e.kind == SweepEvent::Line)
                lines.push_back(resultLine(e.x, e.y, separator));
        return lines;
    }

    // The result lines each followed by a line break, built in one string.
    std::string LinesText(std::string_view separator = ".") const {
        std::string text;
        for (const SweepEvent& e : events) {
            if (e.kind == SweepEvent::Line) {
                junction::appendResultLine(text, e.x, e.y, separator);
                text += '\n';
            }
        }
        return text;
    }

    // Every event as one text: "clear", "point", the result line, "box <text>",
    // "error <message>".
    std::vector<std::string> Transcript(std::string_view separator = ".") const {
        std::vector<std::string> out;
        for (const SweepEvent& e : events) {
            switch (e.kind) {
                case SweepEvent::Clear:
                    out.push_back("clear");
                    break;
                case SweepEvent::Point:
                    out.push_back("point");
                    break;
                case SweepEvent::Line:
                    out.push_back(resultLine(e.x, e.y, separator));
                    break;
                case SweepEvent::MathError:
                    out.push_back("box " + e.text);
                    break;
                case SweepEvent::Error:
                    out.push_back("error " + e.text);
                    break;
            }
        }
        return out;
    }

    void RecordError(const std::string& message) { record({SweepEvent::Error, 0, 0, message}); }

private:
    void record(SweepEvent event) {
        events.push_back(std::move(event));
        if (onEvent)
            onEvent(events.back());
    }
    std::size_t count(SweepEvent::Kind kind) const {
        std::size_t n = 0;
        for (const SweepEvent& e : events)
            n += e.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<double> values(SweepEvent::Kind kind, double SweepEvent::*field) const {
        std::vector<double> out;
        for (const SweepEvent& e : events)
            if (e.kind == kind)
                out.push_back(e.*field);
        return out;
    }
    std::vector<std::string> texts(SweepEvent::Kind kind) const {
        std::vector<std::string> out;
        for (const SweepEvent& e : events)
            if (e.kind == kind)
                out.push_back(e.text);
        return out;
    }
};

// Runs a sweep into a recorder; an Exception that ends it becomes the last event.
inline SweepRecorder recordSweep(SweepKind kind, const FieldTexts& texts,
                                 std::string_view separator = ".") {
    SweepRecorder recorder;
    try {
        runSweep(kind, texts, separator, recorder);
    } catch (const Exception& e) {
        recorder.RecordError(e.message());
    }
    return recorder;
}

inline std::uint64_t bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

}  // namespace junction::testing
