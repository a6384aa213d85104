// The drawing of the section: the polygon, bars and tendons in the coordinates typed in the
// tables (the engineer's own), the centroid with the centroidal axes through it, a scale bar
// and, for a strain plane, the neutral line, the compressed zone, the line where the concrete
// reaches εc2 and the bars and tendons that yield.
//
// The drawing reads the tables itself and never throws on what they hold: a cell that is not a
// number leaves its row out, a polygon that crosses itself shows the two edges, and the message
// with which the analyses would refuse the section comes as a caption.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/crack_areas.h"
#include "geometry/drawing.h"
#include "geometry/point.h"
#include "geometry/polygon_crossing.h"
#include "mechanics/laws.h"
#include "model/section_form.h"
#include "model/section_model.h"

namespace flexiscan {

// The tables as far as they can be read, in typed coordinates.
struct DrawableSection {
  // The rows that read, in table order, each with the index of its row (from 0), closed by a
  // copy of the first as the preamble builds a polygon; empty when no row reads.
  std::vector<Tcoord> polygon;
  bool polygon_complete = false;     // every row read
  std::optional<EdgePair> crossing;  // of a complete polygon
  bool has_area = false;             // complete, not crossing, and not all on one line
  Point centroid;                    // when has_area

  struct Reinforcement {
    Point at;
    double area = 0;       // cm²
    double prestrain = 0;  // tendons: per mille, negative as the analyses hold it
    int row = 0;
  };
  std::vector<Reinforcement> bars;     // only when the passive block is used
  std::vector<Reinforcement> tendons;  // only when the active block is used

  // The message with which PreparaSecao would refuse the tables, "" when it accepts them.
  std::string refusal;

  // What a strain plane needs of the model.
  ConcreteLaw concrete;
  PassiveSteel steel;
  ActiveSteel tendon_steel;
  char decimal_separator = '.';

  std::size_t VertexCount() const { return polygon.empty() ? 0 : polygon.size() - 1; }
  // The box of the polygon's vertices, and of the bars and tendons.
  BoundingBox Bounds() const;
  // The box of the polygon's vertices alone.
  BoundingBox PolygonBounds() const;
};

// Never throws on the tables' contents. O(n log n) in the polygon's vertices (the crossing check).
DrawableSection ReadDrawableSection(const SectionModel& model, const SectionForm& form);

// A strain plane as typed in the "Calcular Solicitacoes" tab: angle in degrees, top- and
// bottom-fibre strains in per mille, compression positive. A plane typed with Eps1 < Eps2 is
// drawn as the tab evaluates it: turned by 180° with the strains exchanged.
struct StrainPlaneInput {
  double Angulo = 0, Eps1 = 0, Eps2 = 0;
};

// The plane after the tab's exchange rule and its cleaning of the strains.
StrainPlaneInput AsEvaluated(StrainPlaneInput plane);

// The concrete Acr of one bar or tendon, shaded on the section, its label beside the bar.
struct CrackAreaShading {
  CrackRegion region = {};
  Point bar = {};
  std::string label = {};
};

struct DrawingOptions {
  bool number_vertices = false;
  // Model units (cm) per pixel of the picture the drawing is meant for: the outlines keep no
  // two vertices closer than this (SimplifyForPixels). 0 keeps every vertex.
  double pixel_size = 0;
  std::vector<CrackAreaShading> crack_areas = {};  // typed coordinates
};

// The Acr regions of the NBR crack check on the section as typed: `bar_phi` and `tendon_phi`
// (mm) in table order, as the check took them; labelled "1", "2", ... and "C1", "C2", ....
// Empty when the lists do not match the bars and tendons drawn, or the section has no area.
std::vector<CrackAreaShading> CrackAreaShadings(const DrawableSection& section,
                                                std::span<const double> bar_phi,
                                                std::span<const double> tendon_phi);

// The vertex numbers are left out when more than this many vertices remain to be drawn: they
// would cover the picture.
inline constexpr std::size_t kMaxNumberedVertices = 400;

// Shapes in painting order: section fill, compressed zone, crack areas, section outline, axes,
// the lines of the plane, crossing edges, bars, tendons, the crack areas' labels, centroid,
// vertex numbers, scale bar. Captions: the
// plane's legend, then the refusal. A polygon with rows that do not read is drawn unfilled, the
// rows that read joined in order; the centroid, the axes and the plane need the whole polygon,
// without crossings and with an area. A plane whose strains have no numeric difference is left
// out.
SectionDrawing DrawSection(const DrawableSection& section,
                           const std::optional<StrainPlaneInput>& plane,
                           const DrawingOptions& options = {});

SectionDrawing DrawSection(const SectionModel& model, const SectionForm& form,
                           const std::optional<StrainPlaneInput>& plane,
                           const DrawingOptions& options = {});

// The round length of a scale bar for a drawing `width` wide: 1, 2 or 5 times a power of ten,
// the one nearest (on a logarithmic scale) to a fifth of it; 1 for a width that is not positive.
// The section's scale bar takes the larger of its width and half its height.
double ScaleBarLength(double width);

}  // namespace flexiscan
