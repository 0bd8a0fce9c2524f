// Building files read element by element: the IFC4 samples in any length
// unit, and the demo's house against the general importer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "ArchiveUnpacker.h"
#include "NameMapFile.h"
#include "IfcReader.h"
#include "ModelImporter.h"
#include "OgreMeshWriter.h"
#include "PackError.h"
#include "Packer.h"
#include "SceneSettingsFile.h"
#include "TempDirectory.h"

namespace {

const std::string kFixtures = std::string(TESSARINE_SOURCE_DIR) + "/tests/tools/fixtures/ifc4/";
const std::string kHouse = "/usr/share/assimp/models/IFC/AC14-FZK-Haus.ifc";

using Vec3 = std::array<double, 3>;

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec3 Corner(const PackSubMesh& sub, std::uint32_t index) {
    return {sub.positions[index * 3], sub.positions[index * 3 + 1], sub.positions[index * 3 + 2]};
}

// The distances along the segment from `from` to `to` (0..1) at which it
// crosses triangles of the submeshes `take` accepts.
template <typename Take>
std::vector<double> Crossings(const PackMesh& mesh, const Vec3& from, const Vec3& to, Take take) {
    std::vector<double> hits;
    const Vec3 direction = Sub(to, from);
    for (const PackSubMesh& sub : mesh.subMeshes) {
        for (std::size_t t = 0; t + 2 < sub.indices.size(); t += 3) {
            if (!take(sub, t / 3)) continue;
            const Vec3 a = Corner(sub, sub.indices[t]), b = Corner(sub, sub.indices[t + 1]),
                       c = Corner(sub, sub.indices[t + 2]);
            // Möller-Trumbore
            const Vec3 e1 = Sub(b, a), e2 = Sub(c, a);
            const Vec3 p = Cross(direction, e2);
            const double det = Dot(e1, p);
            if (std::fabs(det) < 1e-12) continue;
            const Vec3 s = Sub(from, a);
            const double u = Dot(s, p) / det;
            if (u < 0 || u > 1) continue;
            const Vec3 q = Cross(s, e1);
            const double v = Dot(direction, q) / det;
            if (v < 0 || u + v > 1) continue;
            const double along = Dot(e2, q) / det;
            if (along >= 0 && along <= 1) hits.push_back(along);
        }
    }
    // A line through an edge shared by two triangles crosses the surface once.
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end(), [](double a, double b) { return b - a < 1e-7; }), hits.end());
    return hits;
}

std::vector<double> Crossings(const PackMesh& mesh, const Vec3& from, const Vec3& to) {
    return Crossings(mesh, from, to, [](const PackSubMesh&, std::size_t) { return true; });
}

void ExpectBounds(const PackMesh& mesh, const Vec3& low, const Vec3& high, double tolerance) {
    const Bounds3 b = mesh.ComputeBounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(low[i], b.min[i], tolerance) << "axis " << i;
        EXPECT_NEAR(high[i], b.max[i], tolerance) << "axis " << i;
    }
}

