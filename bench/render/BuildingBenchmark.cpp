// The real-size building figures on a package of bench/pack/make_test_building.py,
// one engine per process (building_figures.sh runs the modes side by side):
//   room PACKAGE   moving frames at 1280x720 inside the first room (the view
//                  "Room") at the polygon reduction "3": room_ms=, room_triangles=
//   whole PACKAGE  the whole building in view (the view "Whole"), moving, "3"
//                  against "1 (no reduction)" alternated in rounds: whole_reduced_ms=,
//                  whole_full_ms=, whole_ratio=, and the share of pixels of the two
//                  frames that differ by more than 16/255: whole_differing=
//   collision PACKAGE  the current set's collision tree built from the gathered
//                  triangles, against a bare Embree build of the same triangles,
//                  alternated: collision_ms=, embree_ms=, collision_ratio=
// Runs under its own Xvfb when there is no display.
#include <Ogre.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "BuildCollisionTree.h"
#include "CollisionSlot.h"
#include "DemoBenchScene.h"
#include "EntityData.h"
#include "EntityListener.h"
#include "GatherCollisionGeometry.h"
#include "IQxView.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "ViewPreset.h"

using Clock = std::chrono::steady_clock;

namespace {

// Partially sorts a copy and takes the element at index size/2. Fifteen samples give index 7, nine
// give index 4 and three give index 1; for an even count it is the upper of the two middle values.
double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Wall time of work, in milliseconds, from the steady clock.
double Ms(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Returns the first preset with the name that is a ViewPreset, skipping presets of other kinds
// with that name; returns nullptr when none matches.
const ViewPreset* FindView(QxData& document, const std::string& name) {
    for (const auto& preset : document.presets())
        if (preset->name == name)
            if (const auto* view = dynamic_cast<const ViewPreset*>(preset.get())) return view;
    return nullptr;
}

// Only placements whose node has an attached object are counted, and attached object 0 is taken as
// the entity.
std::vector<Ogre::Entity*> Entities(QxData& document) {
    std::vector<Ogre::Entity*> entities;
    for (EntityPlacement& placement : document.CurrentSet()->entities)
        if (placement.node && placement.node->numAttachedObjects() > 0)
            entities.push_back(static_cast<Ogre::Entity*>(placement.node->getAttachedObject(0)));
    return entities;
}

// The frame's pixels as RGB bytes.
std::vector<unsigned char> Pixels(Ogre::RenderWindow& window) {
    const Ogre::uint32 width = window.getWidth(), height = window.getHeight();
    std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
    Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGB, pixels.data());
    window.copyContentsToMemory(box, box);
    return pixels;
}

// A pixel differs when any one channel differs by more than 16. The share is over a's pixel count,
// so the 0.02 goal at 1280x720 allows 18,432 of 921,600 pixels.
double DifferingShare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    std::size_t differing = 0;
    for (std::size_t p = 0; p + 2 < a.size(); p += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[p + c]) - int(b[p + c])));
        if (worst > 16) ++differing;
    }
    return double(differing) / double(a.size() / 3);
}

// The same triangles handed to Embree as they are: the floor of the tree build.
double BareEmbreeMs(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices) {
    // The clock starts after the device is obtained. It covers geometry creation and both commits,
    // but not the scene's release.
    RTCDevice device = CollisionData::Device();
    const auto start = Clock::now();
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    // Shared buffers let Embree read the vectors in place: the vertex stride is 12 bytes and the
    // count is size/3.
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, vertices.data(), 0,
                               3 * sizeof(float), vertices.size() / 3);
    // The index stride is four words with a UINT3 format, so each triangle takes four indices and
    // the triangle count is size/4, as in the count printed for round 0.
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, indices.data(), 0,
                               4 * sizeof(std::uint32_t), indices.size() / 4);
    rtcCommitGeometry(geometry);
    RTCScene scene = rtcNewScene(device);
    rtcAttachGeometry(scene, geometry);
    // Released right after attaching, since the scene keeps its own reference to the geometry.
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    rtcReleaseScene(scene);
    return ms;
}

}  // namespace

