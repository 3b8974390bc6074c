/*
 * Checks generated shapes, raw vertex data, and the JSON and OBJ readers of Mesh by measuring the
 * resulting geometry. Two helpers carry the geometric checks: one adds up a signed volume, which
 * reveals faces turned the wrong way, and the other compares each triangle's winding with its
 * stored normals. The remaining tests feed bad arguments or broken text and check which parameter,
 * array element or line the exception names. Front faces are clockwise from outside, and the OBJ
 * reader mirrors x to get there.
 */
#include "engine/display/Mesh.h"
#include "engine/core/ContentErrors.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

// Signed volume by the divergence theorem: positive when every face's corner order makes
// cross(b - a, c - a) point out of the solid, which is what the renderer's culling expects.
double SignedVolume(const Mesh& mesh) {
    double volume = 0;
    const auto& p = mesh.Positions();
    const auto& idx = mesh.Indices();
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) / 6.
    // The corners (1,0,0), (0,1,0), (0,0,1) give 1/6, and swapping two of them gives -1/6. The sum
    // equals the solid's volume only if the surface is closed.
    for (std::size_t t = 0; t < idx.size(); t += 3)
        volume += glm::dot(p[idx[t]], glm::cross(p[idx[t + 1]], p[idx[t + 2]])) / 6.0;
    return volume;
}

// Each triangle's geometric normal agrees with the normals stored at its corners.
void ExpectFacesAgreeWithNormals(const Mesh& mesh, const std::string& label) {
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    const auto& idx = mesh.Indices();
    // Normals are looked up with the position indices below, so the counts must match first. A
    // fatal failure leaves this helper, not the test that called it.
    ASSERT_EQ(n.size(), p.size()) << label;
    int disagreeing = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const glm::vec3 face = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
        // A triangle with two equal corners has a zero cross product and no direction to compare.
        // This catches collapsed triangles, for example at the poles of a sphere.
        ASSERT_GT(glm::length(face), 0.0f) << label << ": triangle " << t / 3 << " has no area";
        // Disagreeing corners are counted and reported once, so a shape that is inside out does
        // not print a failure for each corner.
        for (int k = 0; k < 3; ++k)
            if (glm::dot(face, n[idx[t + static_cast<std::size_t>(k)]]) <= 0) ++disagreeing;
    }
    EXPECT_EQ(disagreeing, 0) << label;
    for (const glm::vec3& normal : n)
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f) << label;
}

struct ShapeCase {
    const char* label;
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 size; // bounds
    double volume;  // of the solid; 0 for an open surface
    // A fraction of the volume, not an absolute amount: 0.03 for the sphere allows about 0.126
    // around 4.189.
    double volumeTolerance;
};

TEST(MeshTest, ShapesAreClosedOutwardFacingAndSizedAsAsked) {
    const double pi = glm::pi<double>();
    // Round shapes are approximated by flat faces and hold a little less than the ideal solid: 64
    // sides lose about 0.16% of the cylinder. The capsule's height includes its caps, so radius
    // 0.5 and height 3 leave a cylinder of height 2, giving 1.571 + 0.524 = 2.094. At height 1 the
    // caps meet and a sphere remains.
    const std::vector<ShapeCase> cases{
        {"box",
         [] {
             return Mesh::Box({2, 3, 4});
         },
         {2, 3, 4},
         24.0,
         1e-4},
        {"sphere", [] { return Mesh::Sphere(1.0f, 48, 32); }, {2, 2, 2}, 4.0 / 3.0 * pi, 0.03},
        {"capsule",
         [] { return Mesh::Capsule(0.5f, 3.0f, 48, 16); },
         {1, 3, 1},
         pi * 0.25 * 2.0 + 4.0 / 3.0 * pi * 0.125,
         0.02},
        {"round capsule",
         [] { return Mesh::Capsule(0.5f, 1.0f, 24, 8); },
         {1, 1, 1},
         4.0 / 3.0 * pi * 0.125,
         0.05},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 64); }, {1, 2, 1}, pi * 0.25 * 2.0, 0.01},
    };
    for (const ShapeCase& c : cases) {
        const auto mesh = c.make();
        ExpectFacesAgreeWithNormals(*mesh, c.label);
        const glm::vec3 size = mesh->Bounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.label;
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.label;
        EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.label;
        EXPECT_NEAR(glm::length(mesh->Bounds().Center()), 0.0f, 1e-4f) << c.label;
        EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * c.volumeTolerance) << c.label;
        EXPECT_EQ(mesh->Uvs().size(), mesh->VertexCount()) << c.label;
    }
}

