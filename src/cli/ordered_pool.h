#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace junction {

// The processors this process may run on (its affinity), at least 1.
unsigned availableProcessors();

// Calls work(i) for every i below count on up to `threads` threads and hands each result to
// consume(i, result) on the calling thread in the order of i. At most `ahead` results wait for
// consume, so that a slow consumer (a full pipe) does not make the results pile up in memory.
// work must not throw; an exception from consume stops the workers and is passed on.
template <class Result>
void runInOrder(std::size_t count, unsigned threads, std::size_t ahead,
                const std::function<Result(std::size_t)>& work,
                const std::function<void(std::size_t, Result&&)>& consume) {
    std::mutex mutex;
    std::condition_variable done;
    std::condition_variable room;
    std::vector<std::optional<Result>> results(count);
    std::size_t next = 0;
    std::size_t consumed = 0;
    bool stopping = false;
    auto worker = [&] {
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex);
                room.wait(lock,
                          [&] { return stopping || next >= count || next < consumed + ahead; });
                if (stopping || next >= count)
                    return;
                index = next++;
            }
            Result result = work(index);
            {
                std::lock_guard lock(mutex);
                results[index] = std::move(result);
            }
            done.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads && t < count; ++t)
        pool.emplace_back(worker);
    std::exception_ptr failure;
    for (std::size_t i = 0; i < count && !failure; ++i) {
        std::optional<Result> result;
        {
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return results[i].has_value(); });
            result = std::move(results[i]);
            results[i].reset();
            consumed = i + 1;
        }
        room.notify_all();
        try {
            consume(i, std::move(*result));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    room.notify_all();
    for (std::thread& thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace junction
