#include "model/standard_section.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "geometry/geometry.h"
#include "model/bar_diameters.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

// NBR 6118 18.3.2.2: the clear spacing of the bars at least 20 mm and φ.
constexpr double kLeastClearSpacing = 2;  // cm
// Comparisons of lengths computed along different paths (the clear spacing of bars placed
// exactly 2 cm apart) allow for their rounding, relative to the section's size.
constexpr double kRelativeTolerance = 1e-9;

// The point at the angle 2π k / n on the unit circle. The angle is reduced to the first octant
// with integers, so that each point comes from its own formula, the multiples of 45° are
// exact and points symmetric about the axes are exact mirror images.
Point UnitCirclePoint(long long k, long long n) {
  // Scaling by 8 keeps the octant and the remainder whole numbers. For k = 1, n = 4: turn = 32, m
  // = 8, octant 2, rest 0, so the angle is 0, c = 1, s = 0 and the point is (0, 1).
  const long long turn = 8 * n;  // the angle in 1/(8n) of a turn: octant o holds [o n, (o + 1) n)
  // The second modulo brings a negative k into range, as C++ keeps the sign of the dividend: k =
  // -1, n = 4 gives -8, then 24, octant 6, the point (0, -1). The clockwise ring depends on this.
  const long long m = ((8 * k) % turn + turn) % turn;
  const long long octant = m / n, rest = m % n;
  // Odd octants are measured back from their far end, so the reduced angle stays between 0 and 45°
  // and neighbouring octants mirror each other about their shared border.
  const long long reduced = octant % 2 == 0 ? rest : n - rest;
  const double angle = kFullPi * static_cast<double>(reduced) / (4.0 * static_cast<double>(n));
  const double c = std::cos(angle), s = std::sin(angle);
  // The octant's point from the reduced angle's: its reflections about the axes and diagonals.
  const Point by_octant[8] = {{c, s},   {s, c},   {-s, c}, {-c, s},
                              {-c, -s}, {-s, -c}, {s, -c}, {c, -s}};
  const Point p = by_octant[octant];
  // Adding +0.0 turns -0.0 into 0.0 and leaves other values alone; the reflections above produce
  // -0.0 whenever s is 0.
  return {p.x + 0.0, p.y + 0.0};  // no negative zero
}

// Position j of n evenly spaced from `first` to `last`, both included; the middle one of an odd
// count exactly halfway, one alone halfway too.
double Spread(double first, double last, int j, int n) {
  const double middle = (first + last) / 2, half = (last - first) / 2;
  // One bar has to be handled first, as the formula below would divide by n - 1 = 0.
  if (n == 1) return middle;
  // The weight runs from -1 to 1, and positions j and n - 1 - j get exactly opposite weights. From
  // -10 to 10 with n = 5, j = 0 gives -10, j = 2 gives 0 and j = 3 gives 10 · 2/4 = 5.
  return middle + half * static_cast<double>(2 * j - (n - 1)) / static_cast<double>(n - 1);
}

// A line of evenly spaced bars, for the spacing checks: the distance between neighbouring
// axes, where they lie, and the inputs that change it.
struct BarLine {
  // Between axes, in cm; CheckSpacing takes one bar diameter off to get the clear distance.
  double spacing;
  // Both names are bare pointers that are not copied, so they must point to text that outlives the
  // line; the callers pass string literals.
  const char* where;
  SectionInput dimension;
  const char* dimension_name;
  SectionInput count;  // None when no count changes it
};

// Carries one section from input to result. The stages return false to stop and share their
// results through the members, so an instance is good for a single Run, which moves the result
// out.
class Generator {
 public:
  // The input is kept by reference and must outlive the generator.
  Generator(const StandardSectionInput& input, char separator) : in_(input), sep_(separator) {}

  StandardSection Run() {
    // The order matters, and && stops at the first failure. CheckBarInputs sets phi_, bar_area_
    // and axis_, BuildShape sets the centroid that PlaceInLayers subtracts, and both count on
    // dimensions already found positive.
    if (CheckDimensions() && CheckBarInputs() && BuildShape() && PlaceBars()) {
      out_.bar_diameter = phi_ * 10;
      return std::move(out_);
    }
    // A refused run returns a fresh section holding just the notice, so a half-built outline and
    // the warnings gathered so far are dropped with out_.
    StandardSection refused;
    refused.refusal = std::move(refusal_);
    return refused;
  }

 private:
  // ----- messages

  std::string N(double value) const { return FormatGeneral(value, 6, sep_); }

  // Returns false so that a check can refuse and fail in one statement. `other` names a second
  // input involved in the same conflict.
  bool Refuse(SectionInput input, std::string text, SectionInput other = SectionInput::None) {
    refusal_ = SectionNotice{input, other, std::move(text)};
    return false;
  }

  // Unlike Refuse, this lets the run go on; the notice reaches the caller only if no later stage
  // refuses.
  void Warn(SectionInput input, std::string text, SectionInput other = SectionInput::None) {
    out_.warnings.push_back({input, other, std::move(text)});
  }

  // ----- the inputs alone

  bool Dimension(double value, SectionInput input, const char* name) {
    // The finiteness test is needed for NaN, which compares false with everything and would slip
    // past both limits. Infinity is refused here too, with the same message.
    if (!std::isfinite(value) || value <= 0)
      return Refuse(input,
                    std::string(name) + " precisa ser maior que zero (dado: " + N(value) + " cm)");
    if (value > kLargestDimension)
      return Refuse(input, std::string(name) + " = " + N(value) + " cm excede o limite de " +
                               N(kLargestDimension) + " cm");
    return true;
  }

