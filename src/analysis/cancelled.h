#pragma once

#include <atomic>
#include <exception>

namespace junction::analysis {

// A reading or an analysis given up because whoever asked for it no longer wants it (a window
// closed, another file opened). Not a fault of the input: callers drop what was under way.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// A caller on another thread sets the flag; the work looks at it between its steps and
// throws Cancelled. A null flag is never set.
inline void stopIfCancelled(const std::atomic<bool>* cancel) {
    if (cancel && cancel->load(std::memory_order_relaxed))
        throw Cancelled();
}

inline bool isCancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

}  // namespace junction::analysis
