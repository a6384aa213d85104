#include "analysis/section_drawing.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>
#include <utility>

#include "geometry/geometry.h"
#include "mechanics/resultantes.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"

namespace flexiscan {

namespace {

// A cell's number, or nothing; an empty cell is answered without an exception, as most of the
// cells left out of a table being filled are empty.
std::optional<double> CellNumber(const std::string& text, char sep) {
  if (text.empty()) return std::nullopt;
  try {
    return ParseNumber(text, sep);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

// Reads the data rows of `table`, the columns `columns` of each, in the order the analyses read
// them. `use` gets the row and its numbers when the first `needed` of them read; the first
// cell that does not read is kept as the message of the CellError the analyses would throw.
template <typename Column, typename Use>
void ReadRows(const Table<Column>& table, SectionTable which,
              std::span<const std::type_identity_t<Column>> columns, std::size_t needed, char sep,
              std::string& first_bad_cell, Use&& use) {
  std::vector<double> values(columns.size());
  for (int row = kFirstDataRow; row < table.RowCount(); ++row) {
    bool usable = true;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string& text = table.Cell(columns[c], row);
      const std::optional<double> value = CellNumber(text, sep);
      if (value) {
        values[c] = *value;
        continue;
      }
      if (first_bad_cell.empty()) {
        const int column = static_cast<int>(columns[c]);
        first_bad_cell = CellError(which, row, column, text, table.Cell(column, kTitleRow)).what();
      }
      if (c < needed) usable = false;
    }
    if (usable) use(row, values);
  }
}

// The side of a vertex where its number stands: the compass direction nearest to `d`.
TextSide SideOf(Point d) {
  if (d.x == 0 && d.y == 0) return TextSide::AboveRight;
  constexpr TextSide kSides[] = {TextSide::Right,     TextSide::AboveRight, TextSide::Above,
                                 TextSide::AboveLeft, TextSide::Left,       TextSide::BelowLeft,
                                 TextSide::Below,     TextSide::BelowRight};
  const double turns = std::atan2(d.y, d.x) / (2 * kFullPi);  // (-1/2, 1/2]
  const int sector = static_cast<int>(std::lround(turns * 8 + 8)) % 8;
  return kSides[sector];
}

Point UnitVector(Point v) {
  const double length = std::hypot(v.x, v.y);
  return length > 0 ? Point{v.x / length, v.y / length} : Point{};
}

// The numbers of the vertices drawn, each pushed out of the polygon along its corner's bisector.
void NumberVertices(const DrawableSection& section, const std::vector<std::size_t>& kept,
                    std::vector<Shape>& shapes) {
  const std::size_t n = kept.size();
  if (n == 0) return;
  auto vertex = [&](std::size_t k) {
    const Tcoord& p = section.polygon[kept[k % n]];
    return Point{p.x, p.y};
  };
  double twice_area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point p = vertex(i), q = vertex(i + 1);
    twice_area += p.x * q.y - q.x * p.y;
  }
  const double outward = twice_area < 0 ? -1 : 1;
  // An outline without a sense of turning (a bow tie) has no outside to speak of: its numbers
  // go away from the middle of its box.
  const BoundingBox box = section.Bounds();
  const bool turns = std::abs(twice_area) > 1e-9 * box.Width() * box.Height();
  const Point middle{(box.min_x + box.max_x) / 2, (box.min_y + box.max_y) / 2};
  for (std::size_t i = 0; i < n; ++i) {
    const Point prev = vertex(i + n - 1), at = vertex(i), next = vertex(i + 1);
    // Right-hand normals of the two edges, outwards for a counter-clockwise polygon.
    const Point in = UnitVector({at.y - prev.y, prev.x - at.x});
    const Point out = UnitVector({next.y - at.y, at.x - next.x});
    const Point away = turns ? Point{outward * (in.x + out.x), outward * (in.y + out.y)}
                             : Point{at.x - middle.x, at.y - middle.y};
    shapes.push_back(LabelShape{ShapeRole::VertexNumber, at,
                                std::to_string(section.polygon[kept[i]].index + 1), SideOf(away)});
  }
}

// The line a·x + b·y + c = 0, in typed coordinates.
struct TypedLine {
  double a = 0, b = 0, c = 0;
};

struct PlaneShapes {
  std::vector<Point> compressed;
  std::optional<Segment> neutral_line, epsc2_line;
  std::vector<bool> bar_yielded, tendon_yielded;
};

// The typed positions of bars or tendons moved to the centroid, as the preamble moves them.
std::vector<Tcoord> Centroidal(const std::vector<DrawableSection::Reinforcement>& list, Point g) {
  std::vector<Tcoord> typed;
  typed.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    typed.push_back({static_cast<std::int32_t>(i), list[i].at.x, list[i].at.y});
  std::vector<Tcoord> centroidal;
  Transladar(typed, g.x, g.y, centroidal);
  return centroidal;
}

// The plane on the section as the mechanics evaluate it: the centroidal section turned by the
// angle, "top" its greatest turned ordinate, the strain linear in the depth below it. The
// outline, which may be large, is not copied: TurnedExtremosY gives its turned extremes.
PlaneShapes EvaluatePlane(const DrawableSection& section, const std::vector<Point>& outline,
                          StrainPlaneInput plane, const BoundingBox& frame) {
  PlaneShapes result;
  const Point g = section.centroid;
  const Turn turn(plane.Angulo);

  TurnedSection turned;
  turned.Angulo = plane.Angulo;
  const YRange extremes = TurnedExtremosY(plane.Angulo, section.polygon, g.x, g.y);
  turned.YMax = extremes.max;
  turned.YMin = extremes.min;
  turned.Altura = turned.YMax - turned.YMin;

  const std::vector<Tcoord> bars = Centroidal(section.bars, g);
  const std::vector<Tcoord> tendons = Centroidal(section.tendons, g);
  std::vector<double> bar_areas, tendon_areas, prestrains;
  for (const DrawableSection::Reinforcement& bar : section.bars) bar_areas.push_back(bar.area);
  for (const DrawableSection::Reinforcement& tendon : section.tendons) {
    tendon_areas.push_back(tendon.area);
    prestrains.push_back(tendon.prestrain);
  }
  Girar(plane.Angulo, bars, turned.bars);
  Girar(plane.Angulo, tendons, turned.tendons);
  // The states of the bars and tendons read neither the polygon nor the concrete.
  const PreparedSection prepared{{},
                                 bars,
                                 bar_areas,
                                 tendons,
                                 tendon_areas,
                                 prestrains,
                                 !bars.empty(),
                                 !tendons.empty(),
                                 section.concrete,
                                 section.steel,
                                 section.tendon_steel};
  const PlaneStrains strains{plane.Eps1, plane.Eps2};

  // The turned ordinate is sin·(x − xg) + cos·(y − yg).
  auto line_at_turned_y = [&](double turned_y) {
    return TypedLine{turn.sine, turn.cosine, -turn.sine * g.x - turn.cosine * g.y - turned_y};
  };

  if (plane.Eps1 == plane.Eps2) {
    if (plane.Eps1 > 0) result.compressed = outline;
  } else {
    const NeutralLine line = LocateNeutralLine(turned, strains, section.concrete.EpsC2);
    const TypedLine zero = line_at_turned_y(turned.YMax - line.XLN);
    result.compressed = ClipToHalfPlane(outline, zero.a, zero.b, zero.c);
    result.neutral_line = ClipLineToBox(zero.a, zero.b, zero.c, frame);
    const double epsc2 = section.concrete.EpsC2;
    if (plane.Eps2 < epsc2 && epsc2 < plane.Eps1) {
      const TypedLine plateau = line_at_turned_y(turned.YMax - line.XLN + line.DistC2);
      result.epsc2_line = ClipLineToBox(plateau.a, plateau.b, plateau.c, frame);
    }
  }
  if (result.compressed.size() < 3) result.compressed.clear();

  const double eps_yd = section.steel.EpsYd();
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double strain = BarState(prepared, turned, strains, i).strain;
    result.bar_yielded.push_back(std::abs(strain) >= eps_yd);
  }
  for (std::size_t i = 0; i < tendons.size(); ++i) {
    const ReinforcementState state = TendonState(prepared, turned, strains, i);
    result.tendon_yielded.push_back(state.strain < 0 &&
                                    state.total_strain <= section.tendon_steel.EpsPyd);
  }
  return result;
}

// Edge i joins row i to the next row, as the crossing check numbers them (from 1).
Segment EdgeOf(const std::vector<Tcoord>& closed_polygon, int edge) {
  const Tcoord& from = closed_polygon[static_cast<std::size_t>(edge - 1)];
  const Tcoord& to = closed_polygon[static_cast<std::size_t>(edge)];
  return {{from.x, from.y}, {to.x, to.y}};
}

// Where along `a` (0 at its start, 1 at its end) the line of `b` crosses it; 0.5 for parallels.
double CrossingParameter(const Segment& a, const Segment& b) {
  const double ax = a.to.x - a.from.x, ay = a.to.y - a.from.y;
  const double bx = b.to.x - b.from.x, by = b.to.y - b.from.y;
  const double denominator = ax * by - ay * bx;
  if (denominator == 0) return 0.5;
  const double t = ((b.from.x - a.from.x) * by - (b.from.y - a.from.y) * bx) / denominator;
  return std::clamp(t, 0.0, 1.0);
}

}  // namespace