  // Checks just the fields that the chosen shape uses. Beyond the range of each one, the
  // comparisons between fields guarantee that every part of the outline keeps a positive size.
  bool CheckDimensions() {
    switch (in_.shape) {
      case StandardShape::Rectangle:
        return Dimension(in_.b, SectionInput::B, "A largura b") &&
               Dimension(in_.h, SectionInput::H, "A altura h");
      case StandardShape::Circle:
        return Dimension(in_.d, SectionInput::D, "O diâmetro D") && CheckSides();
      case StandardShape::HollowCircle:
        if (!Dimension(in_.d, SectionInput::D, "O diâmetro D") ||
            !Dimension(in_.di, SectionInput::Di, "O diâmetro interno Di"))
          return false;
        // Equal diameters are refused as well, since the wall would have no thickness and the
        // exact area would be 0.
        if (in_.di >= in_.d)
          return Refuse(SectionInput::Di,
                        "O diâmetro interno Di = " + N(in_.di) +
                            " cm precisa ser menor que o externo D = " + N(in_.d) + " cm");
        return CheckSides();
      case StandardShape::Box:
        if (!Dimension(in_.b, SectionInput::B, "A largura b") ||
            !Dimension(in_.h, SectionInput::H, "A altura h") ||
            !Dimension(in_.wall_b, SectionInput::WallB,
                       "A espessura das paredes ao longo de b (superior e inferior)") ||
            !Dimension(in_.wall_h, SectionInput::WallH,
                       "A espessura das paredes ao longo de h (laterais)"))
          return false;
        // `wall_h` is the thickness of the side walls, so it is measured along b and compared with
        // b; `wall_b` likewise goes with h. With b = 40, a wall of 20 is refused and one of 19
        // leaves a hollow 2 cm wide.
        if (2 * in_.wall_h >= in_.b)
          return Refuse(SectionInput::WallH,
                        "As paredes laterais, de espessura " + N(in_.wall_h) +
                            " cm, tomam toda a largura b = " + N(in_.b) +
                            " cm: a espessura precisa ser menor que b/2 = " + N(in_.b / 2) + " cm");
        if (2 * in_.wall_b >= in_.h)
          return Refuse(SectionInput::WallB,
                        "As paredes superior e inferior, de espessura " + N(in_.wall_b) +
                            " cm, tomam toda a altura h = " + N(in_.h) +
                            " cm: a espessura precisa ser menor que h/2 = " + N(in_.h / 2) + " cm");
        return true;
      case StandardShape::T:
        if (!Dimension(in_.bf, SectionInput::Bf, "A largura da mesa bf") ||
            !Dimension(in_.hf, SectionInput::Hf, "A espessura da mesa hf") ||
            !Dimension(in_.bw, SectionInput::Bw, "A largura da alma bw") ||
            !Dimension(in_.h, SectionInput::H, "A altura h"))
          return false;
        // The web's height is h - hf, which must stay above zero.
        if (in_.hf >= in_.h)
          return Refuse(SectionInput::Hf, "A espessura da mesa hf = " + N(in_.hf) +
                                              " cm precisa ser menor que a altura h = " + N(in_.h) +
                                              " cm");
        return CheckWebWidth(in_.bf, SectionInput::Bf, "da mesa");
      case StandardShape::L:
        if (!Dimension(in_.b, SectionInput::B, "A largura b") ||
            !Dimension(in_.h, SectionInput::H, "A altura h") ||
            !Dimension(in_.wall_b, SectionInput::WallB, "A espessura da aba ao longo de b") ||
            !Dimension(in_.wall_h, SectionInput::WallH, "A espessura da aba ao longo de h"))
          return false;
        // The thickness of the leg along b is measured vertically, hence the comparison with h.
        // Strict limits here and below leave both legs sticking out of the common corner.
        if (in_.wall_b >= in_.h)
          return Refuse(SectionInput::WallB,
                        "A espessura da aba ao longo de b, " + N(in_.wall_b) +
                            " cm, precisa ser menor que a altura h = " + N(in_.h) + " cm");
        if (in_.wall_h >= in_.b)
          return Refuse(SectionInput::WallH,
                        "A espessura da aba ao longo de h, " + N(in_.wall_h) +
                            " cm, precisa ser menor que a largura b = " + N(in_.b) + " cm");
        return true;
      case StandardShape::I:
        if (!Dimension(in_.bf, SectionInput::Bf, "A largura da mesa superior bf") ||
            !Dimension(in_.hf, SectionInput::Hf, "A espessura da mesa superior hf") ||
            !Dimension(in_.bw, SectionInput::Bw, "A largura da alma bw") ||
            !Dimension(in_.h, SectionInput::H, "A altura h") ||
            !Dimension(in_.bfi, SectionInput::Bfi, "A largura da mesa inferior bfi") ||
            !Dimension(in_.hfi, SectionInput::Hfi, "A espessura da mesa inferior hfi"))
          return false;
        // The two flanges together must leave a web: with h = 20, hf = hfi = 10 is refused. The
        // notice points at both thicknesses, as reducing either would solve it.
        if (in_.hf + in_.hfi >= in_.h)
          return Refuse(SectionInput::Hf,
                        "As mesas, hf + hfi = " + N(in_.hf + in_.hfi) +
                            " cm, tomam toda a altura h = " + N(in_.h) +
                            " cm: a alma precisa de altura",
                        SectionInput::Hfi);
        return CheckWebWidth(in_.bf, SectionInput::Bf, "da mesa superior") &&
               CheckWebWidth(in_.bfi, SectionInput::Bfi, "da mesa inferior");
    }
    return false;
  }

