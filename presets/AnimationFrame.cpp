/*
 * Reads and writes one animation frame as a fixed sequence of fields, with the light list only
 * from kPresetVersionWithLights on. ReadFrom and WriteTo must keep the same order.
 * MinimumRecordBytes gives the least size of one record for a version, for checking a frame count
 * against the data.
 */
#include "AnimationFrame.h"

#include "DataStreamFormat.h"
#include "PresetRecordIo.h"
#include "ViewPreset.h"

void AnimationFrame::ReadFrom(DataStreamReader& in, std::uint32_t version) {
    time = in.ReadRealDouble();
    position = ReadPresetVector(in);
    orientation = ReadPresetQuaternion(in);
    fieldOfView = in.ReadReal();
    sunTime = in.ReadRealDouble();
    latitude = in.ReadRealDouble();
    longitude = in.ReadRealDouble();
    sunAzimuth = in.ReadReal();
    objectSet = static_cast<int>(in.ReadU32());
    // Cleared so that a version without lights leaves the list empty rather than keeping earlier
    // contents.
    lights.clear();
    if (version >= kPresetVersionWithLights) ReadPresetLights(in, version, lights);
}

void AnimationFrame::WriteTo(DataStreamWriter& out, std::uint32_t version) const {
    // The double fields are written with the same WriteReal call that ReadRealDouble pairs with on
    // reading.
    out.WriteReal(time);
    WritePresetVector(out, position);
    WritePresetQuaternion(out, orientation);
    out.WriteReal(fieldOfView);
    out.WriteReal(sunTime);
    out.WriteReal(latitude);
    out.WriteReal(longitude);
    out.WriteReal(sunAzimuth);
    out.WriteU32(static_cast<std::uint32_t>(objectSet));
    if (version >= kPresetVersionWithLights) WritePresetLights(out, version, lights);
}

std::size_t AnimationFrame::MinimumRecordBytes(std::uint32_t version) {
    // Thirteen reals: time, three for position, four for orientation, field of view, sun time,
    // latitude, longitude and sun azimuth; plus the object set.
    std::size_t bytes = 13 * kRealBytes + kU32Bytes;
    // Versions with lights add one more 32-bit value.
    if (version >= kPresetVersionWithLights) bytes += kU32Bytes;
    return bytes;
}
