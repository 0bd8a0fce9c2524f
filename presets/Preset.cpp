/*
 * Reads and writes the fields that every preset kind shares, in the fixed order that each kind's
 * record begins with.
 */
#include "Preset.h"

#include "DataStreamFormat.h"

// The caller has already read the type code; fields are read in exactly the order WriteTo writes
// them.
void Preset::ReadFrom(DataStreamReader& in, std::uint32_t /*version*/) {
    userCreated = in.ReadBool();
    name = in.ReadString();
    recordSun = in.ReadBool();
    sunTime = in.ReadRealDouble();
    latitude = in.ReadRealDouble();
    longitude = in.ReadRealDouble();
    sunAzimuth = in.ReadReal();
    objectSet = static_cast<int>(in.ReadU32());
    note = in.ReadString();
}

void Preset::WriteTo(DataStreamWriter& out, std::uint32_t /*version*/) const {
    out.WriteU32(type);
    out.WriteBool(userCreated);
    out.WriteString(name);
    out.WriteBool(recordSun);
    out.WriteReal(sunTime);
    out.WriteReal(latitude);
    out.WriteReal(longitude);
    out.WriteReal(sunAzimuth);
    out.WriteU32(static_cast<std::uint32_t>(objectSet));
    out.WriteString(note);
}

void Preset::Play(IPresetPlaybackHost&) {}

// The smallest record has the type code, two bools, an empty name, four reals, the object set and
// an empty note.
std::size_t Preset::MinimumRecordBytes() {
    return kU32Bytes + kBoolBytes + kEmptyStringBytes + kBoolBytes + 4 * kRealBytes + kU32Bytes +
           kEmptyStringBytes;
}
