/*
 * Packs a scene description into one package: each model is read, fitted and written as mesh files
 * with a shared material script into an inner scene.zip, and the scene records, settings, presets,
 * name map and overlays go beside it. PackScene creates a PackRun whose Run calls the steps in a
 * fixed order, each using what the earlier ones left in its members. A model's meshes, materials,
 * textures and names are staged and committed only when the whole model succeeded, and restored
 * from snapshots when it fails. Intermediate files live in a scratch folder removed when the run
 * ends.
 */
#include "Packer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <OgreException.h>

#include "DataStreamFormat.h"
#include "FurnitureCatalogue.h"
#include "GuidString.h"
#include "HomeView.h"
#include "MaterialScriptWriter.h"
#include "MemoryBudget.h"
#include "ModelChunker.h"
#include "ModelImporter.h"
#include "ModelReading.h"
#include "NameMapFile.h"
#include "OgreMeshWriter.h"
#include "PackError.h"
#include "PoseMath.h"
#include "SceneRecordsFile.h"
#include "SceneSettingsFile.h"
#include "ScratchCleanup.h"
#include "TextImageRenderer.h"
#include "SeasonTextures.h"
#include "TextureInspector.h"
#include "ViewPreset.h"
#include "WorkspaceFiles.h"
#include "ZipArchiveWriter.h"

namespace {

// The one material script inside scene.zip; it holds the materials of every committed model and is
// written after BuildMeshes, so rolled-back models add nothing to it.
constexpr const char* kMaterialScriptName = "scene.material";

// A private folder for the intermediate files, removed with everything in it.
class ScratchDirectory {
public:
    // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the folder,
    // which is why the pattern is edited through data(); the path is then registered with
    // ScratchCleanup, and the slot returned is what the destructor hands back.
    ScratchDirectory() {
        std::string pattern = TemporaryDirectory() + "/tessarine-pack-XXXXXX";
        if (!mkdtemp(pattern.data())) throw PackError("cannot create a temporary folder in " + TemporaryDirectory());
        path_ = pattern;
        slot_ = ScratchCleanup::Remember(path_);
    }
    // Removes the folder and all it holds, then drops the registration; a PackRun whose
    // constructor or Run throws still unwinds through here, so no scratch files outlive the run.
    ~ScratchDirectory() {
        RemoveDirectoryTree(path_);
        ScratchCleanup::Forget(slot_);
    }
    // Copies are deleted because two owners would remove the same folder twice.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    // Stays -1 until the constructor has registered the path.
    int slot_ = -1;
};

// Text after the last slash, or the whole path when it has none: "a/b/c.obj" gives "c.obj".
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the trailing slash so the result works as an entry prefix: "models/chair/chair.obj" gives
// "models/chair/", and an entry with no slash gives "".
std::string DirectoryPrefix(const std::string& entry) {
    const std::size_t slash = entry.find_last_of('/');
    return slash == std::string::npos ? "" : entry.substr(0, slash + 1);
}

// Texture extensions as four characters with the dot: the viewer recognises
// generated texture names by their length.
std::string TextureExtension(const std::string& name) {
    // Worked cases: "Leaf.JPEG" lowers to ".jpeg" and becomes ".jpg"; "bark.png" stays ".png";
    // "a.webp" and "a.gz" give "" because their extensions are not four characters; a name with no
    // dot gives "". An empty result means the type is not supported.
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return "";
    std::string ext = name.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".jpeg") return ".jpg";
    if (ext == ".tiff") return ".tif";
    return ext.size() == 4 ? ext : "";
}

// Messages about files unpacked from a library name the library entry.
std::string NameSource(std::string text, const std::string& localPath, const SourceFile& source) {
    // Local files keep their text. Otherwise every occurrence of the unpacked path is swapped for
    // the library's description of the entry; the search resumes one past the replaced start so
    // the loop moves on.
    if (!source.InLibrary()) return text;
    for (std::size_t at = text.find(localPath); at != std::string::npos; at = text.find(localPath, at + 1))
        text.replace(at, localPath.size(), source.Describe());
    return text;
}

// Reads the whole file in binary; a path that cannot be opened becomes a PackError naming it,
// which callers either pass on or turn into a warning.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PackError(path + ": cannot be read");
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Unpacks the parts of furniture libraries the description uses and reads
// their catalogues, each library once.
class LibraryFiles {
public:
    // directory_ is the parent folder; each library gets a subfolder named after the library
    // file's base name.
    explicit LibraryFiles(std::string directory) : directory_(std::move(directory)) {}

    // Loads a catalogue on first request and caches it by library path, so models from one library
    // read its catalogue once; the returned reference stays valid because std::map never moves its
    // nodes.
    const FurnitureCatalogue& Catalogue(const std::string& library) {
        auto it = catalogues_.find(library);
        if (it == catalogues_.end()) it = catalogues_.emplace(library, FurnitureCatalogue::Load(library)).first;
        return it->second;
    }

    // A model needs its whole folder (materials, textures); a picture only itself.
    void Need(const SourceFile& file, bool withFolder) {
        // Files outside a library are read in place and need nothing. Requests collect in a set
        // per library, so a folder or picture asked for by several models is requested once.
        if (file.InLibrary()) wanted_[file.path].insert(withFolder ? DirectoryPrefix(file.entry) : file.entry);
    }

    // Must run after every Need call: each library is opened once with all its wanted prefixes and
    // entries, and the paths LocalPath gives exist only once this has run.
    void ExtractAll(const std::function<void(const std::string&)>& log) {
        for (auto& [library, prefixes] : wanted_) {
            const std::string target = Folder(library);
            const std::vector<std::string> list(prefixes.begin(), prefixes.end());
            const std::size_t files = ExtractZipEntries(library, list, target);
            if (log) log("unpacked " + std::to_string(files) + " files from " + library);
        }
    }

    // Mirrors the layout ExtractAll writes: "<directory>/<library base name>/<entry>" for library
    // files, the path itself otherwise.
    std::string LocalPath(const SourceFile& file) const {
        return file.InLibrary() ? Folder(file.path) + "/" + file.entry : file.path;
    }

private:
    std::string Folder(const std::string& library) const { return directory_ + "/" + BaseName(library); }

    std::string directory_;
    std::map<std::string, FurnitureCatalogue> catalogues_;
    // Library path -> entries and folder prefixes to unpack from it.
    std::map<std::string, std::set<std::string>> wanted_;
};

// What PrepareModels learns about a model before any file is read: the file to read (with the
// catalogue's entry filled in), the size to fit to and the import transform.
struct PreparedModel {
    const ModelDescription* description = nullptr;
    SourceFile file;
    std::array<float, 3> size{0, 0, 0};
    // When set, LoadModel scales the mesh to size and fails the model if it is flat.
    bool fit = false;
    // The catalogue's rotation combined with the model's unit scale and own rotation, handed to
    // the importer.
    Matrix4f transform = IdentityMatrix();
    std::string failure;  // set when preparing it failed (catalogue look-up)
};

