// A stored view: camera pose and lens, walking parameters and the lights of
// the object set at the time it was made.
#pragma once

#include <vector>

#include "Preset.h"
#include "SceneRecords.h"

class ViewPreset : public Preset {
public:
    ViewPreset() : Preset(kViewPresetType) {}

    void ReadFrom(DataStreamReader& in, std::uint32_t version) override;
    void WriteTo(DataStreamWriter& out, std::uint32_t version) const override;

    // Applies the view with its transition.
    void Play(IPresetPlaybackHost& host) override;

    static std::size_t MinimumRecordBytes(std::uint32_t version);

    bool noCamera = false;  // stored from version 1001 on
    Vector3f position;
    Quaternionf orientation;  // w, x, y, z in memory; x, y, z, w in the file
    float fieldOfView = 0;
    int speedLevel = 0;
    float eyeHeight = 0;
    std::vector<SceneLight> lights;  // stored from version 2003 on
};

// Versions of scene.dat from which view records carry these fields.
constexpr std::uint32_t kPresetVersionWithNoCamera = 1001;
constexpr std::uint32_t kPresetVersionWithLights = 2003;
