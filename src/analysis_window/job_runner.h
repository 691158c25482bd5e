#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "analysis_window/analysis_job.h"

namespace junction {

// Runs the window's analysis jobs on Qt's thread pool, which the application waits for when it
// ends. One job is wanted at a time: starting another, or cancelling, leaves the one before to
// stop at its next step, and its result is dropped. A result comes back on this object's thread.
class JobRunner : public QObject {
    Q_OBJECT

public:
    explicit JobRunner(QObject* parent = nullptr);
    // No job reports after this.
    ~JobRunner() override;

    using Done = std::function<void(AnalysisJobResult)>;
    void Start(AnalysisJob job, Done done);
    void Cancel();
    bool Busy() const { return current_ != nullptr; }
    // The part of the current job's file read so far, from 0 to 1; below 0 when there is none
    // to tell (no file read, or its size unknown, or the reading done).
    double Progress() const;

    // How many jobs of any runner have ended because they were cancelled, stopped before their
    // end: what tells that a cancel reached the work and did not just drop its result.
    static int StoppedJobs();

private:
    struct Shared;
    void finish(const std::shared_ptr<Shared>& shared, AnalysisJobResult result);

    std::shared_ptr<Shared> current_;
    std::vector<std::weak_ptr<Shared>> started_;
};

}  // namespace junction
