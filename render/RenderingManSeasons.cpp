// The season half of the rendering manager: plant textures swapped through
// the "DiffuseMap" alias, falling leaves in spring and autumn, a snow cover
// of small billboards in winter, and the date moved into the season.
#include <Ogre.h>
#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>

#include <chrono>
#include <fstream>

#include "Diagnostics.h"
#include "JulianDay.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "WorkspaceFiles.h"

namespace {

// Joined to ProgramDirectory() by plain concatenation, with no separator added between the two.
constexpr const char* kPlantTableFile = "res/season_simulator/Plants_Mng.csv";
constexpr const char* kFallenObjectsPrefix = "FallenObjects";
constexpr const char* kSnowMaterial = "##Particle/Snow";
constexpr const char* kDiffuseAlias = "DiffuseMap";
// ApplySeasonMaterials keeps only materials whose names have exactly this many characters, and
// uses this many leading characters of the texture name to find the plant key.
constexpr std::size_t kMaterialNameLength = 35;
// The first texture of a candidate material's "fixed" technique must have exactly this many
// characters, or the material is not treated as a plant.
constexpr std::size_t kTextureNameLength = 39;
// A leaf season makes this many particle systems, numbered from 1, each from its own template.
constexpr int kLeafSystems = 8;

// A text shorter than the prefix compares unequal, so the result is false; an empty prefix matches
// any text.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

void LogSeasonLine(const std::string& text) {
    // Does nothing while no log manager singleton exists.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) log->logMessage("Seasons -> " + text);
}

// A child of the root node whose derived transform is the identity, so that
// world positions can be used as they are whatever the object set's
// placement gives the root.
Ogre::SceneNode* CreateWorldNode(Ogre::SceneManager& scene) {
    Ogre::SceneNode* root = scene.getRootSceneNode();
    Ogre::SceneNode* node = root->createChildSceneNode();
    // Taken once from the root's current transform: if the root changes later, nodes made here
    // move with it.
    const Ogre::Quaternion inverse = root->getOrientation().Inverse();
    const Ogre::Vector3 scale = root->getScale();
    // A zero scale component cannot be undone, so it is left at 1 rather than divided by.
    const Ogre::Vector3 inverseScale(scale.x != 0 ? 1 / scale.x : 1, scale.y != 0 ? 1 / scale.y : 1,
                                     scale.z != 0 ? 1 / scale.z : 1);
    node->setOrientation(inverse);
    node->setScale(inverseScale);
    // Example: root at (10, 0, 0), unrotated, scale 2 gives scale 0.5 and position (-5, 0, 0); the
    // derived position is 10 + 2 × -5 = 0 and the derived scale is 1.
    node->setPosition((inverse * -root->getPosition()) * inverseScale);
    return node;
}

// Destroys the season's movable objects of one type whose names begin with
// one of the prefixes, with the nodes made for them.
void DestroySeasonObjects(Ogre::SceneManager& scene, const std::string& type,
                          const std::vector<std::string>& prefixes) {
    // Matches are gathered first because destroying an object removes it from the map being
    // walked.
    std::vector<Ogre::MovableObject*> doomed;
    for (const auto& [name, object] : scene.getMovableObjects(type))
        for (const std::string& prefix : prefixes)
            if (StartsWith(name, prefix)) doomed.push_back(object);
    for (Ogre::MovableObject* object : doomed) {
        // The parent is read before the object goes; the node is destroyed only when nothing else
        // hangs on it.
        Ogre::SceneNode* node = object->getParentSceneNode();
        scene.destroyMovableObject(object);
        if (node && node->numAttachedObjects() == 0 && node->numChildren() == 0) scene.destroySceneNode(node);
    }
}

// Whether a texture unit carries the alias: scripts give it with
// "texture_alias", units made in code may be named by it.
bool HasTextureAlias(const Ogre::TextureUnitState& unit, const std::string& alias) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const std::string& scripted = unit.getTextureNameAlias();
#pragma GCC diagnostic pop
    return scripted == alias || unit.getName() == alias;
}

// Shows `texture` in every texture unit of the material with the alias: the
// shadow-receiving and occlusion copies of the pass follow too.
void SetTextureAlias(Ogre::Material& material, const std::string& alias, const std::string& texture) {
    // Units already showing the texture are left alone; exceptions from setTextureName reach the
    // caller, and ApplySeasonMaterials catches them.
    for (Ogre::Technique* technique : material.getTechniques())
        for (Ogre::Pass* pass : technique->getPasses())
            for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates())
                if (HasTextureAlias(*unit, alias) && unit->getTextureName() != texture) unit->setTextureName(texture);
}

}  // namespace

