// Packs a small scene in every format version and reads each record back
// with the viewer's own readers.
#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/wfstream.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "ArchiveUnpacker.h"
#include "CameraKeyAnimationPreset.h"
#include "DataStreamFormat.h"
#include "NameMapFile.h"
#include "OgreMeshWriter.h"
#include "PackError.h"
#include "Packer.h"
#include "PresetsFile.h"
#include "SceneRecordsFile.h"
#include "SceneSettingsFile.h"
#include "TempDirectory.h"
#include "TextImageRenderer.h"
#include "PoseMath.h"
#include "ViewPreset.h"
#include "WorkspaceFiles.h"
#include "ZipArchiveWriter.h"
#include "SceneLightExpectations.h"

namespace {

// Binary mode writes the bytes exactly as given, with no newline translation on any platform.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Reads the whole file into a string through the stream buffer, with no newline translation.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Upper-case hex in groups of 8, 4, 4 and 16 joined by three dashes, 35 characters in all.
// regex_match requires the whole string to match.
bool IsGuid(const std::string& s) {
    static const std::regex guid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{16}");
    return std::regex_match(s, guid);
}

// A textured cube with an authored lamp material whose name has non-ASCII
// text and punctuation, a material whose texture path comes from the
// author's machine, and a face with two vertices.
void WriteCubeModel(const std::string& dir) {
    // The first map_Kd line ends with a tab and is followed by a blank line; the second points at
    // an absolute Windows path that the packer cannot find.
    WriteText(dir + "/cube.mtl",
              "newmtl MyLamp Shade (\xC3\xA9)\nKd 1 1 1\nmap_Kd tex.png\t\n\n"
              "newmtl Wood #2\nKd 0.6 0.4 0.2\nmap_Kd C:\\Users\\author\\Desktop\\wood.jpg\n");
    // Eight corners and four texture coordinates. Six quads are split three and three between the
    // two materials, giving 12 triangles. The last face has only two vertices, which triggers the
    // warning checked below.
    WriteText(dir + "/cube.obj",
              "mtllib cube.mtl\n"
              "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
              "usemtl MyLamp Shade (\xC3\xA9)\n"
              "f 5/1 6/2 7/3 8/4\nf 2/1 1/2 4/3 3/4\nf 1/1 5/2 8/3 4/4\n"
              "usemtl Wood #2\n"
              "f 6/1 2/2 3/3 7/4\nf 8/1 7/2 3/3 4/4\nf 1/1 2/2 6/3 5/4\n"
              "f 1 7\n");
    TextImageStyle style;
    style.fontFile = FindDefaultFontFile();
    // The lamp material's texture is a real picture of the letter T, drawn with the default font.
    RenderTextImage("T", style, dir + "/tex.png");
}

// Two object sets: the second extends the first, removes its Cube, moves the set to (5, 0, 5)
// turned by 90 degrees, and places a Cube at x = 300. There are four presets, one of each type,
// and two overlays. The settings values carry quotes, semicolons and a hash to test escaping.
std::string Description() {
    std::string json = R"({
  "models": {
    "Cube": {"file": "cube.obj", "size": [100, 50, 100], "edges": {"mesh": "Cube_Edges"}}
  },
  "objectSets": [
    {"entities": [
       {"model": "Cube", "position": [10.5, 0, -20.25], "scale": [1, 2, 1], "rotationY": 30, "collidable": true, "castShadows": false},
       {"model": "Cube_Edges", "collidable": false}],
     "lights": [
       {"name": "MainLight", "type": "spot", "position": [0, 1000, 0], "range": 5000, "attenuationConstant": 1,
        "attenuationQuadratic": 1e-7, "spotInnerDegrees": 120, "spotOuterDegrees": 120},
       {"name": "Lamp", "type": "point", "on": false, "intensity": 0.75, "diffuse": [1, 0.5, 0.25, 1], "specular": [0.5, 0.5, 0.5, 1],
        "position": [1, 2, 3], "direction": [0, 0, -1], "range": 600, "attenuationConstant": 0.5, "attenuationLinear": 0.25,
        "attenuationQuadratic": 0.125, "spotInner": 0.5, "spotOuter": 0.75, "spotFalloff": 2, "castShadows": false,
        "defaultOn": true, "defaultIntensity": 1.5, "defaultDiffuse": [0.25, 0.25, 0.25, 1], "defaultSpecular": [0, 0, 0, 1]},
       {"name": "HeadLight", "type": "directional", "on": false, "direction": [0, 0, -1], "castShadows": false}]},
    {"extends": 0, "remove": [{"model": "Cube"}], "placement": {"position": [5, 0, 5], "rotationY": 90},
     "entities": [{"model": "Cube", "position": [300, 0, 0]}]}
  ],
  "settings": {"CameraPosition": [1, 2, 3], "CameraLookAt": [0, 0, -10], "Time": 2455013.541666666500,
               "Season": 4, "BackgroundSettings": [{"Type": "Cloudy1", "WindSpeed": 7.5}],
               "ConstTable": {"HitDepth": 6}, "CurrentObjectSetHint": "first = \"one\"; #1"},
  "presets": [
    {"type": "view", "name": "Front \u00e9", "position": [0, 160, 500], "lookAt": [0, 100, 0], "objectSet": 1, "lights": "set"},
    {"type": "cameraAnimation", "name": "Spin",
     "frames": [{"time": 0, "position": [0, 0, 0]}, {"time": 1.5, "position": [1, 0, 0], "yaw": 90, "lights": [{"name": "Lamp", "on": true}]}]},
    {"type": "keyAnimation", "name": "Keys", "secondsPerKey": 1, "frameStep": 0.5,
     "keyViews": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [10, 0, 0]}]},
    {"type": "tour", "name": "Tour", "keyViews": [{"name": "only", "position": [5, 5, 5]}]}
  ],
  "overlays": [
    {"Name": "CustomText", "Text": "Line one\nLine = two", "Position": 3},
    {"Name": "CustomImage", "image": "tex.png", "Position": 2}
  ]
})";
    return json;
}

