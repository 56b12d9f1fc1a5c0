/*
 * Checks a grid mesh that is drawn as one indexed triangle strip. SetGrid sizes the vertex and
 * index arrays, BuildVertices spreads the target and source rectangles over the vertices, and Draw
 * queues the result. A caller may change vertices in between, so SetGrid keeps the arrays and
 * their contents as long as the cell counts stay the same.
 */
#include "velk/framework/render/Grid2dMesh.h"

#include "support/DeviceFixtures.h"

#include <gtest/gtest.h>

using Velk::Grid2dMesh;

namespace {

std::vector<std::uint16_t> Indices(const Grid2dMesh& mesh)
{
    return { mesh.GetIndices(), mesh.GetIndices() + mesh.GetIndexCount() };
}

TEST(Grid2dMeshTest, StripIndicesWithJoinsBetweenRowBands)
{
    Grid2dMesh mesh;
    mesh.SetGrid(24, 18, { 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
    EXPECT_EQ(mesh.GetVertexCount(), 475);
    // Each of the 18 row bands takes 2 * 25 = 50 indices and each of the 17 joins 2 more: 900 + 34
    // = 934. The vertices number 25 * 19 = 475.
    EXPECT_EQ(mesh.GetIndexCount(), 934);
    const std::vector<std::uint16_t> indices = Indices(mesh);
    EXPECT_EQ(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 4),
        (std::vector<std::uint16_t> { 0, 25, 1, 26 }));
    // The join repeats the last index of one band and the first of the next, so the triangles
    // between them have no area.
    EXPECT_EQ(indices[50], 49);
    EXPECT_EQ(indices[51], 25);
    EXPECT_EQ(indices.back(), 474);

    Grid2dMesh small;
    small.SetGrid(1, 1, {}, {});
    EXPECT_EQ(small.GetVertexCount(), 4);
    EXPECT_EQ(Indices(small), (std::vector<std::uint16_t> { 0, 2, 1, 3 }));
    small.SetGrid(16, 20, {}, {});
    EXPECT_EQ(small.GetVertexCount(), 357);
    EXPECT_EQ(small.GetIndexCount(), 718);
}

TEST(Grid2dMeshTest, SameSizeKeepsTheArraysAndTheirContents)
{
    Grid2dMesh mesh;
    mesh.SetGrid(4, 3, { 0, 0, 40, 30 }, { 0, 0, 4, 3 });
    Velk::TriVertex* vertices = mesh.GetVertices();
    vertices[7].x = 123;
    const Grid2dMesh copy = mesh;
    mesh.SetGrid(4, 3, { 5, 5, 10, 10 }, { 1, 1, 2, 2 });
    EXPECT_EQ(mesh.GetVertices(), vertices);
    EXPECT_FLOAT_EQ(mesh.GetVertices()[7].x, 123);
    EXPECT_EQ(mesh.GetDestination(), Fw::TRect<int>(5, 5, 10, 10));
    EXPECT_EQ(copy.GetVertices(), vertices);
    mesh.SetGrid(5, 3, {}, {});
    // The copy keeps the old block alive, so the new one cannot come back at the same address.
    EXPECT_NE(mesh.GetVertices(), vertices);
    EXPECT_FLOAT_EQ(copy.GetVertices()[7].x, 123); // the copy still holds the old arrays
}

TEST(Grid2dMeshTest, BuildVerticesSpreadsPositionsAndTexels)
{
    Grid2dMesh mesh;
    mesh.mColor = Tesk::Color(255, 0, 0, 128);
    mesh.SetGrid(16, 12, { 0, 0, 1024, 768 }, { 0, 0, 512, 384 });
    mesh.BuildVertices(mesh.GetVertices(), mesh.GetDestination(), mesh.GetSource());
    for (int j = 0; j <= 16; ++j) {
        EXPECT_FLOAT_EQ(mesh.GetVertices()[j].x, 64.0f * float(j));
        EXPECT_FLOAT_EQ(mesh.GetVertices()[j].u, 32.0f * float(j));
    }
    const Velk::TriVertex& last = mesh.GetVertices()[mesh.GetVertexCount() - 1];
    EXPECT_FLOAT_EQ(last.y, 768);
    EXPECT_FLOAT_EQ(last.v, 384);
    EXPECT_EQ(last.color, 0x80FF0000u);
}

TEST(Grid2dMeshTest, GridsWithoutCellsAreEmpty)
{
    Grid2dMesh mesh;
    // 300 by 300 cells need 301 * 301 = 90601 vertices, more than 16-bit indices can reach, so
    // that grid ends up as empty as one without columns or rows.
    for (auto [cols, rows] : { std::pair(0, 5), std::pair(5, -1), std::pair(300, 300) }) {
        mesh.SetGrid(cols, rows, {}, {});
        EXPECT_EQ(mesh.GetVertexCount(), 0);
        EXPECT_EQ(mesh.GetIndexCount(), 0);
        EXPECT_EQ(mesh.GetVertices(), nullptr);
    }
    Velk::TriVertex untouched { 7, 7, 7, 7, 7 };
    mesh.BuildVertices(&untouched, { 0, 0, 10, 10 }, { 0, 0, 10, 10 });
    EXPECT_FLOAT_EQ(untouched.x, 7);
}

TEST(Grid2dMeshTest, DrawsAsOneUnclippedIndexedStrip)
{
    TestSupport::RecordingDisplay r;
    ASSERT_EQ(r.Init(), Fw::ResultOk);
    Fw::ImagePtr image = TestSupport::MakeImage(1024, 768, 0xFFFFFFFFu);
    Grid2dMesh mesh;
    mesh.SetGrid(24, 18, { -100, 0, 1224, 768 }, { 0, 0, 1024, 768 });
    mesh.BuildVertices(mesh.GetVertices(), mesh.GetDestination(), mesh.GetSource());
    ASSERT_TRUE(r.Renderer().BeginFrame(nullptr, 0xFF000000));
    Fw::ImagePtr other = TestSupport::MakeImage(8, 8, 0xFFFFFFFFu);
    // Puts four vertices ahead of the mesh, so its indices must be shifted by 4 when it is drawn.
    r.Renderer().BlitImage(other.get(), 0, 0, { 0, 0, 8, 8 });
    mesh.Draw(r.Renderer(), image.get());
    r.Renderer().EndFrame();

    ASSERT_EQ(r.Device().draws.size(), 2u);
    const auto& draw = r.Device().draws[1];
    EXPECT_EQ(draw.vertexCount, 475u);
    // A strip of 934 indices makes 934 - 2 = 932 triangles, those of the joins included.
    EXPECT_EQ(draw.primitiveCount, 932u);
    EXPECT_EQ(draw.startVertex, 4u);
    EXPECT_EQ(draw.indices.front(), 4);
    EXPECT_EQ(draw.indices[1], 4 + 25);
    EXPECT_FLOAT_EQ(draw.vertices[0].x, -100.5f); // not clipped
    EXPECT_FLOAT_EQ(draw.vertices[474].u, 1.0f);
    EXPECT_FLOAT_EQ(draw.vertices[474].v, 0.75f);
}

} // namespace
