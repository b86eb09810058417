#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

/// How often one client may submit: a bucket of `burst` that refills one every `interval`.
struct RateLimit {
    int burst = 5;
    std::chrono::milliseconds interval{10000};
};

/// Token buckets by key (an install id, an address), in this process's memory: behind a load
/// balancer each server counts the share it sees.
class RateLimiter {
public:
    explicit RateLimiter(RateLimit limit) : limit_(limit) {}
    /// Takes one token for the key; false when it has none left.
    bool allow(const std::string& key, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    RateLimit limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};
