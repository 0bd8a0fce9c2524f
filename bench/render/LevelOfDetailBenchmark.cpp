// What the levels of detail and the culling buy and cost, on the demo (or on
// the package TESSARINE_BENCH_PACKAGE names, e.g. the synthetic one of
// make_synthetic_package.py):
// - a moving frame at the polygon reduction "3" against "1 (no reduction)",
//   alternated in rounds, with the triangles drawn at each setting (goal: at
//   most 0.6 times the time);
// - the level-of-detail generation of every mesh of the object set, in
//   seconds per million triangles (goal: at most 0.5 s);
// - the culling callback per entity without the occlusion test, against the
//   engine's own listener that draws everything (goal: at most 1 µs).
// Runs under its own Xvfb when there is no display.
#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <vector>

#include "DemoBenchScene.h"
#include "EntityData.h"
#include "EntityListener.h"
#include "GenerateLevelsOfDetail.h"
#include "IQxView.h"
#include "QxData.h"
#include "RenderingMan.h"

using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double Ms(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<Ogre::Entity*> Entities(QxData& document) {
    std::vector<Ogre::Entity*> entities;
    for (EntityPlacement& placement : document.CurrentSet()->entities)
        if (placement.node && placement.node->numAttachedObjects() > 0)
            entities.push_back(static_cast<Ogre::Entity*>(placement.node->getAttachedObject(0)));
    return entities;
}

// Triangles of the full level of a mesh.
std::size_t Triangles(const Ogre::Mesh& mesh) {
    std::size_t count = 0;
    for (const Ogre::SubMesh* sub : mesh.getSubMeshes())
        if (sub->operationType == Ogre::RenderOperation::OT_TRIANGLE_LIST && sub->indexData)
            count += sub->indexData->indexCount / 3;
    return count;
}

}  // namespace

