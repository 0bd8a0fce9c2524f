// Reading real and hand-made model files: what is kept, what is removed and
// counted, where textures are found, and files that are not models at all.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "ModelImporter.h"
#include "PackError.h"
#include "TempDirectory.h"
#include "ZipArchiveWriter.h"

namespace {

const std::string kModels = "/usr/share/assimp/models/";

bool Installed(const std::string& path) { return std::ifstream(path).good(); }

Matrix4f Scale(float s) { return {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1}; }

// A 10 m triangle, a 1 mm square beside it, a triangle with its corners on
// a line and one with a corner given twice, in millimetres or in metres.
TEST(ModelImport, SmallRealTrianglesStayAndOnlyDegenerateOnesAreRemovedAndCounted) {
    struct Case {
        const char* unit;
        float perMetre;  // file units per metre
    };
    for (const Case c : {Case{"millimetres", 1000}, Case{"metres", 1}}) {
        SCOPED_TRACE(c.unit);
        TempDirectory dir;
        const float u = c.perMetre, mm = c.perMetre / 1000;
        {
            std::ofstream obj(dir / "tiny.obj");
            obj << "v 0 0 0\nv " << 10 * u << " 0 0\nv 0 " << 10 * u << " 0\n"                       // 1-3
                << "v " << 5 * u << " " << 5 * u << " 0\nv " << 5 * u + mm << " " << 5 * u << " 0\n"     // 4-5
                << "v " << 5 * u + mm << " " << 5 * u + mm << " 0\nv " << 5 * u << " " << 5 * u + mm << " 0\n"  // 6-7
                << "v " << u << " " << u << " 0\nv " << 2 * u << " " << 2 * u << " 0\nv " << 3 * u << " " << 3 * u
                << " 0\n"  // 8-10 on a line
                << "v " << 4 * u << " " << u << " 0\nv " << 4 * u << " " << u << " 0\n"  // 11-12 one point twice
                << "f 1 2 3\nf 4 5 6 7\nf 8 9 10\nf 11 12 2\n";
        }
        ImportOptions options;
        options.transform = Scale(1 / c.perMetre);  // the unit scale into a metre scene
        std::vector<std::string> warnings;
        ImportStatistics statistics;
        const PackMesh mesh = ImportModel(dir / "tiny.obj", "Tiny", options, warnings, statistics);
        EXPECT_EQ(3u, mesh.TriangleCount()) << "the large triangle and the two of the square stay";
        EXPECT_EQ(5u, statistics.trianglesRead);
        EXPECT_EQ(3u, statistics.trianglesKept);
        EXPECT_EQ(2u, statistics.degenerateRemoved);
        const Bounds3 b = mesh.ComputeBounds();
        EXPECT_NEAR(10.0f, b.Size(0), 1e-3f);
        bool reported = false;
        for (const std::string& w : warnings)
            reported = reported || (w.rfind(dir / "tiny.obj", 0) == 0 && w.find("2 degenerate triangles") != std::string::npos);
        EXPECT_TRUE(reported) << "the removal was not reported";
    }
}

// The importer's own degenerate search dropped real triangles of small
// models; these lost most or all of their faces.
TEST(ModelImport, SmallModelsOfTheCollectionKeepTheirTriangles) {
    for (const char* file : {"AC/SphereWithLight.ac", "AC/SphereWithLightUvScaling4X.ac"}) {
        const std::string path = kModels + file;
        if (!Installed(path)) GTEST_SKIP() << "model collection not installed";
        SCOPED_TRACE(file);
        std::vector<std::string> warnings;
        ImportStatistics statistics;
        const PackMesh mesh = ImportModel(path, "Sphere", ImportOptions(), warnings, statistics);
        EXPECT_GT(statistics.trianglesRead, 0u);
        EXPECT_EQ(statistics.trianglesRead, statistics.trianglesKept + statistics.degenerateRemoved);
        EXPECT_LE(statistics.degenerateRemoved, statistics.trianglesRead / 100) << "more than 1 % removed";
    }
}

// Furniture whose small faces (buttons, edges) the old search removed: the
// television kept 1,432 of its 2,732 triangles.
TEST(ModelImport, FurnitureKeepsItsSmallFaces) {
    const std::string library = "/usr/share/sweethome3d/furniture/Scopia.sh3f";
    if (!Installed(library)) GTEST_SKIP() << "furniture libraries not installed";
    TempDirectory dir;
    ExtractZipEntries(library, {"scopia/tv/", "scopia/dvd/"}, dir.path());
    for (const char* model : {"scopia/tv/tv.obj", "scopia/dvd/dvd.obj"}) {
        SCOPED_TRACE(model);
        std::vector<std::string> warnings;
        ImportStatistics statistics;
        ImportModel(dir / model, "Piece", ImportOptions(), warnings, statistics);
        EXPECT_GT(statistics.trianglesRead, 100u);
        EXPECT_EQ(statistics.trianglesRead, statistics.trianglesKept);
    }
}

// Each shading normal on the side its wound face looks to.
double ShareOfNormalsWithTheirFace(const PackMesh& mesh) {
    std::size_t agree = 0, total = 0;
    for (const PackSubMesh& sub : mesh.subMeshes)
        for (std::size_t t = 0; t + 2 < sub.indices.size(); t += 3) {
            const float* a = &sub.positions[sub.indices[t] * 3];
            const float* b = &sub.positions[sub.indices[t + 1] * 3];
            const float* c = &sub.positions[sub.indices[t + 2] * 3];
            const float n[3] = {(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
                                (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
                                (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])};
            for (int corner = 0; corner < 3; ++corner) {
                const float* s = &sub.normals[sub.indices[t + corner] * 3];
                agree += (s[0] * n[0] + s[1] * n[1] + s[2] * n[2]) > 0;
                ++total;
            }
        }
    return total ? static_cast<double>(agree) / total : 0;
}

TEST(ModelImport, MirroredCubesKeepTheirNormalsOutwards) {
    const std::string path = kModels + "FBX/cubes_with_mirroring_and_pivot.fbx";
    if (!Installed(path)) GTEST_SKIP() << "model collection not installed";
    std::vector<std::string> warnings;
    EXPECT_GT(ShareOfNormalsWithTheirFace(ImportModel(path, "Cubes", ImportOptions(), warnings)), 0.99);
    // A negative unit scale mirrors every axis of a whole model.
    ImportOptions mirrored;
    mirrored.transform = Scale(-1);
    EXPECT_GT(ShareOfNormalsWithTheirFace(ImportModel(kModels + "OBJ/spider.obj", "Spider", mirrored, warnings)), 0.95);
    EXPECT_GT(ShareOfNormalsWithTheirFace(ImportModel(kModels + "OBJ/spider.obj", "Spider", ImportOptions(), warnings)), 0.95);
}

// A material for physically based shading with only a base-colour picture,
// named with Windows separators and another letter case than on disk.
TEST(ModelImport, BaseColourTexturesAreFoundIgnoringTheCaseOfEveryFolder) {
    const std::string source = kModels + "FBX/maxPbrMaterial_metalRough.fbx";
    if (!Installed(source)) GTEST_SKIP() << "model collection not installed";
    TempDirectory dir;
    std::filesystem::copy_file(source, dir / "pbr.fbx");
    std::filesystem::create_directories(dir / "textures");
    std::filesystem::copy_file(kModels + "OBJ/SpiderTex.jpg", dir / "textures/ALBEDO.png");
    std::vector<std::string> warnings;
    ImportStatistics statistics;
    const PackMesh mesh = ImportModel(dir / "pbr.fbx", "Pbr", ImportOptions(), warnings, statistics);
    bool found = false;
    for (const PackMaterial& m : mesh.materials) found = found || m.texturePath == dir / "textures/ALBEDO.png";
    EXPECT_TRUE(found) << "the base colour texture was not used";
    EXPECT_EQ(0u, statistics.texturesMissing);
}

TEST(ModelImport, WholeRelativeTexturePathsResolveIgnoringCase) {
    TempDirectory dir;
    std::filesystem::create_directories(dir / "Maps/Wood");
    std::ofstream(dir / "Maps/Wood/Oak.JPG") << "x";
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"maps\\wood\\oak.jpg", dir / "Maps/Wood/Oak.JPG"},
        {"MAPS/WOOD/OAK.JPG", dir / "Maps/Wood/Oak.JPG"},
        {"./maps/Wood/oak.jpg", dir / "Maps/Wood/Oak.JPG"},
        {"maps/stone/oak.jpg", ""},  // another folder: not this file
        {"C:\\Work\\maps\\wood\\oak.jpg", ""},  // the author's drive: only the bare name beside the model
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, ResolveTexturePath(dir.path(), c.name)) << c.name;
}