// An entry of scene.zip that waits until its whole model has succeeded, so
// that a model left out leaves nothing behind.
struct StagedEntry {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string file;  // written from this file when set
    // Passed to the zip writer with the entry; set for JPEG and PNG data.
    bool store = false;
};

// Statistics of a staged mesh, copied into the run's maps and report only when its model is
// committed.
struct StagedMesh {
    std::string name;
    Bounds3 bounds;
    std::vector<std::array<float, 3>> outline;  // points that frame the mesh (see OutlinePoints)
    std::size_t triangles = 0;
    std::size_t lineSegments = 0;
    std::size_t subMeshes = 0;
};

// Points that frame a mesh for the home camera: the extreme vertices along
// the axes and the box diagonals, and an even sample of the others.
std::vector<std::array<float, 3>> OutlinePoints(const PackMesh& mesh) {
    // Sampling keeps about kSample points whatever the size: 10000 vertices give stride 4 and 2500
    // sampled points, while fewer than 4096 vertices give stride 1 and keep every vertex.
    constexpr std::size_t kSample = 2048;
    const std::size_t vertices = mesh.VertexCount();
    const std::size_t stride = std::max<std::size_t>(1, vertices / kSample);
    // Three axes, four box diagonals and six face diagonals; each direction's lowest and highest
    // projection gives two extreme points, 26 in all, so opposite directions need no entries of
    // their own.
    static const float kDirections[13][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},  {1, 1, 1},  {1, 1, -1},
                                             {1, -1, 1}, {-1, 1, 1}, {1, 1, 0}, {1, -1, 0}, {1, 0, 1},
                                             {1, 0, -1}, {0, 1, 1},  {0, 1, -1}};
    std::array<float, 13> low, high;
    low.fill(1e30f);
    high.fill(-1e30f);
    std::array<std::array<float, 3>, 13> lowPoint{}, highPoint{};
    std::vector<std::array<float, 3>> points;
    std::size_t index = 0;
    for (const PackSubMesh& sub : mesh.subMeshes)
        for (std::size_t v = 0; v + 2 < sub.positions.size(); v += 3, ++index) {
            const std::array<float, 3> p = {sub.positions[v], sub.positions[v + 1], sub.positions[v + 2]};
            for (int d = 0; d < 13; ++d) {
                const float along = p[0] * kDirections[d][0] + p[1] * kDirections[d][1] + p[2] * kDirections[d][2];
                if (along < low[d]) low[d] = along, lowPoint[d] = p;
                if (along > high[d]) high[d] = along, highPoint[d] = p;
            }
            if (index % stride == 0) points.push_back(p);
        }
    // A mesh with no vertices has no extremes; returning here keeps the 1e30 sentinels out of the
    // outline.
    if (index == 0) return points;
    // Extreme points follow the sample and may repeat sampled ones.
    points.insert(points.end(), lowPoint.begin(), lowPoint.end());
    points.insert(points.end(), highPoint.begin(), highPoint.end());
    return points;
}

// Holds everything one packing run builds up; its methods must be called in the order Run uses,
// since later steps read the maps that BuildMeshes and CommitStaged fill.
class PackRun {
public:
    // A version of 0 in the options means the description's own version is used. libraries_ reads
    // scratch_.path() here, which works only because scratch_ is declared, and so constructed,
    // before libraries_.
    PackRun(const PackDescription& description, const PackOptions& options)
        : d_(description), options_(options), version_(options.version ? options.version : description.version),
          libraries_(options.extractDirectory.empty() ? scratch_.path() + "/libraries" : options.extractDirectory) {
        // Checked before any model is looked up or read, so a bad version fails at once.
        if (version_ < kOldestSceneVersion || version_ > kCurrentSceneVersion)
            throw PackError("version " + std::to_string(version_) + " is outside 1000..2004");
    }

    PackReport Run(const std::string& outputPath);

private:
    // Both callbacks are optional; an empty one is skipped.
    void Log(const std::string& line) const {
        if (options_.log) options_.log(line);
    }
    // A warning goes to three places: the report, the log with a prefix, and the warning callback.
    void Warn(const std::string& line) {
        report_.warnings.push_back(line);
        Log("warning: " + line);
        if (options_.warning) options_.warning(line);
    }

    void PrepareModels();
    void BuildMeshes(ZipArchiveWriter& sceneZip);
    PackMesh LoadModel(const PreparedModel& p, ModelSummary& summary);
    void StageMesh(PackMesh mesh);
    void StageMesh(PackMesh mesh, const std::vector<PackMaterial>& materials, std::vector<std::string>& materialNames);
    void StageChunks(PackMesh mesh, std::vector<std::string>& chunkNames);
    void CommitStaged(ZipArchiveWriter& sceneZip);
    void WarnAboutSize(const ModelDescription& model, const PackMesh& mesh, const std::string& source);
    std::string MaterialFor(const PackMaterial& material);
    std::string TextureFor(PackMaterial& material);
    void AddSeasonTextures(const std::string& guid, const std::string& key, const std::vector<std::uint8_t>& bytes);
    void PlaceHomeCamera(const std::vector<ObjectSet>& sets, SceneSettings& settings);
    std::vector<ObjectSet> CompleteObjectSets();
    void ComputeWorldBounds(const std::vector<ObjectSet>& sets, SceneSettings& settings);
    void TakePlaceFromModels(SceneSettings& settings);
    PresetList BuildPresets(const std::vector<ObjectSet>& sets);
    void AddOverlays(ZipArchiveWriter& package, SceneSettings& settings);

    // References: the description and options must outlive the run, as they do inside PackScene.
    const PackDescription& d_;
    const PackOptions& options_;
    // The scene version used for every encoded file of the package.
    std::uint32_t version_;
    // Must stay declared before libraries_ (see the constructor).
    ScratchDirectory scratch_;
    LibraryFiles libraries_;
    std::vector<PreparedModel> prepared_;
    // meshBounds_, meshOutlines_ and meshTriangles_ are filled only by CommitStaged, so they hold
    // committed meshes only; CompleteObjectSets uses meshBounds_ to tell whether a mesh name
    // exists.
    std::map<std::string, Bounds3> meshBounds_;
    std::map<std::string, std::vector<std::array<float, 3>>> meshOutlines_;
    std::map<std::string, std::size_t> meshTriangles_;
    std::map<std::string, std::vector<std::string>> chunksOfModel_;  // a chunked model's meshes, in order
    // Model and edge-mesh names left out; their instances are dropped from the object sets.
    std::set<std::string> failedModels_;
    std::vector<std::pair<std::string, ModelPlace>> places_;  // models that say where they stand, in description order
    // Copied by value as a snapshot before each model.
    MaterialScriptWriter materials_;
    std::map<std::string, std::string> textureByKey_;   // source file -> archive name, "" when unusable
    // Archive texture name -> whether it has alpha, so a material reusing a cached texture gets
    // the same alpha test.
    std::map<std::string, bool> alphaByTexture_;
    const ModelDescription* currentModel_ = nullptr;  // the model being packed
    std::set<std::string> plantKeys_;                // keys of the plant rows so far
    // GUID names of materials, textures and chunks mapped to the names the user knows.
    NameMap nameMap_;
    PackReport report_;
    // Entries and meshes of the model being packed, emptied by CommitStaged or discarded when the
    // model fails.
    std::vector<StagedEntry> staged_;
    std::vector<StagedMesh> stagedMeshes_;
};

