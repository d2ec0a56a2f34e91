/*
 * Runs queued downloads one after another on a worker thread and holds their results until the
 * game loop collects them. A job goes from queue_ through Transfer, which drives one curl easy
 * handle on the long-lived multi handle, then through its optional step into finished_, which
 * Deliver empties. mutex_ guards both queues, the running id and the stop flags, and is released
 * during transfers, steps and done calls. Cancelling a running job only sets a flag and wakes the
 * poll; the worker then drops the result itself.
 */
#include "engine/net/HttpFetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/net/NetAddress.h"

namespace fc {

namespace {

// The worker waits at most this long between looks at its abort flags, when
// no wake-up comes. [ms]
constexpr int kPollMs = 200;

void InitCurlOnce() {
    // Curl's global setup must come before its other calls and is needed once per process, so
    // later fetchers skip it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;

// Collects the body, refusing to grow it past the limit.
struct BodySink {
    std::vector<uint8_t>* body = nullptr;
    size_t maxBytes = 0;
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* context) {
    auto* sink = static_cast<BodySink*>(context);
    const size_t n = size * count;
    // The body never exceeds maxBytes, so the subtraction cannot wrap, and comparing with the room
    // left avoids an overflowing sum. With maxBytes 1000 and 900 bytes held, a block of 200 is
    // over the 100 left and none of it is kept.
    if (n > sink->maxBytes - sink->body->size()) {
        sink->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    sink->body->insert(sink->body->end(), data, data + n);
    return n;
}

// The redirect schemes: those of the request among http and https.
std::string RedirectSchemes(const std::string& schemes) {
    std::string out;
    for (const char* s : {"http", "https"}) {
        // The added colon makes the bare name parse as an address. "https,file" gives "https";
        // "file" alone gives an empty string, which turns redirects off in SetOptions.
        if (AddressSchemeIn(std::string(s) + ":", schemes))
            out += out.empty() ? s : std::string(",") + s;
    }
    return out;
}

long Milliseconds(float seconds) {
    // The lower bound matters because curl reads a transfer timeout of 0 as no timeout. 0.25 gives
    // 250, 0 gives 10, and NaN or infinity gives 10000.
    const float clamped = std::clamp(std::isfinite(seconds) ? seconds : 10.0f, 0.01f, 600.0f);
    return std::lround(clamped * 1000.0f);
}

// Curl copies the string options but keeps the pointers to sink and errorText, so both must live
// until the transfer has ended.
void SetOptions(CURL* easy, const FetchRequest& request, BodySink& sink, char* errorText) {
    const FetchLimits& l = request.limits;
    const std::string redirects = RedirectSchemes(request.schemes);
    curl_easy_setopt(easy, CURLOPT_URL, request.address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, request.schemes.c_str());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, redirects.empty() ? 0L : 1L);
    if (!redirects.empty()) curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, redirects.c_str());
    // Curl takes -1 as unlimited redirects, so negative limits become 0.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::clamp(l.maxRedirects, 0L, 20L));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(l.timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(l.timeoutSeconds));
    // A 0 in either low-speed option would switch the check off.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, std::max(l.lowSpeedBytesPerSecond, 1L));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(l.lowSpeedSeconds, 1L));
    // A stated length over the limit ends the transfer before the body comes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    // No signals from a worker thread (name lookups would otherwise use SIGALRM).
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "ForwardCover");
}

// The result of an ended transfer from curl's code and the HTTP status.
void Classify(CURLcode code, const BodySink& sink, const char* errorText, FetchResult& r) {
    if (code == CURLE_OK) {
        // Curl ends OK on HTTP error statuses too, as CURLOPT_FAILONERROR is not set, so a 404
        // becomes Failed here. File addresses carry status 0 and must skip this test.
        const bool http = AddressSchemeIn(r.address, "http,https");
        if (http && (r.httpStatus < 200 || r.httpStatus > 299)) {
            r.status = FetchStatus::Failed;
            r.error = "HTTP status " + std::to_string(r.httpStatus);
        } else {
            r.status = FetchStatus::Ok;
        }
        return;
    }
    const std::string detail = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    // A stated length over the limit gives CURLE_FILESIZE_EXCEEDED before WriteBody runs; a body
    // that outgrows it on the way gives a plain write error, which only tooLarge tells apart from
    // Failed.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.status = FetchStatus::TooLarge;
        r.error = "larger than " + std::to_string(sink.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r.status = FetchStatus::TimedOut;
        r.error = "timed out: " + detail;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) {
        r.status = FetchStatus::Refused;
        r.error = "refused: " + detail;
    } else {
        r.status = FetchStatus::Failed;
        r.error = detail;
    }
}

}  // namespace

