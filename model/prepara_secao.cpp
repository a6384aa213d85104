#include "model/prepara_secao.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/geometry.h"
#include "geometry/polygon_crossing.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

void CheckGrid(SectionModel& model, const Grid& grid, int rows, int columns, const char* message,
               std::string& status_label) {
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= columns; ++col) {
      if (grid.Cell(col, row).empty()) {
        status_label = message;
        model.DadosCompletos = false;
      }
    }
  }
}

// A polygon typed clockwise is taken in counter-clockwise order, so that its integrals keep
// their sign; a polygon without area (all vertices on one line) has no centroid.
bool OrientPolygon(SectionModel& m) {
  AreaAndCentroid gross = AreaCentroide(m.Polyg);
  double extent = 0;
  for (const Tcoord& p : m.Polyg) extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
  const double negligible_area = 1e-12 * extent * extent;
  if (!(std::abs(gross.area) > negligible_area)) return false;
  if (gross.area < 0) {
    std::reverse(m.Polyg.begin(), m.Polyg.end() - 1);
    m.Polyg.back() = m.Polyg.front();
    for (size_t i = 0; i < m.Polyg.size(); ++i) m.Polyg[i].index = static_cast<std::int32_t>(i);
    gross = AreaCentroide(m.Polyg);
  }
  m.Area = gross.area;
  m.Xcg = gross.x;
  m.Ycg = gross.y;
  return true;
}

}  // namespace

void CheckTables(SectionModel& model, const MainForm& form, std::string& status_label) {
  CheckGrid(model, form.PlanPolyg, form.SpnPolyg, 2, kPolygonIncomplete, status_label);
  if (model.UsaArmPas)
    CheckGrid(model, form.PlanArmPas, form.SpnEdtArmPas, 3, kPassiveIncomplete, status_label);
  if (model.UsaArmAtiv)
    CheckGrid(model, form.PlanArmAtiv, form.SpnEdtArmAtiv, 4, kActiveIncomplete, status_label);
}

void PreparaSecao(SectionModel& m, const MainForm& form, std::string& status_label) {
  m.DadosCompletos = true;
  CheckTables(m, form, status_label);
  if (m.DadosCompletos) ReadSectionTables(m, form, status_label);
}

void ReadSectionTables(SectionModel& m, const MainForm& form, std::string& status_label) {
  const char sep = form.DecimalSeparator;
  auto number = [sep](const Grid& grid, int col, int row) {
    return ParseNumber(grid.Cell(col, row), sep);
  };

  const Grid& polygon = form.PlanPolyg;
  const int n = polygon.RowCount() - 1;
  m.Polyg.resize(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    const double x = number(polygon, 1, i);
    const double y = number(polygon, 2, i);
    m.Polyg[i - 1] = {i - 1, x, y};
  }
  m.Polyg[n] = {n, m.Polyg[0].x, m.Polyg[0].y};
  // On the coordinates as typed: moved to the centroid they would round, and the two sides of
  // a slit would no longer lie exactly on one line.
  if (const std::optional<EdgePair> crossing = FindCrossingEdges(m.Polyg)) {
    status_label = PolygonCrossingMessage(crossing->first, crossing->second);
    m.DadosCompletos = false;
    return;
  }
  if (!OrientPolygon(m)) {
    status_label = kPolygonWithoutArea;
    m.DadosCompletos = false;
    return;
  }
  Transladar(m.Polyg, m.Xcg, m.Ycg, m.PolygCG);

  if (m.UsaArmPas) {
    const Grid& bars = form.PlanArmPas;
    const size_t count = static_cast<size_t>(bars.RowCount() - 1);
    m.ArmPas.resize(count);
    m.AsPas.resize(count);
    m.DistArmPas.resize(count);
    m.EpsArmPas.resize(count);
    for (int i = 1; i <= static_cast<int>(count); ++i) {
      const double x = number(bars, 1, i);
      const double y = number(bars, 2, i);
      m.ArmPas[i - 1] = {i - 1, x, y};
      m.AsPas[i - 1] = number(bars, 3, i);
    }
    Transladar(m.ArmPas, m.Xcg, m.Ycg, m.ArmPasCG);
  }

  if (m.UsaArmAtiv) {
    const Grid& tendons = form.PlanArmAtiv;
    const size_t count = static_cast<size_t>(tendons.RowCount() - 1);
    m.ArmAtiv.resize(count);
    m.ApAtiv.resize(count);
    m.DistArmAtiv.resize(count);
    m.EpsPAtiv.resize(count);
    m.EpsArmAtiv.resize(count);
    m.PhiAtiv.resize(count);
    for (int i = 1; i <= static_cast<int>(count); ++i) {
      const double x = number(tendons, 1, i);
      const double y = number(tendons, 2, i);
      m.ArmAtiv[i - 1] = {i - 1, x, y};
      m.ApAtiv[i - 1] = number(tendons, 3, i);
      m.EpsPAtiv[i - 1] = -number(tendons, 4, i);
      m.PhiAtiv[i - 1] = number(tendons, 5, i);
    }
    Transladar(m.ArmAtiv, m.Xcg, m.Ycg, m.ArmAtivCG);
  }
}

}  // namespace flexiscan