BoundingBox DrawableSection::PolygonBounds() const {
  BoundingBox box;
  for (const Tcoord& p : polygon) box.Include(Point{p.x, p.y});
  return box;
}

BoundingBox DrawableSection::Bounds() const {
  BoundingBox box = PolygonBounds();
  for (const auto* list : {&bars, &tendons})
    for (const Reinforcement& r : *list) box.Include(r.at);
  return box;
}

DrawableSection ReadDrawableSection(const SectionModel& model, const SectionForm& form) {
  DrawableSection d;
  const char sep = form.DecimalSeparator;
  d.decimal_separator = sep;
  const PreparedSection laws = PreparedOf(model);
  d.concrete = laws.concrete;
  d.steel = laws.steel;
  d.tendon_steel = laws.tendon_steel;

  // The refusal in the order PreparaSecao meets it: empty cells, then a cell of the polygon that
  // is not a number, the crossing, a polygon without area, then the cells of bars and tendons.
  SectionModel scratch;
  scratch.UsaArmPas = model.UsaArmPas;
  scratch.UsaArmAtiv = model.UsaArmAtiv;
  scratch.DadosCompletos = true;
  std::string incomplete;
  CheckTables(scratch, form, incomplete);

  std::string polygon_cell, bar_cell, tendon_cell;
  static constexpr PolygonColumn kPolygonColumns[] = {PolygonColumn::X, PolygonColumn::Y};
  const int rows = form.PlanPolyg.RowCount() - kFirstDataRow;
  d.polygon.reserve(static_cast<std::size_t>(std::max(rows, 0)) + 1);
  ReadRows(form.PlanPolyg, SectionTable::Polygon, std::span(kPolygonColumns), 2, sep, polygon_cell,
           [&d](int row, const std::vector<double>& v) {
             d.polygon.push_back({row - kFirstDataRow, v[0], v[1]});
           });
  d.polygon_complete = rows > 0 && static_cast<int>(d.polygon.size()) == rows;
  if (!d.polygon.empty()) d.polygon.push_back(d.polygon.front());

  if (d.polygon_complete) {
    d.crossing = FindCrossingEdges(d.polygon);
    if (!d.crossing) {
      // As the preamble decides that the outline has an area.
      double extent = 0;
      for (const Tcoord& p : d.polygon) extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
      const AreaAndCentroid gross = AreaCentroide(d.polygon);
      d.has_area = std::abs(gross.area) > 1e-12 * extent * extent;
      if (d.has_area) d.centroid = {gross.x, gross.y};
    }
  }

  if (model.UsaArmPas) {
    static constexpr BarColumn kColumns[] = {BarColumn::X, BarColumn::Y, BarColumn::As};
    ReadRows(form.PlanArmPas, SectionTable::PassiveBars, std::span(kColumns), 3, sep, bar_cell,
             [&d](int row, const std::vector<double>& v) {
               d.bars.push_back({{v[0], v[1]}, v[2], 0, row});
             });
  }
  if (model.UsaArmAtiv) {
    // The diameter is not drawn, but one that is not a number refuses the section.
    static constexpr TendonColumn kColumns[] = {TendonColumn::X, TendonColumn::Y, TendonColumn::Ap,
                                                TendonColumn::EpsP, TendonColumn::Phi};
    ReadRows(form.PlanArmAtiv, SectionTable::Tendons, std::span(kColumns), 4, sep, tendon_cell,
             [&d](int row, const std::vector<double>& v) {
               d.tendons.push_back({{v[0], v[1]}, v[2], -v[3], row});
             });
  }

  if (!scratch.DadosCompletos)
    d.refusal = incomplete;
  else if (!polygon_cell.empty())
    d.refusal = polygon_cell;
  else if (d.crossing)
    d.refusal = PolygonCrossingMessage(d.crossing->first, d.crossing->second);
  else if (!d.has_area)
    d.refusal = kPolygonWithoutArea;
  else if (!bar_cell.empty())
    d.refusal = bar_cell;
  else if (!tendon_cell.empty())
    d.refusal = tendon_cell;
  return d;
}

