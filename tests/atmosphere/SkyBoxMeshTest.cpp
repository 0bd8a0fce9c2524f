/*
 * Checks the sky box mesh built from a size, a grid count n, a vertical offset and a Basis: the
 * shared index strip of each face and the vertices of the six faces, and what the offset does to
 * them.
 */
#include "atmosphere/SkyBoxMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace Welkin;

TEST(SkyBoxMeshTest, FacesAreStripsOverTheCube) {
    for (int n : {2, 3, 8, 32}) {
        const SkyBoxMesh mesh(1000.0, n, 0.0, Basis());
        const std::vector<unsigned>& indices = mesh.Indices();
        ASSERT_EQ(static_cast<int>(indices.size()), SkyBoxMesh::IndexCount(n)) << n;
        // Rows are joined by two degenerate indices: (n-1) rows of 2n indices plus 2(n-2), so n=3
        // gives 12+2=14.
        EXPECT_EQ(SkyBoxMesh::IndexCount(n), 2 * (n - 1) * (n + 1) - 2);
        // Every grid quad appears as two non-degenerate triangles of the strip.
        std::set<std::set<unsigned>> triangles;
        for (std::size_t i = 2; i < indices.size(); ++i) {
            const std::set<unsigned> t{indices[i - 2], indices[i - 1], indices[i]};
            // Triangles with a repeated index are the row joins; the set also ignores winding.
            if (t.size() == 3) triangles.insert(t);
            EXPECT_LT(indices[i], static_cast<unsigned>(n * n));
        }
        EXPECT_EQ(triangles.size(), static_cast<std::size_t>(2 * (n - 1) * (n - 1))) << n;
        for (int f = 0; f < 6; ++f) {
            ASSERT_EQ(mesh.Face(f).size(), static_cast<std::size_t>(n * n));
            for (const WelkinVertex& v : mesh.Face(f)) {
                const double m = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
                // Size 1000 puts every vertex on the cube of half-side 500.
                EXPECT_NEAR(m, 500.0, 1e-3);
                EXPECT_GE(v.u, 1e-10);
            }
        }
    }
}

TEST(SkyBoxMeshTest, OffsetRaisesEveryVertexAndDipsTheHorizon) {
    const SkyBoxMesh flat(1000.0, 4, 0.0, Basis()), raised(1000.0, 4, 50.0, Basis());
    for (int f = 0; f < 6; ++f)
        for (std::size_t i = 0; i < flat.Face(f).size(); ++i) {
            EXPECT_FLOAT_EQ(raised.Face(f)[i].y, flat.Face(f)[i].y + 50.0f);
            EXPECT_FLOAT_EQ(raised.Face(f)[i].x, flat.Face(f)[i].x);
            const WelkinVertex& v = raised.Face(f)[i];
            const double cosZenith = v.y / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            // u is the cosine of the zenith angle seen from the raised eye, floored at 1e-10.
            EXPECT_NEAR(v.u, std::max(1e-10, cosZenith), 1e-6);
        }
    // Offset 50 over half-side 500 gives atan(0.1).
    EXPECT_NEAR(SkyBoxMesh::HorizonDip(1000.0, 50.0), std::atan(0.1), 1e-12);
    EXPECT_EQ(SkyBoxMesh::HorizonDip(1000.0, 0.0), 0.0);
}