  bool CheckWebWidth(double flange, SectionInput input, const char* which) {
    // Equal widths pass; the T then has the outline of a rectangle, and BuildShape removes the
    // vertices that coincide. PlaceInLayers relies on no flange being narrower than the web.
    if (in_.bw <= flange) return true;
    return Refuse(SectionInput::Bw,
                  "A largura da alma bw = " + N(in_.bw) + " cm não pode exceder a " + which + ", " +
                      N(flange) + " cm",
                  input);
  }

  bool CheckSides() {
    if (in_.sides >= kMinCircleSides && in_.sides <= kMaxCircleSides) return true;
    return Refuse(SectionInput::Sides, "O número de lados do polígono precisa estar entre " +
                                           std::to_string(kMinCircleSides) + " e " +
                                           std::to_string(kMaxCircleSides) +
                                           " (dado: " + std::to_string(in_.sides) + ")");
  }

  // Sets just the lower limit of one count; the upper limit applies to the sum of the bars and
  // belongs to CheckTotal.
  bool Count(int value, int least, SectionInput input, const std::string& what) {
    if (value >= least) return true;
    return Refuse(input, what + " precisa ser pelo menos " + std::to_string(least) +
                             " (dado: " + std::to_string(value) + ")");
  }

  // Brings both ways of giving a bar to the same pair, phi_ in cm and bar_area_ in cm², then
  // derives axis_, which all the placement uses.
  bool CheckBarInputs() {
    if (in_.bar_by_area) {
      if (!std::isfinite(in_.bar_area) || in_.bar_area <= 0)
        return Refuse(SectionInput::BarArea, "A área da barra precisa ser maior que zero (dado: " +
                                                 N(in_.bar_area) + " cm²)");
      if (in_.bar_area > kLargestDimension)
        return Refuse(SectionInput::BarArea, "A área da barra, " + N(in_.bar_area) +
                                                 " cm², excede o limite de " +
                                                 N(kLargestDimension) + " cm²");
      bar_area_ = in_.bar_area;
      // The diameter of the round bar with this area, from A = π φ² / 4: an area of 3.1416 cm²
      // gives φ = 2 cm. A diameter found this way is not compared with the usual series.
      phi_ = std::sqrt(4 * bar_area_ / kFullPi);
    } else {
      const double phi = in_.bar_diameter;
      if (!std::isfinite(phi) || phi <= 0)
        return Refuse(SectionInput::BarDiameter,
                      "A bitola φ precisa ser maior que zero (dado: " + N(phi) + " mm)");
      // The limit is held in cm and this diameter is in mm, hence the factor 10.
      if (phi > 10 * kLargestDimension)
        return Refuse(SectionInput::BarDiameter, "A bitola φ = " + N(phi) +
                                                     " mm excede o limite de " +
                                                     N(10 * kLargestDimension) + " mm");
      bar_area_ = BarArea(phi);
      phi_ = phi / 10;
      // An unusual diameter draws a warning only, and the section is still built with it.
      if (!IsUsualBarDiameter(phi)) {
        std::string usual;
        // The semicolon keeps the entries apart even when the decimal separator is a comma.
        for (const double usual_phi : kUsualBarDiameters)
          usual += (usual.empty() ? "" : "; ") + N(usual_phi);
        Warn(SectionInput::BarDiameter,
             "A bitola φ " + N(phi) + " mm não é da série usual (" + usual + " mm)");
      }
    }
    // Zero is accepted for the cover, and for the stirrup below, so the bar may touch the face;
    // its axis then still lies φ/2 inside.
    if (!std::isfinite(in_.cover) || in_.cover < 0 || in_.cover > kLargestDimension)
      return Refuse(SectionInput::Cover, "O cobrimento c precisa estar entre 0 e " +
                                             N(kLargestDimension) + " cm (dado: " + N(in_.cover) +
                                             " cm)");
    if (!std::isfinite(in_.stirrup) || in_.stirrup < 0 || in_.stirrup > 10 * kLargestDimension)
      return Refuse(SectionInput::Stirrup, "O diâmetro do estribo φt precisa estar entre 0 e " +
                                               N(10 * kLargestDimension) +
                                               " mm (dado: " + N(in_.stirrup) + " mm)");
    // The bar's axis from the faces.
    axis_ = in_.cover + (in_.stirrup + phi_ * 10 / 2) / 10;

    switch (in_.shape) {
      case StandardShape::Rectangle:
      case StandardShape::Box:
        // Two per face is the least that fills the corners. The total counts each corner once: 4
        // bars along b and 3 along h make 2 · 4 + 2 · 1 = 10.
        return Count(in_.bars_b, 2, SectionInput::BarsB,
                     "O número de barras por face ao longo de b (com as dos cantos)") &&
               Count(in_.bars_h, 2, SectionInput::BarsH,
                     "O número de barras por face ao longo de h (com as dos cantos)") &&
               CheckTotal(2 * in_.bars_b + 2 * (in_.bars_h - 2), SectionInput::BarsB);
      case StandardShape::Circle:
      case StandardShape::HollowCircle:
        if (!Count(in_.bars, 1, SectionInput::Bars, "O número de barras") ||
            !CheckTotal(in_.bars, SectionInput::Bars))
          return false;
        // Fewer than six bars are warned of, not refused, so even a single bar goes on to be
        // placed.
        if (in_.bars < 6)
          Warn(SectionInput::Bars, std::to_string(in_.bars) +
                                       " barras numa seção circular: o mínimo é 6 (NBR 6118 "
                                       "18.4.2.1)");
        return true;
      case StandardShape::T:
      case StandardShape::L:
      case StandardShape::I: {
        // Zero is allowed in each of the three counts, as a layer may be left empty; the sum is
        // what must not be zero.
        if (!Count(in_.bottom_layer, 0, SectionInput::BottomLayer,
                   "O número de barras da camada inferior") ||
            !Count(in_.top_layer, 0, SectionInput::TopLayer,
                   "O número de barras da camada superior") ||
            !Count(in_.side_bars, 0, SectionInput::SideBars, "O número de barras por face lateral"))
          return false;
        // Widened before adding, so that large int counts cannot overflow. Side bars are given per
        // face and count twice: 3 below, 2 above and 1 per face make 7.
        const long long total =
            static_cast<long long>(in_.bottom_layer) + in_.top_layer + 2LL * in_.side_bars;
        if (total == 0)
          return Refuse(SectionInput::BottomLayer,
                        "Nenhuma barra: informe as barras de alguma camada",
                        SectionInput::TopLayer);
        return CheckTotal(total, SectionInput::BottomLayer);
      }
    }
    return false;
  }