void RenderingMan::LoadPlantTable() {
    // Cleared first, so a missing file leaves an empty table and ApplySeasonMaterials then finds
    // no plant.
    plantTable.clear();
    const std::string path = ProgramDirectory() + kPlantTableFile;
    std::ifstream file(path, std::ios::binary);
    // Without the table no plant changes its textures.
    if (!file) return;
    // Parse returns false when the file is larger than PlantTable::kMaximumBytes; shifting by 20
    // gives whole mebibytes, rounded down.
    if (!plantTable.Parse(file))
        LogSeasonLine(std::string("Plants_Mng.csv is longer than ") +
                      std::to_string(PlantTable::kMaximumBytes >> 20) + " MB; the rest is not read");
}

void RenderingMan::ApplySeason(int season, QxData& document) {
    Ogre::SceneManager* scene = document.sceneManager();
    // Leaves and snow are laid out from the scene bounds, so without a finite box nothing changes,
    // settings.season included.
    if (!scene || !document.sceneBounds().isFinite()) return;
    SceneSettings& settings = document.settings();
    // Season 0 removes leaves and snow and gives the recorded plant materials their own textures
    // back; the date stays.
    if (season == 0) {
        CreateSeasonParticles(SeasonParticles::None, document);
        CreateFallenObjects(false, document);
        RestoreSeasonMaterials();
        settings.season = 0;
        return;
    }
    const SeasonRecipe recipe = SeasonRecipeFor(season);
    // A number without a recipe is stored as the season but changes nothing in the scene.
    if (!recipe.valid) {
        settings.season = season;
        return;
    }
    // Both calls first destroy what the previous season made, so a switch never leaves two
    // seasons' objects.
    CreateSeasonParticles(recipe.particles, document);
    CreateFallenObjects(recipe.snow, document);
    // Moves the date to the first day of the recipe's month in the same year, keeping the hour:
    // the 17th at 14:00 becomes the 1st at 14:00.
    const CalendarTime date = JulianDayToCalendar(settings.time, settings.observerLongitude);
    settings.time = CalendarToJulianDay(date.year, recipe.month, 1, date.hour, settings.observerLongitude);
    ApplySeasonMaterials(recipe.textureColumn, document);
    settings.season = season;
}

void RenderingMan::CreateSeasonParticles(SeasonParticles kind, QxData& document) {
    Ogre::SceneManager& scene = *document.sceneManager();
    // Both prefixes are removed whatever kind is asked for, which also frees the names before they
    // are created again.
    DestroySeasonObjects(scene, Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME, {"##Spring", "##Autumn"});
    if (kind == SeasonParticles::None) return;
    const Ogre::AxisAlignedBox& bounds = document.sceneBounds();
    const Ogre::Vector3 size = bounds.getSize(), centre = bounds.getCenter();
    // Twice the scene's x and y extent, at least 20 when an extent is under 10: a 4 by 30 extent
    // gives 20 by 60 by 0.2.
    const Ogre::Vector3 area(size.x < 10 ? 20 : 2 * size.x, size.y < 10 ? 20 : 2 * size.y, 0.2f);
    // Half the scene's height above its top: minimum y 0 and height 10 put the emitter at y 15.
    const Ogre::Vector3 position(centre.x, bounds.getMinimum().y + 1.5f * size.y, centre.z);
    for (int n = 1; n <= kLeafSystems; ++n) {
        Ogre::ParticleSystem* system = nullptr;
        try {
            system = scene.createParticleSystem(SeasonParticleSystemName(kind, n), SeasonParticleTemplateName(n));
        } catch (const Ogre::Exception& e) {
            // A missing template (season scripts not installed) costs only
            // its leaves.
            LogSeasonLine(e.getDescription());
            continue;
        }
        // Only the first emitter is resized and moved.
        if (system->getNumEmitters() > 0) {
            Ogre::ParticleEmitter* emitter = system->getEmitter(0);
            emitter->setParameter("width", Ogre::StringConverter::toString(area.x));
            emitter->setParameter("height", Ogre::StringConverter::toString(area.y));
            emitter->setParameter("depth", Ogre::StringConverter::toString(area.z));
            emitter->setPosition(position);
        }
        CreateWorldNode(scene)->attachObject(system);
        // Runs one full particle lifetime ahead in 0.1 s steps, so leaves already fill the air
        // when the system first shows.
        if (system->getNumEmitters() > 0) system->fastForward(system->getEmitter(0)->getMaxTimeToLive(), 0.1f);
        system->setNonVisibleUpdateTimeout(1);
    }
}