// The parameter is the format version to pack. Each instance gets a fresh temporary directory and
// a freshly parsed description.
class PackerRoundTrip : public ::testing::TestWithParam<std::uint32_t> {
protected:
    void SetUp() override {
        WriteCubeModel(dir_.path());
        // Relative file names in the description resolve against the temporary directory, where
        // the cube model was written.
        description_ = PackDescription::Parse(Description(), dir_.path());
    }
    TempDirectory dir_;
    PackDescription description_;
};

// Files older than the default light state carry none: the reader takes the
// current state as the default.
void ExpectSameLight(SceneLight e, const SceneLight& a, std::uint32_t version) {
    // The expected light is taken by value so it can be adjusted. In older versions the default
    // state is copied from the current on, intensity, diffuse and specular values.
    if (version < kSceneVersionWithDefaultLightState) {
        e.defaultOn = e.on;
        e.defaultIntensity = e.intensity;
        e.defaultDiffuse = e.diffuse;
        e.defaultSpecular = e.specular;
    }
    ExpectSameLightRecord(e, a);
}

TEST_P(PackerRoundTrip, EveryRecordReadsBackWithTheViewersReaders) {
    const std::uint32_t version = GetParam();
    PackOptions options;
    options.version = version;
    // TempDirectory's operator/ yields the joined path as a string.
    const std::string package = dir_ / "scene.zts";
    const PackReport report = PackScene(description_, package, options);

    // Faults of the model are reported, each naming the file.
    auto warned = [&](const std::string& text) {
        // A warning counts only if it mentions both the given text and cube.obj.
        for (const std::string& w : report.warnings)
            if (w.find(text) != std::string::npos && w.find("cube.obj") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(warned("wood.jpg"));
    EXPECT_TRUE(warned("two vertices"));
    // One texture is packed: tex.png. The wood material's path on the author's machine is not
    // found, so it only produces a warning.
    EXPECT_EQ(1u, report.textures);

    const std::string ws = dir_ / "workspace";
    // The package is an archive. Unpacking it gives scene.dat, presets.dat, name_map.dat,
    // main.cfg, the overlays folder and the nested scene.zip.
    UnpackArchive(package, ws);

    // scene.dat
    const SceneRecords scene = ReadSceneRecords(ws);
    EXPECT_EQ(version, scene.version);
    ASSERT_EQ(2u, scene.objectSets.size());
    for (std::size_t s = 0; s < 2; ++s) {
        const ObjectSet& expected = description_.objectSets[s];
        const ObjectSet& actual = scene.objectSets[s];
        // The expected placement comes from the parsed description; for set 1 this is the
        // placement the "placement" key gave.
        EXPECT_EQ(expected.placement.position, actual.placement.position);
        EXPECT_EQ(expected.placement.orientation, actual.placement.orientation);
        ASSERT_EQ(expected.entities.size(), actual.entities.size());
        for (std::size_t i = 0; i < expected.entities.size(); ++i) {
            const EntityPlacement& e = expected.entities[i];
            const EntityPlacement& a = actual.entities[i];
            EXPECT_EQ(e.meshName, a.meshName);
            EXPECT_EQ(e.position, a.position);
            EXPECT_EQ(e.scale, a.scale);
            EXPECT_EQ(e.orientation, a.orientation);
            EXPECT_EQ(e.collidable, a.collidable);
            // Versions before the shadow flag carry none and read back as true. For example, the
            // first Cube, described with castShadows false, reads true there.
            EXPECT_EQ(version >= kSceneVersionWithShadowFlag ? e.castShadows : true, a.castShadows);
        }
        if (version < kSceneVersionWithLights) {
            EXPECT_TRUE(actual.lights.empty());  // the viewer adds its default lights itself
        } else {
            // Set 1 extends set 0 without removing lights, so both sets expect the same three.
            ASSERT_EQ(expected.lights.size(), actual.lights.size());
            for (std::size_t i = 0; i < expected.lights.size(); ++i)
                ExpectSameLight(expected.lights[i], actual.lights[i], version);
        }
    }

    // presets.dat, read in the layout of the scene's version
    const PresetList presets = ReadPresetsFile(ws, version);
    ASSERT_EQ(4u, presets.size());
    // dynamic_cast on a reference throws std::bad_cast if the preset has another type, and gtest
    // reports that as a failure.
    const auto& view = dynamic_cast<const ViewPreset&>(*presets[0]);
    const auto& viewExpected = static_cast<const ViewPreset&>(*description_.presets[0].preset);
    EXPECT_EQ("Front \xC3\xA9", view.name);
    EXPECT_EQ(viewExpected.position, view.position);
    EXPECT_EQ(viewExpected.orientation, view.orientation);
    EXPECT_EQ(1, view.objectSet);
    // Set 1 inherits set 0's three lights; older preset layouts store no lights at all.
    EXPECT_EQ(version >= kPresetVersionWithLights ? 3u : 0u, view.lights.size());  // the lights of set 1
    const auto& spin = dynamic_cast<const CameraAnimationPreset&>(*presets[1]);
    ASSERT_EQ(2u, spin.frames.size());
    EXPECT_EQ(1.5, spin.frames[1].time);
    // Only frame 1 names a light (Lamp switched on), so it carries one light record.
    EXPECT_EQ(version >= kPresetVersionWithLights ? 1u : 0u, spin.frames[1].lights.size());
    const auto& keys = dynamic_cast<const CameraKeyAnimationPreset&>(*presets[2]);
    EXPECT_EQ(kCameraKeyAnimationPresetType, keys.type);
    ASSERT_EQ(2u, keys.keyViews.size());
    EXPECT_EQ("B", keys.keyViews[1].name);
    ASSERT_EQ(3u, keys.frames.size());  // two steps of 0.5 s between the keys, and the last key
    EXPECT_EQ(0.5, keys.frames[1].time);
    // Frame 1 lies at 0.5 s of the 1 s between key A at x = 0 and key B at x = 10, so x = 5.
    EXPECT_FLOAT_EQ(5, keys.frames[1].position.x);
    EXPECT_EQ(kTourAnimationPresetType, presets[3]->type);

    // name_map.dat: generated names to authored names
    NameMap names;
    ReadNameMap(ws, names);
    std::string lampMaterial, woodMaterial, texture;
    // Every key must be a generated name. The three authored names are found by value, and their
    // keys are kept for the checks on the script and the meshes.
    for (const auto& [key, value] : names) {
        EXPECT_TRUE(IsGuid(key)) << key;
        if (value == "MyLamp Shade (\xC3\xA9)") lampMaterial = key;
        if (value == "Wood #2") woodMaterial = key;
        if (value == "tex.png") texture = key;
    }
    EXPECT_FALSE(lampMaterial.empty());
    EXPECT_FALSE(woodMaterial.empty());
    EXPECT_FALSE(texture.empty());

    // scene.zip: meshes, one material script, textures with generated names
    const std::string resources = dir_ / "resources";
    // scene.zip sits inside the unpacked workspace and is unpacked again into its own folder.
    UnpackArchive(ws + "/scene.zip", resources);
    std::vector<std::string> files;
    ListFilesRecursive(resources, files);
    // Four files: Cube.mesh, Cube_Edges.mesh, scene.material and the one texture.
    EXPECT_EQ(4u, files.size());
    const std::string script = ReadText(resources + "/scene.material");
    // The trailing newline makes the match cover the whole generated name, not just a prefix of a
    // longer one.
    EXPECT_NE(std::string::npos, script.find("material " + lampMaterial + "\n"));
    EXPECT_NE(std::string::npos, script.find("material " + woodMaterial + "\n"));
    EXPECT_NE(std::string::npos, script.find("texture " + texture + ".png\n"));
    EXPECT_NE(std::string::npos, script.find("scheme fixed"));
    const std::string textureFile = resources + "/" + texture + ".png";
    EXPECT_TRUE(std::ifstream(textureFile).good());

    const OgreMeshSummary cube = ReadOgreMeshSummary(resources + "/Cube.mesh");
    // Six quads give 12 triangles; the two-vertex face adds none.
    EXPECT_EQ(12u, cube.triangles);
    EXPECT_TRUE(cube.positionsAtBinding1);
    EXPECT_TRUE(cube.indices16);
    ASSERT_EQ(2u, cube.materialNames.size());
    // The lamp material comes first because the OBJ uses it first.
    EXPECT_EQ(lampMaterial, cube.materialNames[0]);
    const OgreMeshSummary edges = ReadOgreMeshSummary(resources + "/Cube_Edges.mesh");
    EXPECT_EQ(0u, edges.triangles);
    // The edge mesh has no triangles and holds one segment per edge of the cube: 12.
    EXPECT_EQ(12u, edges.lineSegments);

    // main.cfg through the toolkit's own reader
    wxFileInputStream cfgStream(wxString::FromUTF8((ws + "/main.cfg").c_str()));
    ASSERT_TRUE(cfgStream.IsOk());
    // Reads the file with the toolkit's own parser and UTF-8 conversion, independent of the
    // viewer's settings reader.
    wxFileConfig cfg(cfgStream, wxConvUTF8);
    double number = 0;
    // CameraPosition [1, 2, 3] is stored as separate X, Y and Z keys; Y holds 2.
    EXPECT_TRUE(cfg.Read("/Settings/CameraPositionY", &number));
    EXPECT_EQ(2.0, number);
    EXPECT_TRUE(cfg.Read("/Settings/Time", &number));
    // The Julian date must keep its fraction to within 1e-9 in the file's text.
    EXPECT_NEAR(2455013.5416666665, number, 1e-9);
    EXPECT_TRUE(cfg.Read("/Settings/ConstTable/HitDepth", &number));
    EXPECT_EQ(6.0, number);
    // Older files number their seasons the old way: autumn was 3 up to 2002.
    EXPECT_EQ(version > kLastSceneVersionWithOldSeasons ? 4 : 3, cfg.ReadLong("/Settings/Season", -1));
    // The quotes, semicolon and hash survive the toolkit's escaping and read back unchanged.
    EXPECT_EQ("first = \"one\"; #1", cfg.Read("/Settings/CurrentObjectSetHint", "").ToStdString(wxConvUTF8));
    // The whole table of weather types, with the one the description changed.
    EXPECT_EQ(version >= 1004 ? 9 : -1, cfg.ReadLong("/Settings/BackgroundSettings/Count", -1));
    const SceneSettings read = ReadSceneSettings(ws, version);
    EXPECT_EQ(4, read.season);
    // From version 1004 the description's wind speed of 7.5 is stored; older files have no table
    // and the reader gives 20.
    EXPECT_FLOAT_EQ(version >= 1004 ? 7.5f : 20.0f, FindBackgroundSetting(read.backgroundSettings, "Cloudy1").windSpeed);
    // The world box covers both sets: set 1 moves its cube to x = 300 under
    // a root turned by 90 degrees, so it lands near z = -300.
    EXPECT_TRUE(cfg.Read("/Settings/AllWorldAABB/MinZ", &number));
    // Set 1's cube lands near z = -300, so the box's minimum z must lie below -290.
    EXPECT_LT(number, -290);
    // Custom overlays are written only from the version with lights on; older files have no Count
    // key, so the -1 default comes back.
    if (version >= kSceneVersionWithLights) {
        EXPECT_EQ(2, cfg.ReadLong("/Settings/CustomOverlay/Count", -1));
        // Stored in name order, as the viewer keeps them.
        ASSERT_EQ(2u, read.customOverlays.size());
        // at() throws if the overlay is missing, which fails the test.
        EXPECT_EQ("Line one\nLine = two", read.customOverlays.at("CustomText").text);
        for (const auto& [name, overlay] : read.customOverlays) {
            // Each overlay is stored as a picture with a 39-character generated file name inside
            // the overlays folder.
            EXPECT_EQ(39u, overlay.imageFileName.size()) << name;
            EXPECT_TRUE(std::ifstream(ws + "/overlays/" + overlay.imageFileName).good()) << overlay.imageFileName;
        }
        // AfterLast('/') keeps only the file name, since the stored original path may include the
        // directory it was packed from.
        EXPECT_EQ("tex.png", wxString::FromUTF8(read.customOverlays.at("CustomImage").originalImagePath)
                                 .AfterLast('/').ToStdString());
    } else {
        EXPECT_EQ(-1, cfg.ReadLong("/Settings/CustomOverlay/Count", -1));
    }
}

// Each listed version runs the whole round trip once.
INSTANTIATE_TEST_SUITE_P(Versions, PackerRoundTrip, ::testing::Values(2004u, 2003u, 2002u, 2001u, 1003u, 1000u));

TEST(Packer, AFailureLeavesTheExistingPackageUntouched) {
    TempDirectory dir;
    WriteCubeModel(dir.path());
    const std::string package = dir / "scene.zts";
    WriteText(package, "previous package");
    const PackDescription broken = PackDescription::Parse(
        R"({"models": {"Cube": {"file": "cube.obj"}, "Gone": {"file": "missing.obj"}},
            "objectSets": [{"entities": [{"model": "Cube"}, {"model": "Gone"}]}]})",
        dir.path());
    try {
        PackScene(broken, package, PackOptions());
        // FAIL() returns from the test, so a successful pack ends it before the checks below.
        FAIL() << "packed a scene with a missing model";
    } catch (const PackError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("missing.obj")) << e.what();
    }
    EXPECT_EQ("previous package", ReadText(package));
    std::vector<std::string> files;
    ListFilesRecursive(dir.path(), files);
    // The temp directory must hold nothing beyond these four files, so no partly written package
    // or scratch file is left behind.
    EXPECT_EQ(4u, files.size());  // cube.obj, cube.mtl, tex.png and the old package: no partial file

    // Left out on request, the model's instances go too and the package is made.
    PackOptions skip;
    skip.skipBrokenModels = true;
    const PackReport report = PackScene(broken, package, skip);
    // Only Cube is packed as a mesh; the Gone model and its placement are both dropped.
    EXPECT_EQ(1u, report.meshes);
    const std::string ws = dir / "ws";
    UnpackArchive(package, ws);
    const SceneRecords scene = ReadSceneRecords(ws);
    ASSERT_EQ(1u, scene.objectSets[0].entities.size());
    EXPECT_EQ("Cube", scene.objectSets[0].entities[0].meshName);
}