  bool CheckTotal(long long total, SectionInput input) {
    if (total <= kMaxBars) return true;
    return Refuse(input, std::to_string(total) + " barras excedem as " + std::to_string(kMaxBars) +
                             " linhas da tabela de armaduras");
  }

  // ----- the outline

  void Add(double x, double y) { out_.polygon.push_back({x + 0.0, y + 0.0}); }

  // Each ring drawn from its own vertices, those of the inner one in the opposite order.
  void CircleRing(double radius, bool clockwise) {
    const int n = in_.sides;
    // This loop makes n + 1 points, the last equal to the first. Both rings start at angle 0,
    // which puts the cut between them on the +x axis.
    for (int i = 0; i <= n; ++i) {  // back to the first vertex, where the cut starts or ends
      const Point u = UnitCirclePoint(clockwise ? -i : i, n);
      Add(radius * u.x, radius * u.y);
    }
  }

  // Every vertex of a shape symmetric about the y axis, given from its bottom (y_local = 0)
  // counter-clockwise, moved down by the centroid's height `yc`.
  void AddFromBottom(std::initializer_list<std::pair<double, double>> points, double yc) {
    for (const auto& [x, y] : points) Add(x, y - yc);
  }

  bool BuildShape() {
    const double pi = kFullPi;
    switch (in_.shape) {
      case StandardShape::Rectangle: {
        const double b = in_.b, h = in_.h;
        Add(-b / 2, -h / 2);
        Add(b / 2, -h / 2);
        Add(b / 2, h / 2);
        Add(-b / 2, h / 2);
        out_.exact_area = b * h;
        break;
      }
      case StandardShape::Circle: {
        const double r = in_.d / 2;
        CircleRing(r, false);
        // The polygon is stored without repeating its first vertex, so the closing point that
        // CircleRing adds has to go.
        out_.polygon.pop_back();  // one ring: no cut
        out_.exact_area = pi * r * r;
        break;
      }
      case StandardShape::HollowCircle: {
        const double r = in_.d / 2, ri = in_.di / 2;
        CircleRing(r, false);
        // The outer ring ends at (r, 0) and the inner one starts and ends at (ri, 0). The closing
        // edge back to the first vertex retraces the cut, so the two passes cancel, and the
        // opposite direction makes the hole count as negative area.
        CircleRing(ri, true);
        out_.exact_area = pi * (r * r - ri * ri);
        break;
      }
      case StandardShape::Box: {
        const double b = in_.b, h = in_.h;
        // Half the width and half the height of the hollow, both positive after CheckDimensions: b
        // = 40 with side walls of 10 gives xi = 10.
        const double xi = b / 2 - in_.wall_h, yi = h / 2 - in_.wall_b;
        // The outer rectangle from the middle of its right side, the cut along +x.
        Add(b / 2, 0);
        Add(b / 2, h / 2);
        Add(-b / 2, h / 2);
        Add(-b / 2, -h / 2);
        Add(b / 2, -h / 2);
        Add(b / 2, 0);
        // From here the ring of the hollow runs clockwise, against the outer one, and returns to
        // (xi, 0), from where the closing edge goes back along the cut.
        Add(xi, 0);
        Add(xi, -yi);
        Add(-xi, -yi);
        Add(-xi, yi);
        Add(xi, yi);
        Add(xi, 0);
        // With b = 40, h = 60 and walls of 10 all round: 2400 - 20 · 40 = 1600 cm².
        out_.exact_area = b * h - (b - 2 * in_.wall_h) * (h - 2 * in_.wall_b);
        break;
      }
      case StandardShape::T: {
        const double bf = in_.bf, hf = in_.hf, bw = in_.bw, h = in_.h;
        // The web stops under the flange, so the overlap is not counted twice.
        const double web = bw * (h - hf), flange = bf * hf;
        out_.exact_area = web + flange;
        // Mean of the two centroid heights weighted by area. With bf = 60, hf = 10, bw = 20, h =
        // 50: (800 · 20 + 600 · 45) / 1400 ≈ 30.71 cm from the bottom.
        yc_ = (web * (h - hf) / 2 + flange * (h - hf / 2)) / out_.exact_area;
        AddFromBottom({{-bw / 2, 0},
                       {bw / 2, 0},
                       {bw / 2, h - hf},
                       {bf / 2, h - hf},
                       {bf / 2, h},
                       {-bf / 2, h},
                       {-bf / 2, h - hf},
                       {-bw / 2, h - hf}},
                      yc_);
        break;
      }
      case StandardShape::I: {
        const double bf = in_.bf, hf = in_.hf, bw = in_.bw, h = in_.h;
        const double bfi = in_.bfi, hfi = in_.hfi;
        const double bottom = bfi * hfi, web = bw * (h - hf - hfi), top = bf * hf;
        out_.exact_area = bottom + web + top;
        // Three rectangles, each with the height of its own middle. Equal flanges of 40 × 10 with
        // a 10 cm web and h = 50 give (400 · 5 + 300 · 25 + 400 · 45) / 1100 = 25, half the height
        // as expected.
        yc_ = (bottom * hfi / 2 + web * (hfi + (h - hf - hfi) / 2) + top * (h - hf / 2)) /
              out_.exact_area;
        AddFromBottom({{-bfi / 2, 0},
                       {bfi / 2, 0},
                       {bfi / 2, hfi},
                       {bw / 2, hfi},
                       {bw / 2, h - hf},
                       {bf / 2, h - hf},
                       {bf / 2, h},
                       {-bf / 2, h},
                       {-bf / 2, h - hf},
                       {-bw / 2, h - hf},
                       {-bw / 2, hfi},
                       {-bfi / 2, hfi}},
                      yc_);
        break;
      }
      case StandardShape::L: {
        const double b = in_.b, h = in_.h, tb = in_.wall_b, th = in_.wall_h;
        // The corner belongs to the leg along b, and the other leg is counted from tb upwards.
        const double leg_b = b * tb, leg_h = th * (h - tb);
        out_.exact_area = leg_b + leg_h;
        // The L has no vertical axis of symmetry, so it is the one shape that sets xc_. With b =
        // 30, h = 40 and both legs 10 thick, each part has 300 cm², giving xc_ = (15 + 5) / 2 = 10
        // and yc_ = (5 + 25) / 2 = 15.
        xc_ = (leg_b * b / 2 + leg_h * th / 2) / out_.exact_area;
        yc_ = (leg_b * tb / 2 + leg_h * (tb + (h - tb) / 2)) / out_.exact_area;
        for (const auto& [x, y] :
             {std::pair{0.0, 0.0}, {b, 0.0}, {b, tb}, {th, tb}, {th, h}, {0.0, h}})
          Add(x - xc_, y - yc_);
        break;
      }
    }
    // A flange as wide as the web leaves two vertices on one point: one is enough.
    auto& polygon = out_.polygon;
    // std::unique removes only neighbours that are equal, so the repeated vertices at the ends of
    // a cut, which are not adjacent, stay. A T with bw = bf goes from 8 vertices to 6.
    polygon.erase(std::unique(polygon.begin(), polygon.end()), polygon.end());

    std::vector<Tcoord> closed;
    closed.reserve(polygon.size() + 1);
    for (const Point& p : polygon) closed.push_back({0, p.x, p.y});
    // The list given to AreaCentroide repeats its first point at the end, while the stored polygon
    // stays open.
    closed.push_back(closed.front());
    out_.polygon_area = AreaCentroide(closed).area;

    if (in_.shape == StandardShape::Circle || in_.shape == StandardShape::HollowCircle) {
      // Percentage of the true area lost by the inscribed polygon. It depends only on the number
      // of sides: 36 sides keep 36 sin(10°) / 2π ≈ 0.9949 and lose about 0.507 %. Both rings of a
      // hollow circle shrink by the same ratio, so the figure holds there too.
      const double lost = 100 * (1 - out_.polygon_area / out_.exact_area);
      const bool hollow = in_.shape == StandardShape::HollowCircle;
      out_.approximation =
          std::string(hollow ? "Polígonos inscritos" : "Polígono inscrito") + " de " +
          std::to_string(in_.sides) + " lados: área " + FormatGeneral(lost, 3, sep_) +
          " % menor que a " +
          (hollow ? "da coroa circular de D = " + N(in_.d) + " cm e Di = " + N(in_.di) + " cm"
                  : "do círculo de D = " + N(in_.d) + " cm") +
          " (" + N(out_.polygon_area) + " cm² em vez de " + N(out_.exact_area) + " cm²)";
    }
    return true;
  }

