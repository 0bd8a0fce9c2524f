/*
 * Merges several sources' quad runs into one reused QuadBatch per run. Each frame, Clear and Add
 * collect sources and their vertex arrays, which are held by pointer and so must outlive Prepare.
 * Prepare reuses a slot whose uploaded run still matches or rebuilds one. Draw draws the prepared
 * slot, and EndFrame discards slots that no Prepare used this frame.
 */
#include "atmosphere/QuadBatches.h"

#include <algorithm>

namespace Welkin {

QuadBatches::QuadBatches(const BackendApi& a) : api(a) {}

void QuadBatches::Clear() {
    sources.clear();
    quads.clear();
}

void QuadBatches::Add(const Source& source, const std::vector<WelkinVertex>& q) {
    sources.push_back(source);
    quads.push_back(&q);
}

// Runs match when every source has the same key and version and all bases moved by one common
// shift, so the old vertices are still right relative to a shifted origin. A deviation larger than
// 0.001 in length breaks the match.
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
    prepared = -1;
    if (sources.empty()) return false;
    Vector3 shift;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        // Slots already claimed this frame are skipped, so the same run prepared twice in one
        // frame gets a second buffer.
        if (slot.used || !SameRun(slot.uploaded, sources, shift) || slot.batch->QuadCount() == 0) continue;
        slot.used = true;
        prepared = static_cast<int>(i);
        // The origin follows the shift. For example, if every base moved 5 east, the old buffer is
        // drawn with its origin 5 further east.
        origin = slot.origin + shift;
        return true;
    }
    // A free buffer, one that held this run's first source before if any
    // (the same run changed a little), else a new one.
    int chosen = -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].used) continue;
        if (chosen < 0) chosen = static_cast<int>(i);
        if (!slots[i].uploaded.empty() && slots[i].uploaded.front().key == sources.front().key) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    if (chosen < 0) {
        slots.emplace_back();
        slots.back().batch = std::make_unique<QuadBatch>(api);
        chosen = static_cast<int>(slots.size()) - 1;
    }
    Slot& slot = slots[chosen];
    slot.used = true;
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
    // uploads counts every rebuild, including ones that fail.
    ++uploads;
    if (!slot.batch->Upload(staging)) {
        // Clearing the record means this slot can never falsely match the run whose upload failed.
        slot.uploaded.clear();
        return false;
    }
    slot.uploaded = sources;
    slot.origin = origin;
    prepared = chosen;
    return true;
}

bool QuadBatches::Draw() const { return prepared >= 0 && slots[prepared].batch->Draw(); }

int QuadBatches::QuadCount() const { return prepared >= 0 ? slots[prepared].batch->QuadCount() : 0; }

void QuadBatches::EndFrame() {
    // Dropping unused slots destroys their QuadBatch, which releases its buffer. The remaining
    // slots are marked unused for the next frame.
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.used; }), slots.end());
    for (Slot& slot : slots) slot.used = false;
    prepared = -1;
}

}  // namespace Welkin
