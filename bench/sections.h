// Sections for the benchmarks: the start-up rectangle and regular polygons with bars on a
// concentric circle, prepared as an analysis would prepare them.
#pragma once

#include <cmath>
#include <string>

#include "model/main_form.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"

namespace flexiscan::bench {

struct Section {
  SectionModel model;
  MainForm form;
};

// The program right after start-up, with the section prepared.
inline Section StartUpSection() {
  Section s;
  FormCreate(s.model, s.form);
  std::string label;
  PreparaSecao(s.model, s.form, label);
  return s;
}

// A regular polygon of `vertices` vertices (radius `radius` cm) with `bars` bars of 1 cm² on
// a circle 5 cm inside it, typed into the tables as an engineer would.
inline Section RegularSection(int vertices, int bars, double radius = 30) {
  Section s;
  FormCreate(s.model, s.form);
  s.form.SpnPolyg = vertices;
  SpnPolygChange(s.form);
  const double pi = 3.141592653589793;
  for (int i = 0; i < vertices; ++i) {
    const double a = 2 * pi * i / vertices;
    s.form.PlanPolyg.Cell(PolygonColumn::X, i + 1) = FormatGeneral(radius * std::cos(a), 15);
    s.form.PlanPolyg.Cell(PolygonColumn::Y, i + 1) = FormatGeneral(radius * std::sin(a), 15);
  }
  s.form.SpnEdtArmPas = bars;
  SpnEdtArmPasChange(s.form);
  for (int i = 0; i < bars; ++i) {
    const double a = 2 * pi * (i + 0.5) / bars;
    s.form.PlanArmPas.Cell(BarColumn::X, i + 1) = FormatGeneral((radius - 5) * std::cos(a), 15);
    s.form.PlanArmPas.Cell(BarColumn::Y, i + 1) = FormatGeneral((radius - 5) * std::sin(a), 15);
    s.form.PlanArmPas.Cell(BarColumn::As, i + 1) = "1";
  }
  std::string label;
  PreparaSecao(s.model, s.form, label);
  return s;
}

}  // namespace flexiscan::bench
