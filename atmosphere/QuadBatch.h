#pragma once

#include "atmosphere/BackendExports.h"

#include <vector>

namespace Welkin {

class BackendApi;

// A run of quads in one back-end vertex buffer, four vertices each, drawn with
// one call. The buffer grows when a larger run is uploaded and is released with
// the batch (the owning context must be current then).
class QuadBatch {
public:
    explicit QuadBatch(const BackendApi& api);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Replaces the contents; the count must be a multiple of four.
    bool Upload(const std::vector<WelkinVertex>& vertices);
    // Draws every quad with the shader and textures already bound.
    bool Draw() const;
    int QuadCount() const { return count / 4; }

    // Batches alive in the process (for leak checks).
    static int LiveCount();

private:
    const BackendApi& api;
    void* buffer = nullptr;
    int capacity = 0;
    int count = 0;
};

}  // namespace Welkin
