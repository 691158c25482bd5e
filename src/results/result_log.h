#pragma once

#include <string>
#include <string_view>

#include "platform/controls.h"

namespace junction {

// The result log on Memo1. Lines appended during one handler are collected and inserted in one
// edit when flushed, so that a long sweep costs one layout, not one per line. The owner flushes
// before anything that lets the window repaint (a box) and when the handler ends.
class ResultLog {
public:
    explicit ResultLog(TMemo& memo) : memo_(memo) {}

    // Adds the result line of (voltage, value) after the last line of the log.
    void AppendResultLine(double voltage, double value, std::string_view separator);
    // Inserts the collected lines at the end of the text: the caret goes to the end, any
    // selection is dropped and the box scrolls to show the end.
    void Flush();
    // Empties the whole text, the initial "Memo1" and whatever the user typed included.
    void Clear();

private:
    TMemo& memo_;
    std::string pending_;
};

}  // namespace junction
