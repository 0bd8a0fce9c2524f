/*
 * Stores a camera animation as the base preset's data, a frame count and the frames. Play keeps
 * the busy state with a scope object for the whole run. It then hands the frames to
 * PlayAnimationFrames through the overridable PlayFrames.
 */
#include "CameraAnimationPreset.h"

#include "DataStreamFormat.h"
#include "IPresetPlaybackHost.h"
#include "PresetPlayback.h"

void CameraAnimationPreset::ReadFrom(DataStreamReader& in, std::uint32_t version) {
    Preset::ReadFrom(in, version);
    const std::uint32_t count = in.ReadU32();
    // The count goes to RequireRecords with the version's minimum record size before any frame is
    // allocated.
    in.RequireRecords(count, AnimationFrame::MinimumRecordBytes(version));
    frames.assign(count, AnimationFrame());
    for (AnimationFrame& frame : frames) frame.ReadFrom(in, version);
}

void CameraAnimationPreset::WriteTo(DataStreamWriter& out, std::uint32_t version) const {
    Preset::WriteTo(out, version);
    out.WriteU32(static_cast<std::uint32_t>(frames.size()));
    for (const AnimationFrame& frame : frames) frame.WriteTo(out, version);
}

void CameraAnimationPreset::Play(IPresetPlaybackHost& host) {
    if (frames.empty()) return;
    PlaybackBusyScope busy(host);
    bool aborted = false;
    // The step count and the aborted flag are not used here.
    PlayFrames(host, aborted);
}

int CameraAnimationPreset::PlayFrames(IPresetPlaybackHost& host, bool& aborted) {
    return PlayAnimationFrames(*this, host, aborted);
}