TEST(Packer, DescriptionMistakesAreNamed) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each case is a description that Parse must refuse, with a text its message must contain: the
    // value or the place at fault.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"models": {}, "objectSets": []})", "at least one object set"},
        {R"({"version": 2005, "objectSets": [{}]})", "2005"},
        {R"({"objectSets": [{"entities": [{"model": "x", "position": [1, 2]}]}]})", "object set 0"},
        {R"({"objectSets": [{"lights": [{"name": "L", "type": "area"}]}]})", "area"},
        {R"({"objectSets": [{}], "presets": [{"type": "movie"}]})", "preset 0"},
        {R"({"objectSets": [{}], "settings": {"BackgroundSettings": [{"Type": "Drizzle"}]}})", "Drizzle"},
        {R"({"unit": "inch", "objectSets": [{}]})", "inch"},
        {R"({"models": {"Trees": {"billboards": {"texture": "t.png", "quads": [{}]}}}, "objectSets": [{}]})", "Billboards"},
        // Names that become file names or library paths stay inside their folder.
        {R"({"models": {"..": {"file": "a.obj"}}, "objectSets": [{}]})", "'..'"},
        {R"({"models": {"A": {"file": "a.obj", "edges": {"mesh": "../x"}}}, "objectSets": [{}]})", "'../x'"},
        {R"({"models": {"A": {"file": "a.obj", "edges": {"mesh": "sub/x"}}}, "objectSets": [{}]})", "'sub/x'"},
        {R"({"models": {"A": {"file": {"library": "l.sh3f", "entry": "../../etc/x.obj"}}}, "objectSets": [{}]})",
         "leaves the library"},
        {R"({"models": {"A": {"file": {"library": "l.sh3f", "entry": "/etc/x.obj"}}}, "objectSets": [{}]})",
         "leaves the library"},
    };
    for (const Case& c : cases) {
        try {
            // The cases are refused while the description is parsed, so no pack is ever attempted.
            PackDescription::Parse(c.json, ".");
            // ADD_FAILURE records the failure and carries on, so every case is tried even after
            // one is accepted.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const PackError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.expected)) << e.what();
        }
    }
}