HttpFetcher::HttpFetcher() {
    InitCurlOnce();
    multi_ = curl_multi_init();
}

HttpFetcher::~HttpFetcher() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
        finished_.clear();
    }
    Wake();
    // The worker polls multi_, so the handle may be cleaned up only after the join.
    if (worker_.joinable()) worker_.join();
    if (multi_ != nullptr) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

uint64_t HttpFetcher::Fetch(FetchRequest request, Done done, WorkerStep step) {
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t id = nextId_++;
    queue_.push_back({id, std::move(request), std::move(done), std::move(step)});
    // The job is already queued, so a new worker finds it even if the notify comes before it
    // waits.
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    wake_.notify_one();
    return id;
}

void HttpFetcher::Cancel(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(queue_, [id](const Job& j) { return j.id == id; });
    std::erase_if(finished_, [id](const Finished& f) { return f.result.id == id; });
    if (runningId_ == id && id != 0) {
        abortRunning_ = true;
        // Wakes curl directly because Wake would lock mutex_ again and deadlock.
        if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
}

void HttpFetcher::CancelAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    finished_.clear();
    if (runningId_ != 0) {
        abortRunning_ = true;
        if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
}

size_t HttpFetcher::Deliver() {
    size_t count = 0;
    // One at a time, the lock released around each call: a `done` may fetch
    // again or cancel a result that is still waiting.
    for (;;) {
        Finished f;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Results that arrive while earlier ones are being delivered go out in this same call.
            if (finished_.empty()) break;
            f = std::move(finished_.front());
            finished_.pop_front();
        }
        ++count;
        if (f.done) f.done(f.result);
    }
    return count;
}

bool HttpFetcher::Idle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker changes the queues and runningId_ together under the lock, so a job changing
    // hands is not missed.
    return queue_.empty() && finished_.empty() && runningId_ == 0;
}

void HttpFetcher::Wake() {
    wake_.notify_all();
    std::lock_guard<std::mutex> lock(mutex_);
    if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

bool HttpFetcher::AbortAsked(uint64_t id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopping_ || (runningId_ == id && abortRunning_);
}

void HttpFetcher::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            runningId_ = job.id;
            abortRunning_ = false;
        }
        FetchResult result = Transfer(job);
        // runningId_ stays set during the step, so a cancel made then still drops the result
        // below, though the step runs to its end.
        if (result.Ok() && job.step && !AbortAsked(job.id)) job.step(result);
        std::lock_guard<std::mutex> lock(mutex_);
        // Deciding and publishing under one lock leaves no gap: an earlier Cancel has set
        // abortRunning_, a later one finds the result in finished_.
        const bool dropped = stopping_ || abortRunning_;
        runningId_ = 0;
        abortRunning_ = false;
        if (!dropped) finished_.push_back({std::move(result), std::move(job.done)});
    }
}

FetchResult HttpFetcher::Transfer(const Job& job) {
    FetchResult r;
    r.id = job.id;
    r.address = job.request.address;
    // The second test bounds the request's own list: an "ftp" address with "ftp" listed passes the
    // first and is refused by the second.
    if (!AddressSchemeIn(r.address, job.request.schemes) ||
        !AddressSchemeIn(r.address, "http,https,file")) {
        r.status = FetchStatus::Refused;
        r.error = "refused: only " + job.request.schemes + " addresses are fetched";
        return r;
    }
    EasyPtr easy(curl_easy_init());
    auto* multi = static_cast<CURLM*>(multi_);
    if (!easy || multi == nullptr) {
        r.error = "cannot start a transfer";
        return r;
    }
    BodySink sink{&r.body, std::max<size_t>(job.request.limits.maxBytes, 1), false};
    char errorText[CURL_ERROR_SIZE] = {};
    SetOptions(easy.get(), job.request, sink, errorText);
    curl_multi_add_handle(multi, easy.get());
    CURLcode code = CURLE_OK;
    bool ended = false;
    while (!ended) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                code = msg->data.result;
                ended = true;
            }
        }
        if (ended || running == 0) break;
        if (AbortAsked(job.id)) {
            // Classify turns this into Failed, but the flag that led here is still set, so Run
            // drops the result.
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // A wake-up sent before the poll begins is remembered and makes it return at once.
        curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    // Must precede Classify, which judges http transfers by this status.
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &r.httpStatus);
    curl_multi_remove_handle(multi, easy.get());
    Classify(code, sink, errorText, r);
    if (!r.Ok()) r.body.clear();
    return r;
}

}  // namespace fc