StrainPlaneInput AsEvaluated(StrainPlaneInput plane) {
  // The tab writes the exchanged values into its fields and reads them back.
  auto through_text = [](double v) { return std::isfinite(v) ? ParseNumber(FloatToText(v)) : v; };
  if (plane.Eps2 > plane.Eps1) {
    plane = {through_text(plane.Angulo + 180), through_text(plane.Eps2), through_text(plane.Eps1)};
  }
  const PlaneStrains cleaned =
      CleanStrains(PlaneStrains{plane.Eps1, plane.Eps2}, StrainCleaning::RoundAndCut);
  plane.Eps1 = cleaned.Eps1;
  plane.Eps2 = cleaned.Eps2;
  return plane;
}

double ScaleBarLength(double width) {
  if (!(width > 0) || !std::isfinite(width)) return 1;
  const double target = std::log10(width / 5);
  const double decade = std::floor(target);
  double best = 1, best_distance = HUGE_VAL;
  for (double d : {decade, decade + 1}) {
    for (double mantissa : {1.0, 2.0, 5.0}) {
      const double distance = std::abs(std::log10(mantissa) + d - target);
      if (distance < best_distance) {
        best_distance = distance;
        best = mantissa * std::pow(10.0, d);
      }
    }
  }
  return best;
}

