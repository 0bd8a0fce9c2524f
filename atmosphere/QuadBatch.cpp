/*
 * Owns one back-end vertex buffer through BackendApi calls, allocating a new one only when an
 * upload outgrows it. A file-level counter tracks how many batches are alive.
 */
#include "atmosphere/QuadBatch.h"

#include "atmosphere/BackendApi.h"

namespace Welkin {

namespace {
int liveBatches = 0;
}

QuadBatch::QuadBatch(const BackendApi& a) : api(a) { ++liveBatches; }

QuadBatch::~QuadBatch() {
    if (buffer) api.ReleaseVertexBuffer(buffer);
    --liveBatches;
}

int QuadBatch::LiveCount() { return liveBatches; }

bool QuadBatch::Upload(const std::vector<WelkinVertex>& vertices) {
    const int n = static_cast<int>(vertices.size());
    if (n % 4 != 0) return false;
    if (n > capacity || !buffer) {
        if (buffer) api.ReleaseVertexBuffer(buffer);
        // Room to grow a little without a new buffer each time a cloud gains particles.
        capacity = n + n / 4 + 4;
        capacity -= capacity % 4;
        buffer = api.AllocateVertexBuffer(capacity);
        if (!buffer) {
            // After a failed allocation, both sizes are zero, so Draw returns false and the next
            // Upload tries to allocate again.
            capacity = count = 0;
            return false;
        }
    }
    count = n;
    // An empty upload keeps the buffer and sets count to 0, so Draw draws nothing.
    return n == 0 || api.UpdateVertexBuffer(buffer, 0, n, vertices.data()) != 0;
}

bool QuadBatch::Draw() const {
    if (!buffer || count == 0) return false;
    if (!api.SetVertexBuffer(buffer)) return false;
    const bool ok = api.DrawQuads(0, count) != 0;
    api.UnsetVertexBuffer(buffer);
    return ok;
}

}  // namespace Welkin
