// The chart of the main window as plain data: its series and caption labels, drawn by the
// "ELU", "Momento-Curvatura" and "Verificação" tabs.
#pragma once

#include <string>
#include <vector>

namespace flexiscan {

struct ChartPoint {
  double x = 0, y = 0;
  bool operator==(const ChartPoint&) const = default;
};

struct ChartForm {
  // Chart shared by the first two tabs, and its three caption labels.
  std::vector<ChartPoint> Serie1, SeriePonto;
  // The ray from the origin through a combination's design and resisting points, drawn by the
  // "Verificação" tab; the other tabs leave it empty.
  std::vector<ChartPoint> SerieRaio;
  // The resisting point of that combination, drawn apart from the design point.
  std::vector<ChartPoint> SerieResistente;
  // The design point lies outside the envelope it is drawn with: drawn in red.
  bool PontoFora = false;
  std::string LabelChartX, LabelChartYSup, LabelChartYInf;
};

}  // namespace flexiscan