// Counts and sizes that come from a description are bounded, and the message
// names the value: a circle with no radius gives no direction to look along,
// a count past an int's range would wrap, a huge text would overflow the
// picture's size.
TEST(PackDescription, NumbersWithoutSensibleBoundsAreRefusedNamingTheValue) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The last case of each group pins the exact value in the message, such as "PointSize 0" or
    // the huge radius written as 1e+300.
    const Case cases[] = {
        {R"({"objectSets": [{}], "presets": [{"type": "cameraAnimation", "orbit": {"radius": 1e-30}}]})", "below 1 cm"},
        {R"({"objectSets": [{}], "presets": [{"type": "cameraAnimation", "orbit": {"radius": 0}}]})", "positive radius"},
        {R"({"objectSets": [{}], "presets": [{"type": "cameraAnimation", "orbit": {"seconds": 1e12, "frameStep": 0.001}}]})",
         "frames (1 to 1000000)"},
        {R"({"objectSets": [{}], "presets": [{"type": "cameraAnimation", "orbit": {"seconds": 0.01, "frameStep": 1}}]})",
         "0.0 frames"},
        {R"({"objectSets": [{}], "presets": [{"type": "cameraAnimation", "orbit": {"radius": 1e300}}]})", "1e+300"},
        {R"({"objectSets": [{}], "presets": [{"type": "keyAnimation", "secondsPerKey": 1e10, "keyViews": [{}, {}]}]})",
         "frames per key (at most 1000000 in all)"},
        {R"({"objectSets": [{}], "presets": [{"type": "view", "objectSet": 1e300}]})", "1e+300"},
        {R"({"objectSets": [{}], "overlays": [{"Name": "CustomText", "Text": "a", "PointSize": 2000000000}]})",
         "PointSize 2000000000"},
        {R"({"objectSets": [{}], "overlays": [{"Name": "CustomText", "Text": "a", "PointSize": 0}]})", "PointSize 0"},
    };
    for (const Case& c : cases) {
        try {
            PackDescription::Parse(c.json, ".");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const PackError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.expected)) << e.what();
        }
    }
}

