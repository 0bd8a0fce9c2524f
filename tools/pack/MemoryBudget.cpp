/*
 * Keeps three process-wide atomic counters: the limit, the bytes currently counted and the highest
 * count reached. Take and Give adjust the count on behalf of the allocation hooks, and Take alone
 * enforces the limit. The other functions only set or read the values, and a limit of 0 means
 * none.
 */
#include "MemoryBudget.h"

#include <unistd.h>

#include <atomic>

namespace MemoryBudget {
namespace {

std::atomic<std::size_t> gLimit{0};
std::atomic<std::size_t> gAllocated{0};
std::atomic<std::size_t> gPeak{0};

}  // namespace

void SetLimit(std::size_t bytes) { gLimit = bytes; }
std::size_t Limit() { return gLimit; }

std::size_t DefaultLimit() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // When the memory size cannot be read, the default falls back to 4096 MB.
    if (pages <= 0 || pageSize <= 0) return std::size_t(4096) << 20;
    // Three quarters is taken of the page count, e.g. 4,000,000 pages of 4096 bytes gives
    // 3,000,000 pages, about 11.4 GiB.
    return static_cast<std::size_t>(pages) / 4 * 3 * static_cast<std::size_t>(pageSize);
}

std::size_t AllocatedBytes() { return gAllocated; }
std::size_t PeakAllocatedBytes() { return gPeak; }

std::string LimitText() {
    const std::size_t limit = gLimit;
    if (limit == 0) return "";
    return " (the memory limit is " + std::to_string(limit >> 20) + " MB; see --memory-limit)";
}

bool Take(std::size_t bytes) {
    const std::size_t now = gAllocated.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    const std::size_t limit = gLimit.load(std::memory_order_relaxed);
    // The bytes are added first and given back when the total passes the limit, so each Take is
    // one atomic step. A racing Take can briefly see bytes that are then returned and fail early.
    if (limit != 0 && now > limit) {
        gAllocated.fetch_sub(bytes, std::memory_order_relaxed);
        return false;
    }
    std::size_t peak = gPeak.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads peak, so the loop ends once peak is at least now,
    // whichever thread raised it.
    while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return true;
}

void Give(std::size_t bytes) { gAllocated.fetch_sub(bytes, std::memory_order_relaxed); }

}  // namespace MemoryBudget
