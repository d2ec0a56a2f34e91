#pragma once
// The durations of a benchmark's frames, for the worst frame and the
// percentiles of a case, and the clock that times them. Room for the frames is taken up front, so
// adding one does not allocate within the capacity given.

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace fc::bench {

// CPU time of the calling thread, in seconds: a frame's cost without the
// time other processes held the core.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1.0e-9;
}

class FrameTimes {
  public:
    explicit FrameTimes(size_t capacity) { seconds_.reserve(capacity); }

    void Add(double seconds) { seconds_.push_back(seconds); }

    // The duration at or below which fraction `p` of the frames took, in
    // microseconds (0 without frames). [p: 0..1]
    double PercentileMicros(double p) const {
        if (seconds_.empty()) return 0.0;
        std::vector<double> sorted = seconds_;
        std::sort(sorted.begin(), sorted.end());
        const double clamped = std::clamp(p, 0.0, 1.0);
        const size_t at =
            static_cast<size_t>(clamped * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[at] * 1.0e6;
    }

    double MaxMicros() const {
        return seconds_.empty() ? 0.0 : *std::max_element(seconds_.begin(), seconds_.end()) * 1.0e6;
    }

  private:
    std::vector<double> seconds_;
};

}  // namespace fc::bench