  // ----- the bars

  void Bar(double x, double y) { out_.bars.push_back({{x + 0.0, y + 0.0}, bar_area_}); }

  // The axis at `axis_` from both faces of a width: room for the bars, or a refusal naming it.
  bool Room(double width, SectionInput input, const char* name) {
    // Strictly more than twice the axis distance is needed, or bars of opposite faces would share
    // one axis. With axis_ = 4.5, a width of 9 is refused and 10 leaves 1 cm between the axes.
    if (width - 2 * axis_ > kRelativeTolerance * width) return true;
    return Refuse(input,
                  Reach() + ": " + name + " = " + N(width) +
                      " cm não deixa lugar para elas (precisa de mais de " + N(2 * axis_) + " cm)",
                  SectionInput::Cover);
  }

  // A wall (or flange) holding bars: their axis at `axis_` from both of its faces.
  bool Wall(double thickness, SectionInput input, const std::string& name) {
    // Here equality passes, unlike in Room, because a wall holds a single row: with axis_ = 4.5, a
    // 9 cm wall takes it exactly at mid-thickness. The tolerance is on the accepting side for that
    // case.
    if (thickness - 2 * axis_ >= -kRelativeTolerance * thickness) return true;
    return Refuse(input,
                  Reach() + ": " + name + ", de " + N(thickness) +
                      " cm, não comporta as barras (precisa de pelo menos " + N(2 * axis_) + " cm)",
                  SectionInput::Cover);
  }

