// Writing a file the user may already have: the bytes go to a new file in
// the same folder, which is renamed over the old one only when complete, so a
// full disk or any other failed write leaves the old file as it was and no
// half-written one behind.
#pragma once

#include <cstddef>
#include <string>

// Replaces (or creates) `path` with `size` bytes from `data`. A failure
// throws std::runtime_error naming the path and the reason; the file at
// `path` is then unchanged and the temporary file removed. A file replaced
// keeps its permissions; a new one gets the process's default ones.
void ReplaceFileContents(const std::string& path, const void* data, std::size_t size);