TEST(ModelImport, AFileOfAnotherKindIsNamedForWhatItIs) {
    const std::string picture = kModels + "OBJ/SpiderTex.jpg";
    if (!Installed(picture)) GTEST_SKIP() << "model collection not installed";
    TempDirectory dir;
    std::filesystem::copy_file(picture, dir / "chair.obj");
    std::vector<std::string> warnings;
    try {
        ImportModel(dir / "chair.obj", "Chair", ImportOptions(), warnings);
        ADD_FAILURE() << "a JPEG image was read as a model";
    } catch (const PackError& e) {
        const std::string message = e.what();
        EXPECT_NE(std::string::npos, message.find(dir / "chair.obj")) << message;
        EXPECT_NE(std::string::npos, message.find("JPEG image")) << message;
        EXPECT_NE(std::string::npos, message.find(".obj")) << message;
        EXPECT_EQ(std::string::npos, message.find("face index")) << message;
    }
}

// One triangle placed by `placements` nodes: the mesh is stored once, but the
// packer copies it into every node's place.
void WritePlacedTriangle(const std::string& path, int placements) {
    std::ofstream gltf(path);
    gltf << R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[)";
    for (int i = 0; i < placements; ++i) gltf << (i ? "," : "") << i;
    gltf << "]}],\"nodes\":[";
    for (int i = 0; i < placements; ++i) gltf << (i ? "," : "") << R"({"mesh":0,"translation":[)" << 2 * i << ",0,0]}";
    gltf << R"(],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
         << R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]}],)"
         << R"("bufferViews":[{"buffer":0,"byteLength":36}],)"
         << R"("buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";
}

