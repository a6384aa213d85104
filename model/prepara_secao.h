// The preamble of every analysis: checks the enabled input tables, reads them into the
// section arrays and moves everything to centroidal coordinates.
#pragma once

#include <string>

#include "model/number_text.h"
#include "model/section_form.h"
#include "model/section_model.h"

namespace flexiscan {

inline constexpr const char* kPolygonIncomplete = "Tabela de pontos do poligonos incompleta!";
inline constexpr const char* kPassiveIncomplete = "Tabela das armaduras passivas incompleta!";
inline constexpr const char* kActiveIncomplete = "Tabela das armaduras ativa incompleta!";
inline constexpr const char* kPolygonWithoutArea =
    "Polígono sem área: os pontos não podem estar todos sobre uma reta!";

// Edges i and j (numbered as the table's rows, i < j) cross each other.
inline std::string PolygonCrossingMessage(int first_edge, int second_edge) {
  return "O polígono se cruza: arestas " + std::to_string(first_edge) + " e " +
         std::to_string(second_edge);
}

// The input tables, for naming the place of a bad cell.
enum class SectionTable { Polygon, PassiveBars, Tendons };

// A cell of an input table that is not a number. The message names the table, the row and
// the column's title; the window selects the cell.
class CellError : public ConversionError {
 public:
  CellError(SectionTable table, int row, int column, std::string_view text,
            std::string_view column_title);
  SectionTable table;
  int row, column;  // as the grid numbers them (data from 1)
};

// Writes model.DadosCompletos; messages go to `status_label`, the last one winning. Throws
// CellError for a cell that is not a number (the arrays may then be partly refilled).
void PreparaSecao(SectionModel& model, const SectionForm& form, std::string& status_label);

// Reads the checked tables into the section arrays, the area and the centroid (the second
// half of PreparaSecao). A polygon that crosses itself (checked on the coordinates as typed)
// or has no area clears DadosCompletos with a message.
void ReadSectionTables(SectionModel& model, const SectionForm& form, std::string& status_label);

// The completeness checks alone (they clear DadosCompletos but never set it).
void CheckTables(SectionModel& model, const SectionForm& form, std::string& status_label);

}  // namespace flexiscan
