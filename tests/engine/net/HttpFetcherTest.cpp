/*
 * Runs a real fetcher against a local HTTP server and temporary files, checking how each transfer
 * ends, which thread runs what, and what cancelling or destroying leaves undone. `Fetch` only
 * queues a request; the transfer and the optional worker step happen on another thread, and the
 * callback waits until `Deliver` is called. The fixture therefore pumps `Deliver` on the test's
 * thread until the fetcher is idle. Tests that need a transfer to be under way first wait until
 * the server has seen its request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpFetcher.h"
#include "engine/net/NetAddress.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

namespace fc {
namespace {

using test::HttpAnswer;

// A server, a fetcher, and a pump that delivers on the test's thread.
class HttpFetcherTest : public ::testing::Test {
  protected:
    // A fatal failure here skips the test body, so a server that did not start is not mistaken for
    // a fetcher fault.
    void SetUp() override { ASSERT_TRUE(server.Running()); }

    // Delivers until nothing is left; a test failure (not a hang) when it takes too long.
    void DeliverAll() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The loop relies on `Idle` staying false while a finished result still awaits its
        // callback; otherwise it would stop with results undelivered.
        while (!fetcher.Idle()) {
            fetcher.Deliver();
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "the fetcher did not finish";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Waits for the server to see `path`; a test failure when it never does.
    void WaitForRequest(const std::string& path) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Does not call `Deliver`, so no callback runs while a test waits here.
        while (server.Requests(path) == 0) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "no request for " << path;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The callback writes to locals of this function, so the results must be pumped out before it
    // returns.
    FetchResult FetchOne(FetchRequest request, HttpFetcher::WorkerStep step = nullptr) {
        FetchResult got;
        int calls = 0;
        fetcher.Fetch(
            std::move(request),
            [&](FetchResult& r) {
                got = r;
                ++calls;
                EXPECT_EQ(std::this_thread::get_id(), testThread);
            },
            std::move(step));
        DeliverAll();
        // Catches both a callback that never came and one that came twice.
        EXPECT_EQ(calls, 1);
        return got;
    }

    // The small defaults are what the cases measure against: 1000 bytes and half a second.
    static FetchRequest Request(const std::string& address, size_t maxBytes = 1000,
                                float timeout = 0.5f) {
        FetchRequest r;
        r.address = address;
        r.limits.maxBytes = maxBytes;
        r.limits.timeoutSeconds = timeout;
        return r;
    }

    // Members are destroyed in reverse order, so the fetcher ends its work while the server still
    // exists.
    test::LocalHttpServer server;
    HttpFetcher fetcher;
    std::thread::id testThread = std::this_thread::get_id();
};

TEST_F(HttpFetcherTest, EachAnswerEndsWithItsStatus) {
    HttpAnswer tooLong;
    // One byte over the limit, against the 1000 bytes of "/exact", which must still pass.
    tooLong.body = std::string(1001, 'x');
    HttpAnswer tooLongUnstated = tooLong;
    tooLongUnstated.mode = HttpAnswer::Mode::NoLength;
    HttpAnswer stall;
    stall.mode = HttpAnswer::Mode::Stall;
    HttpAnswer trickle;
    // Well below the size limit, so only the timeout can end this transfer.
    trickle.body = std::string(200, 'x');
    trickle.mode = HttpAnswer::Mode::Trickle;
    HttpAnswer missing;
    missing.status = 404;
    HttpAnswer toFile;
    toFile.status = 302;
    // The first address is plain HTTP, so the scheme rule has to be applied again to the
    // redirect's target.
    toFile.location = "file:///etc/passwd";
    HttpAnswer loop;
    loop.status = 302;
    // Points back at its own path, so following it never reaches a final answer. The expected end
    // is `Failed`, not `TimedOut`.
    loop.location = "/loop";
    server.Serve("/ok", {200, "hello"});
    server.Serve("/exact", {200, std::string(1000, 'y')});
    server.Serve("/too-long", tooLong);
    server.Serve("/too-long-unstated", tooLongUnstated);
    server.Serve("/stall", stall);
    server.Serve("/trickle", trickle);
    server.Serve("/404", missing);
    server.Serve("/to-file", toFile);
    server.Serve("/loop", loop);
    HttpAnswer redirect;
    redirect.status = 302;
    redirect.location = "/ok";
    server.Serve("/moved", redirect);
    struct Case {
        std::string path;
        FetchStatus status;
        size_t bodySize;
        const char* reason;
    } cases[] = {
        {"/ok", FetchStatus::Ok, 5, ""},
        {"/exact", FetchStatus::Ok, 1000, ""},
        {"/moved", FetchStatus::Ok, 5, ""},
        {"/too-long", FetchStatus::TooLarge, 0, "larger than 1000 bytes"},
        {"/too-long-unstated", FetchStatus::TooLarge, 0, "larger than 1000 bytes"},
        {"/stall", FetchStatus::TimedOut, 0, "timed out"},
        {"/trickle", FetchStatus::TimedOut, 0, "timed out"},
        {"/404", FetchStatus::Failed, 0, "HTTP status 404"},
        {"/to-file", FetchStatus::Refused, 0, "refused"},
        {"/loop", FetchStatus::Failed, 0, ""},
    };
    // All cases share one fetcher, so a refused or timed-out request must also leave it able to
    // run the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FetchResult r = FetchOne(Request(server.Address(c.path)));
        EXPECT_EQ(r.status, c.status) << r.error;
        // Failed transfers must hand over no partial body: "/too-long" reports 0 bytes, not the
        // part that arrived before the limit.
        EXPECT_EQ(r.body.size(), c.bodySize);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_EQ(r.Ok(), r.error.empty());
    }
}

TEST_F(HttpFetcherTest, SchemesOutsideTheRequestAreRefusedBeforeAnyTransfer) {
    test::TempFolder folder;
    const std::string path = folder.File("local.txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // fetch reads it.
    std::ofstream(path) << "local";
    server.Serve("/ok", {200, "hello"});
    // The same file address is refused or fetched depending only on the scheme list. FTP stays
    // refused even when listed, and a missing file under an allowed scheme is `Failed` rather than
    // `Refused`.
    struct Case {
        std::string address;
        const char* schemes;
        FetchStatus status;
    } cases[] = {
        {FileAddress(path), "http,https", FetchStatus::Refused},
        {FileAddress(path), "http,https,file", FetchStatus::Ok},
        {server.Address("/ok"), "https", FetchStatus::Refused},
        {"ftp://127.0.0.1/x", "http,https,ftp", FetchStatus::Refused},
        {"gopher://127.0.0.1/x", "http,https", FetchStatus::Refused},
        {"relative/x.png", "http,https,file", FetchStatus::Refused},
        {FileAddress(folder.File("missing.txt")), "file", FetchStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address + " with " + c.schemes);
        FetchRequest request = Request(c.address);
        request.schemes = c.schemes;
        const FetchResult r = FetchOne(request);
        EXPECT_EQ(r.status, c.status) << r.error;
    }
    // The path was being served, so a count of zero shows that the https-only request was stopped
    // before it reached the server.
    EXPECT_EQ(server.Requests("/ok"), 0);
}

TEST_F(HttpFetcherTest, TheWorkerStepSeesTheBodyAndMayFailTheResult) {
    server.Serve("/ok", {200, "hello"});
    std::thread::id stepThread;
    // The step runs before the callback on the same result, so the status and error it sets are
    // what the caller receives, even though the transfer itself succeeded.
    const FetchResult r = FetchOne(Request(server.Address("/ok")), [&](FetchResult& result) {
        stepThread = std::this_thread::get_id();
        EXPECT_EQ(std::string(result.body.begin(), result.body.end()), "hello");
        result.status = FetchStatus::Failed;
        result.error = "not a picture";
    });
    // A default thread id would differ too, so it is the two checks below that prove the step ran.
    EXPECT_NE(stepThread, testThread);
    EXPECT_EQ(r.status, FetchStatus::Failed);
    EXPECT_EQ(r.error, "not a picture");
}

TEST_F(HttpFetcherTest, ResultsArriveInRequestOrderOnlyThroughDeliver) {
    std::vector<std::string> order;
    for (const char* path : {"/a", "/b", "/c"}) {
        // Each path is also its own body, so the recorded bodies show which request was delivered
        // when.
        server.Serve(path, {200, path});
        fetcher.Fetch(Request(server.Address(path)), [&order](FetchResult& r) {
            order.emplace_back(r.body.begin(), r.body.end());
        });
    }
    EXPECT_TRUE(order.empty());  // nothing is called from Fetch itself
    DeliverAll();
    EXPECT_EQ(order, (std::vector<std::string>{"/a", "/b", "/c"}));
}

TEST_F(HttpFetcherTest, CancelledRequestsAreNeverDelivered) {
    HttpAnswer stall;
    stall.mode = HttpAnswer::Mode::Stall;
    server.Serve("/stall", stall);
    server.Serve("/ok", {200, "hello"});
    std::vector<std::string> delivered;
    auto record = [&delivered](FetchResult& r) { delivered.push_back(r.address); };
    // Long timeouts: only the cancel can end the stalled transfer in time.
    const uint64_t stalled = fetcher.Fetch(Request(server.Address("/stall"), 1000, 60.0f), record);
    const uint64_t queued = fetcher.Fetch(Request(server.Address("/ok"), 1000, 60.0f), record);
    // The query makes this address differ from the cancelled one, so the record can tell the two
    // apart.
    fetcher.Fetch(Request(server.Address("/ok?kept"), 1000, 60.0f), record);
    // Makes sure the first cancel target is a running transfer and not one still in the queue.
    WaitForRequest("/stall");
    // The queued request goes first: cancelling the stalled one before it could let the worker
    // start on it.
    fetcher.Cancel(queued);
    fetcher.Cancel(stalled);
    // The pump gives up after 30 seconds, before the 60 second timeout, so a cancel that did not
    // end the transfer would fail the test.
    DeliverAll();
    EXPECT_EQ(delivered, (std::vector<std::string>{server.Address("/ok?kept")}));
}

// Destroying a fetcher in the middle of a stalled transfer with more queued
// ends the thread and calls nobody.
TEST_F(HttpFetcherTest, DestructionEndsTheRunningTransferAndDropsTheRest) {
    HttpAnswer stall;
    stall.mode = HttpAnswer::Mode::Stall;
    server.Serve("/stall", stall);
    int calls = 0;
    {
        // The inner scope runs the destructor before the checks, while `calls` is still alive for
        // the callbacks that refer to it.
        HttpFetcher local;
        for (int i = 0; i < 3; ++i) {
            local.Fetch(Request(server.Address("/stall"), 1000, 60.0f),
                        [&calls](FetchResult&) { ++calls; });
        }
        // Without this wait the fetcher might be destroyed before any transfer began, and the
        // request count below could be 0.
        WaitForRequest("/stall");
    }
    EXPECT_EQ(calls, 0);
    // Three were queued but one reached the server: transfers run one at a time, and destruction
    // must not start the two behind it.
    EXPECT_EQ(server.Requests("/stall"), 1);
}

}  // namespace
}  // namespace fc
