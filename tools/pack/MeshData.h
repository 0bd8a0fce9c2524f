// Engine-neutral geometry between the importer and the mesh writer: triangle
// and line lists with their materials, in the scene's units and axes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PackMaterial {
    std::string authoredName;  // the name the modelling tool gave it (kept in the name map)
    std::array<float, 4> ambient{0.5f, 0.5f, 0.5f, 1};
    std::array<float, 4> diffuse{0.8f, 0.8f, 0.8f, 1};
    std::array<float, 4> specular{0, 0, 0, 1};
    std::array<float, 3> emissive{0, 0, 0};
    float shininess = 0;
    float opacity = 1;
    std::string texturePath;              // a file that exists, or empty
    std::vector<std::uint8_t> textureBytes;  // an embedded texture, used when texturePath is empty
    std::string textureExtension;         // of the embedded texture, e.g. ".png"
    bool twoSided = false;
    bool alphaTested = false;  // texture with an alpha channel: cut out instead of blended
    bool lines = false;        // drawn edges: unlit, dark
};

struct PackSubMesh {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;    // x, y, z per vertex
    std::vector<float> uvs;        // u, v per vertex
    std::vector<std::uint32_t> indices;
    int material = 0;
    bool lines = false;  // line list instead of triangle list
    // The element (PackMesh::elements) each primitive belongs to; empty when
    // the model has no structure of its own (every primitive is element 0).
    std::vector<std::uint32_t> elementOfPrimitive;

    std::size_t VertexCount() const { return positions.size() / 3; }
    std::size_t PrimitiveCount() const { return indices.size() / (lines ? 2 : 3); }
};

struct Bounds3 {
    std::array<float, 3> min{1e30f, 1e30f, 1e30f};
    std::array<float, 3> max{-1e30f, -1e30f, -1e30f};
    bool Empty() const { return min[0] > max[0]; }
    void Merge(const float* p);
    void Merge(const Bounds3& other);
    float Size(int axis) const { return Empty() ? 0 : max[axis] - min[axis]; }
};

// One named part of a model as its file gives it: an OBJ group, a glTF or
// COLLADA node, an IFC product. Storey and type are empty when the file does
// not say.
struct PackElement {
    std::string name;
    std::string storey;
    std::string type;
    std::string globalId;  // building files: the element's identifier, unique in its file

    // "IfcWall 'Wall-Ext-01' 2XQ$n5SLP5MBLyL442paFx (Ground floor)": what
    // the element is, readable and unique within its file.
    std::string Label() const;
};

struct PackMesh {
    std::string name;  // resource name without ".mesh"
    std::vector<PackSubMesh> subMeshes;
    std::vector<PackMaterial> materials;
    std::vector<PackElement> elements;  // what PackSubMesh::elementOfPrimitive refers to

    Bounds3 ComputeBounds() const;
    float BoundingRadius() const;  // from the origin
    std::size_t TriangleCount() const;
    std::size_t VertexCount() const;
};
