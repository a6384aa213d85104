// The surface's CSV table and its closed OBJ mesh, read back from the written text.
#include "io/surface_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/interaction_surface.h"
#include "support.h"
#include "tabs/axial_limits_stage.h"

namespace flexiscan {
namespace {

TEST(SurfaceCsv, HeaderAndRowsInEitherDecimalMark) {
  const std::vector<SurfaceRow> rows = {{0, -173.5, 0, -10, -10, 0, 0},
                                        {1, 725.5, 3, 3.5, -2.25, 9830.19138, 1.5e-7}};
  EXPECT_EQ(SurfaceCsv(rows, false),
            "nivel,N,Angulo,Eps1,Eps2,Mxx,Myy\n"
            "0,-173.5,0,-10,-10,0,0\n"
            "1,725.5,3,3.5,-2.25,9830.19138,1.5E-7\n");
  EXPECT_EQ(SurfaceCsv(rows, true),
            "nivel;N;Angulo;Eps1;Eps2;Mxx;Myy\n"
            "0;-173,5;0;-10;-10;0;0\n"
            "1;725,5;3;3,5;-2,25;9830,19138;1,5E-7\n");
}

// A value that is not finite is no value: an empty cell, never "INF" or "NAN".
TEST(SurfaceCsv, NumbersWithoutAFiniteValueAreEmptyCells) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<SurfaceRow> rows = {{1, 2, 3, inf, -inf, std::nan(""), 0.5}};
  EXPECT_EQ(SurfaceCsv(rows, false), "nivel,N,Angulo,Eps1,Eps2,Mxx,Myy\n1,2,3,,,,0.5\n");
  EXPECT_EQ(SurfaceCsv(rows, true), "nivel;N;Angulo;Eps1;Eps2;Mxx;Myy\n1;2;3;;;;0,5\n");
}

// The mesh as an OBJ reader sees it.
struct ParsedObj {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<int, 3>> faces;  // 0-based
};

ParsedObj ReadObj(const std::string& text) {
  ParsedObj obj;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "v") {
      std::array<double, 3> v{};
      words >> v[0] >> v[1] >> v[2];
      EXPECT_FALSE(words.fail()) << line;
      obj.vertices.push_back(v);
    } else if (kind == "f") {
      std::array<int, 3> f{};
      words >> f[0] >> f[1] >> f[2];
      EXPECT_FALSE(words.fail()) << line;
      for (int& index : f) --index;
      obj.faces.push_back(f);
    } else {
      EXPECT_TRUE(kind.empty() || kind[0] == '#') << line;
    }
  }
  return obj;
}

// Closed and consistently oriented: every edge in exactly two faces, run once each way; the
// faces counter-clockwise from outside give a positive volume (returned).
double CheckClosedAndOutward(const ParsedObj& obj) {
  std::map<std::pair<int, int>, int> directed;
  for (const auto& f : obj.faces) {
    EXPECT_TRUE(f[0] != f[1] && f[1] != f[2] && f[2] != f[0]);
    for (int e = 0; e < 3; ++e) {
      const int a = f[e], b = f[(e + 1) % 3];
      EXPECT_TRUE(a >= 0 && a < static_cast<int>(obj.vertices.size()));
      ++directed[{a, b}];
    }
  }
  for (const auto& [edge, count] : directed) {
    EXPECT_EQ(count, 1) << edge.first << "->" << edge.second;
    EXPECT_EQ(directed.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
  }
  double volume = 0;  // divergence theorem over the faces
  for (const auto& f : obj.faces) {
    const auto &a = obj.vertices[f[0]], &b = obj.vertices[f[1]], &c = obj.vertices[f[2]];
    volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0])) / 6;
  }
  EXPECT_GT(volume, 0);
  return volume;
}

// Levels of a test solid: caps on the axis at z = 0 and z = 4, rings of radius 2 at z = 1, 2, 3.
std::vector<SurfaceRow> Solid(const std::function<std::vector<double>(int level)>& angles_of,
                              double turn = 1) {
  const double pi = std::acos(-1.0);
  std::vector<SurfaceRow> rows = {{0, 0, 0, 0, 0, 0, 0}};
  for (int level = 1; level <= 3; ++level)
    for (double a : angles_of(level))
      rows.push_back({level, double(level), a, 0, 0, 2 * std::cos(a * pi / 180),
                      turn * 2 * std::sin(a * pi / 180)});
  rows.push_back({4, 4, 0, 0, 0, 0, 0});
  return rows;
}

