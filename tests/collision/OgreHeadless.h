/*
 * Gives collision tests a real Ogre engine with no render system. All tests of the suite share one
 * Root, log, software buffer manager and scene manager: SetUpTestSuite creates them, and
 * TearDownTestSuite destroys them. TearDown clears entities and meshes after each test, so nothing
 * carries over between tests. Tests describe meshes as Sub records and build them with MakeMesh.
 * Place attaches a mesh's entity to a node, optionally under a transformed parent, and Vertex
 * reads gathered positions back out of CollisionData.
 */
#pragma once
// A real engine without a render window, for tests of the engine glue.

#include "CollisionData.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A real engine without a render window: meshes live in system memory.
class OgreHeadless : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    log_ = new Ogre::LogManager();
    // Makes this the default log, with no debugger output and no file written.
    log_->createLog("gather-test.log", true, false, true);
    // Empty plugin, config and log file names, so Root loads no plugins and reads no config.
    root_ = new Ogre::Root("", "", "");
    // Hardware buffers are kept in system memory, since no render system exists to provide them.
    buffers_ = new Ogre::DefaultHardwareBufferManager();
    Ogre::MaterialManager::getSingleton().initialise();
    scene_ = root_->createSceneManager();
  }
  static void TearDownTestSuite() {
    root_->destroySceneManager(scene_);
    // Deletion runs in reverse order of creation.
    delete root_;
    delete buffers_;
    delete log_;
  }
  void TearDown() override {
    scene_->clearScene();
    // Meshes are removed as well as entities; MakeMesh's counter keeps names unique across tests
    // anyway.
    Ogre::MeshManager::getSingleton().removeAll();
  }

  struct Sub {
    bool shared = false;                   // use the mesh's shared vertices
    std::vector<Ogre::Vector3> positions;  // own vertices
    std::vector<uint16_t> indices;
    // lodIndices[l] is the face list for level l+1. A submesh with fewer entries gets an empty
    // list at the remaining levels.
    std::vector<std::vector<uint16_t>> lodIndices;  // face lists of levels 1, 2, …
  };

  static Ogre::VertexData* MakeVertexData(const std::vector<Ogre::Vector3>& positions) {
    auto* vd = new Ogre::VertexData();
    vd->vertexCount = positions.size();
    auto& hbm = Ogre::HardwareBufferManager::getSingleton();
    // Normals at binding 0, tightly packed positions at binding 1, as the
    // packer writes them.
    vd->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    vd->vertexDeclaration->addElement(1, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    // 12 bytes per vertex is three floats. The normals are all 7.0, so code reading the wrong
    // binding would get 7s instead of positions.
    auto normals = hbm.createVertexBuffer(12, positions.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    std::vector<float> n(positions.size() * 3, 7.0f);
    normals->writeData(0, normals->getSizeInBytes(), n.data());
    auto pos = hbm.createVertexBuffer(12, positions.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // Copies the Vector3 array as raw floats, which relies on Ogre::Vector3 being three packed
    // float components.
    pos->writeData(0, pos->getSizeInBytes(), positions.data());
    vd->vertexBufferBinding->setBinding(0, normals);
    vd->vertexBufferBinding->setBinding(1, pos);
    return vd;
  }

  static Ogre::IndexData* MakeIndexData(const std::vector<uint16_t>& indices) {
    auto* id = new Ogre::IndexData();
    id->indexCount = indices.size();
    // An empty list leaves indexBuffer unset with indexCount 0; this is how empty level face lists
    // are made.
    if (!indices.empty()) {
      id->indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
          Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
      id->indexBuffer->writeData(0, id->indexBuffer->getSizeInBytes(), indices.data());
    }
    return id;
  }

  // lodDistances: switch distances of levels 1, 2, … (world units).
  static Ogre::MeshPtr MakeMesh(const std::vector<Sub>& subs,
                                const std::vector<Ogre::Vector3>& sharedPositions = {},
                                const std::vector<float>& lodDistances = {}) {
    static int counter = 0;
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        "mesh" + std::to_string(counter++), Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    if (!sharedPositions.empty()) mesh->sharedVertexData = MakeVertexData(sharedPositions);
    for (const Sub& s : subs) {
      Ogre::SubMesh* sub = mesh->createSubMesh();
      sub->useSharedVertices = s.shared;
      if (!s.shared) sub->vertexData = MakeVertexData(s.positions);
      // The submesh's own IndexData is deleted before being replaced.
      delete sub->indexData;
      sub->indexData = MakeIndexData(s.indices);
    }
    if (!lodDistances.empty()) {
      // Level 0 is the full mesh, so the level count is one more than the distances: {100, 300}
      // gives 3 levels.
      mesh->_setLodInfo(static_cast<unsigned short>(lodDistances.size() + 1));
      for (size_t l = 0; l < lodDistances.size(); ++l) {
        Ogre::MeshLodUsage usage;
        usage.userValue = lodDistances[l];
        // The switch value is the squared distance, so a distance of 100 switches at 10000.
        usage.value = lodDistances[l] * lodDistances[l];  // squared-distance switch
        mesh->_setLodUsage(static_cast<unsigned short>(l + 1), usage);
        for (size_t s = 0; s < subs.size(); ++s) {
          const auto& faces = l < subs[s].lodIndices.size() ? subs[s].lodIndices[l] : std::vector<uint16_t>{};
          mesh->_setSubMeshLodFaceList(static_cast<unsigned short>(s), static_cast<unsigned short>(l + 1),
                                       MakeIndexData(faces));
        }
      }
    }
    // Fixed bounds of ±1000, since none are computed from the vertices here.
    mesh->_setBounds(Ogre::AxisAlignedBox(-1000, -1000, -1000, 1000, 1000, 1000));
    mesh->load();
    return mesh;
  }

  static Ogre::Entity* Place(const Ogre::MeshPtr& mesh, const Ogre::Vector3& position,
                             const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY,
                             const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE,
                             Ogre::SceneNode* parent = nullptr) {
    // A child of the given parent, so the entity's full transform combines the parent's scale,
    // rotation and position with its own.
    Ogre::SceneNode* node = (parent ? parent : scene_->getRootSceneNode())->createChildSceneNode();
    node->setPosition(position);
    node->setOrientation(orientation);
    node->setScale(scale);
    Ogre::Entity* entity = scene_->createEntity(mesh);
    node->attachObject(entity);
    return entity;
  }

  // Vertices are stored flat as x, y, z; vertex i starts at float i*3.
  static Ogre::Vector3 Vertex(const CollisionData& data, uint32_t i) {
    return {data.vertices[i * 3], data.vertices[i * 3 + 1], data.vertices[i * 3 + 2]};
  }

  // Inline statics: one instance, shared by every test in the suite.
  static inline Ogre::LogManager* log_ = nullptr;
  static inline Ogre::Root* root_ = nullptr;
  static inline Ogre::DefaultHardwareBufferManager* buffers_ = nullptr;
  static inline Ogre::SceneManager* scene_ = nullptr;
};

