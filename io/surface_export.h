// The export of the ultimate interaction surface: a CSV table of its points and a closed
// triangle mesh of it as a Wavefront OBJ file.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "io/text_file.h"

namespace flexiscan {

// One point of the surface as exported: its level (0 the Nmin cap, the last the Nmax cap), the
// level's axial force (kN), the strain plane (degrees, per mille) and its moments (kN.cm).
struct SurfaceRow {
  int nivel = 0;
  double N = 0, Angulo = 0, Eps1 = 0, Eps2 = 0, Mxx = 0, Myy = 0;
};

inline constexpr std::array<const char*, 7> kSurfaceColumns = {"nivel", "N",   "Angulo", "Eps1",
                                                               "Eps2",  "Mxx", "Myy"};

// A number of a CSV cell: 15 significant digits, empty when it is not finite (a spreadsheet
// reads an empty cell as no value; "INF" or "NAN" would be text that looks like a result).
std::string CsvNumber(double value, char decimal_mark);

// The header and a row per point, each line ending in "\n", the numbers as CsvNumber writes
// them. With `decimal_comma` the separator is ';' and the decimal mark ','; otherwise ',' and
// '.'. WriteSurfaceCsv hands it to `sink` line by line, SurfaceCsv returns it whole.
void WriteSurfaceCsv(const std::vector<SurfaceRow>& rows, bool decimal_comma,
                     const TextSink& sink);
std::string SurfaceCsv(const std::vector<SurfaceRow>& rows, bool decimal_comma);

// A closed triangle mesh: x = Mxx, y = Myy (kN.cm), z = N (kN). Every edge is shared by exactly
// two triangles, and each triangle runs counter-clockwise seen from outside.
struct SurfaceMesh {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<std::size_t, 3>> triangles;  // indices into vertices
};

// The mesh of rows given level by level (each level's rows together, levels in order of N, each
// ring in order of angle): the first and the last level are single points, the caps, each
// joined to its neighbouring ring by a fan; each ring is joined to the next by triangles
// following the angles of both (two per quad when they share their angles). A ring of fewer
// than three points is left out. Empty when the rows hold no closed surface: the caps are not
// single points, no ring is left between them, or a coordinate is not finite.
SurfaceMesh SurfaceMeshOf(const std::vector<SurfaceRow>& rows);

// The OBJ text of the mesh: a comment, "v x y z" per vertex, "f a b c" per triangle (1-based),
// numbers with 15 significant digits and '.'. WriteSurfaceObj hands it to `sink` line by line.
void WriteSurfaceObj(const SurfaceMesh& mesh, const TextSink& sink);
std::string SurfaceObj(const SurfaceMesh& mesh);

// Writes the OBJ text to `path` line by line, never holding it whole, the file replaced whole
// or not at all. Throws FileError.
void ExportSurfaceObj(const SurfaceMesh& mesh, const std::string& path);

}  // namespace flexiscan
