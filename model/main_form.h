// The controls of the main window as plain data. Every click handler is a function of the
// section model and this record, so the window, the command line and the tests run the
// same code; the Qt window only mirrors these fields.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/combinations.h"
#include "model/section_model.h"

namespace flexiscan {

// A text grid: row 0 holds the titles, column 0 the row numbers. Cells are addressed
// (column, row) and stored row by row in one array, so a table of a million rows stays cheap.
// The input tables below name their columns; the plain index is for code that walks every
// column alike (the window's table adapter, the row numbers).
class Grid {
 public:
  Grid(std::vector<std::string> titles);

  int ColCount() const { return col_count_; }
  int RowCount() const { return static_cast<int>(cells_.size()) / col_count_; }
  // Rows beyond the new count are dropped with their contents; added rows are empty.
  void SetRowCount(int rows);

  std::string& Cell(int col, int row) { return cells_[Offset(col, row)]; }
  const std::string& Cell(int col, int row) const { return cells_[Offset(col, row)]; }

 private:
  size_t Offset(int col, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(col_count_) + static_cast<size_t>(col);
  }
  int col_count_;
  std::vector<std::string> cells_;
};

// Row 0 of every grid holds the titles, column 0 the row numbers; the data start at (1, 1).
inline constexpr int kTitleRow = 0, kFirstDataRow = 1;
inline constexpr int kRowNumberColumn = 0, kFirstDataColumn = 1;

// The columns of the three input tables, in the window's order.
enum class PolygonColumn { Number = kRowNumberColumn, X, Y };
enum class BarColumn { Number = kRowNumberColumn, X, Y, As };
enum class TendonColumn { Number = kRowNumberColumn, X, Y, Ap, EpsP, Phi };

// The last column of each table; a table without one does not compile.
template <typename Column>
struct TableColumns;
template <>
struct TableColumns<PolygonColumn> {
  static constexpr PolygonColumn kLast = PolygonColumn::Y;
};
template <>
struct TableColumns<BarColumn> {
  static constexpr BarColumn kLast = BarColumn::As;
};
template <>
struct TableColumns<TendonColumn> {
  static constexpr TendonColumn kLast = TendonColumn::Phi;
};

// Columns of a table, the row number included, and its data columns.
template <typename Column>
inline constexpr int kColumnCount = static_cast<int>(TableColumns<Column>::kLast) + 1;
template <typename Column>
inline constexpr int kDataColumnCount = kColumnCount<Column> - kFirstDataColumn;

// A grid whose cells are addressed by the named columns of one table, so that a column of
// another table does not compile.
template <typename Column>
class Table : public Grid {
 public:
  // One title per column, so that a column added to the table needs its title.
  template <size_t N>
  explicit Table(const char* const (&titles)[N])
      : Grid(std::vector<std::string>(titles, titles + N)) {
    static_assert(N == kColumnCount<Column>, "one title per column");
  }

  using Grid::Cell;
  std::string& Cell(Column col, int row) { return Grid::Cell(static_cast<int>(col), row); }
  const std::string& Cell(Column col, int row) const {
    return Grid::Cell(static_cast<int>(col), row);
  }
};

struct ChartPoint {
  double x = 0, y = 0;
  bool operator==(const ChartPoint&) const = default;
};

// Range limits of the three spin edits.
inline constexpr int kMinVertices = 3, kMaxVertices = 1234312;
inline constexpr int kMinBars = 1, kMaxBars = 1000;

struct MainForm {
  MainForm();

  // Decimal separator of the user's locale, used by every number shown or typed.
  char DecimalSeparator = '.';

  // Input blocks.
  Table<PolygonColumn> PlanPolyg;
  Table<BarColumn> PlanArmPas;
  Table<TendonColumn> PlanArmAtiv;
  int SpnPolyg = 4, SpnEdtArmPas = 4, SpnEdtArmAtiv = 2;
  bool CheckBoxArmadPasiv = true, CheckBoxArmadAtiv = false;
  bool PassiveBlockEnabled = true, ActiveBlockEnabled = true;  // label, spin edit and table

  // "ELU" tab.
  std::string EdtELUNd = "0", EdtELUMxx = "0", EdtELUMyy = "0";
  std::string EdtNmax = "0", EdtNmin = "0";
  std::string LabelStatusELU;
  int ProgressBarELU = 0;
  std::vector<std::string> MemoELU;

  // "Momento-Curvatura" tab.
  std::string EdtMomCurvNd = "0", EdtAlfaELS = "0";
  std::string LabelStatusELS;
  int ProgressBarELS = 0;
  std::vector<std::string> MemoELS;

  // "Verificar Solic. ELS" tab.
  std::string EdtELSNd = "0", EdtELSMxx = "0", EdtELSMyy = "0";
  std::string LabelStatusProcurar2;
  std::vector<std::string> MemoProcurar2;

  // "Calcular Solicitacoes" tab.
  std::string EdtProcEps1 = "0", EdtProcEps2 = "0", EdtProcAlfa = "0";
  std::string EdtProcResult;
  std::string LabelAvisoProcurar;  // a plane beyond the ultimate limits says so here

  // "Verificação" tab: a table of load combinations checked in one run. The table is the
  // window's, not the project's: opening a project keeps it.
  Combinations Combinacoes;
  bool ModoExcentricidade = false;  // the ELU rows at constant eccentricity, not constant N
  std::string EdtWkLim;             // mm, 0.3 at start-up
  bool CheckExigirELSF = false, CheckExigirELSD = false;
  // The result cells of each combination, in the columns of the check's table after Myy.
  std::vector<std::vector<std::string>> ResultadosVerificacao;
  std::string LabelStatusVerif, LabelPiorUtilizacao;

  // "Superfície" tab: the number of levels of N, and its status.
  std::string EdtNiveis = "41";
  std::string LabelStatusSuperficie;
  int ProgressBarVerif = 0;

  // Chart shared by the first two tabs, and its three caption labels.
  std::vector<ChartPoint> Serie1, SeriePonto;
  // The ray from the origin through a combination's design and resisting points, drawn by the
  // "Verificação" tab; the other tabs leave it empty.
  std::vector<ChartPoint> SerieRaio;
  std::string LabelChartX, LabelChartYSup, LabelChartYInf;

  std::array<std::string, 8> StatusBar1;
};

// Called by an analysis where the window must repaint a status label or progress bar while
// the analysis keeps the thread busy. It never processes input events.
using Repaint = std::function<void()>;

// Sizes a table to `rows` data rows and renumbers them.
void AjustaLinhas(Grid& grid, int rows);

// The spin-edit handlers: resize the table; the tendon table's empty diameter cells get "0".
void SpnPolygChange(MainForm& form);
void SpnEdtArmPasChange(MainForm& form);
void SpnEdtArmAtivChange(MainForm& form);

// The check-box handlers: the flags of the model follow the boxes, the blocks are enabled
// or disabled, and the rupture flag follows the passive box.
void CheckBoxArmadPasivChange(SectionModel& model, MainForm& form);
void CheckBoxArmadAtivChange(SectionModel& model, MainForm& form);

// Creation of the main window: check boxes, model defaults, status label, status bar.
void FormCreate(SectionModel& model, MainForm& form);

// Rewrites the eight status-bar panels from the model.
void WriteStatusBar(const SectionModel& model, MainForm& form);

}  // namespace flexiscan
