#include "RateLimiter.h"

#include <algorithm>

bool RateLimiter::allow(const std::string& key, std::chrono::steady_clock::time_point now) {
    std::lock_guard lock(mutex_);
    const double perMs = 1.0 / static_cast<double>(std::max<std::int64_t>(limit_.interval.count(), 1));
    auto refilled = [&](const Bucket& b) {
        const double ms = std::chrono::duration<double, std::milli>(now - b.last).count();
        return std::min<double>(limit_.burst, b.tokens + ms * perMs);
    };
    // Full buckets hold nothing worth keeping: forgetting them bounds the table by the clients
    // that were busy lately, not by every client ever seen.
    if (buckets_.size() > 100000)
        std::erase_if(buckets_, [&](const auto& entry) { return refilled(entry.second) >= limit_.burst; });
    auto [it, added] = buckets_.try_emplace(key, Bucket{static_cast<double>(limit_.burst), now});
    Bucket& b = it->second;
    b.tokens = refilled(b);
    b.last = now;
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}