TEST(PackDescription, AnOverlayTextTooLargeForOnePictureIsRefusedNamingItsSize) {
    TempDirectory dir;
    TextImageStyle style;
    style.fontFile = FindDefaultFontFile();
    // Without a font there is nothing to draw with, so the test is skipped rather than failed.
    if (style.fontFile.empty()) GTEST_SKIP() << "no font installed";
    style.pointSize = 1000;
    try {
        // 200 newlines make 201 lines. At size 1000 the picture would exceed 8192, the limit the
        // message names.
        RenderTextImage(std::string(200, '\n'), style, dir / "text.png");
        ADD_FAILURE() << "a picture of 201 lines at size 1000 was drawn";
    } catch (const PackError& e) {
        const std::string message = e.what();
        EXPECT_NE(std::string::npos, message.find("201 lines at size 1000")) << message;
        EXPECT_NE(std::string::npos, message.find("more than 8192")) << message;
    }
    // A refused picture leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "text.png"));
    style.pointSize = 18;
    // A short text at size 18 draws normally, so the refusal above is down to size, not to
    // rendering.
    RenderTextImage("two\nlines", style, dir / "text.png");
    EXPECT_TRUE(std::filesystem::exists(dir / "text.png"));
}

// A unit box of `size` (x, y, z) standing on the origin, as an OBJ file.
void WriteBox(const std::string& path, float x, float y, float z) {
    // Bit 0 of the corner index picks ±x/2, bit 1 picks y or 0, and bit 2 picks ±z/2. Corner k
    // becomes OBJ vertex k + 1, which the face lines below use.
    std::ostringstream obj;
    for (int corner = 0; corner < 8; ++corner)
        obj << "v " << (corner & 1 ? x / 2 : -x / 2) << " " << (corner & 2 ? y : 0) << " " << (corner & 4 ? z / 2 : -z / 2)
            << "\n";
    obj << "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
    WriteText(path, obj.str());
}