int main() {
    const char* chosen = std::getenv("TESSARINE_BENCH_PACKAGE");
    DemoBenchScene scene;
    if (!scene.Open(std::string(TESSARINE_BINARY_DIR) + "/bench_levels_of_detail.log", 1280, 720,
                    chosen ? chosen : std::string()))
        return 1;
    QxData& document = scene.document();
    Ogre::RenderWindow* window = scene.window();
    RenderingMan& manager = GetRenderingMan();
    EntityListener& listener = document.entityListener();
    Ogre::Camera* camera = document.camera();
    SceneSettings& settings = document.settings();
    settings.renderingMode = 3;  // a moving frame in "On When Stop" draws no shadows either

    // The view's part: moving, at the window's width, and the bias it gives.
    EntityListener::ViewState view;
    view.navigationState = kNavigationMoving;
    view.windowWidth = int(window->getWidth());
    listener.SetViewOverride(&view);
    Ogre::SceneNode* node = camera->getParentSceneNode();
    float step = 0.01f;
    std::size_t triangles[5] = {};
    const auto frame = [&](int reduction) {
        settings.reductionLevel = reduction;
        camera->setLodBias(reduction == 4 ? 1e10f : 1.0f);
        node->translate(step, 0, 0);
        step = -step;
        manager.cameraMoving = true;
        manager.RenderView("MainViewport", false);
        triangles[reduction] = window->getStatistics().triangleCount;
    };
    for (int i = 0; i < 5; ++i) frame(4);

    // Two places: the house seen whole from the garden (the home camera) and
    // the living room inside it (the demo's second view).
    struct Pose {
        const char* name;
        Ogre::Vector3 position, target;
    };
    const Pose poses[] = {{"camera at home", node->getPosition(), node->getPosition() + camera->getDerivedDirection()},
                          {"in the living room", {11.2f, 1.65f, -0.6f}, {5, 1.1f, -3.3f}}};
    node->setFixedYawAxis(true);
    for (const Pose& pose : poses) {
        if (chosen && &pose != &poses[0]) break;  // the second place is the demo's
        node->setPosition(pose.position);
        node->lookAt(pose.target, Ogre::Node::TS_WORLD);
        constexpr int kRounds = 15;
        std::vector<double> reduced, full;
        for (int round = 0; round < kRounds; ++round) {
            frame(2);
            reduced.push_back(Ms([&] { frame(2); }));
            frame(4);
            full.push_back(Ms([&] { frame(4); }));
        }
        const double reducedMs = Median(reduced), fullMs = Median(full);
        const std::size_t reducedTriangles = triangles[2], fullTriangles = triangles[4];
        // What a frame costs without any entity (sky, clears, overlays): the
        // part no reduction can save.
        const std::vector<Ogre::Entity*> all = Entities(document);
        for (Ogre::Entity* entity : all) entity->setVisible(false);
        std::vector<double> empty;
        for (int round = 0; round < 5; ++round) empty.push_back(Ms([&] { frame(4); }));
        for (Ogre::Entity* entity : all) entity->setVisible(true);
        const double emptyMs = Median(empty);
        listener.ResetCounts();
        frame(2);
        const EntityListener::Counts culled = listener.counts();
        std::cout << (chosen ? chosen : "demo") << " at 1280x720, " << pose.name << ", moving\n"
                  << "reduction \"1 (no reduction)\": " << fullMs << " ms, " << fullTriangles << " triangles\n"
                  << "reduction \"3\":                " << reducedMs << " ms, " << reducedTriangles << " triangles"
                  << "  ratio " << reducedMs / fullMs << " (goal <= 0.6)\n"
                  << "  without any entity: " << emptyMs << " ms; above that, \"3\" costs "
                  << (reducedMs - emptyMs) / (fullMs - emptyMs) << " of \"1 (no reduction)\"\n"
                  << "  entities at \"3\": " << culled.drawn << " drawn, " << culled.tooSmall << " too small, "
                  << culled.occluded << " occluded, " << culled.retired << " retired, " << culled.edgesHidden
                  << " edge meshes hidden\n";
    }
    window->writeContentsToFile(std::string(TESSARINE_BINARY_DIR) + "/bench_levels_of_detail_moving.png");

    // Generation: every distinct mesh of the set reduced again (the levels
    // are rebuilt from the full level, as at the open).
    std::set<Ogre::Mesh*> meshes;
    for (Ogre::Entity* entity : Entities(document)) meshes.insert(entity->getMesh().get());
    std::size_t meshTriangles = 0;
    for (Ogre::Mesh* mesh : meshes) meshTriangles += Triangles(*mesh);
    std::vector<double> generation;
    for (int i = 0; i < 5; ++i)
        generation.push_back(Ms([&] {
            for (Ogre::Mesh* mesh : meshes) ReduceMesh(*mesh, document.lodFractions());
        }));
    const double generationMs = Median(generation);
    std::cout << "level-of-detail generation: " << meshes.size() << " meshes, " << meshTriangles << " triangles, "
              << generationMs << " ms = " << generationMs / 1000 / (double(meshTriangles) / 1e6)
              << " s per million triangles (goal <= 0.5)\n";

    // The culling callback, every entity against the main camera, without
    // the occlusion test (no collision tree), still and moving; the floor is
    // the engine's own listener.
    listener.SetCollision(nullptr);
    // The billboards' step rewrites their buffers on every call: timed apart.
    std::vector<Ogre::Entity*> entities, billboards;
    for (Ogre::Entity* entity : Entities(document)) {
        const bool billboard = entity->getMesh()->getName().find("Billboards") != std::string::npos;
        (billboard ? billboards : entities).push_back(entity);
    }
    Ogre::MovableObject::Listener engineListener;
    settings.reductionLevel = 2;
    constexpr int kCalls = 20000;
    const auto perEntityNs = [&](Ogre::MovableObject::Listener& tested, const std::vector<Ogre::Entity*>& list,
                                 int calls) {
        std::vector<double> runs;
        for (int r = 0; r < 5; ++r) {
            const double ms = Ms([&] {
                for (int i = 0; i < calls; ++i)
                    for (Ogre::Entity* entity : list) tested.objectRendering(entity, camera);
            });
            runs.push_back(ms * 1e6 / (double(calls) * double(list.size())));
        }
        return Median(runs);
    };
    view.navigationState = kNavigationStopped;
    const double stillNs = perEntityNs(listener, entities, kCalls);
    view.navigationState = kNavigationMoving;
    const double movingNs = perEntityNs(listener, entities, kCalls);
    const double floorNs = perEntityNs(engineListener, entities, kCalls);
    std::cout << "culling callback per entity (" << entities.size() << " entities, no occlusion test): still "
              << stillNs << " ns, moving " << movingNs << " ns (goal <= 1000 ns); the engine's own listener "
              << floorNs << " ns\n";
    if (!billboards.empty())
        std::cout << "billboard entity (quads turned in its buffers): "
                  << perEntityNs(listener, billboards, 200) / 1000 << " us per call\n";
    manager.Reset();
    return 0;
}
