/*
 * Reads and writes the field groups that preset records share, on the data stream reader and
 * writer. Each Read has a Write that emits the same fields in the same order, and the light layout
 * follows the version passed in, so a record reads back only under the version it was written
 * with.
 */
#include "PresetRecordIo.h"

#include "DataStreamFormat.h"
#include "SceneRecordsFile.h"

Vector3f ReadPresetVector(DataStreamReader& in) {
    Vector3f v;
    v.x = in.ReadReal();
    v.y = in.ReadReal();
    v.z = in.ReadReal();
    return v;
}

void WritePresetVector(DataStreamWriter& out, const Vector3f& v) {
    out.WriteReal(v.x);
    out.WriteReal(v.y);
    out.WriteReal(v.z);
}

Quaternionf ReadPresetQuaternion(DataStreamReader& in) {
    Quaternionf q;
    q.x = in.ReadReal();
    q.y = in.ReadReal();
    q.z = in.ReadReal();
    q.w = in.ReadReal();
    return q;
}

void WritePresetQuaternion(DataStreamWriter& out, const Quaternionf& q) {
    out.WriteReal(q.x);
    out.WriteReal(q.y);
    out.WriteReal(q.z);
    out.WriteReal(q.w);
}

void ReadPresetLights(DataStreamReader& in, std::uint32_t version, std::vector<SceneLight>& lights) {
    const std::uint32_t count = in.ReadU32();
    // The count comes from the file, so it is checked against the bytes left, at this version's
    // smallest light size, before resize allocates anything for it.
    in.RequireRecords(count, MinimumSceneLightBytes(version));
    lights.resize(count);
    for (SceneLight& light : lights) ReadSceneLight(in, version, light);
}

void WritePresetLights(DataStreamWriter& out, std::uint32_t version, const std::vector<SceneLight>& lights) {
    out.WriteU32(static_cast<std::uint32_t>(lights.size()));
    for (const SceneLight& light : lights) WriteSceneLight(out, version, light);
}