// Models that fail after they were read (a billboard without its picture)
// are left out on request like models that cannot be read; a texture that
// cannot be used only costs the model its picture.
TEST(Packer, SkippingCoversEveryFailureOfAModelAndLeavesNothingOfIt) {
    TempDirectory dir;
    WriteCubeModel(dir.path());
    // Overwrites the rendered tex.png, so the lamp material's texture can no longer be decoded.
    WriteText(dir / "tex.png", "not a picture");  // the lamp shade's texture cannot be decoded
    WriteText(dir / "empty.obj", "");
    // "edges": {} asks for an edge mesh of Empty, placed as Empty_Edges. The billboard model
    // points at a picture that does not exist.
    const std::string json = R"({
      "models": {"Cube": {"file": "cube.obj"}, "Empty": {"file": "empty.obj", "edges": {}},
                 "HedgeBillboards": {"billboards": {"texture": "gone.png", "quads": [{"base": [0, 0, 0]}]}}},
      "objectSets": [{"entities": [{"model": "Cube"}, {"model": "Empty"}, {"model": "Empty_Edges"},
                                   {"model": "HedgeBillboards"}]}]})";
    const PackDescription description = PackDescription::Parse(json, dir.path());
    try {
        PackScene(description, dir / "strict.zts", PackOptions());
        FAIL() << "a broken model was packed";
    } catch (const PackError& e) {
        // Without skipping, the empty model stops the pack, and the message names its file.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("empty.obj")) << e.what();
    }
    PackOptions skip;
    skip.skipBrokenModels = true;
    const PackReport report = PackScene(description, dir / "scene.zts", skip);
    // Only the cube becomes a mesh; the empty model, its edges and the billboards are all gone.
    EXPECT_EQ(1u, report.meshes);
    EXPECT_EQ(0u, report.textures) << "the undecodable texture went in";
    // The report lists the three described models in order: Cube kept, Empty and HedgeBillboards
    // left out.
    ASSERT_EQ(3u, report.models.size());
    EXPECT_FALSE(report.models[0].leftOut);
    EXPECT_TRUE(report.models[1].leftOut);
    EXPECT_TRUE(report.models[2].leftOut);
    std::string warnings;
    for (const std::string& w : report.warnings) warnings += w + "\n";
    EXPECT_NE(std::string::npos, warnings.find("gone.png: billboard texture not found (model 'HedgeBillboards' left out)"))
        << warnings;
    EXPECT_NE(std::string::npos, warnings.find("tex.png")) << warnings;
    UnpackArchive(dir / "scene.zts", dir / "ws");
    const SceneRecords scene = ReadSceneRecords(dir / "ws");
    ASSERT_EQ(1u, scene.objectSets[0].entities.size());
    EXPECT_EQ("Cube", scene.objectSets[0].entities[0].meshName);
    // The left-out models' materials are gone with them: two materials of the cube only.
    std::string materials;
    ASSERT_TRUE(ReadZipEntry(dir / "ws/scene.zip", "scene.material", materials));
    std::size_t count = 0;
    // Counts each "material " occurrence, resuming one byte after the last hit.
    for (std::size_t at = materials.find("material "); at != std::string::npos; at = materials.find("material ", at + 1))
        ++count;
    EXPECT_EQ(2u, count) << materials;

    // With nothing left to pack, skipping is no success.
    const PackDescription nothing = PackDescription::Parse(
        R"({"models": {"Empty": {"file": "empty.obj"}}, "objectSets": [{"entities": [{"model": "Empty"}]}]})", dir.path());
    try {
        // Skipping every model leaves no mesh, and that is an error rather than an empty package.
        PackScene(nothing, dir / "nothing.zts", skip);
        FAIL() << "a package without meshes was made from broken models";
    } catch (const PackError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("nothing left to pack")) << e.what();
    }
    // The refused pack writes no package file.
    EXPECT_FALSE(std::ifstream(dir / "nothing.zts").good());
}