TEST(MeshTest, PlaneFacesUpWithCellsAndUvsAcrossIt) {
    const auto plane = Mesh::Plane(4, 2, 3);
    ExpectFacesAgreeWithNormals(*plane, "plane");
    // Three subdivisions give four vertices along each side, 4 * 4 = 16, and 3 * 3 cells of two
    // triangles each, 18.
    EXPECT_EQ(plane->VertexCount(), 16u);
    EXPECT_EQ(plane->TriangleCount(), 18u);
    for (const glm::vec3& n : plane->Normals())
        EXPECT_EQ(n, glm::vec3(0, 1, 0));
    EXPECT_EQ(plane->Bounds().min, glm::vec3(-2, 0, -1));
    EXPECT_EQ(plane->Bounds().max, glm::vec3(2, 0, 1));
    // uv (0, 0) at the -X, -Z corner and (1, 1) at the opposite one.
    for (std::size_t i = 0; i < plane->VertexCount(); ++i) {
        const glm::vec3 p = plane->Positions()[i];
        // Maps the width of 4, centred on zero, to the range 0 to 1: x = -2 gives 0 and x = 2
        // gives 1.
        EXPECT_NEAR(plane->Uvs()[i].x, p.x / 4 + 0.5f, 1e-6f);
        EXPECT_NEAR(plane->Uvs()[i].y, p.z / 2 + 0.5f, 1e-6f);
    }
}

TEST(MeshTest, ShapeArgumentsAreChecked) {
    struct Bad {
        std::function<void()> call;
        const char* parameter;
    };
    // Each call breaks a single rule. Capsule(1, 1.5f) is refused for its height, because two caps
    // of radius 1 already need 2.
    const std::vector<Bad> cases{
        {[] { Mesh::Box({1, 0, 1}); }, "size"},      {[] { Mesh::Sphere(-1); }, "radius"},
        {[] { Mesh::Sphere(1, 2); }, "segments"},    {[] { Mesh::Sphere(1, 8, 1); }, "rings"},
        {[] { Mesh::Capsule(1, 1.5f); }, "height"},  {[] { Mesh::Capsule(0.5f, 2, 8, 0); }, "capRings"},
        {[] { Mesh::Cylinder(0.5f, 0); }, "height"}, {[] { Mesh::Plane(1, 1, 0); }, "subdivisions"},
    };
    for (const Bad& b : cases) {
        try {
            b.call();
            ADD_FAILURE() << "no error for " << b.parameter;
        } catch (const std::invalid_argument& e) {
            // The message must be the bare parameter name, so a rejection for a different reason
            // than the intended one fails too.
            EXPECT_EQ(std::string(e.what()), b.parameter);
        }
    }
}