// Pushes exactly one PreparedModel per model in description order, failed or not, so BuildMeshes
// reports them all. A missing or invalid catalogue entry throws at once unless skipBrokenModels is
// set; then the failure is stored and raised later inside BuildMeshes' per-model handling.
void PackRun::PrepareModels() {
    for (const ModelDescription& model : d_.models) {
        PreparedModel p;
        p.description = &model;
        p.file = model.file;
        if (!model.catalogueId.empty()) {
            // For catalogue models the file path is the library itself; its catalogue is read once
            // for all of them.
            const FurnitureCatalogue& catalogue = libraries_.Catalogue(model.file.path);
            auto it = catalogue.entries.find(model.catalogueId);
            if (it == catalogue.entries.end()) {
                p.failure = model.file.path + ": no catalogue entry '" + model.catalogueId + "'";
                if (!options_.skipBrokenModels) throw PackError(p.failure);
                prepared_.push_back(p);
                continue;
            }
            const CatalogueEntry& entry = it->second;
            try {
                ValidateLibraryEntry(entry.model);
            } catch (const PackError& e) {
                p.failure = model.file.path + ": catalogue entry '" + model.catalogueId + "': " + e.what();
                if (!options_.skipBrokenModels) throw PackError(p.failure);
                prepared_.push_back(p);
                continue;
            }
            p.file.entry = entry.model;
            // Catalogue sizes are in centimetres: an 80 cm depth in a description with 10 units
            // per centimetre becomes 800.
            for (int i = 0; i < 3; ++i) p.size[i] = entry.size[i] * d_.unitsPerCentimetre;
            p.fit = true;
            if (entry.hasRotation) {
                const auto& r = entry.modelRotation;
                // The catalogue's 3x3 rotation fills the upper-left of a 4x4 matrix row by row,
                // with no translation.
                p.transform = {r[0], r[1], r[2], 0, r[3], r[4], r[5], 0, r[6], r[7], r[8], 0, 0, 0, 0, 1};
            }
            // Credits are recorded only for catalogue models whose entry passed the checks above.
            report_.credits.push_back({model.name, entry.name, entry.creator, catalogue.libraryName, catalogue.license});
        }
        // A size in the description replaces the catalogue's and turns fitting on for any model.
        if (model.size) {
            p.size = *model.size;
            p.fit = true;
        }
        const float s = model.unitScale;
        const Matrix4f scale = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1};
        // Composed as the model's rotation times (catalogue rotation times uniform scale); with no
        // catalogue rotation the middle factor is the identity.
        p.transform = MultiplyMatrices(model.rotation, MultiplyMatrices(p.transform, scale));
        // Broken catalogue models skipped above ask for nothing, so no files are unpacked for
        // them.
        libraries_.Need(p.file, true);
        libraries_.Need(model.billboardTexture, false);
        prepared_.push_back(p);
    }
    for (const OverlayDescription& overlay : d_.overlays) libraries_.Need(overlay.image, false);
    // One extraction pass after every request, overlay images included.
    libraries_.ExtractAll(options_.log);
}

// Returns the archive name of a material's texture, or "" for a plain material, and sets the
// material's alpha test. Results are cached by key (the file path, or a hash of embedded bytes),
// so each texture is warned about, inspected and staged at most once per run.
std::string PackRun::TextureFor(PackMaterial& material) {
    std::string key, sourceName, ext;
    std::vector<std::uint8_t> bytes;
    if (!material.texturePath.empty()) {
        key = material.texturePath;
        sourceName = BaseName(material.texturePath);
        ext = TextureExtension(sourceName);
    } else if (!material.textureBytes.empty()) {
        bytes = material.textureBytes;
        // Embedded textures have no path; equal bytes give the same key and so share one archive
        // entry.
        key = "embedded:" + std::to_string(std::hash<std::string>()(std::string(bytes.begin(), bytes.end())));
        sourceName = material.authoredName + material.textureExtension;
        ext = material.textureExtension;
    } else {
        return "";
    }
    auto known = textureByKey_.find(key);
    if (known != textureByKey_.end()) {
        // An unusable texture is cached as "" and leaves alphaTested as it is.
        if (!known->second.empty()) material.alphaTested = alphaByTexture_[known->second];
        return known->second;
    }
    // The cache slot is created as "" before the checks below, so every early return caches the
    // texture as unusable and later materials using it get no repeated warning.
    std::string& name = textureByKey_[key];
    if (ext.empty()) {
        Warn(sourceName + ": texture type not supported; using a plain material");
        return "";
    }
    if (bytes.empty()) {
        try {
            bytes = ReadBytes(material.texturePath);
        } catch (const PackError& e) {
            Warn(std::string(e.what()) + "; using a plain material");
            return "";
        }
    }
    // The bytes are decoded only to learn whether they can be read and whether they carry alpha.
    const TextureInfo info = InspectTexture(bytes.data(), bytes.size());
    if (!info.readable) {
        Warn(key + ": texture cannot be decoded; using a plain material");
        return "";
    }
    const std::string guid = MakeGuidString();
    // A fresh GUID plus the four-character extension gives the archive name, e.g. "<guid>.png".
    name = guid + ext;
    // JPEG and PNG data are already compressed, so they get the store flag.
    staged_.push_back({name, bytes, "", ext == ".jpg" || ext == ".png"});
    // Plant materials are recognised by their texture's authored file name;
    // a plant with season textures is named with its model, because plants
    // of a furniture library often call their leaves alike ("leaf.jpg").
    const bool seasons = currentModel_ && !currentModel_->seasonLooks.empty();
    const std::string authored = seasons ? currentModel_->name + "/" + sourceName : sourceName;
    // The name map keeps the authored name under the GUID, with the model name in front when
    // seasons apply.
    nameMap_.emplace(guid, authored);
    if (seasons) AddSeasonTextures(guid, authored, bytes);
    // Recorded under the archive name so cache hits above can set alpha too.
    alphaByTexture_[name] = info.hasAlpha;
    material.alphaTested = info.hasAlpha;
    ++report_.textures;
    return name;
}