SectionDrawing DrawSection(const DrawableSection& section,
                           const std::optional<StrainPlaneInput>& plane,
                           const DrawingOptions& options) {
  SectionDrawing drawing;
  std::vector<Shape>& shapes = drawing.shapes;
  const char sep = section.decimal_separator;
  const BoundingBox section_box = section.Bounds();
  const double size = std::max(section_box.Width(), section_box.Height());
  const double unit = size > 0 ? size : 1;  // for the gaps of a section that is one point
  // The lines of the plane and the axes reach a little beyond the section.
  const BoundingBox frame = section_box.Enlarged(0.06 * unit);

  const std::vector<std::size_t> kept = PixelSimplifiedIndices(
      std::span(section.polygon.data(), section.VertexCount()), options.pixel_size);
  std::vector<Point> outline;
  outline.reserve(kept.size());
  for (std::size_t i : kept) outline.push_back({section.polygon[i].x, section.polygon[i].y});

  std::optional<PlaneShapes> plane_shapes;
  std::optional<StrainPlaneInput> evaluated;
  if (plane && section.has_area) {
    evaluated = AsEvaluated(*plane);
    if (std::isfinite(evaluated->Eps1 - evaluated->Eps2))
      plane_shapes = EvaluatePlane(section, outline, *evaluated, frame);
    else
      evaluated.reset();
  }

  // A polygon with rows missing is no section yet: its outline alone is drawn.
  if (outline.size() >= 3 && !section.polygon_complete) {
    shapes.push_back(PolygonShape{ShapeRole::Section, std::move(outline), false});
  } else if (outline.size() >= 3) {
    shapes.push_back(PolygonShape{ShapeRole::Section, outline, true});
    if (plane_shapes && !plane_shapes->compressed.empty())
      shapes.push_back(PolygonShape{ShapeRole::CompressedZone, plane_shapes->compressed, true});
    for (const CrackAreaShading& area : options.crack_areas)
      for (const std::vector<Point>& piece : area.region)
        shapes.push_back(PolygonShape{ShapeRole::CrackArea, piece, true});
    shapes.push_back(PolygonShape{ShapeRole::Section, std::move(outline), false});
  } else if (!outline.empty()) {
    shapes.push_back(PolylineShape{ShapeRole::Section, std::move(outline)});
  }

  if (section.has_area) {
    const Point g = section.centroid;
    shapes.push_back(PolylineShape{ShapeRole::Axis, {{frame.min_x, g.y}, {frame.max_x, g.y}}});
    shapes.push_back(PolylineShape{ShapeRole::Axis, {{g.x, frame.min_y}, {g.x, frame.max_y}}});
    // The names beyond the axes' ends, off the section.
    shapes.push_back(LabelShape{ShapeRole::Axis, {frame.max_x, g.y}, "xg", TextSide::Right});
    shapes.push_back(LabelShape{ShapeRole::Axis, {g.x, frame.max_y}, "yg", TextSide::Above});
  }

  if (plane_shapes) {
    if (plane_shapes->epsc2_line) {
      const Segment s = *plane_shapes->epsc2_line;
      shapes.push_back(PolylineShape{ShapeRole::EpsC2Line, {s.from, s.to}});
    }
    if (plane_shapes->neutral_line) {
      const Segment s = *plane_shapes->neutral_line;
      shapes.push_back(PolylineShape{ShapeRole::NeutralLine, {s.from, s.to}});
    }
  }

  if (section.crossing) {
    const Segment edges[] = {EdgeOf(section.polygon, section.crossing->first),
                             EdgeOf(section.polygon, section.crossing->second)};
    const int numbers[] = {section.crossing->first, section.crossing->second};
    // Each number beside its edge, halfway along the longer of the two pieces the crossing cuts
    // it in, so that the two numbers never meet at the crossing.
    for (int k = 0; k < 2; ++k) {
      const Segment e = edges[k];
      const double at = CrossingParameter(e, edges[1 - k]);
      const double middle = at > 0.5 ? at / 2 : (1 + at) / 2;
      shapes.push_back(PolylineShape{ShapeRole::CrossingEdge, {e.from, e.to}});
      shapes.push_back(LabelShape{
          ShapeRole::CrossingEdge,
          {e.from.x + middle * (e.to.x - e.from.x), e.from.y + middle * (e.to.y - e.from.y)},
          std::to_string(numbers[k]),
          SideOf({e.to.y - e.from.y, e.from.x - e.to.x})});
    }
  }

  for (std::size_t i = 0; i < section.bars.size(); ++i) {
    const auto& bar = section.bars[i];
    const bool yielded = plane_shapes && plane_shapes->bar_yielded[i];
    shapes.push_back(CircleShape{yielded ? ShapeRole::YieldedBar : ShapeRole::Bar, bar.at,
                                 std::sqrt(std::max(bar.area, 0.0) / kFullPi)});
  }
  for (std::size_t i = 0; i < section.tendons.size(); ++i) {
    const auto& tendon = section.tendons[i];
    const bool yielded = plane_shapes && plane_shapes->tendon_yielded[i];
    shapes.push_back(CircleShape{yielded ? ShapeRole::YieldedTendon : ShapeRole::Tendon, tendon.at,
                                 std::sqrt(std::max(tendon.area, 0.0) / kFullPi)});
  }

  for (const CrackAreaShading& area : options.crack_areas)
    shapes.push_back(LabelShape{ShapeRole::CrackArea, area.bar, area.label, TextSide::AboveRight});

  if (section.has_area) {
    const Point g = section.centroid;
    shapes.push_back(MarkerShape{ShapeRole::Centroid, g});
    // To a hundred-thousandth of the section's size: a centroid at the origin up to round-off
    // reads 0, not 1E-14.
    const double quantum = std::pow(10.0, std::floor(std::log10(unit)) - 4);
    auto coordinate = [&](double v) {
      return FormatGeneral(std::round(v / quantum) * quantum, 5, sep);
    };
    // Below the section at the foot of the vertical axis through it, so that it covers nothing.
    shapes.push_back(LabelShape{ShapeRole::Centroid, {g.x, frame.min_y},
                                "CG (" + coordinate(g.x) + "; " + coordinate(g.y) + ")",
                                TextSide::BelowRight});
  }

  if (options.number_vertices && kept.size() <= kMaxNumberedVertices)
    NumberVertices(section, kept, shapes);

  if (!section_box.empty) {
    // A fifth of the width, or of half the height for a tall section, whose width alone would
    // give a bar too short to read.
    const double length = ScaleBarLength(std::max(section_box.Width(), section_box.Height() / 2));
    const double y = frame.min_y - 0.06 * unit, tick = 0.015 * unit;
    const double x = frame.min_x;
    shapes.push_back(PolylineShape{
        ShapeRole::ScaleBar, {{x, y + tick}, {x, y}, {x + length, y}, {x + length, y + tick}}});
    shapes.push_back(LabelShape{ShapeRole::ScaleBar,
                                {x + length / 2, y},
                                FormatGeneral(length, 6, sep) + " cm",
                                TextSide::Below});
  }

  if (evaluated) {
    drawing.captions.push_back(
        {ShapeRole::Legend, "Angulo=" + FormatGeneral(evaluated->Angulo, 5, sep) +
                                "; Eps1=" + FormatGeneral(evaluated->Eps1, 5, sep) +
                                "; Eps2=" + FormatGeneral(evaluated->Eps2, 5, sep)});
  }
  if (!section.refusal.empty()) drawing.captions.push_back({ShapeRole::Message, section.refusal});

  for (const Shape& shape : shapes) drawing.bounds.Include(BoundsOf(shape));
  return drawing;
}

