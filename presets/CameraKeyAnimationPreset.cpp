/*
 * Reads and writes a key-frame animation record. It holds the base animation fields, then a count,
 * then each key view as a whole view record with its own type code.
 */
#include "CameraKeyAnimationPreset.h"

#include "DataStreamFormat.h"

void CameraKeyAnimationPreset::ReadFrom(DataStreamReader& in, std::uint32_t version) {
    CameraAnimationPreset::ReadFrom(in, version);
    const std::uint32_t count = in.ReadU32();
    // The count is bounded by the bytes each view record needs before the vector is sized.
    in.RequireRecords(count, ViewPreset::MinimumRecordBytes(version));
    keyViews.assign(count, ViewPreset());
    for (ViewPreset& key : keyViews) {
        in.ReadU32();  // each key view repeats its own type code; it is always a view
        key.ReadFrom(in, version);
    }
}

void CameraKeyAnimationPreset::WriteTo(DataStreamWriter& out, std::uint32_t version) const {
    CameraAnimationPreset::WriteTo(out, version);
    out.WriteU32(static_cast<std::uint32_t>(keyViews.size()));
    // Each view's WriteTo puts its type code first, which is the code ReadFrom reads and drops.
    for (const ViewPreset& key : keyViews) key.WriteTo(out, version);
}
