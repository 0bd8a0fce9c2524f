// The scene description a package is built from (JSON; see README.md).
// Parsing resolves conveniences (look-at points, degrees, object sets that
// extend others) so that the packer works on plain records.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MeshOperations.h"
#include "SeasonTextures.h"
#include "PresetsFile.h"
#include "SceneRecords.h"
#include "SceneSettings.h"

// A file on disk, or an entry of a zip library (a furniture library).
struct SourceFile {
    std::string path;     // on disk, or the library
    std::string entry;    // inside the library; empty for a plain file
    bool InLibrary() const { return !entry.empty(); }
    std::string Describe() const { return InLibrary() ? path + ":" + entry : path; }
};

struct ModelDescription {
    std::string name;        // mesh resource name
    SourceFile file;         // the model file (unset for billboards)
    std::string catalogueId; // look the model, its size and rotation up in the library's catalogue
    std::optional<std::array<float, 3>> size;  // fit the bounding box (width, height, depth); 0 keeps proportion
    float unitScale = 1;     // applied to the file's coordinates first
    Matrix4f rotation = IdentityMatrix();  // applied after unitScale, before fitting
    bool twoSided = false;
    bool importerOnly = false;  // "reader": "importer": read with the general importer even where a better reader exists
    bool keepSpaces = false;    // "ifcSpaces": keep a building file's room volumes (drawn, never collided with)
    std::map<std::string, std::string> materialNames;  // file's material name -> authored name
    std::string materialNamePrefix;                    // prepended to every authored name
    std::string edgesMesh;    // also make a line mesh of the drawn edges with this name
    float creaseDegrees = 30;
    std::array<float, 3> edgeColour{0.1f, 0.1f, 0.1f};
    // Camera-facing plant quads (the mesh name must contain "Billboards").
    std::vector<BillboardQuad> billboards;
    SourceFile billboardTexture;
    // Season variants of the model's textures, for spring, summer, autumn and
    // winter ("seasons"); empty when the model has none.
    std::vector<SeasonLook> seasonLooks;
};

struct PresetTemplate {
    std::shared_ptr<Preset> preset;
    bool copySetLights = false;  // a view that takes the lights of its object set
};

struct OverlayDescription {
    CustomOverlay settings;
    SourceFile image;           // image overlays
    std::string renderFontFile; // text overlays: the font used to draw the picture
};

// Names that become file names (mesh resources, "<name>.mesh") must stay
// one plain file name: not empty, no folder separators, not "." or "..",
// no control characters, at most 200 bytes. Throws PackError naming `what`.
void ValidateFileName(const std::string& name, const std::string& what);

// An entry of a library archive: a relative path that stays inside it.
void ValidateLibraryEntry(const std::string& entry);

struct PackDescription {
    std::string baseDirectory;  // relative paths are taken from here
    std::uint32_t version = kCurrentSceneVersion;
    // The length unit of the description and of the package it makes:
    // "centimetre" (1) or "metre" (0.01). Furniture catalogues give their
    // sizes in centimetres; defaults of lengths are converted with it too.
    float unitsPerCentimetre = 1;
    std::vector<ModelDescription> models;
    std::vector<ObjectSet> objectSets;
    std::vector<PresetTemplate> presets;
    SceneSettings settings;
    bool hasHomeCamera = false;  // the settings place the home camera (position or orientation)
    bool hasHitDepth = false;    // the settings give ConstTable's HitDepth
    bool hasPlace = false;       // the settings give ObserverLatitude or ObserverLongitude
    bool hasSunAzimuth = false;  // the settings give SunAzimuth
    std::vector<OverlayDescription> overlays;
    std::map<std::string, std::string> extraNames;  // further authored names for the name map

    // Throws PackError naming the description file and the offending item.
    static PackDescription Parse(const std::string& jsonText, const std::string& baseDirectory);
    static PackDescription Load(const std::string& path);
};
