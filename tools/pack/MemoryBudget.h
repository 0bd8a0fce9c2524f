// The packer's memory limit, measured as memory: the bytes its C++ code
// (and the importer library's) holds allocated, not the address space it
// has reserved. The counting lives in the packer program (its operator new
// and delete); where they are not linked in, nothing is counted and no
// limit applies.
#pragma once

#include <cstddef>
#include <string>

namespace MemoryBudget {

// 0 lifts the limit. Allocations that would pass it fail with
// std::bad_alloc, which the packer reports naming the model.
void SetLimit(std::size_t bytes);
std::size_t Limit();

// Three quarters of the machine's physical memory.
std::size_t DefaultLimit();

std::size_t AllocatedBytes();
std::size_t PeakAllocatedBytes();

// " (the memory limit is 1234 MB)", or "" without a limit: for messages
// about a model that needs more.
std::string LimitText();

// For the counting operator new and delete: true when `bytes` more still
// fit (and then they are counted), false when they would pass the limit.
bool Take(std::size_t bytes);
void Give(std::size_t bytes);

}  // namespace MemoryBudget
