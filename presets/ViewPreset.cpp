/*
 * Reads and writes a view preset's fields after the common preset fields, and plays the preset
 * through ApplyViewPreset. The no-camera flag and the light list exist only from their own
 * scene.dat versions on. MinimumRecordBytes adds up the same fields for a version, counting the
 * light list as its u32 count alone.
 */
#include "ViewPreset.h"

#include "DataStreamFormat.h"
#include "PresetPlayback.h"
#include "PresetRecordIo.h"
#include "SceneRecordsFile.h"

void ViewPreset::ReadFrom(DataStreamReader& in, std::uint32_t version) {
    Preset::ReadFrom(in, version);
    // A record older than the flag has none and reads as having a camera.
    noCamera = version >= kPresetVersionWithNoCamera ? in.ReadBool() : false;
    position = ReadPresetVector(in);
    orientation = ReadPresetQuaternion(in);
    fieldOfView = in.ReadReal();
    speedLevel = static_cast<int>(in.ReadU32());
    eyeHeight = in.ReadReal();
    // Cleared first so that a record without lights never keeps lights read earlier.
    lights.clear();
    if (version >= kPresetVersionWithLights) ReadPresetLights(in, version, lights);
}

void ViewPreset::WriteTo(DataStreamWriter& out, std::uint32_t version) const {
    Preset::WriteTo(out, version);
    if (version >= kPresetVersionWithNoCamera) out.WriteBool(noCamera);
    WritePresetVector(out, position);
    WritePresetQuaternion(out, orientation);
    out.WriteReal(fieldOfView);
    out.WriteU32(static_cast<std::uint32_t>(speedLevel));
    out.WriteReal(eyeHeight);
    if (version >= kPresetVersionWithLights) WritePresetLights(out, version, lights);
}

void ViewPreset::Play(IPresetPlaybackHost& host) { ApplyViewPreset(*this, host); }

std::size_t ViewPreset::MinimumRecordBytes(std::uint32_t version) {
    std::size_t bytes = Preset::MinimumRecordBytes() + 3 * kRealBytes + 4 * kRealBytes + kRealBytes +
                        kU32Bytes + kRealBytes;
    if (version >= kPresetVersionWithNoCamera) bytes += kBoolBytes;
    if (version >= kPresetVersionWithLights) bytes += kU32Bytes;
    return bytes;
}
