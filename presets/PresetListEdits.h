// The presets panel's edits of the document's preset list, and the naming
// of new views. The panel's rows follow the list one to one.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "PresetsFile.h"
#include "ViewPreset.h"

// True when `name` equals one of `names`, ignoring the case of ASCII letters
// (the list's own text search ignores case).
bool IsPresetNameTaken(const std::vector<std::string>& names, const std::string& name);

// The first of prefix + "1" … prefix + "9999" that is not taken; empty when
// every one is.
std::string DefaultViewName(const std::vector<std::string>& names, const std::string& prefix);

// Inserts at `position`, or appends when the position is at or past the end.
void InsertPreset(PresetList& presets, std::size_t position, std::shared_ptr<Preset> preset);

// Replaces the key-frame animation or tour at `position` by copies of its key
// views (made user-created), in order. Returns the number of key views; 0
// and nothing changed when the preset there has no key views to give.
std::size_t ExplodePreset(PresetList& presets, std::size_t position);

// Removes the given positions (any order, duplicates ignored), highest first.
void DeletePresets(PresetList& presets, std::vector<std::size_t> positions);

// Takes every field of `fresh` into `target`, which keeps its identity in the
// list (the panel's row points at it).
void UpdateViewPreset(ViewPreset& target, const ViewPreset& fresh);
