// Real furniture from the installed libraries, faulty files included: each
// model gives a mesh the engine reads back, or an error that names the file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "FurnitureCatalogue.h"
#include "ModelImporter.h"
#include "OgreMeshWriter.h"
#include "PackError.h"
#include "TempDirectory.h"
#include "ZipArchiveWriter.h"

namespace {

// Installed furniture libraries, each a ".sh3f" archive opened by name below.
const char* const kLibraryDirectory = "/usr/share/sweethome3d/furniture/";
// Deliberately broken models shipped with the importer's collection.
const char* const kInvalidModels = "/usr/share/assimp/models/invalid/";

// library is the archive's base name. faulty lists model paths inside that archive.
struct Sample {
    const char* library;
    std::vector<std::string> faulty;  // models with two-vertex faces
};

// Reallusion has no faulty models, so only its three sampled pieces are checked.
const Sample kSamples[] = {
    {"BlendSwap-CC-0", {"blendswap-cc-0/desk/desk.obj", "blendswap-cc-0/kitchenaid/kitchenaid.obj"}},
    {"BlendSwap-CC-BY", {"blendswap-cc-by/chest/chest.obj"}},
    {"KatorLegaz", {"katorlegaz/cafe-chair/cafe-chair.obj", "katorlegaz/fridge/fridge.obj"}},
    {"Reallusion", {}},
    {"Scopia", {"scopia/coffee_table/coffee_table.obj", "scopia/tv/tv.obj"}},
};

// Lets gtest print a sample by its library name instead of dumping its bytes.
void PrintTo(const Sample& sample, std::ostream* os) { *os << sample.library; }

// Keeps everything up to and including the last slash, so "scopia/tv/tv.obj" gives "scopia/tv/". A
// name with no slash gives an empty string.
std::string Folder(const std::string& entry) { return entry.substr(0, entry.find_last_of('/') + 1); }

class FurnitureSample : public ::testing::TestWithParam<Sample> {};

TEST_P(FurnitureSample, EachModelPacksOrFailsNamingItsFile) {
    const Sample& sample = GetParam();
    const std::string library = std::string(kLibraryDirectory) + sample.library + ".sh3f";
    if (!std::ifstream(library).good()) GTEST_SKIP() << "furniture library not installed: " << library;

    // More than ten entries are required so that sampling every seventh entry can reach three
    // pieces.
    const FurnitureCatalogue catalogue = FurnitureCatalogue::Load(library);
    ASSERT_GT(catalogue.entries.size(), 10u);
    // Three ordinary pieces (every seventh entry, for variety) and the faulty ones.
    std::map<std::string, std::array<float, 3>> models;
    int index = 0;
    for (const auto& [id, entry] : catalogue.entries) {
        // index advances on every entry, so entries 0, 7, 14 and so on are tried until three
        // distinct models are held. A model shared by two entries takes one map slot.
        if (index++ % 7 == 0 && models.size() < 3) models[entry.model] = entry.size;
        EXPECT_FALSE(entry.model.empty()) << id;
    }
    // Faulty models get a zero size, which skips the fitting step. A faulty model that was also
    // sampled is overwritten to zero.
    for (const std::string& faulty : sample.faulty) models[faulty] = {0, 0, 0};

    TempDirectory dir;
    std::vector<std::string> folders;
    // Whole folders are extracted so that textures and material files next to each model come
    // along with it.
    for (const auto& [model, size] : models) folders.push_back(Folder(model));
    ExtractZipEntries(library, folders, dir.path());

    for (const auto& [model, size] : models) {
        SCOPED_TRACE(model);
        const std::string path = dir / model;
        std::vector<std::string> warnings;
        PackMesh mesh;
        try {
            // A PackError is acceptable if its message holds the extracted path. That model is
            // then skipped.
            mesh = ImportModel(path, "Sample", ImportOptions(), warnings);
        } catch (const PackError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(path)) << e.what();
            continue;
        }
        // Every warning must begin with the model's path, not just mention it.
        for (const std::string& w : warnings) EXPECT_EQ(0u, w.find(path)) << w;
        const bool faulty = std::find(sample.faulty.begin(), sample.faulty.end(), model) != sample.faulty.end();
        if (faulty) {
            bool reported = false;
            // Faulty models must produce at least one warning about faces with two vertices.
            for (const std::string& w : warnings) reported = reported || w.find("two vertices") != std::string::npos;
            EXPECT_TRUE(reported) << "two-vertex faces were not reported";
        }
        // Only sampled entries carry a catalogue size. After fitting, the height on axis 1 must
        // match within one thousandth plus 0.001; for a size of 80 the tolerance is 0.081.
        if (size[0] > 0) {
            ASSERT_TRUE(FitMeshToSize(mesh, size));
            const Bounds3 b = mesh.ComputeBounds();
            EXPECT_NEAR(size[1], b.Size(1), size[1] * 1e-3 + 1e-3);
        }
        // The written mesh is then expected to use 16-bit indices, and that expectation follows
        // this split.
        SplitLargeSubMeshes(mesh);
        std::vector<std::string> materials;
        // One material name per material, M0, M1 and so on, in the mesh's material order.
        for (std::size_t i = 0; i < mesh.materials.size(); ++i) materials.push_back("M" + std::to_string(i));
        const std::string meshFile = dir / "sample.mesh";
        WriteOgreMesh(mesh, materials, meshFile);
        const OgreMeshSummary summary = ReadOgreMeshSummary(meshFile);
        // The file read back must hold exactly the triangles of the mesh that was written, with
        // positions bound at 1 and 16-bit indices.
        EXPECT_EQ(mesh.TriangleCount(), summary.triangles);
        EXPECT_GT(summary.triangles, 0u);
        EXPECT_TRUE(summary.positionsAtBinding1);
        EXPECT_TRUE(summary.indices16);
    }
}