// Without a home camera in the description the package opens onto the
// model: the camera looks at the scene's centre from outside, every corner
// of the bounds is in front of it and inside its field of view, and the
// near plane is closer than the nearest corner.
TEST(Packer, AMinimalDescriptionGetsAHomeCameraThatFramesTheScene) {
    struct Case {
        const char* name;
        const char* unit;
        std::array<float, 3> box;
        bool building;
    };
    // Small objects and buildings in both units, to check that the framing follows the unit and
    // the size.
    const Case cases[] = {
        {"a chair in metres", "metre", {0.5f, 0.9f, 0.5f}, false},
        {"a cup in centimetres", "centimetre", {8, 10, 8}, false},
        {"a house in metres", "metre", {12, 7, 9}, true},
        {"a house in centimetres", "centimetre", {1200, 700, 900}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        WriteBox(dir / "box.obj", c.box[0], c.box[1], c.box[2]);
        const PackDescription description = PackDescription::Parse(
            std::string(R"({"unit": ")") + c.unit +
                R"(", "models": {"Box": {"file": "box.obj"}}, "objectSets": [{"entities": [{"model": "Box"}]}]})",
            dir.path());
        const PackReport report = PackScene(description, dir / "scene.zts", PackOptions());
        EXPECT_TRUE(report.homeCameraPlaced);
        UnpackArchive(dir / "scene.zts", dir / "ws");
        const SceneSettings settings = ReadSceneSettings(dir / "ws", kCurrentSceneVersion);
        const Vector3f eye = settings.home.position;
        // The camera looks along its local -Z, with +X to the right and +Y up; rotating these axes
        // by the home orientation gives them in world space.
        const Vector3f forward = RotateVector(settings.home.orientation, {0, 0, -1});
        const Vector3f right = RotateVector(settings.home.orientation, {1, 0, 0});
        const Vector3f up = RotateVector(settings.home.orientation, {0, 1, 0});
        // A camera without roll keeps its right axis level.
        EXPECT_NEAR(0, right.y, 1e-4) << "the camera is rolled";
        // perMetre turns the expected eye height into the description's unit: 1 for metres, 100
        // for centimetres.
        const float perMetre = std::string(c.unit) == "metre" ? 1 : 100;
        if (c.building) {
            // A building is seen from eye height: 1.6 m, or 160 units in centimetres, to within 1
            // cm.
            EXPECT_NEAR(1.6f * perMetre, eye.y, 0.01f * perMetre) << "not at eye height";
        } else {
            // An object is seen from above its middle height.
            EXPECT_GT(eye.y, c.box[1] / 2) << "an object is seen from above";
        }
        const float halfFov = settings.home.fieldOfView / 2;
        float nearest = 1e30f, maxTangent = 0;
        for (int corner = 0; corner < 8; ++corner) {
            // The same corner enumeration that WriteBox used.
            const float p[3] = {corner & 1 ? c.box[0] / 2 : -c.box[0] / 2, corner & 2 ? c.box[1] : 0,
                                corner & 4 ? c.box[2] / 2 : -c.box[2] / 2};
            const float d[3] = {p[0] - eye.x, p[1] - eye.y, p[2] - eye.z};
            const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            nearest = std::min(nearest, length);
            // In front, and inside the vertical field of view up and across.
            const float f = d[0] * forward.x + d[1] * forward.y + d[2] * forward.z;
            const float x = d[0] * right.x + d[1] * right.y + d[2] * right.z;
            const float y = d[0] * up.x + d[1] * up.y + d[2] * up.z;
            EXPECT_GT(f, 0) << "corner " << corner << " is behind the camera";
            EXPECT_LT(std::abs(x), f * std::tan(halfFov)) << "corner " << corner << " is outside the view";
            EXPECT_LT(std::abs(y), f * std::tan(halfFov)) << "corner " << corner << " is outside the view";
            // The largest tangent over all corners tells how tightly the model fills the view.
            maxTangent = std::max({maxTangent, std::abs(x) / f, std::abs(y) / f});
        }
        // Some corner must reach 70% of the half-angle's tangent, so the model is not left small
        // in the middle of the view.
        EXPECT_GT(maxTangent, 0.7f * std::tan(halfFov)) << "the model is framed too loosely";
        // Half the hit depth must stay below a quarter of the distance to the nearest corner.
        EXPECT_LT(settings.constants.hitDepth / 2, nearest / 4) << "the near plane cuts the model";
        EXPECT_GT(settings.constants.hitDepth, 0);
    }
}