std::vector<CrackAreaShading> CrackAreaShadings(const DrawableSection& section,
                                                std::span<const double> bar_phi,
                                                std::span<const double> tendon_phi) {
  if (!section.has_area || bar_phi.size() != section.bars.size() ||
      tendon_phi.size() != section.tendons.size())
    return {};
  std::vector<CrackBar> bars;
  std::vector<CrackAreaShading> shadings;
  auto add = [&](const DrawableSection::Reinforcement& r, double phi, std::string label) {
    bars.push_back({r.at.x, r.at.y, phi});
    shadings.push_back({.bar = r.at, .label = std::move(label)});
  };
  for (std::size_t i = 0; i < bar_phi.size(); ++i)
    add(section.bars[i], bar_phi[i], std::to_string(i + 1));
  for (std::size_t i = 0; i < tendon_phi.size(); ++i)
    add(section.tendons[i], tendon_phi[i], "C" + std::to_string(i + 1));
  std::vector<CrackRegion> regions = CrackRegions(section.polygon, bars);
  for (std::size_t i = 0; i < shadings.size(); ++i) shadings[i].region = std::move(regions[i]);
  return shadings;
}

SectionDrawing DrawSection(const SectionModel& model, const SectionForm& form,
                           const std::optional<StrainPlaneInput>& plane,
                           const DrawingOptions& options) {
  return DrawSection(ReadDrawableSection(model, form), plane, options);
}

}  // namespace flexiscan
