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

// One element of a building model as its file names it (a wall, a slab, a
// window): kept so that the package can say what each part of a mesh is.
struct PackElement {
    std::string name;      // the element's own name, may be empty
    std::string globalId;  // the file's identifier of the element, unique in the file
    std::string storey;    // the storey it stands on, may be empty
    std::string type;      // the file's type of the element, e.g. "IfcWall"

    // "IfcWall 'Wall-Ext-01' 2XQ$n5SLP5MBLyL442paFx (Ground floor)": what
    // the element is, readable and unique within its file.
    std::string Label() const;
};

struct PackSubMesh {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;    // x, y, z per vertex
    std::vector<float> uvs;        // u, v per vertex
    std::vector<std::uint32_t> indices;
    int material = 0;
    int element = -1;    // index into PackMesh::elements, -1 when the file names no element
    bool lines = false;  // line list instead of triangle list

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

struct PackMesh {
    std::string name;  // resource name without ".mesh"
    std::vector<PackSubMesh> subMeshes;
    std::vector<PackMaterial> materials;
    std::vector<PackElement> elements;  // what the submeshes belong to (building models)

    Bounds3 ComputeBounds() const;
    float BoundingRadius() const;  // from the origin
    std::size_t TriangleCount() const;
    std::size_t VertexCount() const;
};