// The textures of the model's seasons beside its own, and their plant row.
void PackRun::AddSeasonTextures(const std::string& guid, const std::string& key, const std::vector<std::uint8_t>& bytes) {
    // Builds one plant row: column 0 is the key and columns 1 to 4 are spring to winter. A season
    // whose look is Own keeps the key, others name a generated PNG; seasons sharing a look share
    // one texture through made, so two seasons with the same look make a single PNG.
    static const char* const kSeasons[] = {"spring", "summer", "autumn", "winter"};
    // Such keys are refused before anything is made, since FormatPlantTable joins columns with
    // tabs and rows with line breaks.
    if (key.find_first_of("\t,\r\n") != std::string::npos) {
        Warn(key + ": a texture whose name has a tab, comma or line break gets no season textures");
        return;
    }
    if (!plantKeys_.insert(key).second) return;  // the same picture made them already
    std::array<std::string, 5> row{key, key, key, key, key};
    std::map<SeasonLook, std::string> made;
    for (std::size_t s = 0; s < 4; ++s) {
        const SeasonLook look = currentModel_->seasonLooks[s];
        if (look == SeasonLook::Own) continue;
        std::string& name = made[look];
        // Empty means this look has no texture yet; the slot made[look] created is filled on
        // success.
        if (name.empty()) {
            try {
                const std::vector<std::uint8_t> png = MakeSeasonTexture(bytes, look);
                name = guid + "_" + SeasonLookName(look) + ".png";
                staged_.push_back({name, png, "", true});
                ++report_.textures;
            } catch (const std::runtime_error& e) {
                Warn(key + ": no " + kSeasons[s] + " texture: " + e.what());
                // Erased on failure so a later season with the same look tries again instead of
                // reusing an empty name; the failed season keeps the key in its column.
                made.erase(look);
                continue;
            }
        }
        row[s + 1] = name;
    }
    report_.plantRows.push_back(row);
}

// Works on a copy because the source is const and TextureFor sets alphaTested. Line materials get
// no texture. Each call makes a new script name, even for equal materials, so callers reuse names
// through their name slots.
std::string PackRun::MaterialFor(const PackMaterial& source) {
    PackMaterial material = source;
    const std::string texture = material.lines ? "" : TextureFor(material);
    const std::string name = MakeGuidString();
    materials_.Add(name, material, texture);
    nameMap_.emplace(name, material.authoredName);
    ++report_.materials;
    return name;
}

// Writes the mesh file into the scratch folder and stages it with its
// materials; nothing reaches scene.zip before CommitStaged.
void PackRun::StageMesh(PackMesh mesh) {
    // Materials are moved out of the mesh; one empty name slot per material means none has a
    // script yet.
    const std::vector<PackMaterial> materials = std::move(mesh.materials);
    std::vector<std::string> names(materials.size());
    StageMesh(std::move(mesh), materials, names);
}

// The chunks of one model share its materials: `materialNames` holds the
// script names made so far, one slot per material of `materials`.
void PackRun::StageMesh(PackMesh mesh, const std::vector<PackMaterial>& materials, std::vector<std::string>& names) {
    // Splitting comes first so the material loop and the written file see the final submeshes.
    SplitLargeSubMeshes(mesh);
    // Only the materials the remaining submeshes use get a script.
    for (const PackSubMesh& sub : mesh.subMeshes) {
        // at() throws for a material index out of range, which BuildMeshes turns into a PackError
        // for the model.
        std::string& name = names.at(static_cast<std::size_t>(sub.material));
        if (name.empty()) name = MaterialFor(materials.at(static_cast<std::size_t>(sub.material)));
    }
    // Named after the mesh in the scratch folder; model and edge-mesh names are checked unique in
    // BuildMeshes.
    const std::string file = scratch_.path() + "/" + mesh.name + ".mesh";
    try {
        WriteOgreMesh(mesh, names, file);
    } catch (const PackError&) {
        // A partly written file is removed before the error goes on.
        std::remove(file.c_str());
        throw;
    } catch (const Ogre::Exception& e) {
        std::remove(file.c_str());
        throw PackError("mesh '" + mesh.name + "' cannot be written: " + e.getDescription());
    }
    // No bytes: CommitStaged adds this entry from the file.
    staged_.push_back({mesh.name + ".mesh", {}, file, false});
    StagedMesh staged;
    staged.name = mesh.name;
    staged.bounds = mesh.ComputeBounds();
    staged.outline = OutlinePoints(mesh);
    staged.triangles = mesh.TriangleCount();
    for (const PackSubMesh& sub : mesh.subMeshes)
        if (sub.lines) staged.lineSegments += sub.PrimitiveCount();
    staged.subMeshes = mesh.subMeshes.size();
    stagedMeshes_.push_back(staged);
}

// Cuts a large model into chunks, each staged as a mesh of its own named
// "<model>.0001" and up; the name map keeps the names of the elements each
// chunk holds (one a line), so that they survive the packing.
void PackRun::StageChunks(PackMesh mesh, std::vector<std::string>& chunkNames) {
    // ChunkModel needs the whole mesh, so it runs before materials and elements are moved out.
    ChunkingLimits limits;
    limits.maxTriangles = options_.chunkTriangles;
    std::vector<ModelChunk> chunks = ChunkModel(mesh, limits);
    const std::vector<PackMaterial> materials = std::move(mesh.materials);
    const std::vector<PackElement> elements = std::move(mesh.elements);
    // model carries only the element list, which ChunkAsMesh uses for each chunk.
    PackMesh model;
    model.elements = elements;
    const std::string modelName = mesh.name;
    mesh = PackMesh();  // the chunks hold the geometry now
    // Shared by all chunks, so a material used by several chunks gets one script.
    std::vector<std::string> materialNames(materials.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        // Chunk numbering starts at 1.
        const std::string name = ChunkMeshName(modelName, i + 1);
        PackMesh chunk = ChunkAsMesh(model, std::move(chunks[i]), name);
        std::string names;
        // Building elements name themselves fully: type, name, GlobalId, storey.
        for (const PackElement& e : chunk.elements)
            names += (names.empty() ? "" : "\n") + (e.globalId.empty() ? e.name : e.Label());
        if (!names.empty()) nameMap_.emplace(name, names);
        StageMesh(std::move(chunk), materials, materialNames);
        chunkNames.push_back(name);
    }
    Log("model " + modelName + ": " + std::to_string(chunks.size()) + " chunks of at most " +
        std::to_string(limits.maxTriangles) + " triangles");
}

