// A model larger than a chunk goes into the package as many meshes, one
// instance each, with the model's placement; its element names stay in the
// name map; small models and packages made without chunks stay as they were.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "ArchiveUnpacker.h"
#include "NameMapFile.h"
#include "OgreMeshWriter.h"
#include "Packer.h"
#include "SceneRecordsFile.h"
#include "TempDirectory.h"
#include "WorkspaceFiles.h"

namespace {

const std::string kFixture = std::string(TESSARINE_SOURCE_DIR) + "/tests/tools/fixtures/chunks";
constexpr std::size_t kSiteTriangles = 3200 + 36 * 24;

struct Packed {
    PackReport report;
    SceneRecords scene;
    NameMap names;
    std::map<std::string, OgreMeshSummary> meshes;
};

Packed Pack(const TempDirectory& dir, std::size_t chunkTriangles, const std::string& name) {
    const PackDescription description = PackDescription::Load(kFixture + "/site.json");
    PackOptions options;
    options.chunkTriangles = chunkTriangles;
    Packed packed;
    const std::string package = dir / (name + ".zts");
    packed.report = PackScene(description, package, options);
    const std::string workspace = dir / name;
    UnpackArchive(package, workspace);
    UnpackArchive(workspace + "/scene.zip", workspace + "/meshes");
    packed.scene = ReadSceneRecords(workspace);
    ReadNameMap(workspace, packed.names);
    for (const EntityPlacement& e : packed.scene.objectSets.at(0).entities)
        packed.meshes[e.meshName] = ReadOgreMeshSummary(workspace + "/meshes/" + e.meshName + ".mesh");
    return packed;
}

}  // namespace

TEST(ChunkedPackage, ALargeModelBecomesOneInstancePerChunkWithTheModelsPlacement) {
    TempDirectory dir;
    const Packed whole = Pack(dir, 0, "whole");
    const Packed chunked = Pack(dir, 1000, "chunked");

    // Without chunks: one instance of one mesh, as packages always were.
    const auto& before = whole.scene.objectSets.at(0).entities;
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].meshName, "Site");
    EXPECT_EQ(whole.meshes.at("Site").triangles, kSiteTriangles);
    EXPECT_EQ(whole.report.chunkedModels, 0u);

    const auto& after = chunked.scene.objectSets.at(0).entities;
    ASSERT_GE(after.size(), 5u);
    EXPECT_EQ(chunked.report.chunkedModels, 1u);
    EXPECT_EQ(chunked.report.meshes, after.size());
    std::size_t triangles = 0;
    std::set<std::string> materials;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const EntityPlacement& e = after[i];
        char name[32];
        std::snprintf(name, sizeof name, "Site.%04zu", i + 1);
        EXPECT_EQ(e.meshName, name);
        EXPECT_EQ(e.position, before[0].position);
        EXPECT_EQ(e.scale, before[0].scale);
        EXPECT_EQ(e.orientation, before[0].orientation);
        EXPECT_EQ(e.collidable, before[0].collidable);
        EXPECT_EQ(e.castShadows, before[0].castShadows);
        const OgreMeshSummary& mesh = chunked.meshes.at(e.meshName);
        EXPECT_LE(mesh.triangles, 1000u);
        EXPECT_TRUE(mesh.indices16);
        EXPECT_TRUE(mesh.positionsAtBinding1);
        triangles += mesh.triangles;
        materials.insert(mesh.materialNames.begin(), mesh.materialNames.end());
    }
    EXPECT_EQ(triangles, kSiteTriangles);
    // The chunks share the model's three materials instead of copies each.
    EXPECT_EQ(materials.size(), 3u);
    EXPECT_EQ(chunked.report.materials, 3u);
    EXPECT_EQ(chunked.report.setTriangles.at(0), kSiteTriangles);
}

TEST(ChunkedPackage, ElementNamesSurviveInTheNameMap) {
    TempDirectory dir;
    const Packed chunked = Pack(dir, 1000, "chunked");
    std::multiset<std::string> elements;
    for (const EntityPlacement& e : chunked.scene.objectSets.at(0).entities) {
        const std::string listed = LookUpAuthoredName(chunked.names, e.meshName);
        ASSERT_FALSE(listed.empty()) << e.meshName;
        std::istringstream lines(listed);
        for (std::string line; std::getline(lines, line);) elements.insert(line);
    }
    // The ground, larger than a chunk, is cut and named in each of its
    // pieces; every room lies whole in one chunk.
    EXPECT_GE(elements.count("ground"), 4u);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(elements.count("room_" + std::to_string(c) + "_" + std::to_string(r)), 1u) << c << " " << r;
    // The same description packs to the same chunks.
    const Packed again = Pack(dir, 1000, "again");
    ASSERT_EQ(again.scene.objectSets.at(0).entities.size(), chunked.scene.objectSets.at(0).entities.size());
    for (const auto& [name, summary] : chunked.meshes) {
        EXPECT_EQ(again.meshes.at(name).triangles, summary.triangles);
        EXPECT_EQ(LookUpAuthoredName(again.names, name), LookUpAuthoredName(chunked.names, name));
    }
}