void RenderingMan::CreateFallenObjects(bool snow, QxData& document) {
    Ogre::SceneManager& scene = *document.sceneManager();
    // Old cover goes and the count resets before the snow check, so a call with false only clears.
    DestroySeasonObjects(scene, Ogre::BillboardSetFactory::FACTORY_TYPE_NAME, {kFallenObjectsPrefix});
    fallenObjects = 0;
    if (!snow) return;
    const auto start = std::chrono::steady_clock::now();
    ObjectSet* set = document.CurrentSet();
    const Ogre::AxisAlignedBox& bounds = document.sceneBounds();
    const Ogre::Vector3 low = bounds.getMinimum(), high = bounds.getMaximum();
    const SnowGrid grid = PlanSnowGrid(low.x, high.x, low.z, high.z);
    if (grid.widened)
        LogSeasonLine("the scene is too large for the snow grid of 0.1: laid at " +
                      Ogre::StringConverter::toString(grid.spacing));
    // The current set's tree as it is: the set switch has waited for it, and
    // a set without a tree is hit by no ray.
    const RTCScene tree = set && set->collision.data ? set->collision.data->Scene() : nullptr;
    const Vec3 down{0, -1, 0};
    Ogre::BillboardSet* billboards = nullptr;
    std::size_t points = 0;
    int sets = 0;
    for (std::size_t i = 0; i < grid.columns; ++i) {
        const float x = low.x + float(i) * grid.spacing;
        // The first column always runs; after it, an x that has reached the maximum ends the loop
        // even if columns is not yet exhausted.
        if (!(x < high.x) && i > 0) break;
        for (std::size_t k = 0; k < grid.rows; ++k) {
            const float z = low.z + float(k) * grid.spacing;
            if (!(z < high.z) && k > 0) break;
            // Sets open at points 0, N, 2N, … with N = kSnowBillboardsPerSet; misses still count,
            // so a set can hold fewer than N billboards.
            if (points++ % kSnowBillboardsPerSet == 0) {
                billboards = scene.createBillboardSet(kFallenObjectsPrefix + std::to_string(sets++),
                                                      unsigned(kSnowBillboardsPerSet));
                billboards->setMaterialName(kSnowMaterial, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
                billboards->setDefaultDimensions(0.2f, 0.15f);
                // The cover lies on the surfaces: it throws no shadow of its own.
                billboards->setCastShadows(false);
                CreateWorldNode(scene)->attachObject(billboards);
            }
            float distance = 0;
            // The ray starts at the top of the bounds and goes straight down; no tree or no hit
            // means no billboard.
            if (!tree || !seasonRays_.Intersect(down, Vec3{x, high.y, z}, tree, &distance)) continue;
            // Raised by half the 0.15 height so the lower edge rests on the surface: top 10,
            // distance 4 gives centre y 6.075.
            billboards->createBillboard(Ogre::Vector3(x, high.y - distance + 0.075f, z), Ogre::ColourValue::White);
            ++fallenObjects;
        }
    }
    snowCoverSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RenderingMan::ApplySeasonMaterials(int column, const QxData& document) {
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // Built on the first call and reused until RestoreSeasonMaterials clears it; if nothing
    // qualifies it stays empty and the scan repeats each call.
    if (seasonMaterials.empty()) {
        auto resources = materials.getResourceIterator();
        while (resources.hasMoreElements()) {
            Ogre::ResourcePtr resource = resources.getNext();
            if (resource->getName().size() != kMaterialNameLength) continue;
            auto* material = static_cast<Ogre::Material*>(resource.get());
            Ogre::Technique* technique = material->getTechnique("fixed");
            if (!technique || technique->getNumPasses() == 0) continue;
            Ogre::Pass* pass = technique->getPass(0);
            if (pass->getNumTextureUnitStates() == 0) continue;
            const std::string texture = pass->getTextureUnitState(0)->getTextureName();
            if (texture.size() != kTextureNameLength) continue;
            // Only materials whose authored key has a table row are recorded.
            const std::string key = document.LookUpAuthoredName(texture.substr(0, kMaterialNameLength));
            if (!plantTable.Find(key)) continue;
            // The group finds the material again by name; the original texture is what restoring
            // puts back.
            seasonMaterials[material->getName()] = {material->getGroup(), texture};
        }
    }
    for (const auto& [name, entry] : seasonMaterials) {
        Ogre::MaterialPtr material = materials.getByName(name, entry.group);
        if (!material) continue;
        const std::string key = document.LookUpAuthoredName(entry.ownTexture.substr(0, kMaterialNameLength));
        const PlantTable::Row* row = plantTable.Find(key);
        // Without a row, or for a column out of range, the material keeps its own texture.
        const std::string texture = row ? SeasonTextureFor(*row, key, column, entry.ownTexture) : entry.ownTexture;
        try {
            SetTextureAlias(*material, kDiffuseAlias, texture);
        } catch (const Ogre::Exception& e) {
            // A season texture that cannot be read leaves the plant as it was.
            LogSeasonLine(e.getDescription());
            SetTextureAlias(*material, kDiffuseAlias, entry.ownTexture);
        }
    }
}

void RenderingMan::RestoreSeasonMaterials() {
    // Without a material manager only the list is cleared.
    if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr()) {
        for (const auto& [name, entry] : seasonMaterials) {
            Ogre::MaterialPtr material = materials->getByName(name, entry.group);
            if (material) SetTextureAlias(*material, kDiffuseAlias, entry.ownTexture);
        }
    }
    // Cleared so the next ApplySeasonMaterials scans the materials again.
    seasonMaterials.clear();
}
