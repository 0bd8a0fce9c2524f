#pragma once
// How the tree build reports its timing to the program's profile table,
// without depending on it. Either hook may be empty.

#include <functional>
#include <string>

struct ProfileHooks {
  std::function<void(const std::string& section)> begin;
  std::function<void(const std::string& section)> end;
};

// Name of the profiled section around the tree build, as it appears in the log.
inline constexpr const char* kCollisionBuildSection = "ipprKDTreeBuildAlloc()";