TEST(ModelImport, AMeshPlacedByManyNodesCountsAgainstTheVertexLimitOncePerPlacement) {
    TempDirectory dir;
    const std::string path = dir / "placed.gltf";
    WritePlacedTriangle(path, 4);  // 12 vertices once copied
    ImportOptions options;
    std::vector<std::string> warnings;
    struct Case {
        std::size_t limit;
        bool accepted;
    };
    for (const Case c : {Case{12, true}, Case{11, false}, Case{3, false}}) {
        SCOPED_TRACE(c.limit);
        options.maxVertices = c.limit;
        try {
            const PackMesh mesh = ImportModel(path, "Placed", options, warnings);
            EXPECT_TRUE(c.accepted) << "the copies passed the limit unseen";
            EXPECT_EQ(4u, mesh.TriangleCount());
        } catch (const PackError& e) {
            EXPECT_FALSE(c.accepted) << e.what();
            const std::string message = e.what();
            EXPECT_NE(std::string::npos, message.find("12 vertices")) << message;
            EXPECT_NE(std::string::npos, message.find("limit of " + std::to_string(c.limit))) << message;
        }
    }
}

// A library entry that unpacks past the limit (a small deflated entry can
// stand for gigabytes) is refused with its name and the limit, and leaves no
// partial file; entries within the limit come out whole.
TEST(FurnitureLibrary, AnEntryThatUnpacksPastTheLimitIsRefusedNamingIt) {
    TempDirectory dir;
    const std::string library = dir / "library.zip";
    {
        ZipArchiveWriter zip(library);
        zip.AddText("models/chair.obj", std::string(100000, ' '));  // deflates to a few hundred bytes
        zip.AddText("models/table.obj", "v 0 0 0\n");
        zip.Finish();
    }
    std::filesystem::create_directories(dir / "out");
    try {
        ExtractZipEntries(library, {"models/"}, dir / "out", 50000);
        ADD_FAILURE() << "an entry past the limit was unpacked";
    } catch (const PackError& e) {
        const std::string message = e.what();
        EXPECT_NE(std::string::npos, message.find("models/chair.obj")) << message;
        EXPECT_NE(std::string::npos, message.find("50000 bytes")) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out/models/chair.obj")) << "the partial file stayed";
    std::string content;
    EXPECT_THROW(ReadZipEntry(library, "models/chair.obj", content, 50000), PackError);
    EXPECT_TRUE(content.empty());

    EXPECT_EQ(2u, ExtractZipEntries(library, {"models/"}, dir / "out", 100000));
    EXPECT_EQ(100000u, std::filesystem::file_size(dir / "out/models/chair.obj"));
    ASSERT_TRUE(ReadZipEntry(library, "models/table.obj", content, 100000));
    EXPECT_EQ("v 0 0 0\n", content);
}

}  // namespace
