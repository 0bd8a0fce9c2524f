/*
 * Turns presets.dat bytes into the document's preset list and back. The layout read is a magic
 * string, a file version, a count, then for each preset a type code followed by the record that
 * preset's ReadFrom consumes. CreatePreset maps the code to the kind of preset. Record layouts
 * follow the scene.dat version passed in, not the file version, which is written as
 * kPresetsFileVersion and ignored when read.
 */
#include "PresetsFile.h"

#include <stdexcept>

#include "CameraAnimationPreset.h"
#include "CameraKeyAnimationPreset.h"
#include "DataStreamFormat.h"
#include "TourAnimationPreset.h"
#include "ViewPreset.h"

const char* const kPresetsFileName = "presets.dat";
const char* const kPresetsFormatError = "Invalid format - presets.dat";

namespace {
constexpr const char* kPresetsMagic = "QXPRESETS";
constexpr std::uint32_t kPresetsFileVersion = 1;
}  // namespace

std::shared_ptr<Preset> CreatePreset(std::uint32_t type) {
    switch (type) {
    case kViewPresetType: return std::make_shared<ViewPreset>();
    case kCameraAnimationPresetType: return std::make_shared<CameraAnimationPreset>();
    case kCameraKeyAnimationPresetType: return std::make_shared<CameraKeyAnimationPreset>();
    case kTourAnimationPresetType: return std::make_shared<TourAnimationPreset>();
    default: return nullptr;
    }
}

PresetList ParsePresets(const std::uint8_t* data, std::size_t size, std::uint32_t sceneVersion) {
    DataStreamReader in(data, size, kPresetsFormatError);
    if (in.ReadString() != kPresetsMagic) in.Fail();
    in.ReadU32();  // file version, not used
    const std::uint32_t count = in.ReadU32();
    // Every preset needs at least Preset::MinimumRecordBytes, so a count the remaining bytes
    // cannot hold fails here, before reserve allocates for it.
    in.RequireRecords(count, Preset::MinimumRecordBytes());
    PresetList presets;
    presets.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // An unknown kind cannot be skipped (its length is unknown), and an
        // empty entry would reach every user of the list: refuse the file.
        std::shared_ptr<Preset> preset = CreatePreset(in.ReadU32());
        if (!preset) in.Fail();
        // Each record is read straight after its type code, so a record that reads too little or
        // too much shifts every later preset.
        preset->ReadFrom(in, sceneVersion);
        presets.push_back(std::move(preset));
    }
    return presets;
}

PresetList ReadPresetsFile(const std::string& workspacePath, std::uint32_t sceneVersion) {
    const std::vector<std::uint8_t> bytes =
        ReadWholeFile(workspacePath + "/" + kPresetsFileName, kPresetsFormatError);
    return ParsePresets(bytes.data(), bytes.size(), sceneVersion);
}

std::vector<std::uint8_t> EncodePresets(const PresetList& presets, std::uint32_t sceneVersion) {
    DataStreamWriter out;
    out.WriteString(kPresetsMagic);
    out.WriteU32(kPresetsFileVersion);
    out.WriteU32(static_cast<std::uint32_t>(presets.size()));
    for (const std::shared_ptr<Preset>& preset : presets) {
        // The count above already promises every entry, so a null one stops the whole encoding
        // instead of producing a short file.
        if (!preset) throw std::invalid_argument("empty preset in the list");
        preset->WriteTo(out, sceneVersion);
    }
    return out.Bytes();
}