// The slab stands on +Y in the scene: 1.8 m across (x from -0.4 to 1.4),
// 0.2 m thick (y from -0.2 to 0), 4 m deep (the plan's +Y is the scene's -Z).
// Both round ends are arcs of the circle through the file's three points,
// finely divided; true north comes from the context.
TEST(BuildingReader, TheSlabHasItsSizeAndRoundEndsInEveryUnit) {
    struct Case {
        const char* file;
        double north;
    };
    for (const Case c : {Case{"slab-standard-case.ifc", 0}, Case{"slab-metres.ifc", 90}}) {
        SCOPED_TRACE(c.file);
        const ImportedModel model = ReadBuildingModel(kFixtures + c.file, "Slab", ImportOptions());
        ExpectBounds(model.mesh, {-0.4, -0.2, -4.0}, {1.4, 0.0, 0.0}, 1e-4);
        ASSERT_EQ(1u, model.mesh.elements.size());
        EXPECT_EQ("IfcSlabStandardCase", model.mesh.elements[0].type);
        EXPECT_EQ("1uKP3mPKPDSxR9_M8BpQJz", model.mesh.elements[0].globalId);
        EXPECT_TRUE(model.place.hasNorth);
        EXPECT_NEAR(c.north, model.place.northDegrees, 1e-6);
        EXPECT_FALSE(model.place.hasLocation);
        // The points of the top face beyond the straight sides, each end.
        std::set<std::pair<long, long>> right, left;
        for (const PackSubMesh& sub : model.mesh.subMeshes)
            for (std::size_t v = 0; v < sub.VertexCount(); ++v) {
                const double x = sub.positions[v * 3], y = sub.positions[v * 3 + 1], z = sub.positions[v * 3 + 2];
                if (std::fabs(y) > 1e-5) continue;
                const std::pair<long, long> key{std::lround(x * 1e5), std::lround(z * 1e5)};
                if (x > 1.0 + 1e-4) {
                    right.insert(key);
                    // On the circle through (1, 0), (1.4, -2), (1, -4): centre (-3.8, -2), radius 5.2.
                    EXPECT_NEAR(5.2, std::hypot(x + 3.8, z + 2), 1e-3) << x << " " << z;
                } else if (x < -1e-4) {
                    left.insert(key);
                    EXPECT_NEAR(5.2, std::hypot(x - 4.8, z + 2), 1e-3) << x << " " << z;
                }
            }
        EXPECT_GT(right.size(), 16u);
        EXPECT_GT(left.size(), 16u);
    }
}

// The beam lies along -Z (10 m), 0.22 m wide and 0.6 m deep, in metres
// whatever the file's unit. Lines along its length: through the web they
// meet its ends, beside the web between the flanges they meet nothing,
// through a flange they meet its ends again.
TEST(BuildingReader, TheBeamIsAnIProfileOfItsSizeInEveryUnit) {
    for (const char* file : {"beam-extruded-solid.ifc", "beam-millimetres.ifc", "beam-feet.ifc"}) {
        SCOPED_TRACE(file);
        const ImportedModel model = ReadBuildingModel(kFixtures + file, "Beam", ImportOptions());
        ExpectBounds(model.mesh, {-0.11, -0.3, -10}, {0.11, 0.3, 0}, 1e-4);
        auto along = [&](double x, double y) { return Crossings(model.mesh, {x, y, 1}, {x, y, -11}).size(); };
        EXPECT_EQ(2u, along(0, 0)) << "through the web";
        EXPECT_EQ(2u, along(0.003, 0.2)) << "through the web, off its middle";
        EXPECT_EQ(0u, along(0.06, 0)) << "beside the web, between the flanges";
        EXPECT_EQ(0u, along(-0.06, -0.2)) << "beside the web on the other side";
        EXPECT_EQ(2u, along(0.09, 0.29)) << "through the top flange";
        EXPECT_EQ(2u, along(-0.09, -0.29)) << "through the bottom flange";
        EXPECT_EQ(0u, along(0.2, 0)) << "outside the beam";
        ASSERT_EQ(1u, model.mesh.elements.size());
        EXPECT_EQ("IfcBeamStandardCase", model.mesh.elements[0].type);
        EXPECT_EQ("3v1174zor6w9secwnbuYk1", model.mesh.elements[0].globalId);
    }
}

// The description's transform (unit scale, rotation) applies after the
// file's own unit: a slab read into a centimetre scene is 180 units across.
TEST(BuildingReader, TheDescriptionsTransformFollowsTheFilesUnit) {
    ImportOptions options;
    options.transform = {100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 1};
    const ImportedModel model = ReadBuildingModel(kFixtures + "slab-standard-case.ifc", "Slab", options);
    ExpectBounds(model.mesh, {-40, -20, -400}, {140, 0, 0}, 1e-2);
}