// Writes the model's staged entries into scene.zip in staging order, removing each scratch mesh
// file after adding it; then records each mesh's bounds, outline and triangle count for the later
// steps and adds its counts to the report. Called only after a model fully succeeded.
void PackRun::CommitStaged(ZipArchiveWriter& sceneZip) {
    for (const StagedEntry& entry : staged_) {
        if (entry.file.empty()) {
            sceneZip.AddBytes(entry.name, entry.bytes, entry.store);
        } else {
            sceneZip.AddFile(entry.name, entry.file, entry.store);
            std::remove(entry.file.c_str());
        }
    }
    staged_.clear();
    for (const StagedMesh& mesh : stagedMeshes_) {
        meshBounds_[mesh.name] = mesh.bounds;
        meshOutlines_[mesh.name] = mesh.outline;
        meshTriangles_[mesh.name] = mesh.triangles;
        report_.triangles += mesh.triangles;
        report_.lineSegments += mesh.lineSegments;
        ++report_.meshes;
        const Bounds3& b = mesh.bounds;
        // snprintf truncates to the buffer rather than overflowing it.
        char extent[160];
        std::snprintf(extent, sizeof extent, "(%.1f %.1f %.1f)..(%.1f %.1f %.1f)", b.min[0], b.min[1], b.min[2],
                      b.max[0], b.max[1], b.max[2]);
        Log("mesh " + mesh.name + ": " + std::to_string(mesh.triangles) + " triangles, " +
            std::to_string(mesh.subMeshes) + " submeshes, bounds " + extent);
    }
    stagedMeshes_.clear();
}

// A model far too small or too large for what it is was probably made in
// another unit than the description's: say which unit scale would fit.
void PackRun::WarnAboutSize(const ModelDescription& model, const PackMesh& mesh, const std::string& source) {
    // Measures the largest extent in metres: with 10 units per centimetre a 30-unit model is 30 /
    // 1000 = 0.03 m, under the 0.05 m limit, and is reported as "30 mm". Above 5000 m a millimetre
    // file is suggested instead.
    const Bounds3 bounds = mesh.ComputeBounds();
    // An empty mesh has no size to judge.
    if (bounds.Empty()) return;
    const float unitsPerMetre = 100 * d_.unitsPerCentimetre;
    const float metres = std::max({bounds.Size(0), bounds.Size(1), bounds.Size(2)}) / unitsPerMetre;
    // Fewer than 0.5 units per centimetre is taken as a metre-based description, which changes the
    // suggested unitScale.
    const bool metreScene = d_.unitsPerCentimetre < 0.5f;
    char size[64];
    if (metres < 0.05f) {
        std::snprintf(size, sizeof size, "%.3g mm", metres * 1000);
        Warn("model '" + model.name + "' (" + source + ") is only " + size +
             " across: its file is probably in another unit; " +
             (metreScene ? std::string("check its unit and give the model a \"unitScale\" (e.g. 1000 for kilometres)")
                         : std::string("if the file is in metres, give the model \"unitScale\": 100, or write the "
                                       "description in metres (\"unit\": \"metre\")")));
    } else if (metres > 5000) {
        std::snprintf(size, sizeof size, "%.3g km", metres / 1000);
        Warn("model '" + model.name + "' (" + source + ") is " + size +
             " across: its file is probably in another unit; if it is in millimetres, give the model \"unitScale\": " +
             (metreScene ? "0.001" : "0.1"));
    }
}

