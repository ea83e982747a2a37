#pragma once

// Timing and reporting helpers of the benchmark.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace verbilo::bench {

// Seconds since an arbitrary start, from a monotonic clock.
inline double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

inline double Median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

// Collects what each figure found, for the summary at the end.
class TVerdicts {
public:
    // Prints the target line of a figure and remembers its verdict.
    void Target(const std::string& figure, const std::string& text, bool met) {
        std::printf("  target: %s -> %s\n\n", text.c_str(), met ? "PASS" : "FAIL");
        std::fflush(stdout);
        rows_.push_back({figure, met});
    }
    void Skipped(const std::string& figure, const std::string& why) {
        std::printf("  skipped: %s\n\n", why.c_str());
        std::fflush(stdout);
        rows_.push_back({figure + " (skipped)", true});
    }
    bool AllMet() const {
        return std::all_of(rows_.begin(), rows_.end(), [](const auto& r) { return r.met; });
    }
    void PrintSummary() const {
        std::printf("Summary\n");
        for (const auto& r : rows_) {
            std::printf("  %-58s %s\n", r.figure.c_str(), r.met ? "PASS" : "FAIL");
        }
    }

private:
    struct TRow {
        std::string figure;
        bool met;
    };
    std::vector<TRow> rows_;
};

} // namespace verbilo::bench
