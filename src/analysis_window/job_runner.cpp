/*
 * Runs one wanted analysis job at a time on the global thread pool and hands its result back
 * through the runner's event loop. Starting a job cancels the one before, which may still be
 * running; its outcome is then dropped. The runner and each job share a block that lives until
 * both let go of it, so a job can outlast its runner.
 */
#include "analysis_window/job_runner.h"

#include <QMetaObject>
#include <QThreadPool>
#include <atomic>
#include <mutex>
#include <new>

namespace junction {

namespace {
// Counts over all runners, and is atomic because pool threads raise it.
std::atomic<int> stoppedJobs{0};
}  // namespace

int JobRunner::StoppedJobs() {
    return stoppedJobs.load();
}

struct JobRunner::Shared {
    std::mutex mutex;
    // Null once the runner is gone: nothing may be posted to it then.
    JobRunner* runner = nullptr;
    ReadControl control;
    Done done;
};

JobRunner::JobRunner(QObject* parent) : QObject(parent) {}

JobRunner::~JobRunner() {
    // Superseded jobs may still be running, so every job started is visited, not just the current
    // one.
    for (const std::weak_ptr<Shared>& weak : started_) {
        if (const std::shared_ptr<Shared> shared = weak.lock()) {
            const std::lock_guard lock(shared->mutex);
            shared->runner = nullptr;
            shared->control.cancelled = true;
        }
    }
}

void JobRunner::Start(AnalysisJob job, Done done) {
    Cancel();
    auto shared = std::make_shared<Shared>();
    shared->runner = this;
    shared->done = std::move(done);
    current_ = shared;
    // Jobs that have ended are forgotten.
    std::erase_if(started_, [](const std::weak_ptr<Shared>& weak) { return weak.expired(); });
    started_.push_back(shared);
    // Held by pointer, so that copying the lambda does not copy the job.
    auto work = std::make_shared<AnalysisJob>(std::move(job));
    QThreadPool::globalInstance()->start([shared, work] {
        auto result = std::make_shared<AnalysisJobResult>();
        try {
            *result = runAnalysisJob(*work, shared->control);
        } catch (const std::bad_alloc&) {
            *result = {};
            result->error = work->inputName + ": not enough memory for this input";
        } catch (const std::exception& e) {
            *result = {};
            result->error = work->inputName + ": " + e.what();
        }
        if (result->cancelled)
            ++stoppedJobs;
        // Held while posting, so the destructor cannot finish between the check and the post.
        const std::lock_guard lock(shared->mutex);
        if (JobRunner* runner = shared->runner) {
            QMetaObject::invokeMethod(
                runner, [runner, shared, result] { runner->finish(shared, std::move(*result)); },
                Qt::QueuedConnection);
        }
    });
}

void JobRunner::Cancel() {
    if (current_)
        current_->control.cancelled = true;
    current_.reset();
}

double JobRunner::Progress() const {
    if (!current_)
        return -1;
    // Reading the file is the first half, reading its table the second.
    const double total = static_cast<double>(current_->control.bytesTotal);
    const double read = static_cast<double>(current_->control.bytesRead);
    const double parsed = static_cast<double>(current_->control.bytesParsed);
    // No fraction is known before the size is, nor once the table is parsed and only the analysis
    // remains.
    if (total <= 0 || parsed >= total)
        return -1;
    // Of 200 bytes, 100 read gives 0.25; all read and 100 parsed gives 0.75.
    return read < total ? 0.5 * read / total : 0.5 + 0.5 * parsed / total;
}

void JobRunner::finish(const std::shared_ptr<Shared>& shared, AnalysisJobResult result) {
    // A result already queued when its job was cancelled or replaced arrives here and is ignored.
    if (shared != current_ || result.cancelled)
        return;
    // Cleared before the callback, which may start another job that a later reset would lose.
    current_.reset();
    shared->done(std::move(result));
}

}  // namespace junction
