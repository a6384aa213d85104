// Shared test fixtures: the program right after start-up, and tables filled from numbers.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/main_form.h"
#include "model/section_model.h"

namespace flexiscan::test {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct Program {
  SectionModel model;
  MainForm form;
  Program() { FormCreate(model, form); }
};

// Resizes `grid` to the rows given (spin value kept in step) and fills their cells.
inline void SetRows(Grid& grid, int& spin, const std::vector<std::vector<std::string>>& rows) {
  spin = static_cast<int>(rows.size());
  AjustaLinhas(grid, spin);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      grid.Cell(kFirstDataColumn + static_cast<int>(c), kFirstDataRow + static_cast<int>(r)) =
          rows[r][c];
}

inline void SetPolygon(MainForm& form, const std::vector<std::vector<std::string>>& rows) {
  SetRows(form.PlanPolyg, form.SpnPolyg, rows);
}

inline void SetPassiveBars(MainForm& form, const std::vector<std::vector<std::string>>& rows) {
  SetRows(form.PlanArmPas, form.SpnEdtArmPas, rows);
}

// An L shape 40 × 40 with legs 15 cm thick, counter-clockwise.
inline void SetLShape(MainForm& form) {
  SetPolygon(form, {{"0", "0"}, {"40", "0"}, {"40", "15"}, {"15", "15"}, {"15", "40"}, {"0", "40"}});
  SetPassiveBars(form, {{"3", "3"}, {"37", "3"}, {"3", "37"}, {"12", "12"}});
  for (int r = 1; r <= 4; ++r) form.PlanArmPas.Cell(BarColumn::As, r) = "1";
}

}  // namespace flexiscan::test
