// The base of every stored preset: a view or a camera animation, with the
// fields every kind shares. Kinds are told apart by their type code, which
// is also the first field of each record in presets.dat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class DataStreamReader;
class DataStreamWriter;
class IPresetPlaybackHost;

enum PresetType : std::uint32_t {
    kViewPresetType = 0,
    kCameraAnimationPresetType = 1,
    kCameraKeyAnimationPresetType = 2,
    kTourAnimationPresetType = 3,
};

class Preset {
public:
    explicit Preset(PresetType presetType) : type(presetType) {}
    virtual ~Preset() = default;

    // Reads the record after its type code, in the layout of the document's
    // scene.dat version (fields newer than `version` are absent).
    virtual void ReadFrom(DataStreamReader& in, std::uint32_t version);

    // Writes the whole record, type code first, in the layout of `version`.
    virtual void WriteTo(DataStreamWriter& out, std::uint32_t version) const;

    // Plays the preset in the running program; the base kind does nothing.
    // The caller sets skipTransition first.
    virtual void Play(IPresetPlaybackHost& host);

    // Smallest encoded size of one record of this kind, type code included;
    // bounds the counts read from a file before anything is allocated.
    static std::size_t MinimumRecordBytes();

    bool userCreated = true;
    bool skipTransition = false;  // run time only
    PresetType type;
    std::string name;
    bool recordSun = false;
    double sunTime = 0;
    double latitude = 0;
    double longitude = 0;
    float sunAzimuth = 0;
    int objectSet = 0;
    std::string note;
};