TEST(MeshTest, SetDataChecksItsPartsAndComputesMissingNormals) {
    Mesh mesh;
    const std::vector<glm::vec3> tri{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // The four refused calls in turn: one normal for three positions, one uv for three positions,
    // an index count that is not a multiple of three, and index 3 where the last vertex is 2.
    EXPECT_THROW(mesh.SetData(tri, {{0, 0, 1}}, {}, {0, 1, 2}), std::invalid_argument);
    EXPECT_THROW(mesh.SetData(tri, {}, {{0, 0}}, {0, 1, 2}), std::invalid_argument);
    EXPECT_THROW(mesh.SetData(tri, {}, {}, {0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh.SetData(tri, {}, {}, {0, 1, 3}), std::invalid_argument);
    const auto before = mesh.Version();
    // Empty normals are computed from the winding: (0,1,0) × (1,0,0) = (0,0,-1). Empty uvs are
    // accepted as they are.
    mesh.SetData(tri, {}, {}, {0, 1, 2});
    EXPECT_GT(mesh.Version(), before);
    // Clockwise as seen from -Z: the front faces -Z.
    for (const glm::vec3& n : mesh.Normals())
        EXPECT_EQ(n, glm::vec3(0, 0, -1));
}

TEST(MeshTest, JsonMeshReadsArraysAndNamesTheFaultyValue) {
    const auto mesh = Mesh::FromJson(
        R"({"name": "tri", "positions": [0,0,0, 0,1,0, 1,0,0], "uvs": [0,0, 0,1, 1,0], "indices": [0,1,2]})");
    EXPECT_EQ(mesh->Name(), "tri");
    EXPECT_EQ(mesh->VertexCount(), 3u);
    EXPECT_EQ(mesh->Normals()[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(mesh->Uvs()[1], glm::vec2(0, 1));

    struct Broken {
        const char* text;
        const char* path;
    };
    // Element paths count single numbers in the flat array, not vertices: positions[4] is the y of
    // the second vertex. A wrong array length names the array, and a text that is not a usable
    // JSON object gives an empty path.
    const std::vector<Broken> cases{
        {R"({"positions": [0,0,0, 0,1,0, 1,0,0], "indices": [0,1,3]})", "indices[2]"},
        {R"({"positions": [0,0,0, 0,1], "indices": []})", "positions"},
        {R"({"positions": [0,0,"x"], "indices": []})", "positions[2]"},
        {R"({"positions": [0,0,0], "normals": [0,0,1, 0,0,1], "indices": []})", "normals"},
        {R"({"indices": []})", "positions"},
        {R"([1, 2])", ""},
        {R"({"positions": )", ""},
        // Beyond a float (infinite coordinate) and beyond a double (the library's out_of_range).
        {R"({"positions": [0,0,0, 0,1e39,0, 1,0,0], "indices": [0,1,2]})", "positions[4]"},
        {R"({"positions": [0,0,0, 0,1,0, 1,0,0], "uvs": [0,0, 0,-1e39, 1,0], "indices": [0,1,2]})", "uvs[3]"},
        {R"({"positions": [0,0,1e400], "indices": []})", ""},
    };
    for (const Broken& b : cases) {
        try {
            Mesh::FromJson(b.text, "cube.json");
            ADD_FAILURE() << "accepted " << b.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "cube.json");
            EXPECT_EQ(e.Path(), b.path) << b.text << ": " << e.what();
        }
    }
}

TEST(MeshTest, ObjCubeKeepsItsShapeMirroredAndFacesOutward) {
    // A unit cube as OBJ writers store it: right-handed, counter-clockwise front faces.
    const char* cube = R"(# cube
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 1
v 1 0 1
v 1 1 1
v 0 1 1
vt 0 0
vt 1 0
vt 1 1
f 1 4 3 2
f 5 6 7 8
f 1 2 6 5
f 4 8 7 3
f 1 5 8 4
f 2/1 3/2 7/3 6/1
)";
    // Only the last face carries uvs, and the mesh must still end up with one uv per vertex.
    const auto mesh = Mesh::FromObj(cube, "models/cube.obj");
    EXPECT_EQ(mesh->Name(), "cube");
    EXPECT_EQ(mesh->TriangleCount(), 12u);
    // Six quads become twelve triangles. Mirroring x alone would turn the faces inward and give
    // -1, so a result of +1 shows that the winding was adapted as well.
    EXPECT_NEAR(SignedVolume(*mesh), 1.0, 1e-6);
    // x is mirrored.
    EXPECT_EQ(mesh->Bounds().min, glm::vec3(-1, 0, 0));
    EXPECT_EQ(mesh->Bounds().max, glm::vec3(0, 1, 1));
    EXPECT_EQ(mesh->Uvs().size(), mesh->VertexCount());
}

TEST(MeshTest, ObjReadsNormalsNegativeIndicesAndReportsBrokenLines) {
    // Negative indices count back from the latest vertex: with three read, -3 is the first and -1
    // the last. The empty middle part in "-3//1" means that no uv is given.
    const auto mesh = Mesh::FromObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf -3//1 -2//1 -1//1\n");
    ASSERT_EQ(mesh->VertexCount(), 3u);
    EXPECT_EQ(mesh->Normals()[0], glm::vec3(0, 0, 1)); // given normals are kept (mirrored in x)
    EXPECT_EQ(mesh->Positions()[1], glm::vec3(-1, 0, 0));

    struct Broken {
        const char* text;
        const char* path;
    };
    // Line numbers count from one. The rows cover a vertex that does not exist, a missing and an
    // unreadable coordinate, a face with two corners and a uv index without uvs; a file without
    // geometry has no line to name.
    const std::vector<Broken> cases{
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3"},
        {"v 0 0\n", "line 1"},
        {"v 0 0 zero\n", "line 1"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n", "line 4"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/5 2 3\n", "line 4"},
        {"# nothing\n", ""},
    };
    for (const Broken& b : cases) {
        try {
            Mesh::FromObj(b.text, "m.obj");
            ADD_FAILURE() << "accepted " << b.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Path(), b.path) << b.text << ": " << e.what();
        }
    }
}

TEST(MeshTest, LoadPicksTheFormatByExtension) {
    const std::string dir = ::testing::TempDir();
    // Both files get the same valid OBJ text, so the .stl one can be refused only because of its
    // extension.
    for (const char* name : {"/tri.obj", "/tri.stl"}) {
        FILE* f = std::fopen((dir + name).c_str(), "w");
        std::fputs("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", f);
        std::fclose(f);
    }
    EXPECT_EQ(Mesh::Load(dir + "/tri.obj")->TriangleCount(), 1u);
    EXPECT_THROW(Mesh::Load(dir + "/tri.stl"), ContentError);
    EXPECT_THROW(Mesh::Load(dir + "/missing.obj"), ContentError);
}

} // namespace
} // namespace Engine::Testing
