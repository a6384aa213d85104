#include "io/surface_export.h"

#include <cmath>
#include <utility>

#include "io/text_file.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

using Triangle = std::array<std::size_t, 3>;

// A level of the mesh: where its vertices start and their angles, in order.
struct Ring {
  std::size_t first = 0;
  std::vector<double> angles;

  std::size_t size() const { return angles.size(); }
  std::size_t Vertex(std::size_t i) const { return first + i % size(); }
  // The angle of point i, counted on past 360° for the points of the next turn.
  double Unwrapped(std::size_t i) const {
    return angles[i % size()] + 360.0 * static_cast<double>(i / size());
  }
};

// Joins ring `low` to ring `high` above it, always taking the next point of smaller angle, so
// that the triangles follow the angles of both rings. Each triangle leaves the edge from `low`
// to `high` where the next one starts, turned the other way: one orientation throughout, with
// the edges of `low` run forwards and those of `high` backwards.
void Stitch(const Ring& low, const Ring& high, std::vector<Triangle>& triangles) {
  const std::size_t n = low.size(), m = high.size();
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    const bool advance_low = j == m || (i < n && low.Unwrapped(i + 1) <= high.Unwrapped(j + 1));
    if (advance_low) {
      triangles.push_back({low.Vertex(i), low.Vertex(i + 1), high.Vertex(j)});
      ++i;
    } else {
      triangles.push_back({low.Vertex(i), high.Vertex(j + 1), high.Vertex(j)});
      ++j;
    }
  }
}

// Six times the signed volume enclosed: positive when the triangles turn counter-clockwise
// seen from outside.
double SignedVolume(const SurfaceMesh& mesh) {
  double volume = 0;
  for (const Triangle& t : mesh.triangles) {
    const auto& a = mesh.vertices[t[0]];
    const auto& b = mesh.vertices[t[1]];
    const auto& c = mesh.vertices[t[2]];
    volume += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
              a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  return volume;
}

}  // namespace

std::string CsvNumber(double value, char decimal_mark) {
  return std::isfinite(value) ? FloatToText(value, decimal_mark) : std::string();
}

void WriteSurfaceCsv(const std::vector<SurfaceRow>& rows, bool decimal_comma,
                     const TextSink& sink) {
  const char separator = decimal_comma ? ';' : ',';
  const char mark = decimal_comma ? ',' : '.';
  std::string line;
  for (std::size_t c = 0; c < kSurfaceColumns.size(); ++c) {
    if (c) line += separator;
    line += kSurfaceColumns[c];
  }
  line += '\n';
  sink(line);
  for (const SurfaceRow& row : rows) {
    line = std::to_string(row.nivel);
    for (double value : {row.N, row.Angulo, row.Eps1, row.Eps2, row.Mxx, row.Myy}) {
      line += separator;
      line += CsvNumber(value, mark);
    }
    line += '\n';
    sink(line);
  }
}

std::string SurfaceCsv(const std::vector<SurfaceRow>& rows, bool decimal_comma) {
  std::string text;
  WriteSurfaceCsv(rows, decimal_comma, [&text](std::string_view piece) { text += piece; });
  return text;
}

SurfaceMesh SurfaceMeshOf(const std::vector<SurfaceRow>& rows) {
  // The levels as ranges [begin, end) of rows.
  std::vector<std::pair<std::size_t, std::size_t>> levels;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r == 0 || rows[r].nivel != rows[r - 1].nivel) levels.push_back({r, r});
    ++levels.back().second;
  }
  auto size = [](const std::pair<std::size_t, std::size_t>& level) {
    return level.second - level.first;
  };
  if (levels.size() < 3 || size(levels.front()) != 1 || size(levels.back()) != 1) return {};
  // A viewer cannot place a vertex without a value.
  for (const SurfaceRow& row : rows)
    if (!std::isfinite(row.Mxx) || !std::isfinite(row.Myy) || !std::isfinite(row.N)) return {};

  // The caps' vertices first, then the rings' (a ring of fewer than three points has no
  // edges to share: it is left out).
  SurfaceMesh mesh;
  // A closed mesh of V vertices has 2V − 4 triangles (Euler): no doubling on the way.
  mesh.vertices.reserve(rows.size());
  mesh.triangles.reserve(2 * rows.size());
  auto add_vertex = [&](const SurfaceRow& row) {
    mesh.vertices.push_back({row.Mxx, row.Myy, row.N});
    return mesh.vertices.size() - 1;
  };
  const std::size_t bottom = add_vertex(rows[levels.front().first]);
  std::vector<Ring> rings;
  for (std::size_t l = 1; l + 1 < levels.size(); ++l) {
    if (size(levels[l]) < 3) continue;
    Ring ring{mesh.vertices.size(), {}};
    for (std::size_t r = levels[l].first; r < levels[l].second; ++r) {
      ring.angles.push_back(rows[r].Angulo);
      add_vertex(rows[r]);
    }
    rings.push_back(std::move(ring));
  }
  const std::size_t top = add_vertex(rows[levels.back().first]);
  if (rings.empty()) return {};

  // The bottom cap runs its ring backwards, the top cap forwards, as the bands beside them.
  for (std::size_t i = 0; i < rings.front().size(); ++i)
    mesh.triangles.push_back({bottom, rings.front().Vertex(i + 1), rings.front().Vertex(i)});
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) Stitch(rings[r], rings[r + 1], mesh.triangles);
  for (std::size_t i = 0; i < rings.back().size(); ++i)
    mesh.triangles.push_back({top, rings.back().Vertex(i), rings.back().Vertex(i + 1)});

  if (SignedVolume(mesh) < 0)
    for (Triangle& t : mesh.triangles) std::swap(t[1], t[2]);
  return mesh;
}

void WriteSurfaceObj(const SurfaceMesh& mesh, const TextSink& sink) {
  sink("# Flexiscan: superfície de interação N-Mxx-Myy (x = Mxx, y = Myy em kN.cm; z = N em kN)\n");
  std::string line;
  for (const auto& v : mesh.vertices) {
    line = "v " + FloatToText(v[0]) + ' ' + FloatToText(v[1]) + ' ' + FloatToText(v[2]) + '\n';
    sink(line);
  }
  for (const Triangle& t : mesh.triangles) {
    line = "f " + std::to_string(t[0] + 1) + ' ' + std::to_string(t[1] + 1) + ' ' +
           std::to_string(t[2] + 1) + '\n';
    sink(line);
  }
}

std::string SurfaceObj(const SurfaceMesh& mesh) {
  std::string text;
  WriteSurfaceObj(mesh, [&text](std::string_view piece) { text += piece; });
  return text;
}

void ExportSurfaceObj(const SurfaceMesh& mesh, const std::string& path) {
  WriteFileAtomically(path, [&mesh](const TextSink& sink) { WriteSurfaceObj(mesh, sink); });
}

}  // namespace flexiscan
