#pragma once
// Downloads over http, https (and file, where a request allows it) on one
// worker thread of its own, one transfer at a time in request order.
//
// Threading: Fetch, Cancel and Deliver are called from the game-loop thread
// only. The transfer, and a request's optional worker step (decoding what came,
// say), run on the worker thread; `done` runs only inside Deliver, so on the
// thread that calls it, in the order the transfers ended. The owner calls
// Deliver from a frame hook.
//
// Lifetime: the thread starts with the first request. Destruction drops what
// is queued, ends the running transfer at once and joins the thread; no
// `done` is called after that, nor for a cancelled request.
//
// Bounds per request: FetchLimits (timeouts, low-speed limit, body size,
// redirects); schemes outside the request's list are refused before any
// transfer, and redirects never leave http and https.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/net/FetchRequest.h"

namespace fc {

class HttpFetcher {
  public:
    // Runs on the worker thread after a transfer that ended Ok; may change the
    // result (set a failure with its reason, or drop the body it used up).
    using WorkerStep = std::function<void(FetchResult&)>;
    using Done = std::function<void(FetchResult&)>;

    HttpFetcher();
    ~HttpFetcher();
    HttpFetcher(const HttpFetcher&) = delete;
    HttpFetcher& operator=(const HttpFetcher&) = delete;

    // Queues a download; returns its id (never 0).
    uint64_t Fetch(FetchRequest request, Done done, WorkerStep step = nullptr);
    // Forgets a request: dropped from the queue, the running transfer ended,
    // a finished result never delivered. Unknown ids are ignored.
    void Cancel(uint64_t id);
    void CancelAll();

    // Calls `done` of every request finished since the last call; returns how many.
    size_t Deliver();
    // Nothing queued, running or waiting for Deliver.
    bool Idle() const;

  private:
    struct Job {
        uint64_t id = 0;
        FetchRequest request;
        Done done;
        WorkerStep step;
    };
    struct Finished {
        FetchResult result;
        Done done;
    };

    void Run();
    FetchResult Transfer(const Job& job);
    bool AbortAsked(uint64_t id) const;
    void Wake();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::deque<Finished> finished_;
    std::thread worker_;
    void* multi_ = nullptr;  // the transfer engine's handle, worker side only but for wake-ups
    uint64_t nextId_ = 1;
    uint64_t runningId_ = 0;
    bool abortRunning_ = false;
    bool stopping_ = false;
};

}  // namespace fc