// Returns the model's mesh already transformed, fitted and with final authored material names, and
// fills the summary's statistics. Billboard models are built from their quads and never read a
// model file.
PackMesh PackRun::LoadModel(const PreparedModel& p, ModelSummary& summary) {
    const ModelDescription& model = *p.description;
    PackMesh mesh;
    if (!model.billboards.empty()) {
        mesh.name = model.name;
        mesh.subMeshes.push_back(MakeBillboardQuads(model.billboards));
        PackMaterial leaves;
        leaves.texturePath = libraries_.LocalPath(model.billboardTexture);
        // Plant cards without their picture would be grey boards.
        struct stat st {};
        // stat must succeed and name a regular file; a folder or missing path fails the model.
        if (stat(leaves.texturePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            throw PackError(leaves.texturePath + ": billboard texture not found");
        leaves.authoredName = model.materialNamePrefix + BaseName(leaves.texturePath);
        leaves.diffuse = {1, 1, 1, 1};
        leaves.ambient = {1, 1, 1, 1};
        leaves.twoSided = true;
        mesh.materials.push_back(leaves);
        // Nothing was read, so read and kept both equal the quads' triangle count.
        summary.statistics.trianglesRead = summary.statistics.trianglesKept = mesh.TriangleCount();
        return mesh;
    }
    ImportOptions import;
    import.transform = p.transform;
    import.twoSided = model.twoSided;
    import.keepSpaces = model.keepSpaces;
    ReadingOptions reading;
    // importerOnly forces the importer; otherwise the reader is chosen automatically.
    reading.reader = model.importerOnly ? ReaderChoice::Importer : ReaderChoice::Automatic;
    reading.isolate = options_.isolateReaders;
    reading.timeoutSeconds = options_.readerTimeoutSeconds;
    reading.scratchDirectory = scratch_.path();
    const std::string path = libraries_.LocalPath(p.file);
    // Warnings and notes below mention the unpacked path; NameSource puts the library entry in its
    // place.
    ImportedModel imported = ReadModelFile(path, model.name, import, reading);
    summary.statistics = imported.statistics;
    mesh = std::move(imported.mesh);
    for (const std::string& w : imported.warnings) Warn(NameSource(w, path, p.file));
    for (const std::string& note : imported.notes) Log(NameSource(note, path, p.file));
    Log("model '" + model.name + "': read with the " + imported.reader +
        (mesh.elements.empty() ? std::string() : " (" + std::to_string(mesh.elements.size()) + " elements)"));
    // Only models with a location or north are remembered; BuildMeshes removes the entry again if
    // the model fails later.
    if (imported.place.hasLocation || imported.place.hasNorth) places_.push_back({model.name, imported.place});
    // Fitting runs after import, so it sizes the already transformed mesh.
    if (p.fit && !FitMeshToSize(mesh, p.size)) throw PackError(path + ": the model is flat and cannot be sized");
    WarnAboutSize(model, mesh, p.file.Describe());
    // A rename from the description applies to the name as read; the prefix is added afterwards,
    // to renamed and unrenamed names alike.
    for (PackMaterial& m : mesh.materials) {
        auto renamed = model.materialNames.find(m.authoredName);
        if (renamed != model.materialNames.end()) m.authoredName = renamed->second;
        m.authoredName = model.materialNamePrefix + m.authoredName;
    }
    return mesh;
}

// Loads, stages and commits each prepared model in turn. A failure rolls back what the model
// added; it aborts the run unless skipBrokenModels is set, in which case the model is reported as
// left out and the next one goes on.
void PackRun::BuildMeshes(ZipArchiveWriter& sceneZip) {
    std::set<std::string> names;
    for (const PreparedModel& p : prepared_) {
        const ModelDescription& model = *p.description;
        // Model names and edge-mesh names share one namespace and are checked before any model is
        // loaded; an edgesMesh equal to another model's name is rejected.
        for (const std::string& n : {model.name, model.edgesMesh})
            if (!n.empty() && !names.insert(n).second) throw PackError("mesh name '" + n + "' is used twice");
    }
    std::size_t done = 0;
    for (const PreparedModel& p : prepared_) {
        const ModelDescription& model = *p.description;
        ModelSummary summary;
        summary.name = model.name;
        summary.source = model.billboards.empty() ? p.file.Describe() : model.billboardTexture.Describe();
        const std::string localPath = libraries_.LocalPath(p.file);
        // Everything a model adds is undone when it fails, so that a model
        // left out leaves no material, texture or name behind.
        const MaterialScriptWriter materialsBefore = materials_;
        const NameMap namesBefore = nameMap_;
        const auto texturesBefore = textureByKey_;
        const auto alphaBefore = alphaByTexture_;
        const std::size_t materialCountBefore = report_.materials, textureCountBefore = report_.textures;
        const auto plantRowsBefore = report_.plantRows;
        const auto plantKeysBefore = plantKeys_;
        // TextureFor and AddSeasonTextures read the current model's season looks and name through
        // this.
        currentModel_ = &model;
        std::vector<std::string> chunkNames;
        try {
            try {
                // A failure found in PrepareModels is raised here, so it goes through the same
                // rollback and report as a load failure.
                if (!p.failure.empty()) throw PackError(p.failure);
                PackMesh mesh = LoadModel(p, summary);
                // The edge mesh is made from the loaded mesh before that mesh is moved into
                // staging.
                if (!model.edgesMesh.empty()) {
                    PackMesh edges;
                    edges.name = model.edgesMesh;
                    edges.subMeshes.push_back(ExtractFeatureEdges(mesh, model.creaseDegrees));
                    PackMaterial line;
                    line.lines = true;
                    line.authoredName = model.name + " edges";
                    line.diffuse = {model.edgeColour[0], model.edgeColour[1], model.edgeColour[2], 1};
                    edges.materials.push_back(line);
                    if (edges.subMeshes[0].indices.empty()) Warn("model '" + model.name + "' has no drawn edges");
                    else StageMesh(std::move(edges));
                }
                // Chunked only when a limit is set, the model is not a billboard, and it exceeds
                // the limit: with a limit of 500000, a 1200000-triangle model is chunked and a
                // 400000-triangle one is not.
                if (options_.chunkTriangles > 0 && model.billboards.empty() &&
                    mesh.TriangleCount() > options_.chunkTriangles)
                    StageChunks(std::move(mesh), chunkNames);
                else
                    StageMesh(std::move(mesh));
            } catch (const PackError&) {
                // PackError is caught first because it is itself a std::exception; the catches
                // below turn every other error into a PackError naming the local file, so the
                // outer handler sees one type.
                throw;
            } catch (const std::bad_alloc&) {
                throw PackError(localPath + ": the model is too large to pack (out of memory)" + MemoryBudget::LimitText());
            } catch (const Ogre::Exception& e) {
                throw PackError(localPath + ": " + e.getDescription());
            } catch (const std::exception& e) {
                throw PackError(localPath + ": " + e.what());
            }
        } catch (const PackError& e) {
            // Scratch mesh files written for the failed model are removed; texture entries hold
            // only bytes.
            for (const StagedEntry& entry : staged_)
                if (!entry.file.empty()) std::remove(entry.file.c_str());
            staged_.clear();
            stagedMeshes_.clear();
            materials_ = materialsBefore;
            nameMap_ = namesBefore;
            textureByKey_ = texturesBefore;
            alphaByTexture_ = alphaBefore;
            report_.materials = materialCountBefore;
            report_.textures = textureCountBefore;
            report_.plantRows = plantRowsBefore;
            plantKeys_ = plantKeysBefore;
            const std::string message = NameSource(e.what(), localPath, p.file);
            if (!options_.skipBrokenModels) throw PackError(message);
            Warn(message + " (model '" + model.name + "' left out)");
            failedModels_.insert(model.name);
            // A place recorded by LoadModel for this model is dropped, so a left-out model cannot
            // set the package's location.
            places_.erase(std::remove_if(places_.begin(), places_.end(),
                                         [&](const auto& place) { return place.first == model.name; }),
                          places_.end());
            // Both the model and its edge mesh count as failed, so CompleteObjectSets drops
            // instances of either.
            if (!model.edgesMesh.empty()) failedModels_.insert(model.edgesMesh);
            summary.leftOut = true;
            report_.models.push_back(summary);
            // Progress still advances for left-out models so done reaches the total.
            if (options_.progress) options_.progress({++done, prepared_.size(), report_.triangles});
            continue;
        }
        CommitStaged(sceneZip);
        if (!chunkNames.empty()) {
            chunksOfModel_[model.name] = chunkNames;
            ++report_.chunkedModels;
        }
        report_.models.push_back(summary);
        if (options_.progress) options_.progress({++done, prepared_.size(), report_.triangles});
    }
    // Thrown only when something failed; a description with no models at all goes on with no
    // meshes.
    if (report_.meshes == 0 && !failedModels_.empty())
        throw PackError("nothing left to pack: every model of the description failed");
}

// The lights every set must have: the sun and the head light that follows
// the camera. Files before lights were stored get them from the viewer.
std::vector<ObjectSet> PackRun::CompleteObjectSets() {
    // Returns a copy of the sets with instances of failed models dropped, chunked models expanded,
    // unknown mesh names rejected and missing default lights added.
    std::vector<ObjectSet> sets = d_.objectSets;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        ObjectSet& set = sets[i];
        std::vector<EntityPlacement> kept;
        for (EntityPlacement& e : set.entities) {
            // Checked first: a failed model has neither chunks nor bounds and would otherwise be
            // rejected as unknown.
            if (failedModels_.count(e.meshName)) continue;
            // An instance of a chunked model is one instance per chunk, all
            // with the instance's placement and flags.
            auto chunks = chunksOfModel_.find(e.meshName);
            if (chunks != chunksOfModel_.end()) {
                for (const std::string& chunk : chunks->second) {
                    EntityPlacement part = e;
                    part.meshName = chunk;
                    kept.push_back(part);
                }
                continue;
            }
            // meshBounds_ holds only committed meshes, so a name that is neither failed nor
            // committed is an error naming the set index.
            if (!meshBounds_.count(e.meshName))
                throw PackError("object set " + std::to_string(i) + ": no model named '" + e.meshName + "'");
            kept.push_back(e);
        }
        set.entities = std::move(kept);
        // Older versions keep their filtered entities but get no lights.
        if (version_ < kSceneVersionWithLights) continue;
        auto has = [&](const char* name) {
            return std::any_of(set.lights.begin(), set.lights.end(), [&](const SceneLight& l) { return l.name == name; });
        };
        if (!has("MainLight")) {
            // A minimal description names no lights: the defaults are expected, not a fault.
            Log("object set " + std::to_string(i) + " has no \"MainLight\"; a default sun light is added");
            SceneLight sun;
            sun.name = "MainLight";
            sun.type = kSpotLight;
            sun.specular = {1, 1, 1, 1};
            // Inner and outer spot angles are both 2π/3 radians, 120 degrees.
            sun.spotInner = sun.spotOuter = static_cast<float>(2 * 3.14159265358979323846 / 3);
            sun.attenuationConstant = 1;
            // Inserted at the front, so the sun comes before the description's own lights.
            set.lights.insert(set.lights.begin(), sun);
        }
        if (!has("HeadLight")) {
            Log("object set " + std::to_string(i) + " has no \"HeadLight\"; a default head light is added");
            SceneLight head;
            head.name = "HeadLight";
            head.type = kDirectionalLight;
            // The head light starts off and is off by default.
            head.on = head.defaultOn = false;
            head.specular = {1, 1, 1, 1};
            head.direction = {0, 0, -1};
            head.castShadows = false;
            set.lights.push_back(head);
        }
    }
    return sets;
}

// A building file that says where it stands (its site's latitude and
// longitude, its true north) gives the package its place and sun azimuth,
// so that sun studies start right; what the description says wins, and of
// several such models the first in the description.
void PackRun::TakePlaceFromModels(SceneSettings& settings) {
    // Each flag starts true when the description sets that value, so only missing values are
    // taken; once taken, later models are ignored.
    bool placed = d_.hasPlace, turned = d_.hasSunAzimuth;
    for (const auto& [name, place] : places_) {
        char text[160];
        if (!placed && place.hasLocation) {
            settings.observerLatitude = static_cast<float>(place.latitude);
            settings.observerLongitude = static_cast<float>(place.longitude);
            placed = true;
            std::snprintf(text, sizeof text, "latitude %.5f, longitude %.5f", place.latitude, place.longitude);
            Log("the package takes its place from model '" + name + "': " + text);
        }
        if (!turned && place.hasNorth) {
            // Degrees to radians: a true north of 90 degrees gives an azimuth of about 1.5708.
            settings.sunAzimuth = static_cast<float>(place.northDegrees * 3.14159265358979323846 / 180);
            turned = true;
            std::snprintf(text, sizeof text, "%.2f degrees", place.northDegrees);
            Log("the package takes its sun azimuth from the true north of model '" + name + "': " + text);
        }
    }
}

// Only when the description gives no bounds: each instance's mesh box is placed in the world
// through the set's placement and then the instance's, and all eight corners are merged.
void PackRun::ComputeWorldBounds(const std::vector<ObjectSet>& sets, SceneSettings& settings) {
    if (!settings.bounds.empty) return;
    Bounds3 world;
    for (const ObjectSet& set : sets) {
        const Matrix4f root = PlacementMatrix(set.placement.position, set.placement.scale, set.placement.orientation);
        for (const EntityPlacement& e : set.entities) {
            // After CompleteObjectSets every name here is a committed mesh; an empty box adds
            // nothing.
            const Bounds3& b = meshBounds_[e.meshName];
            if (b.Empty()) continue;
            const Matrix4f m = MultiplyMatrices(root, PlacementMatrix(e.position, e.scale, e.orientation));
            for (int corner = 0; corner < 8; ++corner) {
                const float p[3] = {corner & 1 ? b.max[0] : b.min[0], corner & 2 ? b.max[1] : b.min[1],
                                    corner & 4 ? b.max[2] : b.min[2]};
                // Only the upper 3x4 part is used: rotation and scale in rows, with translation in
                // m[3], m[7] and m[11].
                const float w[3] = {m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3],
                                    m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7],
                                    m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11]};
                world.Merge(w);
            }
        }
    }
    // With no instance that has geometry the bounds stay empty, and PlaceHomeCamera then does
    // nothing.
    if (world.Empty()) return;
    settings.bounds.minimum = {world.min[0], world.min[1], world.min[2]};
    settings.bounds.maximum = {world.max[0], world.max[1], world.max[2]};
    settings.bounds.empty = false;
}

