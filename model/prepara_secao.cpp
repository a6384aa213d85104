/*
 * Turns the typed input tables into the section's numeric arrays, in centroidal coordinates. Empty
 * cells are looked for first; only a complete input is parsed. The polygon is then closed, tested
 * for crossings and oriented, and its centroid moves the polygon itself and the enabled bars and
 * tendons, so it has to be finished before them. An incomplete table or an unusable polygon clears
 * DadosCompletos and leaves a message, while a cell that is not a number throws CellError.
 */
#include "model/prepara_secao.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/geometry.h"
#include "geometry/polygon_crossing.h"
#include "model/number_text.h"

namespace flexiscan {

namespace {

// Every cell of the first `rows` data rows, from the first data column to `last`, must be typed.
template <typename Column>
void CheckGrid(SectionModel& model, const Table<Column>& grid, int rows, Column last,
               const char* message, std::string& status_label) {
  // Cell does not check its indices, so `rows` must not exceed the data rows the grid was sized
  // to.
  for (int row = 1; row <= rows; ++row) {
    for (int col = kFirstDataColumn; col <= static_cast<int>(last); ++col) {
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
  // The limit grows with the square of the largest coordinate, so the test does not depend on the
  // section's size. For coordinates up to 20 cm it is 1e-12 * 400 = 4e-10 cm².
  double extent = 0;
  for (const Tcoord& p : m.Polyg) extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
  const double negligible_area = 1e-12 * extent * extent;
  // Written as a negated comparison so that an area that is NaN is refused too.
  if (!(std::abs(gross.area) > negligible_area)) return false;
  if (gross.area < 0) {
    // The last point only repeats the first and stays out of the reversal: A B C D A becomes D C B
    // A A, and the next line closes it again with D.
    std::reverse(m.Polyg.begin(), m.Polyg.end() - 1);
    m.Polyg.back() = m.Polyg.front();
    // The points carried their indices along when reversed; each index must equal the position
    // again.
    for (size_t i = 0; i < m.Polyg.size(); ++i) m.Polyg[i].index = static_cast<std::int32_t>(i);
    gross = AreaCentroide(m.Polyg);
  }
  m.Area = gross.area;
  m.Xcg = gross.x;
  m.Ycg = gross.y;
  return true;
}

}  // namespace

// Tables that are switched off are not inspected, so their empty cells do not hold up a run.
void CheckTables(SectionModel& model, const SectionForm& form, std::string& status_label) {
  CheckGrid(model, form.PlanPolyg, form.SpnPolyg, PolygonColumn::Y, kPolygonIncomplete,
            status_label);
  if (model.UsaArmPas)
    CheckGrid(model, form.PlanArmPas, form.SpnEdtArmPas, BarColumn::As, kPassiveIncomplete,
              status_label);
  // The diameter is left out: an empty one is refused when it is read as a number.
  if (model.UsaArmAtiv)
    CheckGrid(model, form.PlanArmAtiv, form.SpnEdtArmAtiv, TendonColumn::EpsP, kActiveIncomplete,
              status_label);
}

void PreparaSecao(SectionModel& m, const SectionForm& form, std::string& status_label) {
  // The checks below can only clear the flag, so a failure of an earlier run would stick without
  // this.
  m.DadosCompletos = true;
  CheckTables(m, form, status_label);
  if (m.DadosCompletos) ReadSectionTables(m, form, status_label);
}

namespace {

const char* TableName(SectionTable table) {
  switch (table) {
    case SectionTable::Polygon: return "Polígono";
    case SectionTable::PassiveBars: return "Armadura passiva";
    case SectionTable::Tendons: return "Armadura ativa";
  }
  return "";
}

// The column's type alone selects the table; the argument's value is not used. This lets one
// lambda in ReadSectionTables serve all three tables.
SectionTable TableOf(PolygonColumn) { return SectionTable::Polygon; }
SectionTable TableOf(BarColumn) { return SectionTable::PassiveBars; }
SectionTable TableOf(TendonColumn) { return SectionTable::Tendons; }

}  // namespace

// The finished message reads like "Armadura passiva, linha 2, coluna As (cm²): 'x' não é um número
// válido".
CellError::CellError(SectionTable table, int row, int column, std::string_view text,
                     std::string_view column_title)
    : ConversionError(text, std::string(TableName(table)) + ", linha " + std::to_string(row) +
                                ", coluna " + std::string(column_title)),
      table(table),
      row(row),
      column(column) {}

void ReadSectionTables(SectionModel& m, const SectionForm& form, std::string& status_label) {
  const char sep = form.DecimalSeparator;
  // ParseNumber knows only the text, so its error is caught here and thrown again with the cell's
  // position and the title from row 0.
  auto number = [sep](const auto& table, auto col, int row) {
    const std::string& text = table.Cell(col, row);
    try {
      return ParseNumber(text, sep);
    } catch (const ConversionError&) {
      const int column = static_cast<int>(col);
      throw CellError(TableOf(col), row, column, text, table.Cell(column, kTitleRow));
    }
  };

  const Table<PolygonColumn>& polygon = form.PlanPolyg;
  // The row count includes the titles. Four data rows give n = 4 and five points, the last one
  // repeating the first to close the outline.
  const int n = polygon.RowCount() - 1;
  m.Polyg.resize(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    const double x = number(polygon, PolygonColumn::X, i);
    const double y = number(polygon, PolygonColumn::Y, i);
    m.Polyg[i - 1] = {i - 1, x, y};
  }
  m.Polyg[n] = {n, m.Polyg[0].x, m.Polyg[0].y};
  // On the coordinates as typed: moved to the centroid they would round, and the two sides of
  // a slit would no longer lie exactly on one line.
  if (const std::optional<EdgePair> crossing = FindCrossingEdges(m.Polyg)) {
    status_label = PolygonCrossingMessage(crossing->first, crossing->second);
    m.DadosCompletos = false;
    // Area, centroid and bar arrays keep what an earlier run left, so after this return they do
    // not belong to the new polygon.
    return;
  }
  if (!OrientPolygon(m)) {
    status_label = kPolygonWithoutArea;
    m.DadosCompletos = false;
    return;
  }
  Transladar(m.Polyg, m.Xcg, m.Ycg, m.PolygCG);

  // With the bars switched off their arrays are not emptied, so code that reads them has to look
  // at UsaArmPas first.
  if (m.UsaArmPas) {
    const Table<BarColumn>& bars = form.PlanArmPas;
    const size_t count = static_cast<size_t>(bars.RowCount() - 1);
    m.ArmPas.resize(count);
    m.AsPas.resize(count);
    // The depths and strains are only sized here, one per bar at the same index as ArmPas; resize
    // does not reset values already there.
    m.DistArmPas.resize(count);
    m.EpsArmPas.resize(count);
    for (int i = 1; i <= static_cast<int>(count); ++i) {
      const double x = number(bars, BarColumn::X, i);
      const double y = number(bars, BarColumn::Y, i);
      m.ArmPas[i - 1] = {i - 1, x, y};
      m.AsPas[i - 1] = number(bars, BarColumn::As, i);
    }
    Transladar(m.ArmPas, m.Xcg, m.Ycg, m.ArmPasCG);
  }

  if (m.UsaArmAtiv) {
    const Table<TendonColumn>& tendons = form.PlanArmAtiv;
    const size_t count = static_cast<size_t>(tendons.RowCount() - 1);
    m.ArmAtiv.resize(count);
    m.ApAtiv.resize(count);
    m.DistArmAtiv.resize(count);
    m.EpsPAtiv.resize(count);
    m.EpsArmAtiv.resize(count);
    m.PhiAtiv.resize(count);
    for (int i = 1; i <= static_cast<int>(count); ++i) {
      const double x = number(tendons, TendonColumn::X, i);
      const double y = number(tendons, TendonColumn::Y, i);
      m.ArmAtiv[i - 1] = {i - 1, x, y};
      m.ApAtiv[i - 1] = number(tendons, TendonColumn::Ap, i);
      // The table holds the prestrain as a positive number and the model counts tension as
      // negative: a typed 5 is stored as -5.
      m.EpsPAtiv[i - 1] = -number(tendons, TendonColumn::EpsP, i);
      // CheckTables lets an empty diameter pass, and it ends here as a CellError.
      m.PhiAtiv[i - 1] = number(tendons, TendonColumn::Phi, i);
    }
    Transladar(m.ArmAtiv, m.Xcg, m.Ycg, m.ArmAtivCG);
  }
}

}  // namespace flexiscan