// gtest parameter names allow only letters, digits and underscores, so "BlendSwap-CC-0" becomes
// "BlendSwap_CC_0".
INSTANTIATE_TEST_SUITE_P(Libraries, FurnitureSample, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                             std::string name = info.param.library;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(InvalidModels, EmptyAndMalformedFilesGiveErrorsNamingTheFile) {
    // Files that are not installed are skipped. Any file that imports without throwing is a
    // failure.
    for (const char* name : {"empty.obj", "malformed.obj", "empty.3ds", "empty.off", "empty.ply"}) {
        const std::string path = std::string(kInvalidModels) + name;
        if (!std::ifstream(path).good()) continue;
        std::vector<std::string> warnings;
        try {
            const PackMesh mesh = ImportModel(path, "Bad", ImportOptions(), warnings);
            ADD_FAILURE() << name << " was accepted with " << mesh.TriangleCount() << " triangles";
        } catch (const PackError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(path)) << e.what();
        }
    }
    std::vector<std::string> warnings;
    // A path that does not exist must also end in a PackError.
    EXPECT_THROW(ImportModel("/nonexistent/model.obj", "Gone", ImportOptions(), warnings), PackError);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, while Clang reports the address sanitizer through
// __has_feature. Any other compiler counts as unsanitized.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Runs the packer itself under a 2048 memory limit. It must exit with 1, name the file, say "too
// large" and leave no package.
TEST(InvalidModels, AbsurdVertexCountFailsCleanlyWithinTheMemoryCap) {
    const std::string model = std::string(kInvalidModels) + "OutOfMemory.off";
    if (!std::ifstream(model).good()) GTEST_SKIP() << "model collection not installed";
    if (kSanitized) GTEST_SKIP() << "the memory cap is off under the address sanitizer";
    TempDirectory dir;
    {
        std::ofstream description(dir / "scene.json");
        description << R"({"models": {"Huge": {"file": ")" << model
                    << R"("}}, "objectSets": [{"entities": [{"model": "Huge"}]}]})";
    }
    const std::string command = std::string(TESSARINE_TOOLS_DIR) + "/tessarine-pack " + (dir / "scene.json") + " " +
                                (dir / "out.zts") + " --memory-limit 2048 2> " + (dir / "errors.txt");
    const int status = std::system(command.c_str());
    // A packer killed by a signal fails here instead of being read as an exit code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    std::ifstream errors(dir / "errors.txt");
    std::stringstream text;
    text << errors.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("OutOfMemory.off")) << text.str();
    EXPECT_NE(std::string::npos, text.str().find("too large")) << text.str();
    EXPECT_FALSE(std::ifstream(dir / "out.zts").good());
}

}  // namespace

namespace {

// One model of each open format the packer promises, from the installed
// model collection; textured ones must bring their texture along.
TEST(ModelFormats, EachFormatGivesTrianglesAndItsTextures) {
    struct Case {
        const char* file;
        bool textured;
        // A faulty case may throw, but only with the file's path in the message. A non-faulty case
        // must import.
        bool faulty = false;  // may fail, but only with an error naming the file
    };
    const Case cases[] = {
        {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", true},  // embedded texture
        {"glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", false, true},
        {"glTF2/BoxBadNormals-glTF-Binary/BoxBadNormals.glb", false, true},
        {"FBX/box.fbx", false},
        {"Collada/COLLADA.dae", false},
        {"3DS/cube_with_diffuse_texture.3DS", true},
        {"OBJ/spider.obj", true},
        {"IFC/AC14-FZK-Haus.ifc", false},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("/usr/share/assimp/models/") + c.file;
        // Models that are not installed are skipped silently.
        if (!std::ifstream(path).good()) continue;
        SCOPED_TRACE(c.file);
        std::vector<std::string> warnings;
        PackMesh mesh;
        try {
            mesh = ImportModel(path, "Model", ImportOptions(), warnings);
        } catch (const PackError& e) {
            EXPECT_TRUE(c.faulty) << e.what();
            EXPECT_NE(std::string::npos, std::string(e.what()).find(path)) << e.what();
            continue;
        }
        EXPECT_GT(mesh.TriangleCount(), 0u);
        for (const PackSubMesh& sub : mesh.subMeshes)
            for (float v : sub.positions) ASSERT_TRUE(std::isfinite(v));
        if (c.textured) {
            bool textured = false;
            for (const PackMaterial& m : mesh.materials)
                textured = textured || !m.texturePath.empty() || !m.textureBytes.empty();
            EXPECT_TRUE(textured);
        }
    }
}

// Texture names are resolved against the model's folder. Surrounding whitespace is trimmed, only
// the last component of a Unix or Windows path is kept, and the file is matched regardless of
// case. A name that matches nothing, or a blank one, resolves to an empty string.
TEST(ModelFormats, TexturePathsFromOtherMachinesAreFoundBesideTheModel) {
    TempDirectory dir;
    // Only the existence of these files matters, not their contents.
    std::ofstream(dir / "Wood.JPG") << "x";
    std::ofstream(dir / "leaf.png") << "x";
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"leaf.png", dir / "leaf.png"},
        {"leaf.png\t\t", dir / "leaf.png"},                       // trailing tabs
        {"  leaf.png ", dir / "leaf.png"},
        {"C:\\Users\\author\\Desktop\\leaf.png", dir / "leaf.png"},  // absolute path of the author's machine
        {"/home/author/textures/wood.jpg", dir / "Wood.JPG"},       // and another case
        {"textures/missing.png", ""},
        {"", ""},
        {"\t", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ResolveTexturePath(dir.path(), c.name)) << "'" << c.name << "'";
}

}  // namespace