// A model that comes out a few millimetres or many kilometres across was
// made in another unit: the warning names the model and the scale to use.
TEST(Packer, AModelInAnotherUnitIsNamedWithTheScaleToUse) {
    TempDirectory dir;
    WriteBox(dir / "chair.obj", 0.45f, 0.9f, 0.45f);       // metres
    // 1,200,000 millimetres is 12 km across, read here in the default unit.
    WriteBox(dir / "site.obj", 1200000, 30000, 900000);    // millimetres
    const PackDescription description = PackDescription::Parse(
        R"({"models": {"Chair": {"file": "chair.obj"}, "Site": {"file": "site.obj"}},
            "objectSets": [{"entities": [{"model": "Chair"}, {"model": "Site"}]}]})",
        dir.path());
    const PackReport report = PackScene(description, dir / "scene.zts", PackOptions());
    std::string warnings;
    for (const std::string& w : report.warnings) warnings += w + "\n";
    EXPECT_NE(std::string::npos, warnings.find("model 'Chair'")) << warnings;
    // With no unit given, lengths are centimetres, so the 0.9-unit chair is under a centimetre
    // tall, and scale 100 turns its metres into centimetres.
    EXPECT_NE(std::string::npos, warnings.find("\"unitScale\": 100")) << warnings;
    EXPECT_NE(std::string::npos, warnings.find("model 'Site'")) << warnings;
    // Scale 0.1 turns the site's millimetres into centimetres.
    EXPECT_NE(std::string::npos, warnings.find("\"unitScale\": 0.1")) << warnings;
    ASSERT_EQ(2u, report.models.size());
    // The chair's six quads become 12 triangles, all kept.
    EXPECT_EQ(12u, report.models[0].statistics.trianglesKept);
}

}  // namespace

namespace {

// Lengths the packer fills in itself follow the description's unit.
TEST(PackDescription, DefaultLengthsFollowTheUnit) {
    const std::string rest = R"("objectSets": [{}], "presets": [{"type": "view"}],
        "models": {"TreeBillboards": {"billboards": {"texture": "t.png", "quads": [{"base": [0, 0, 0]}]}}}})";
    // "{" alone starts a description with no unit, which means centimetres (1 unit per cm); in
    // metres a centimetre is 0.01 units.
    const std::pair<std::string, float> units[] = {{"{", 1.0f}, {R"({"unit": "metre", )", 0.01f}};
    for (const auto& [start, scale] : units) {
        const PackDescription d = PackDescription::Parse(start + rest, ".");
        EXPECT_FLOAT_EQ(d.unitsPerCentimetre, scale) << start;
        ASSERT_EQ(1u, d.presets.size());
        // The default eye height is 160 cm: 160 units in centimetres, 1.6 units in metres.
        EXPECT_FLOAT_EQ(static_cast<const ViewPreset&>(*d.presets[0].preset).eyeHeight, 160 * scale) << start;
        ASSERT_EQ(1u, d.models.size());
        ASSERT_EQ(1u, d.models[0].billboards.size());
        // The default billboard width is 100 cm: 100 units, or 1 unit in metres.
        EXPECT_FLOAT_EQ(d.models[0].billboards[0].width, 100 * scale) << start;
    }
}

TEST(PackDescription, TheExampleOfTheReadmeIsAValidDescription) {
    const std::string readme = ReadText(std::string(TESSARINE_SOURCE_DIR) + "/tools/pack/README.md");
    // The example is the first JSON fence in the README. Eight is the length of "```json\n", so
    // the text starts just after it.
    const std::size_t start = readme.find("```json\n");
    ASSERT_NE(std::string::npos, start);
    const std::size_t end = readme.find("```", start + 8);
    ASSERT_NE(std::string::npos, end);
    // The text between the fences is parsed with "." as the base folder.
    const PackDescription d = PackDescription::Parse(readme.substr(start + 8, end - start - 8), ".");
    // These counts tie the test to the README's example, so changing the example means changing
    // them too.
    EXPECT_EQ(5u, d.models.size());
    ASSERT_EQ(2u, d.objectSets.size());
    EXPECT_EQ(d.objectSets[0].entities.size(), d.objectSets[1].entities.size());
    EXPECT_EQ(3u, d.objectSets[1].lights.size());
    EXPECT_EQ(3u, d.presets.size());
    EXPECT_EQ(2u, d.overlays.size());
}

}  // namespace