// Needs ComputeWorldBounds (or bounds from the description) first, as it returns early on empty
// bounds.
void PackRun::PlaceHomeCamera(const std::vector<ObjectSet>& sets, SceneSettings& settings) {
    if (settings.bounds.empty) return;
    const Vector3f& lo = settings.bounds.minimum;
    const Vector3f& hi = settings.bounds.maximum;
    // The outline points of every instance, placed in the world.
    std::vector<std::array<float, 3>> outline;
    for (const ObjectSet& set : sets) {
        const Matrix4f root = PlacementMatrix(set.placement.position, set.placement.scale, set.placement.orientation);
        for (const EntityPlacement& e : set.entities) {
            const Matrix4f m = MultiplyMatrices(root, PlacementMatrix(e.position, e.scale, e.orientation));
            for (const std::array<float, 3>& p : meshOutlines_[e.meshName])
                outline.push_back({m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3],
                                   m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7],
                                   m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11]});
        }
    }
    // Units per metre are 100 times units per centimetre, e.g. 1000 for a description with 10
    // units per centimetre.
    const HomeView view = FrameSceneBounds({lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, settings.home.fieldOfView,
                                           100 * d_.unitsPerCentimetre, outline);
    // A home camera from the description is kept; only the hit depth can still come from the
    // framing.
    if (!d_.hasHomeCamera) {
        const Vector3f eye{view.position[0], view.position[1], view.position[2]};
        settings.home.position = eye;
        settings.home.orientation = LookAtOrientation(eye, {view.target[0], view.target[1], view.target[2]});
        // The current view starts at the placed home view.
        settings.current = settings.home;
        report_.homeCameraPlaced = true;
        Log(std::string("no home camera given: placed one that frames the scene") +
            (view.building ? " from eye height" : ""));
    }
    if (!d_.hasHitDepth) settings.constants.hitDepth = view.hitDepth;
}

PresetList PackRun::BuildPresets(const std::vector<ObjectSet>& sets) {
    PresetList presets;
    for (const PresetTemplate& t : d_.presets) {
        // A preset naming a missing set only warns and is still kept.
        if (t.preset->objectSet < 0 || static_cast<std::size_t>(t.preset->objectSet) >= sets.size())
            Warn("preset '" + t.preset->name + "' names object set " + std::to_string(t.preset->objectSet) +
                 ", which does not exist");
        if (t.copySetLights) {
            // Copied so the shared template preset is not changed when lights are filled in.
            auto view = std::make_shared<ViewPreset>(static_cast<const ViewPreset&>(*t.preset));
            // A negative set index turns into a huge size_t, so the light copy is skipped, as for
            // indices past the end.
            if (static_cast<std::size_t>(view->objectSet) < sets.size()) view->lights = sets[view->objectSet].lights;
            presets.push_back(view);
        } else {
            presets.push_back(t.preset);
        }
    }
    return presets;
}

