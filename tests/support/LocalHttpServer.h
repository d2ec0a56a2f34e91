/*
 * Answers each connection once and then closes it. The test thread registers answers and reads
 * request counts through two maps under one mutex, while the connections belong to the server's
 * thread alone. That thread polls a wake pipe, the listening socket and the open connections; it
 * collects a request up to its blank line, builds the whole reply as one string, and sends it as
 * the socket or the trickle clock allows. A reply depends on what is registered when its request
 * is complete, so an answer has to be served before the client asks for it.
 */
#pragma once
// A small HTTP/1.0 server for tests on 127.0.0.1 at a port the system picks,
// serving fixed answers by path from a thread of its own (one poll loop, no
// sleeps). Answers can be made to misbehave: never answer (stall), send one
// byte at a time (trickle), or leave out Content-Length. Unknown paths get 404.
// Stopped and joined by the destructor, which also drops open connections.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fc::test {

struct HttpAnswer {
    enum class Mode { Normal, Stall, Trickle, NoLength };
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    std::string location;  // a Location header, for redirects
    Mode mode = Mode::Normal;
    int trickleMs = 50;  // Trickle: the wait between bytes
};

class LocalHttpServer {
  public:
    LocalHttpServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose; getsockname below writes the chosen port back into addr.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 16) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
            ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
            // port_ is still 0 and no thread has started, so Running() is false and the destructor
            // only closes what was opened.
            return;
        }
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        // poll may be waiting with no timeout, so setting stop_ alone would not end it; the byte
        // in the pipe does.
        if (wake_[1] >= 0) {
            const char c = 1;
            (void)!::write(wake_[1], &c, 1);
        }
        // The join comes before the closes because the thread uses these descriptors and conns_
        // until it returns.
        if (thread_.joinable()) thread_.join();
        for (Conn& c : conns_) ::close(c.fd);
        for (int fd : {listen_, wake_[0], wake_[1]}) {
            if (fd >= 0) ::close(fd);
        }
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool Running() const { return port_ != 0; }
    // May be called while the server runs; a second call for the same path replaces its answer.
    void Serve(const std::string& path, HttpAnswer answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = std::move(answer);
    }
    // "http://127.0.0.1:<port><path>"
    std::string Address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Counts complete requests, including stalled ones and those answered 404. The count rises
    // before the first reply byte goes out, so a client that has its answer is already counted.
    int Requests(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = requests_.find(path);
        return it == requests_.end() ? 0 : it->second;
    }

  private:
    using Clock = std::chrono::steady_clock;
    struct Conn {
        int fd = -1;
        std::string in;
        std::string out;
        size_t sent = 0;
        bool answered = false;
        bool stall = false;
        // 0 sends as fast as the socket takes it; above 0 is the wait in ms after each single
        // byte.
        int trickleMs = 0;
        Clock::time_point nextSend{};
    };

    static std::string Reason(int status) {
        switch (status) {
            case 200:
                return "OK";
            case 302:
                return "Found";
            case 404:
                return "Not Found";
            default:
                return "Status";
        }
    }

    void Answer(Conn& c) {
        const size_t lineEnd = c.in.find("\r\n");
        const std::string line = c.in.substr(0, lineEnd);
        const size_t a = line.find(' ');
        const size_t b = line.find(' ', a + 1);
        // For "GET /a HTTP/1.0" the spaces are at 3 and 6, giving substr(4, 2) = "/a". Without a
        // second space the rest of the line is taken. The method is ignored, and a query string
        // counts as part of the path.
        const std::string path = a == std::string::npos ? "" : line.substr(a + 1, b - a - 1);
        HttpAnswer answer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++requests_[path];
            auto it = answers_.find(path);
            if (it != answers_.end()) {
                // Copied so that the reply is built outside the lock and a later Serve cannot
                // change it.
                answer = it->second;
            } else {
                answer.status = 404;
                answer.body = "not here";
            }
        }
        c.answered = true;
        if (answer.mode == HttpAnswer::Mode::Stall) {
            c.stall = true;
            return;
        }
        std::string head = "HTTP/1.0 " + std::to_string(answer.status) + " " +
                           Reason(answer.status) + "\r\nContent-Type: " + answer.contentType +
                           "\r\nConnection: close\r\n";
        if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
        // Without the length, the client can tell the end of the body only by the connection
        // closing.
        if (answer.mode != HttpAnswer::Mode::NoLength)
            head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        c.out = head + "\r\n" + answer.body;
        // At least 1, since 0 would mean an ordinary send. Headers trickle too: a 200-byte reply
        // at 50 ms takes at least 199 waits, about 10 s.
        if (answer.mode == HttpAnswer::Mode::Trickle) c.trickleMs = std::max(answer.trickleMs, 1);
        c.nextSend = Clock::now();
    }

    // False when the connection is done with.
    bool Step(Conn& c, short revents) {
        if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buf[4096];
            const ssize_t n = ::read(c.fd, buf, sizeof buf);
            if (n == 0 || (n < 0 && errno != EAGAIN)) return false;
            // Anything that arrives after the answer is chosen is read and dropped, so it does not
            // keep waking poll.
            if (n > 0 && !c.answered) {
                c.in.append(buf, static_cast<size_t>(n));
                // A request may come in several pieces; nothing is answered until the blank line
                // ending its headers is in.
                if (c.in.find("\r\n\r\n") != std::string::npos) Answer(c);
            }
        }
        if (c.answered && !c.stall && c.sent < c.out.size() && Clock::now() >= c.nextSend) {
            const size_t chunk = c.trickleMs > 0 ? 1 : c.out.size() - c.sent;
            // MSG_NOSIGNAL turns a write to a closed connection into an error here instead of a
            // SIGPIPE that would end the test process. A partial send just moves sent forward.
            const ssize_t n = ::send(c.fd, c.out.data() + c.sent, chunk, MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN) return false;
            if (n > 0) c.sent += static_cast<size_t>(n);
            c.nextSend = Clock::now() + std::chrono::milliseconds(c.trickleMs);
            if (c.sent == c.out.size()) return false;  // closing ends the body
        }
        return true;
    }

    // Milliseconds until the next trickled byte is due, or -1 to wait for events alone. With bytes
    // due in 30 and 12 ms it gives 12.
    int PollTimeout() const {
        int timeout = -1;
        for (const Conn& c : conns_) {
            if (c.trickleMs > 0 && c.sent < c.out.size()) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(c.nextSend - Clock::now())
                        .count();
                const int ms = static_cast<int>(std::max<long long>(left, 0));
                timeout = timeout < 0 ? ms : std::min(timeout, ms);
            }
        }
        return timeout;
    }

    void Run() {
        while (!stop_) {
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
            for (const Conn& c : conns_) {
                short events = POLLIN;
                // Trickling connections don't ask for POLLOUT: their socket is nearly always
                // writable, so poll would return at once and spin. PollTimeout wakes the loop for
                // them.
                if (c.answered && !c.stall && c.sent < c.out.size() && c.trickleMs == 0)
                    events |= POLLOUT;
                fds.push_back({c.fd, events, 0});
            }
            if (::poll(fds.data(), fds.size(), PollTimeout()) < 0 && errno != EINTR) return;
            if ((fds[0].revents & POLLIN) != 0) return;
            if ((fds[1].revents & POLLIN) != 0) {
                const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd >= 0) conns_.push_back({fd});
            }
            // Backwards, so an erase shifts only connections already handled and fds[i + 2] still
            // matches conns_[i]. One accepted in this pass has no entry in fds yet and gets 0.
            for (size_t i = conns_.size(); i-- > 0;) {
                if (!Step(conns_[i], fds.size() > i + 2 ? fds[i + 2].revents : 0)) {
                    ::close(conns_[i].fd);
                    conns_.erase(conns_.begin() + static_cast<long>(i));
                }
            }
        }
    }

    int listen_ = -1;
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, HttpAnswer> answers_;
    std::map<std::string, int> requests_;
    std::vector<Conn> conns_;  // the server thread's only
};

}  // namespace fc::test