  std::string Reach() const {
    return "Com o cobrimento c = " + N(in_.cover) + " cm, o estribo φt = " + N(in_.stirrup) +
           " mm e a bitola φ = " + N(phi_ * 10) + " mm, o eixo das barras fica a " + N(axis_) +
           " cm das faces";
  }

  // Neighbouring bars closer than φ overlap: refused; a clear spacing under max(20 mm, φ)
  // is warned of.
  bool CheckSpacing(const std::vector<BarLine>& lines, double size) {
    // Both terms are in cm, so the diameter governs only above 20 mm.
    const double least = std::max(kLeastClearSpacing, phi_);
    for (const BarLine& line : lines) {
      const double clear = line.spacing - phi_;
      // Bars that just touch are not refused but fall to the warning below. With φ = 20 mm, 1.5 cm
      // between axes is refused, 2.5 cm leaves 0.5 cm clear and is warned of, and 4 cm passes.
      if (clear < -kRelativeTolerance * size)
        return Refuse(line.dimension,
                      "As barras " + std::string(line.where) + " se sobrepõem: " + N(line.spacing) +
                          " cm entre eixos, menos que φ = " + N(phi_ * 10) + " mm; aumente " +
                          line.dimension_name +
                          (line.count == SectionInput::None ? "" : " ou reduza o número de barras"),
                      line.count);
      // The loop goes on after a warning, so several lines can each add theirs. The message shows
      // at least 0, since rounding can leave touching bars with a tiny negative distance.
      if (clear < least - kRelativeTolerance * size)
        Warn(line.dimension,
             "Espaçamento livre de " + N(std::max(clear, 0.0)) + " cm entre as barras " +
                 line.where + ", abaixo de max(20 mm, φ) = " + N(least) + " cm (NBR 6118 18.3.2.2)",
             line.count);
    }
    return true;
  }

  // The spacing of n bars evenly from one end to the other of `length`; none for one bar.
  static std::vector<BarLine> Line(int n, double length, const char* where, SectionInput dim,
                                   const char* dim_name, SectionInput count) {
    // A single bar has no neighbour, and returning here also avoids dividing by zero below.
    if (n < 2) return {};
    return {{length / (n - 1), where, dim, dim_name, count}};
  }

  bool PlaceBars() {
    switch (in_.shape) {
      case StandardShape::Rectangle:
      case StandardShape::Box:
        return PlaceOnFaces();
      case StandardShape::Circle:
      case StandardShape::HollowCircle:
        return PlaceOnCircle();
      case StandardShape::T:
      case StandardShape::L:
      case StandardShape::I:
        return PlaceInLayers();
    }
    return false;
  }

  bool PlaceOnFaces() {
    const double b = in_.b, h = in_.h, a = axis_;
    const int nx = in_.bars_b, ny = in_.bars_h;
    // Room comes before the spacing: it makes b - 2a and h - 2a positive, without which the
    // spacings and the corner coordinates below would be meaningless.
    if (!Room(b, SectionInput::B, "b") || !Room(h, SectionInput::H, "h")) return false;
    if (in_.shape == StandardShape::Box &&
        (!Wall(in_.wall_b, SectionInput::WallB, "a parede ao longo de b") ||
         !Wall(in_.wall_h, SectionInput::WallH, "a parede ao longo de h")))
      return false;
    // The length runs between the axes of the corner bars: b = 40 and a = 4.5 with 3 bars gives 31
    // / 2 = 15.5 cm.
    std::vector<BarLine> lines =
        Line(nx, b - 2 * a, "das faces ao longo de b", SectionInput::B, "b", SectionInput::BarsB);
    for (const BarLine& line :
         Line(ny, h - 2 * a, "das faces ao longo de h", SectionInput::H, "h", SectionInput::BarsH))
      lines.push_back(line);
    if (!CheckSpacing(lines, std::max(b, h))) return false;
    // Around the section counter-clockwise from the bottom left corner.
    const double x = b / 2 - a, y = h / 2 - a;
    // The faces along b take the corner bars, so the loops for the sides start at 1 and stop
    // before the last. With nx = 3 and ny = 4 the four loops add 3 + 2 + 3 + 2 = 10 bars, the
    // total checked earlier; with ny = 2 the sides add none.
    for (int j = 0; j < nx; ++j) Bar(Spread(-x, x, j, nx), -y);
    for (int j = 1; j < ny - 1; ++j) Bar(x, Spread(-y, y, j, ny));
    for (int j = nx - 1; j >= 0; --j) Bar(Spread(-x, x, j, nx), y);
    for (int j = ny - 2; j >= 1; --j) Bar(-x, Spread(-y, y, j, ny));
    return true;
  }