TEST(BuildingReader, FilesItCannotReadAreNamedWithTheirSchema) {
    const std::string file = kFixtures + "README.md";
    try {
        ReadBuildingModel(file, "Text", ImportOptions());
        ADD_FAILURE() << "a text file was read as a building";
    } catch (const PackError& e) {
        EXPECT_EQ(0u, std::string(e.what()).find(file)) << e.what();
    }
    EXPECT_EQ("IFC4", BuildingFileSchema(kFixtures + "beam-extruded-solid.ifc"));
    EXPECT_EQ("", BuildingFileSchema(file));
    EXPECT_TRUE(IsBuildingFile("/a/b/House.IFC"));
    EXPECT_FALSE(IsBuildingFile("/a/b.ifc/house.obj"));
    EXPECT_FALSE(IsBuildingFile(".ifc"));
}

// The demo's house through the building reader and through the general
// importer: the same outer bounds; every part names its element; the
// windows are glazed; the walls have their openings.
TEST(BuildingReader, TheHouseKeepsItsElementsGlazingAndOpenings) {
    if (!std::ifstream(kHouse).good()) GTEST_SKIP() << "model collection not installed";
    const ImportedModel model = ReadBuildingModel(kHouse, "House", ImportOptions());
    const PackMesh& house = model.mesh;

    std::vector<std::string> warnings;
    const PackMesh general = ImportModel(kHouse, "House", ImportOptions(), warnings);
    const Bounds3 a = house.ComputeBounds(), b = general.ComputeBounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], a.min[i], 0.01) << "axis " << i;
        EXPECT_NEAR(b.max[i], a.max[i], 0.01) << "axis " << i;
    }

    std::map<std::string, int> types;
    for (const PackElement& e : house.elements) {
        ++types[e.type];
        EXPECT_EQ(22u, e.globalId.size()) << e.Label();
        EXPECT_FALSE(e.name.empty()) << e.Label();
    }
    EXPECT_GE(types["IfcWindow"], 10);
    EXPECT_GE(types["IfcDoor"], 3);
    EXPECT_GE(types["IfcWallStandardCase"], 10);
    EXPECT_EQ(0, types["IfcSpace"]) << "room volumes are left out by default";
    EXPECT_EQ(0, types["IfcOpeningElement"]);
    std::set<std::string> storeys;
    for (const PackElement& e : house.elements)
        if (e.type == "IfcWallStandardCase") storeys.insert(e.storey);
    EXPECT_EQ((std::set<std::string>{"0. Erdgeschoss", "1. Dachgeschoss"}), storeys);
    EXPECT_TRUE(model.place.hasLocation);
    EXPECT_NEAR(52.5167, model.place.latitude, 1e-3);
    EXPECT_NEAR(13.4, model.place.longitude, 1e-3);

    auto typeOf = [&](const PackSubMesh& sub, std::size_t triangle) -> const std::string& {
        static const std::string none;
        if (triangle >= sub.elementOfPrimitive.size()) return none;
        return house.elements[sub.elementOfPrimitive[triangle]].type;
    };
    auto isWall = [&](const PackSubMesh& sub, std::size_t triangle) { return typeOf(sub, triangle).rfind("IfcWall", 0) == 0; };
    // Every window has a see-through part.
    std::map<std::uint32_t, bool> glazed;
    std::map<std::uint32_t, Bounds3> windowBox;
    for (const PackSubMesh& sub : house.subMeshes)
        for (std::size_t t = 0; t < sub.PrimitiveCount(); ++t) {
            if (typeOf(sub, t) != "IfcWindow") continue;
            const std::uint32_t element = sub.elementOfPrimitive[t];
            glazed[element] = glazed[element] || house.materials[sub.material].opacity < 0.5f;
            for (int c = 0; c < 3; ++c) windowBox[element].Merge(&sub.positions[sub.indices[t * 3 + c] * 3]);
        }
    ASSERT_FALSE(glazed.empty());
    for (const auto& [element, glass] : glazed) EXPECT_TRUE(glass) << house.elements[element].Label();

    // A line across each window, through its middle and square to its
    // wall, meets no wall: the openings are cut.
    int checked = 0;
    for (const auto& [element, box] : windowBox) {
        const Vec3 centre = {(box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2, (box.min[2] + box.max[2]) / 2};
        const int across = box.Size(0) < box.Size(2) ? 0 : 2;  // the window's thin side faces out of the wall
        Vec3 from = centre, to = centre;
        from[across] -= 0.6;
        to[across] += 0.6;
        const auto walls = Crossings(house, from, to, isWall);
        EXPECT_TRUE(walls.empty()) << house.elements[element].Label() << " sits in a wall without an opening";
        // Beside the window the wall is there.
        from[1] = to[1] = box.max[1] + 0.15;
        if (box.max[1] + 0.15 < 2.4 || (box.min[1] > 3 && box.max[1] + 0.15 < 5)) {
            const auto above = Crossings(house, from, to, isWall);
            EXPECT_FALSE(above.empty()) << "no wall above " << house.elements[element].Label();
        }
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

// Room volumes are kept when asked for.
TEST(BuildingReader, RoomVolumesAreKeptWhenAskedFor) {
    if (!std::ifstream(kHouse).good()) GTEST_SKIP() << "model collection not installed";
    ImportOptions options;
    options.keepSpaces = true;
    const ImportedModel model = ReadBuildingModel(kHouse, "House", options);
    const auto spaces = std::count_if(model.mesh.elements.begin(), model.mesh.elements.end(),
                                      [](const PackElement& e) { return e.type == "IfcSpace"; });
    EXPECT_GE(spaces, 5);
}

// Packed, a building's chunks name the elements they hold, with type, name,
// GlobalId and storey, and its place and true north become the package's when the
// description gives none; what the description gives wins.
TEST(BuildingPack, ThePackageKeepsElementNamesPlaceAndNorth) {
    struct Case {
        const char* name;
        std::string file;
        std::string settings;
        float latitude, longitude, azimuth;
    };
    const SceneSettings defaults;
    const Case cases[] = {
        {"the house", kHouse, "{}", 52.516667f, 13.4f, 0},
        {"the turned slab", kFixtures + "slab-metres.ifc", "{}", defaults.observerLatitude,
         defaults.observerLongitude, static_cast<float>(3.14159265358979323846 / 2)},
        {"the house placed by its description", kHouse,
         R"({"ObserverLatitude": 49.1, "ObserverLongitude": 8.4, "SunAzimuth": 0.5})", 49.1f, 8.4f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!std::ifstream(c.file).good()) continue;
        TempDirectory dir;
        const PackDescription description = PackDescription::Parse(
            R"({"unit": "metre", "models": {"Building": {"file": ")" + c.file +
                R"("}}, "objectSets": [{"entities": [{"model": "Building"}]}], "settings": )" + c.settings + "}",
            dir.path());
        PackOptions options;
        options.chunkTriangles = 4000;
        PackScene(description, dir / "scene.zts", options);
        UnpackArchive(dir / "scene.zts", dir / "ws");
        const SceneSettings settings = ReadSceneSettings(dir / "ws", kCurrentSceneVersion);
        EXPECT_NEAR(c.latitude, settings.observerLatitude, 1e-4);
        EXPECT_NEAR(c.longitude, settings.observerLongitude, 1e-4);
        EXPECT_NEAR(c.azimuth, settings.sunAzimuth, 1e-5);
        if (c.file == kHouse) {
            // Cut into chunks, each chunk's name map entry lists its elements.
            NameMap names;
            ReadNameMap(dir / "ws", names);
            const bool named = std::any_of(names.begin(), names.end(), [](const auto& entry) {
                return entry.second.find("IfcWallStandardCase 'Wand-Ext-ERDG-1' 3rPX_Juz59peXXY6wDJl18 (0. Erdgeschoss)") !=
                       std::string::npos;
            });
            EXPECT_TRUE(named) << "no chunk names the first outer wall";
        }
    }
}

}  // namespace
