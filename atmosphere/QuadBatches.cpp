#include "atmosphere/QuadBatches.h"

namespace Welkin {

QuadBatches::QuadBatches(const BackendApi& api) : batch(api) {}

void QuadBatches::Clear() {
    sources.clear();
    quads.clear();
}

void QuadBatches::Add(const Source& source, const std::vector<WelkinVertex>& q) {
    sources.push_back(source);
    quads.push_back(&q);
}

bool QuadBatches::SameRun(const std::vector<Source>& before, const std::vector<Source>& now, Vector3& shift) {
    if (before.size() != now.size() || now.empty()) return false;
    shift = now.front().base - before.front().base;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i].key != before[i].key || now[i].version != before[i].version) return false;
        if ((now[i].base - before[i].base - shift).SquaredLength() > 1e-6) return false;
    }
    return true;
}

bool QuadBatches::Prepare(Vector3& origin) {
    if (sources.empty()) return false;
    Vector3 shift;
    if (SameRun(uploaded, sources, shift) && batch.QuadCount() > 0) {
        origin = uploadedOrigin + shift;
        return true;
    }
    // Positions relative to the first source's base: single-precision floats
    // keep millimetres over the tens of kilometres a layer spans.
    origin = sources.front().base;
    staging.clear();
    std::size_t total = 0;
    for (const auto* q : quads) total += q->size();
    staging.reserve(total);
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const Vector3 d = sources[s].base - origin;
        const float dx = static_cast<float>(d.x), dy = static_cast<float>(d.y), dz = static_cast<float>(d.z);
        for (WelkinVertex v : *quads[s]) {
            v.x += dx, v.y += dy, v.z += dz;
            staging.push_back(v);
        }
    }
    ++uploads;
    if (!batch.Upload(staging)) {
        uploaded.clear();
        return false;
    }
    uploaded = sources;
    uploadedOrigin = origin;
    return true;
}

}  // namespace Welkin