  bool PlaceOnCircle() {
    // The radius of the circle through the bars' axes, which the Room check below keeps positive.
    const double r = in_.d / 2, rb = r - axis_;
    const int n = in_.bars;
    if (!Room(in_.d, SectionInput::D, "D")) return false;
    // The bars sit at axis_ from the outer face, so the wall's thickness decides whether the inner
    // face is at least as far away.
    if (in_.shape == StandardShape::HollowCircle &&
        !Wall(r - in_.di / 2, SectionInput::Di, "a parede entre D e Di"))
      return false;
    std::vector<BarLine> lines;
    // The spacing is the straight chord between neighbours, 2 rb sin(π/n), not the arc: six bars
    // give exactly rb, two give the diameter 2 rb.
    if (n >= 2)
      lines.push_back(
          {2 * rb * std::sin(kFullPi / n), "do círculo", SectionInput::D, "D", SectionInput::Bars});
    if (!CheckSpacing(lines, in_.d)) return false;
    // The first bar lies on the +x axis and the rest follow counter-clockwise.
    for (int j = 0; j < n; ++j) {
      const Point u = UnitCirclePoint(j, n);
      Bar(rb * u.x, rb * u.y);
    }
    return true;
  }

  // The layers of T, L and I, in local coordinates (x from the web's axis, or from the L's
  // left face; y from the bottom): the bottom layer across the bottom face, the top layer
  // across the top face, the side bars on the two faces of the web (the L's leg along h)
  // between them.
  bool PlaceInLayers() {
    const double a = axis_, h = in_.h;
    const int nb = in_.bottom_layer, nt = in_.top_layer, ns = in_.side_bars;
    double bottom_left, bottom_right, top_left, top_right, web_left, web_right;
    SectionInput bottom_input, top_input, web_input;
    const char *bottom_name, *top_name, *web_name;
    if (in_.shape == StandardShape::L) {
      bottom_left = 0, bottom_right = in_.b, bottom_input = SectionInput::B, bottom_name = "b";
      top_left = 0, top_right = in_.wall_h, top_input = SectionInput::WallH;
      top_name = "a espessura da aba ao longo de h";
      web_left = 0, web_right = in_.wall_h, web_input = SectionInput::WallH;
      web_name = "a espessura da aba ao longo de h";
    } else {
      const double bottom = in_.shape == StandardShape::I ? in_.bfi : in_.bw;
      bottom_left = -bottom / 2, bottom_right = bottom / 2;
      bottom_input = in_.shape == StandardShape::I ? SectionInput::Bfi : SectionInput::Bw;
      bottom_name = in_.shape == StandardShape::I ? "bfi" : "bw";
      top_left = -in_.bf / 2, top_right = in_.bf / 2, top_input = SectionInput::Bf;
      top_name = "bf";
      web_left = -in_.bw / 2, web_right = in_.bw / 2, web_input = SectionInput::Bw;
      web_name = "bw";
    }
    // Neither layer is narrower than the web in any of these shapes, so room across the web
    // implies room across both layers.
    const double web = web_right - web_left;
    // The web holds the side bars and the layers' bars above it: room across it and along h.
    if (!Room(web, web_input, web_name) || !Room(h, SectionInput::H, "h")) return false;

    std::vector<Point> layer_bottom, layer_top;
    // A layer with one bar puts it halfway along its face; in an L that may be out in the leg
    // along b, which is why its position is tested below.
    for (int j = 0; j < nb; ++j)
      layer_bottom.push_back({Spread(bottom_left + a, bottom_right - a, j, nb), a});
    for (int j = 0; j < nt; ++j)
      layer_top.push_back({Spread(top_left + a, top_right - a, j, nt), h - a});
    // A bar beyond the web lies in a flange (the L's leg along b): the flange has to hold it.
    const double tolerance = kRelativeTolerance * std::max(web, h);
    auto beyond_web = [&](const std::vector<Point>& bars) {
      return std::any_of(bars.begin(), bars.end(), [&](const Point& p) {
        // Compared with the axes of the web's outermost bars, not with its faces, so a bar too
        // near the line of the web's face counts as lying in the flange. An empty layer gives
        // false.
        return p.x < web_left + a - tolerance || p.x > web_right - a + tolerance;
      });
    };
    // A T needs no case here, because its bottom layer spans exactly the web and cannot reach
    // beyond it.
    if (beyond_web(layer_bottom)) {
      if (in_.shape == StandardShape::L &&
          !Wall(in_.wall_b, SectionInput::WallB, "a aba ao longo de b (camada inferior)"))
        return false;
      if (in_.shape == StandardShape::I &&
          !Wall(in_.hfi, SectionInput::Hfi, "a mesa inferior hfi (camada inferior)"))
        return false;
    }
    // The L does not get to the flange check, as its top layer has the same limits as its web, so
    // hf is read only for T and I.
    if (beyond_web(layer_top) &&
        !Wall(in_.hf, SectionInput::Hf, "a mesa hf (barras da camada superior fora da alma)"))
      return false;

    std::vector<BarLine> lines = Line(nb, bottom_right - bottom_left - 2 * a, "da camada inferior",
                                      bottom_input, bottom_name, SectionInput::BottomLayer);
    for (const BarLine& line : Line(nt, top_right - top_left - 2 * a, "da camada superior",
                                    top_input, top_name, SectionInput::TopLayer))
      lines.push_back(line);
    // Up the web: the side bars between the layers, the layers themselves when both are there.
    if (ns > 0 || (nb > 0 && nt > 0))
      lines.push_back({(h - 2 * a) / (ns + 1), "ao longo da altura h", SectionInput::H, "h",
                       ns > 0 ? SectionInput::SideBars : SectionInput::None});
    // Side bars come in pairs at the same height, so the two of a pair are also neighbours across
    // the web: bw = 12 and a = 4.5 leave 3 cm between their axes.
    if (ns > 0)
      lines.push_back(
          {web - 2 * a, "laterais das duas faces", web_input, web_name, SectionInput::SideBars});
    if (!CheckSpacing(lines, std::max({h, top_right - top_left, bottom_right - bottom_left})))
      return false;

    // Around the section counter-clockwise from the bottom left.
    std::vector<Point> local = layer_bottom;
    // Positions 0 and ns + 1 are the heights of the layers, so only 1 to ns are used. With h = 50,
    // a = 5 and ns = 3 they are 15, 25 and 35, in step with the spacing checked above.
    auto side = [&](int j) { return Spread(a, h - a, j, ns + 2); };
    for (int j = 1; j <= ns; ++j) local.push_back({web_right - a, side(j)});
    // The top layer was built from left to right and is read backwards to keep the
    // counter-clockwise order.
    for (auto p = layer_top.rbegin(); p != layer_top.rend(); ++p) local.push_back(*p);
    for (int j = ns; j >= 1; --j) local.push_back({web_left + a, side(j)});
    // The same shift that BuildShape applied to the outline; with another one the bars would no
    // longer match the polygon.
    for (const Point& p : local) Bar(p.x - xc_, p.y - yc_);
    return true;
  }

