// Standard cross-sections and their bars, made from a few dimensions (cm) and bars given as
// count × diameter with a cover. A generated section is only a way of filling the polygon and
// passive-bar tables: TableRows gives the very text the tables hold when typed, and nothing
// else keeps the shape, so the section stays editable afterwards. The window's dialog (with a
// live preview: one call per change of a field) and the command line share it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "geometry/drawing.h"
#include "model/section_form.h"
#include "model/section_model.h"

namespace flexiscan {

enum class StandardShape {
  Rectangle,     // retângulo: b, h
  Circle,        // circular: d, sides
  HollowCircle,  // circular vazada: d, di, sides
  Box,           // caixão: b, h, wall_b, wall_h
  T,             // T: bf, hf, bw, h (the flange on top)
  L,             // L: b, h, wall_b, wall_h (the legs along the bottom and the left)
  I,             // I / duplo T: bf, hf, bw, h, bfi, hfi
};

// The inputs, so that a refusal or a warning names the one to change: the dialog can mark its
// field, the command line names its option.
enum class SectionInput {
  None,
  B,
  H,
  D,
  Di,
  Sides,
  WallB,
  WallH,
  Bf,
  Hf,
  Bw,
  Bfi,
  Hfi,
  BarDiameter,
  BarArea,
  Cover,
  Stirrup,
  BarsB,
  BarsH,
  Bars,
  BottomLayer,
  TopLayer,
  SideBars,
};

// Every shape's inputs in one record, so that a dialog keeps the values typed while the shape
// changes; each shape reads its own (see StandardShape). Dimensions in cm.
struct StandardSectionInput {
  StandardShape shape = StandardShape::Rectangle;

  double b = 20, h = 40;
  double d = 60, di = 30;
  int sides = 72;  // of the polygon that stands for each circle, inscribed in it
  // Box: the thickness of the walls along b (top and bottom, measured along h) and of the
  // walls along h (the sides, measured along b). L: the thickness of the leg along b (its
  // height) and of the leg along h (its width).
  double wall_b = 10, wall_h = 10;
  double bf = 60, hf = 10, bw = 20;  // the top flange and the web of T and I
  double bfi = 60, hfi = 10;         // the bottom flange of I

  // Bars: a diameter φ (mm), or an area (cm²), the bar then placed as the round bar of that
  // area. Their axes lie c + φt + φ/2 from the faces (from the true circles of a circular
  // section, not from the polygon's flats).
  bool bar_by_area = false;
  double bar_diameter = 16;  // mm
  double bar_area = 2;       // cm²
  double cover = 2.5;        // c, cm, from the faces to the stirrup
  double stirrup = 5;        // φt, mm

  // Rectangle and box: bars per face on the outer face, the corner bars counted, along b
  // (bottom and top faces) and along h (the sides); at least 2.
  int bars_b = 2, bars_h = 2;
  // Circles: bars evenly on a circle near the outer face, the first on +x.
  int bars = 6;
  // T, L, I: a layer along the bottom face and one along the top face, each across the whole
  // width of its face, and bars on each side face of the web between the two layers.
  int bottom_layer = 2, top_layer = 2, side_bars = 0;
};

// Why a section is refused, or what to look at in one that is made.
struct SectionNotice {
  SectionInput input = SectionInput::None;  // the input to change
  SectionInput other = SectionInput::None;  // another one that would do, or None
  std::string text;
};

struct StandardBar {
  Point centre;     // cm
  double area = 0;  // cm²
};

struct StandardSection {
  // Counter-clockwise, without a closing copy of the first vertex; the origin at the centroid
  // of the exact shape, the axes along its sides. A hollow shape is one outline: the outer
  // ring, a cut along +x to the inner ring traversed clockwise, and back along the cut.
  std::vector<Point> polygon;
  std::vector<StandardBar> bars;
  double bar_diameter = 0;  // mm: φ, or that of the round bar of the area given
  double exact_area = 0;    // cm²: of the shape itself (the true circles)
  double polygon_area = 0;  // cm²: of the polygon
  // Circles: how much area the polygon loses against the true circles; empty otherwise.
  std::string approximation;
  std::vector<SectionNotice> warnings;
  // Set when the inputs make no section: then there is no polygon and no bar.
  std::optional<SectionNotice> refusal;
};

// The limits of the inputs.
inline constexpr int kMinCircleSides = 3, kMaxCircleSides = 3600;
inline constexpr double kLargestDimension = 1e5;  // cm, a kilometre

// The section of `input`, or its refusal. The texts write numbers with `decimal_separator`.
StandardSection MakeStandardSection(const StandardSectionInput& input,
                                    char decimal_separator = '.');

// What the section is, for the dialog and the command line: the polygon (with the
// approximation of circles), the bars.
std::vector<std::string> DescribeSection(const StandardSection& section,
                                         char decimal_separator = '.');

// The text rows of the polygon table (X, Y) and of the passive-bar table (x, y, As), as the
// tables hold them when typed: every number with 15 digits in `decimal_separator`, as an opened
// project shows it.
struct SectionTableRows {
  std::vector<std::array<std::string, 2>> polygon;
  std::vector<std::array<std::string, 3>> bars;
};

// None for a refused section.
SectionTableRows TableRows(const StandardSection& section, char decimal_separator);

// Replaces the polygon and passive-bar tables by `rows` of a section that was made (the spin
// edits follow) and checks the passive reinforcement's box; the tendons are left as they are.
void FillSectionTables(const SectionTableRows& rows, SectionModel& model, SectionForm& form);

}  // namespace flexiscan