std::vector<double> Hexagon(int) { return {0, 60, 120, 180, 240, 300}; }

// The start-up section's surface at 7 levels, its rows as the command line gives them.
std::vector<SurfaceRow> StartUpSurface() {
  test::Program program;
  RunAxialLimitsStage(program.model, program.form, program.form, program.form.EdtELUNd,
                      program.form.LabelStatusELU);
  const InteractionSurface surface = SweepInteractionSurface(program.model, 7);
  std::vector<SurfaceRow> rows;
  for (size_t k = 0; k < surface.levels.size(); ++k)
    for (const EnvelopePoint& p : surface.levels[k].points)
      rows.push_back({int(k), surface.levels[k].N, p.Angulo, p.Eps1, p.Eps2, p.Mxx, p.Myy});
  return rows;
}

TEST(SurfaceObj, TheWrittenMeshIsClosedAndFacesOutwards) {
  const double hexagon_area = 6 * 0.5 * 2 * 2 * std::sin(std::acos(-1.0) / 3);
  struct Case {
    const char* name;
    std::vector<SurfaceRow> rows;
    size_t vertices, faces;
    double volume;  // 0: not checked
  } cases[] = {
      // A hexagonal prism with a pyramid on each end.
      {"hexagons", Solid(Hexagon), 20, 36, hexagon_area * (2 + 2.0 / 3)},
      {"clockwise hexagons", Solid(Hexagon, -1), 20, 36, hexagon_area * (2 + 2.0 / 3)},
      // The middle ring lacks 120° and adds 30°: the bands follow the angles of both rings.
      {"rings of other angles",
       Solid([](int level) {
         return level == 2 ? std::vector<double>{0, 30, 60, 180, 240, 300} : Hexagon(level);
       }),
       20, 36, 0},
      // The middle ring of two points has no edges to share: the bands skip it.
      {"a ring of two points",
       Solid([](int level) {
         return level == 2 ? std::vector<double>{0, 180} : Hexagon(level);
       }),
       14, 24, hexagon_area * (2 + 2.0 / 3)},
      {"start-up section", StartUpSurface(), 2 + 5 * 120, 2 * 5 * 120, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = ::testing::TempDir() + "surface_export_test.obj";
    ExportSurfaceObj(SurfaceMeshOf(c.rows), path);
    const ParsedObj obj = ReadObj(test::ReadFile(path));
    EXPECT_EQ(obj.vertices.size(), c.vertices);
    EXPECT_EQ(obj.faces.size(), c.faces);
    const double volume = CheckClosedAndOutward(obj);
    if (c.volume != 0) {
      EXPECT_NEAR(volume, c.volume, 1e-12 * c.volume);
    }
    // z is N: with every row kept, each vertex at its row's level.
    if (obj.vertices.size() != c.rows.size()) continue;
    for (size_t v = 0; v < c.rows.size(); ++v)
      EXPECT_NEAR(obj.vertices[v][2], c.rows[v].N, 1e-13 * std::max(1.0, std::abs(c.rows[v].N)));
  }
}

TEST(SurfaceObj, NoMeshWithoutCapsAndARing) {
  std::vector<SurfaceRow> two_point_ring = Solid([](int) { return std::vector<double>{0, 180}; });
  std::vector<SurfaceRow> caps_only = {{0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}};
  std::vector<SurfaceRow> ring_for_cap = Solid(Hexagon);
  ring_for_cap.erase(ring_for_cap.begin());  // starts with the first ring
  std::vector<SurfaceRow> infinite_vertex = Solid(Hexagon);
  infinite_vertex[3].Myy = std::numeric_limits<double>::infinity();
  for (const auto& rows : {two_point_ring, caps_only, ring_for_cap, infinite_vertex,
                           std::vector<SurfaceRow>{}}) {
    const SurfaceMesh mesh = SurfaceMeshOf(rows);
    EXPECT_TRUE(mesh.triangles.empty());
  }
}

}  // namespace
}  // namespace flexiscan