  const StandardSectionInput& in_;
  const char sep_;
  // Filled bit by bit by the stages and moved out by Run only when all of them succeed.
  StandardSection out_;
  std::optional<SectionNotice> refusal_;
  double phi_ = 0;          // cm
  double bar_area_ = 0;     // cm²
  // For a cover of 3 cm, a 5 mm stirrup and φ = 20 mm: 3 + (5 + 10) / 10 = 4.5 cm.
  double axis_ = 0;         // cm: c + φt + φ/2
  // Set by BuildShape, so they hold 0 until then; xc_ stays 0 for T and I.
  double xc_ = 0, yc_ = 0;  // the exact centroid in the local coordinates of T, L and I
};

}  // namespace

StandardSection MakeStandardSection(const StandardSectionInput& input, char decimal_separator) {
  // A new generator for each call, since Run empties the one it is called on.
  return Generator(input, decimal_separator).Run();
}

std::vector<std::string> DescribeSection(const StandardSection& section, char decimal_separator) {
  auto n = [decimal_separator](double value) { return FormatGeneral(value, 6, decimal_separator); };
  std::vector<std::string> lines;
  // A refused section yields no lines; the caller has to show the refusal itself.
  if (section.refusal) return lines;
  lines.push_back("Polígono de " + std::to_string(section.polygon.size()) + " vértices, área " +
                  n(section.polygon_area) + " cm²");
  if (!section.approximation.empty()) lines.push_back(section.approximation);
  double steel = 0;
  for (const StandardBar& bar : section.bars) steel += bar.area;
  // The first bar stands for them all, because the generator gives every bar the same area; the
  // test avoids calling front() on an empty list. Four bars of 20 mm give about 3.14159 cm² each
  // and 12.5664 cm² in total.
  const double each = section.bars.empty() ? 0 : section.bars.front().area;
  lines.push_back(std::to_string(section.bars.size()) +
                  (section.bars.size() == 1 ? " barra" : " barras") + " de φ " +
                  n(section.bar_diameter) + " mm (" + n(each) + " cm² cada): As = " + n(steel) +
                  " cm²");
  return lines;
}

// Keeps the order of the vertices and bars, with the columns in the order that FillSectionTables
// reads by index: x, y, and the area for bars.
SectionTableRows TableRows(const StandardSection& section, char decimal_separator) {
  SectionTableRows rows;
  for (const Point& p : section.polygon)
    rows.polygon.push_back(
        {FloatToText(p.x, decimal_separator), FloatToText(p.y, decimal_separator)});
  for (const StandardBar& bar : section.bars)
    rows.bars.push_back({FloatToText(bar.centre.x, decimal_separator),
                         FloatToText(bar.centre.y, decimal_separator),
                         FloatToText(bar.area, decimal_separator)});
  return rows;
}

void FillSectionTables(const SectionTableRows& rows, SectionModel& model, SectionForm& form) {
  // The count is set and its handler run before the cells are written, so whatever the handler
  // does to the grid cannot undo the new values. The bar table below follows the same order.
  form.SpnPolyg = static_cast<int>(rows.polygon.size());
  SpnPolygChange(form);
  for (std::size_t r = 0; r < rows.polygon.size(); ++r) {
    // Data starts at kFirstDataRow in the grid, while the rows here count from 0.
    const int row = kFirstDataRow + static_cast<int>(r);
    form.PlanPolyg.Cell(PolygonColumn::X, row) = rows.polygon[r][0];
    form.PlanPolyg.Cell(PolygonColumn::Y, row) = rows.polygon[r][1];
  }
  form.SpnEdtArmPas = static_cast<int>(rows.bars.size());
  SpnEdtArmPasChange(form);
  for (std::size_t r = 0; r < rows.bars.size(); ++r) {
    const int row = kFirstDataRow + static_cast<int>(r);
    form.PlanArmPas.Cell(BarColumn::X, row) = rows.bars[r][0];
    form.PlanArmPas.Cell(BarColumn::Y, row) = rows.bars[r][1];
    form.PlanArmPas.Cell(BarColumn::As, row) = rows.bars[r][2];
  }
  // Done last, so that the handler, the one call here given the model, runs when both tables
  // already hold the new section.
  form.CheckBoxArmadPasiv = true;
  CheckBoxArmadPasivChange(model, form);
}

}  // namespace flexiscan