// Any mode other than collision and room takes the whole-building path.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: bench_building room|whole|collision PACKAGE\n";
        return 2;
    }
    const std::string mode = argv[1], package = argv[2];
    DemoBenchScene scene;
    if (!scene.Open(std::string(TESSARINE_BINARY_DIR) + "/bench_building.log", 1280, 720, package)) return 1;
    QxData& document = scene.document();
    Ogre::RenderWindow* window = scene.window();
    RenderingMan& manager = GetRenderingMan();
    EntityListener& listener = document.entityListener();
    Ogre::Camera* camera = document.camera();
    SceneSettings& settings = document.settings();
    settings.renderingMode = 3;  // a moving frame in "On When Stop" draws no shadows either
    std::cout << "package " << package << ": " << Entities(document).size() << " entities\n";

    if (mode == "collision") {
        // Gathered as the document gathers the set, then built both ways.
        const float lodDistance = 0;
        std::vector<double> ours, bare;
        // Each round gathers into a fresh slot, so every tree build starts from the same input.
        for (int round = 0; round < 3; ++round) {
            CollisionSlot slot;
            for (Ogre::Entity* entity : Entities(document)) {
                const EntityData* data = FindEntityData(*entity);
                // Entities without EntityData pass no last levels.
                GatherCollisionGeometry(slot.Data(), *entity, lodDistance, data ? &data->lastLevels : nullptr);
            }
            // Copied before BuildCollisionTree runs on the slot, so the bare build gets the
            // triangles as gathered.
            std::vector<float> vertices = slot.Data().vertices;
            vertices.reserve(vertices.size() + 4);  // Embree's read slack
            const std::vector<std::uint32_t> indices = slot.Data().indices;
            if (round == 0) std::cout << "collision triangles: " << indices.size() / 4 << "\n";
            ours.push_back(Ms([&] { BuildCollisionTree(slot, {}); }));
            bare.push_back(BareEmbreeMs(vertices, indices));
        }
        std::cout << "collision_ms=" << Median(ours) << "\nembree_ms=" << Median(bare)
                  << "\ncollision_ratio=" << Median(ours) / Median(bare) << " (goal <= 1.2)\n";
        manager.Reset();
        return 0;
    }

    const ViewPreset* view = FindView(document, mode == "room" ? "Room" : "Whole");
    if (!view) {
        std::cerr << package << ": no view \"" << (mode == "room" ? "Room" : "Whole") << "\"\n";
        return 1;
    }
    // Moves the camera's parent node, which frame translates below.
    Ogre::SceneNode* node = camera->getParentSceneNode();
    node->setPosition(view->position.x, view->position.y, view->position.z);
    node->setOrientation(view->orientation.w, view->orientation.x, view->orientation.y, view->orientation.z);

    EntityListener::ViewState state;
    state.navigationState = kNavigationMoving;
    state.windowWidth = int(window->getWidth());
    // The listener is given the address of a local that lives until main returns, after the last
    // render.
    listener.SetViewOverride(&state);
    // The sign flips after every translate, so the node swings by 0.001 and back: each frame
    // counts as moving but the view never drifts.
    float step = 0.001f;
    // Indexed by reduction level 0 to 4; only 2 and 4 are filled.
    std::size_t triangles[5] = {};
    const auto frame = [&](int reduction) {
        settings.reductionLevel = reduction;
        // A very large LOD bias at level 4 keeps Ogre at its most detailed levels, for the
        // unreduced frame.
        camera->setLodBias(reduction == 4 ? 1e10f : 1.0f);
        node->translate(step, 0, 0);
        step = -step;
        manager.cameraMoving = true;
        manager.RenderView("MainViewport", false);
        triangles[reduction] = window->getStatistics().triangleCount;
    };
    // Three untimed warm-up frames.
    for (int i = 0; i < 3; ++i) frame(2);

    if (mode == "room") {
        std::vector<double> times;
        for (int round = 0; round < 15; ++round) times.push_back(Ms([&] { frame(2); }));
        // Counts are reset just before one frame, so they describe exactly that frame.
        listener.ResetCounts();
        frame(2);
        const EntityListener::Counts counts = listener.counts();
        std::cout << "room_ms=" << Median(times) << "\nroom_triangles=" << triangles[2] << "\n  entities: " << counts.drawn
                  << " drawn, " << counts.tooSmall << " too small, " << counts.occluded << " occluded, "
                  << counts.retired << " retired, " << counts.held << " held at their last level\n";
        window->writeContentsToFile(std::string(TESSARINE_BINARY_DIR) + "/bench_building_room.png");
    } else {
        std::vector<double> reduced, full;
        // Alternating the two levels within each round lets any drift over the run affect both
        // medians alike.
        for (int round = 0; round < 9; ++round) {
            reduced.push_back(Ms([&] { frame(2); }));
            full.push_back(Ms([&] { frame(4); }));
        }
        // With the alternating step, this frame and the level-4 frame that follows are taken 0.001
        // apart along X.
        frame(2);
        const std::vector<unsigned char> reducedPixels = Pixels(*window);
        window->writeContentsToFile(std::string(TESSARINE_BINARY_DIR) + "/bench_building_whole_3.png");
        frame(4);
        const std::vector<unsigned char> fullPixels = Pixels(*window);
        window->writeContentsToFile(std::string(TESSARINE_BINARY_DIR) + "/bench_building_whole_1.png");
        const double r = Median(reduced), f = Median(full);
        std::cout << "whole_reduced_ms=" << r << " (" << triangles[2] << " triangles)\nwhole_full_ms=" << f << " ("
                  << triangles[4] << " triangles)\nwhole_ratio=" << r / f << " (goal <= 0.5)\nwhole_differing="
                  << DifferingShare(reducedPixels, fullPixels) << " (goal <= 0.02)\n";
    }
    // Reached by the room and whole paths; the collision path resets before its own return.
    manager.Reset();
    return 0;
}