void PackRun::AddOverlays(ZipArchiveWriter& package, SceneSettings& settings) {
    std::set<std::string> names;
    for (const OverlayDescription& overlay : d_.overlays) {
        CustomOverlay s = overlay.settings;
        // Overlay names must be unique; the first one wins.
        if (!names.insert(s.name).second) {
            Warn("overlay '" + s.name + "' appears twice; the viewer keeps only the first");
            continue;
        }
        if (s.isImage) {
            const std::string path = libraries_.LocalPath(overlay.image);
            const std::string ext = TextureExtension(path);
            // Checked before reading so an unsupported file fails with a clear message.
            if (ext.empty()) throw PackError(path + ": overlay image type not supported");
            const std::vector<std::uint8_t> bytes = ReadBytes(path);
            if (!InspectTexture(bytes.data(), bytes.size()).readable) throw PackError(path + ": overlay image cannot be decoded");
            s.imageFileName = MakeGuidString() + ext;
            package.AddBytes("overlays/" + s.imageFileName, bytes, ext == ".jpg" || ext == ".png");
        } else {
            TextImageStyle style;
            style.fontFile = overlay.renderFontFile.empty() ? FindDefaultFontFile() : overlay.renderFontFile;
            if (style.fontFile.empty()) throw PackError("overlay '" + s.name + "': no font found to draw its text");
            style.pointSize = s.pointSize;
            const int channels[4] = {s.colour.r, s.colour.g, s.colour.b, s.colour.a};
            // Channels are clamped to 0..255 before the cast: 300 becomes 255 and -5 becomes 0.
            for (int i = 0; i < 4; ++i) style.colour[i] = static_cast<unsigned char>(std::clamp(channels[i], 0, 255));
            s.imageFileName = MakeGuidString() + ".png";
            const std::string file = scratch_.path() + "/" + s.imageFileName;
            // Rendered into the scratch folder, then added under overlays/ like image overlays.
            RenderTextImage(s.text, style, file);
            package.AddFile("overlays/" + s.imageFileName, file);
        }
        settings.customOverlays.emplace(s.name, s);
    }
}

// Calls the steps in the order their data needs: models are prepared and committed into scene.zip,
// object sets, place, bounds and home camera are then derived from the committed meshes, and
// finally the package is written and renamed into place.
PackReport PackRun::Run(const std::string& outputPath) {
    PrepareModels();

    const std::string sceneZipPath = scratch_.path() + "/scene.zip";
    {
        // The scope closes the writer so scene.zip is finished before the package adds it.
        ZipArchiveWriter sceneZip(sceneZipPath);
        BuildMeshes(sceneZip);
        // Written after all models, so the script holds exactly the committed materials.
        sceneZip.AddText(kMaterialScriptName, materials_.Script());
        sceneZip.Finish();
    }
    const std::vector<ObjectSet> sets = CompleteObjectSets();
    for (const ObjectSet& set : sets) {
        std::size_t drawn = 0;
        // Each set's count sums its instances; a chunked model counts once per chunk, which adds
        // up to its whole triangle count.
        for (const EntityPlacement& e : set.entities) drawn += meshTriangles_[e.meshName];
        report_.setTriangles.push_back(drawn);
    }
    SceneSettings settings = d_.settings;
    // Order matters: the place comes from the models, and the home camera needs the bounds
    // computed just before it.
    TakePlaceFromModels(settings);
    ComputeWorldBounds(sets, settings);
    PlaceHomeCamera(sets, settings);
    if (settings.currentObjectSetIndex < 0 || static_cast<std::size_t>(settings.currentObjectSetIndex) >= sets.size())
        Warn("CurrentObjectSetIndex " + std::to_string(settings.currentObjectSetIndex) + " names no object set");
    // Extra names from the description are added after all generated ones.
    for (const auto& [key, value] : d_.extraNames) nameMap_.emplace(key, value);

    SceneRecords records;
    records.version = version_;
    records.objectSets = sets;
    const PresetList presets = BuildPresets(sets);

    // The package goes to a temporary file beside the output and replaces it
    // only when complete, so a failure never leaves half a package.
    std::string partial = outputPath + ".partial-XXXXXX";
    // mkstemp makes a unique file beside the output, on the same file system, so the rename below
    // can replace the output in one step; it is closed at once and the zip writer opens it by
    // path.
    const int fd = mkstemp(partial.data());
    if (fd < 0) throw PackError(outputPath + ": cannot create a file beside it");
    close(fd);
    // Registered so the partial file can be cleaned up; the slot is forgotten on both success and
    // failure.
    const int partialSlot = ScratchCleanup::Remember(partial);
    try {
        ZipArchiveWriter package(partial);
        package.AddBytes(kSceneFileName, EncodeSceneRecords(records, version_));
        const std::string settingsFile = scratch_.path() + "/main.cfg";
        // AddOverlays fills the settings' overlay list and image names, so it must run before the
        // settings are written.
        AddOverlays(package, settings);
        WriteSceneSettings(settingsFile, settings, version_);
        package.AddFile("main.cfg", settingsFile);
        package.AddBytes("presets.dat", EncodePresets(presets, version_));
        package.AddBytes(kNameMapFileName, EncodeNameMap(nameMap_));
        package.AddFile("scene.zip", sceneZipPath, true);
        package.Finish();
        // mkstemp creates the file readable only by its owner; the finished package gets ordinary
        // permissions.
        chmod(partial.c_str(), 0644);
        if (std::rename(partial.c_str(), outputPath.c_str()) != 0) throw PackError(outputPath + ": cannot be replaced");
        ScratchCleanup::Forget(partialSlot);
    } catch (...) {
        std::remove(partial.c_str());
        ScratchCleanup::Forget(partialSlot);
        throw;
    }
    struct stat st {};
    // The size is only reported when stat succeeds; otherwise packageBytes keeps its initial
    // value.
    if (stat(outputPath.c_str(), &st) == 0) report_.packageBytes = static_cast<std::uint64_t>(st.st_size);
    return report_;
}

}  // namespace

// One PackRun per call; it removes its scratch folder when it goes out of scope, also when Run
// throws.
PackReport PackScene(const PackDescription& description, const std::string& outputPath, const PackOptions& options) {
    PackRun run(description, options);
    return run.Run(outputPath);
}

// One line per row, columns joined by tabs: a row of five names a, b, c, d, e becomes a, b, c, d
// and e separated by tabs followed by a line break, and no rows give an empty string.
// AddSeasonTextures keeps tabs and line breaks out of keys so the layout holds.
std::string FormatPlantTable(const std::vector<std::array<std::string, 5>>& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? "\t" : "") + row[i];
        text += "\n";
    }
    return text;
}
