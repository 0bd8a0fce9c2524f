/*
 * Edits the preset list in place by position and picks names for new views. Name checks ignore the
 * case of ASCII letters, so "View1" and "view1" count as one name.
 */
#include "PresetListEdits.h"

#include <algorithm>
#include <cctype>

#include "CameraKeyAnimationPreset.h"

namespace {
// Different lengths are never equal. The cast to unsigned char keeps tolower defined for bytes
// above 127.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

bool IsPresetNameTaken(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameIgnoringCase(n, name); });
}

std::string DefaultViewName(const std::vector<std::string>& names, const std::string& prefix) {
    // For example, with "View1" and "View2" taken and prefix "View", the result is "View3"; each
    // candidate scans the whole list.
    for (int i = 1; i <= 9999; ++i) {
        const std::string candidate = prefix + std::to_string(i);
        if (!IsPresetNameTaken(names, candidate)) return candidate;
    }
    return std::string();
}

void InsertPreset(PresetList& presets, std::size_t position, std::shared_ptr<Preset> preset) {
    if (position >= presets.size())
        presets.push_back(std::move(preset));
    else
        presets.insert(presets.begin() + static_cast<std::ptrdiff_t>(position), std::move(preset));
}

std::size_t ExplodePreset(PresetList& presets, std::size_t position) {
    if (position >= presets.size()) return 0;
    // Anything that is not a key-frame animation casts to null and is left alone.
    const auto keyed = std::dynamic_pointer_cast<CameraKeyAnimationPreset>(presets[position]);
    // An animation without key views would only vanish: it stays.
    if (!keyed || keyed->keyViews.empty()) return 0;
    PresetList copies;
    for (const ViewPreset& key : keyed->keyViews) {
        auto copy = std::make_shared<ViewPreset>(key);
        copy->userCreated = true;
        copies.push_back(copy);
    }
    // Erase then insert at one position: an animation at row 2 with three key views becomes rows 2
    // to 4, and later rows shift down by two.
    presets.erase(presets.begin() + static_cast<std::ptrdiff_t>(position));
    presets.insert(presets.begin() + static_cast<std::ptrdiff_t>(position), copies.begin(), copies.end());
    return copies.size();
}

void DeletePresets(PresetList& presets, std::vector<std::size_t> positions) {
    // Sorting and deduplicating, then erasing from the highest position down, keeps earlier
    // erasures from shifting a position still to be removed. Positions past the end are skipped.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        if (*it < presets.size()) presets.erase(presets.begin() + static_cast<std::ptrdiff_t>(*it));
}

void UpdateViewPreset(ViewPreset& target, const ViewPreset& fresh) {
    // Assignment keeps the object, so pointers to it stay valid; the note is cleared and the
    // result is marked user-created.
    target = fresh;
    target.note.clear();
    target.userCreated = true;
}
