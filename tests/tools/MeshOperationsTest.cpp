/*
 * Tests the mesh and pose helpers one operation at a time: splitting a submesh under a vertex
 * limit, extracting feature edges, fitting to a size, transforming through mirrors, removing
 * degenerate or out-of-range triangles, building billboard quads and finding a look-at rotation.
 * Each test builds a fresh mesh, most of them from Cube(), so no state passes between tests. The
 * checks compare geometry, such as corner coordinates, cross products and bounds, rather than
 * index layout, so they hold however an operation renumbers vertices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "MeshOperations.h"
#include "PoseMath.h"

namespace {

// A unit cube of 12 triangles with split vertices per face, as exporters write it.
PackMesh Cube() {
    PackMesh mesh;
    PackSubMesh sub;
    // Each face lists its four corners counter-clockwise as seen from outside; for the first face,
    // (1,0,0) crossed with (1,1,0) gives (0,0,1), pointing out through z = 1.
    const float faces[6][4][3] = {
        {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}},
        {{0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}};
    for (const auto& face : faces) {
        // Face k starts at vertex 4k, so the second face's triangles are (4,5,6) and (4,6,7).
        const auto base = static_cast<std::uint32_t>(sub.VertexCount());
        for (const auto& p : face) {
            sub.positions.insert(sub.positions.end(), {p[0], p[1], p[2]});
            // Every corner gets the normal (0,1,0); the normals test overwrites them with true
            // face normals before it checks anything.
            sub.normals.insert(sub.normals.end(), {0, 1, 0});
            sub.uvs.insert(sub.uvs.end(), {0, 0});
        }
        // Both triangles fan from the face's first corner, which keeps the face's winding.
        sub.indices.insert(sub.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.subMeshes.push_back(sub);
    mesh.materials.emplace_back();
    return mesh;
}

TEST(MeshOperations, SplittingKeepsEveryTriangleAndFitsSixteenBitIndices) {
    // A strip of 50,000 quads: 100,002 vertices in one submesh.
    PackMesh mesh;
    PackSubMesh sub;
    const int quads = 50000;
    for (int i = 0; i <= quads; ++i)
        for (int row = 0; row < 2; ++row) {
            // There are 50,001 columns of two vertices each, and every position is distinct, so
            // each triangle's corner set is unique.
            sub.positions.insert(sub.positions.end(), {static_cast<float>(i), static_cast<float>(row), 0});
            sub.normals.insert(sub.normals.end(), {0, 0, 1});
            sub.uvs.insert(sub.uvs.end(), {static_cast<float>(i), static_cast<float>(row)});
        }
    for (std::uint32_t i = 0; i < quads; ++i) {
        const std::uint32_t a = 2 * i;
        // Quad i joins the columns i and i+1 through vertices 2i, 2i+1, 2i+2 and 2i+3, which gives
        // 100,000 triangles.
        sub.indices.insert(sub.indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
    mesh.subMeshes.push_back(sub);
    // Triangles are keyed by their nine corner coordinates, so the sets stay comparable after the
    // split renumbers and copies vertices.
    std::set<std::array<float, 9>> before;
    auto corners = [](const PackSubMesh& s, std::size_t t) {
        std::array<float, 9> c{};
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a) c[k * 3 + a] = s.positions[s.indices[t + k] * 3 + a];
        return c;
    };
    for (std::size_t t = 0; t < sub.indices.size(); t += 3) before.insert(corners(sub, t));

    // With 100,002 vertices against a limit of 65,535, at least two parts are needed.
    SplitLargeSubMeshes(mesh, 65535);
    ASSERT_GE(mesh.subMeshes.size(), 2u);
    std::set<std::array<float, 9>> after;
    for (const PackSubMesh& part : mesh.subMeshes) {
        EXPECT_LE(part.VertexCount(), 65535u);
        // Texture coordinates take two floats per vertex and must stay in step with the positions
        // that each part copied.
        EXPECT_EQ(part.VertexCount() * 2, part.uvs.size());
        for (std::uint32_t index : part.indices) EXPECT_LT(index, part.VertexCount());
        for (std::size_t t = 0; t < part.indices.size(); t += 3) after.insert(corners(part, t));
    }
    // Equal sets mean no triangle was lost, bent or added by the split.
    EXPECT_EQ(before, after);
}

TEST(MeshOperations, FeatureEdgesOfACubeAreItsTwelveEdges) {
    // The two triangles of each face are coplanar, so their shared diagonal is not a feature edge.
    // Neighbouring faces meet at 90 degrees, so the cube's 12 edges remain, each stored as a pair
    // of indices.
    const PackSubMesh edges = ExtractFeatureEdges(Cube(), 30);
    EXPECT_TRUE(edges.lines);
    EXPECT_EQ(24u, edges.indices.size());  // the face diagonals are flat and left out
    EXPECT_EQ(8u, edges.VertexCount());    // split corners welded
    for (std::size_t i = 0; i < edges.indices.size(); i += 2) {
        const float* a = &edges.positions[edges.indices[i] * 3];
        const float* b = &edges.positions[edges.indices[i + 1] * 3];
        // Every cube edge has length 1; a face diagonal would measure about 1.414.
        const float length = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
        EXPECT_FLOAT_EQ(1, length);
    }
}

TEST(MeshOperations, FittingScalesToTheCatalogueSizeAndStandsOnTheOrigin) {
    PackMesh mesh = Cube();
    // The cube spans 0 to 1, so x scales by 50 and y by 100, and z takes x's factor of 50.
    // Centring x and z and standing y on zero gives -25..25, 0..100 and -25..25.
    ASSERT_TRUE(FitMeshToSize(mesh, {50, 100, 0}));  // depth 0 keeps the width's proportion
    const Bounds3 b = mesh.ComputeBounds();
    EXPECT_FLOAT_EQ(-25, b.min[0]);
    EXPECT_FLOAT_EQ(25, b.max[0]);
    EXPECT_FLOAT_EQ(0, b.min[1]);
    EXPECT_FLOAT_EQ(100, b.max[1]);
    EXPECT_FLOAT_EQ(-25, b.min[2]);
    EXPECT_FLOAT_EQ(25, b.max[2]);

    PackMesh empty;
    // An empty mesh has no bounds to scale from, so the fit reports failure.
    EXPECT_FALSE(FitMeshToSize(empty, {1, 1, 1}));
}

TEST(MeshOperations, MirroringTransformsKeepFacesPointingOutwards) {
    PackMesh mesh = Cube();
    const auto windingNormal = [](const PackSubMesh& s) {
        const float* a = &s.positions[s.indices[0] * 3];
        const float* b = &s.positions[s.indices[1] * 3];
        const float* c = &s.positions[s.indices[2] * 3];
        // This is the z part of (b-a) x (c-a) for the first triangle, whose sign gives the side
        // its winding faces.
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);  // z of the face normal
    };
    ASSERT_GT(windingNormal(mesh.subMeshes[0]), 0);  // the first face looks along +z
    // The matrix is diag(1, 1, -1, 1). Its determinant is negative, so keeping the old index order
    // would leave the face at z = -1 wound towards +z, into the cube.
    const Matrix4f mirrorZ = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    TransformSubMesh(mesh.subMeshes[0], mirrorZ);
    EXPECT_LT(windingNormal(mesh.subMeshes[0]), 0);  // now at z = -1, looking along -z: still outwards
}

// Shading normals must stay on the side the wound face looks to, whatever
// the transform: mirrors (negative determinant) flip the winding back and
// must not turn the normals inwards with it.
TEST(MeshOperations, ShadingNormalsFollowTheFaceThroughMirrorsAndScales) {
    struct Case {
        const char* name;
        Matrix4f m;
    };
    // The determinants are negative for the three mirror cases (-1, -1, -1e6 and -3) and positive
    // for the turn and stretch (4), so both winding paths are covered.
    const Case cases[] = {
        {"mirror x", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"mirror z", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},
        {"negative unit scale", {-100, 0, 0, 0, 0, -100, 0, 0, 0, 0, -100, 0, 0, 0, 0, 1}},
        {"mirror and squash", {-2, 0, 0, 1, 0, 0.5f, 0, 2, 0, 0, 3, 0, 0, 0, 0, 1}},
        {"turn and stretch", {0, 0, 1, 0, 0, 4, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackMesh mesh = Cube();
        PackSubMesh& sub = mesh.subMeshes[0];
        // True outward normals of the unit cube (every face's corners share one).
        for (std::size_t t = 0; t < sub.indices.size(); t += 3) {
            const float* a = &sub.positions[sub.indices[t] * 3];
            const float* b = &sub.positions[sub.indices[t + 1] * 3];
            const float* p = &sub.positions[sub.indices[t + 2] * 3];
            const float n[3] = {(b[1] - a[1]) * (p[2] - a[2]) - (b[2] - a[2]) * (p[1] - a[1]),
                                (b[2] - a[2]) * (p[0] - a[0]) - (b[0] - a[0]) * (p[2] - a[2]),
                                (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])};
            for (int k = 0; k < 3; ++k)
                for (int corner = 0; corner < 3; ++corner) sub.normals[sub.indices[t + corner] * 3 + k] = n[k];
        }
        TransformSubMesh(sub, c.m);
        for (std::size_t t = 0; t < sub.indices.size(); t += 3) {
            const float* a = &sub.positions[sub.indices[t] * 3];
            const float* b = &sub.positions[sub.indices[t + 1] * 3];
            const float* p = &sub.positions[sub.indices[t + 2] * 3];
            const float face[3] = {(b[1] - a[1]) * (p[2] - a[2]) - (b[2] - a[2]) * (p[1] - a[1]),
                                   (b[2] - a[2]) * (p[0] - a[0]) - (b[0] - a[0]) * (p[2] - a[2]),
                                   (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])};
            // The cosine divides only by the face's length. For it to come out as 1, each
            // transformed normal must already be unit length as well as parallel to the face.
            const float length = std::sqrt(face[0] * face[0] + face[1] * face[1] + face[2] * face[2]);
            // The face's centre lies on the side of the cube's centre it faces.
            for (int corner = 0; corner < 3; ++corner) {
                const float* n = &sub.normals[sub.indices[t + corner] * 3];
                const float cosine = (n[0] * face[0] + n[1] * face[1] + n[2] * face[2]) / length;
                EXPECT_NEAR(1.0f, cosine, 1e-4f) << "triangle " << t / 3;
            }
        }
        // And the wound faces still look away from the cube's centre.
        const Bounds3 b = mesh.ComputeBounds();
        // The box stays convex under these affine maps, so an outward normal has a positive dot
        // product with any corner's offset from the centre.
        const float centre[3] = {(b.min[0] + b.max[0]) / 2, (b.min[1] + b.max[1]) / 2, (b.min[2] + b.max[2]) / 2};
        for (std::size_t t = 0; t < sub.indices.size(); t += 3) {
            const float* n = &sub.normals[sub.indices[t] * 3];
            const float* a = &sub.positions[sub.indices[t] * 3];
            EXPECT_GT(n[0] * (a[0] - centre[0]) + n[1] * (a[1] - centre[1]) + n[2] * (a[2] - centre[2]), 0)
                << "triangle " << t / 3 << " faces inwards";
        }
    }
}

// Degenerate means no area at the model's own size, not small in the file's units.
TEST(MeshOperations, OnlyTrulyDegenerateTrianglesAreRemoved) {
    for (const float metresPerUnit : {1.0f, 0.001f, 1000.0f}) {
        SCOPED_TRACE(metresPerUnit);
        // The geometry is the same in metres at every scale, so DegenerateTolerance must follow
        // the mesh's size for the counts to match across all three runs.
        const float u = 1 / metresPerUnit;  // one metre in file units
        PackMesh mesh;
        PackSubMesh sub;
        auto add = [&](std::initializer_list<float> p) { sub.positions.insert(sub.positions.end(), p); };
        add({0, 0, 0}), add({10 * u, 0, 0}), add({0, 10 * u, 0});                         // 0-2 large
        const float mm = 0.001f * u;
        add({5 * u, 5 * u, 0}), add({5 * u + mm, 5 * u, 0}), add({5 * u + mm, 5 * u + mm, 0}),
            add({5 * u, 5 * u + mm, 0});                                                    // 3-6 a 1 mm square
        add({1 * u, 1 * u, 0}), add({2 * u, 2 * u, 0}), add({3 * u, 3 * u, 0});            // 7-9 on a line
        add({4 * u, 1 * u, 0}), add({4 * u, 1 * u, 0});                                     // 10-11 one point twice
        // Zero normals and texture coordinates only size those arrays to the 12 vertices.
        sub.normals.assign(sub.positions.size(), 0);
        sub.uvs.assign(sub.VertexCount() * 2, 0);
        // The seven triangles are: the large one, two halves of the square, the collinear one,
        // (10, 11, 1) with one point twice, (2, 2, 0) with a repeated index and (0, 1, 99) with an
        // out-of-range index.
        sub.indices = {0, 1, 2, 3, 4, 5, 3, 5, 6, 7, 8, 9, 10, 11, 1, 2, 2, 0, 0, 1, 99};
        mesh.subMeshes.push_back(sub);
        const PrimitiveRemoval removal = RemoveBrokenPrimitives(mesh.subMeshes[0], DegenerateTolerance(mesh));
        EXPECT_EQ(3u, removal.degenerate);  // on a line, a point twice, a repeated index
        EXPECT_EQ(1u, removal.broken);      // index 99
        // Only the large triangle and the square's two halves remain, in their original order.
        EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}), mesh.subMeshes[0].indices);
    }
}

TEST(MeshOperations, BillboardQuadsTurnAboutTheirOwnCentre) {
    const PackSubMesh quads = MakeBillboardQuads({{{10, 0, 5}, 2, 4}, {{-3, 1, 0}, 1, 1}});
    // Each quad brings six vertices of its own, so two quads make 12 indices and 12 vertices with
    // nothing shared.
    ASSERT_EQ(12u, quads.indices.size());
    ASSERT_EQ(12u, quads.VertexCount());
    // The viewer turns each quad about the average of its vertices 0, 1, 2 and 4.
    const float* v = quads.positions.data();
    // Vertices 0, 1, 2 and 4 start at floats 0, 3, 6 and 12.
    const float centre[3] = {(v[0] + v[3] + v[6] + v[12]) / 4, (v[1] + v[4] + v[7] + v[13]) / 4,
                             (v[2] + v[5] + v[8] + v[14]) / 4};
    EXPECT_FLOAT_EQ(10, centre[0]);
    // The centre's x and z match the given point, while y lies 2 above its y of 0.
    EXPECT_FLOAT_EQ(2, centre[1]);
    EXPECT_FLOAT_EQ(5, centre[2]);
    for (std::uint32_t i = 0; i < 12; ++i) EXPECT_EQ(i, quads.indices[i]);
}

TEST(PoseMath, LookAtTurnsTheCameraMinusZTowardsTheTarget) {
    struct Case {
        Vector3f eye, target;
    };
    // The cases look straight down -z, along +x, sideways from an eye away from the origin and
    // along a diagonal with a downward part.
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, -5}}, Case{{0, 0, 0}, {5, 0, 0}}, Case{{1, 2, 3}, {-4, 7, 3}},
                          Case{{0, 0, 0}, {-1, -1, 1}}}) {
        const Quaternionf q = LookAtOrientation(c.eye, c.target);
        const Vector3f forward = RotateVector(q, {0, 0, -1});
        Vector3f d{c.target.x - c.eye.x, c.target.y - c.eye.y, c.target.z - c.eye.z};
        // The expected forward is the eye-to-target direction scaled to unit length, for example
        // (5,0,0) becomes (1,0,0).
        const float n = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        EXPECT_NEAR(d.x / n, forward.x, 1e-5);
        EXPECT_NEAR(d.y / n, forward.y, 1e-5);
        EXPECT_NEAR(d.z / n, forward.z, 1e-5);
        // A rotated x axis with no y part stays level, which rules out any roll about the view
        // direction.
        EXPECT_NEAR(0, RotateVector(q, {1, 0, 0}).y, 1e-5);  // no roll
    }
}

}  // namespace
