#include "tabs/result_planes.h"

#include <string_view>

#include "model/number_text.h"

namespace flexiscan {

namespace {

// The value after "name =" (spaces around "=" allowed) up to the next ";", when it reads.
std::optional<double> FieldOf(std::string_view line, std::string_view name, char sep) {
  for (std::size_t at = line.find(name); at != std::string_view::npos;
       at = line.find(name, at + 1)) {
    // A whole field name: at the start of the line or after "; ".
    if (at != 0 && line[at - 1] != ' ') continue;
    std::size_t equals = at + name.size();
    while (equals < line.size() && line[equals] == ' ') ++equals;
    if (equals >= line.size() || line[equals] != '=') continue;
    const std::size_t start = equals + 1;
    const std::size_t end = line.find(';', start);
    try {
      return ParseNumber(line.substr(start, end == std::string_view::npos ? end : end - start),
                         sep);
    } catch (const ConversionError&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<double> Number(const std::string& text, char sep) {
  try {
    return ParseNumber(text, sep);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

const std::string* LineAt(const std::vector<std::string>& memo, int line) {
  if (line < 0 || line >= static_cast<int>(memo.size())) return nullptr;
  return &memo[static_cast<std::size_t>(line)];
}

}  // namespace

std::optional<StrainPlaneInput> PlaneOfMemoLine(const std::string& line, char decimal_separator,
                                                std::optional<double> angle) {
  const auto eps1 = FieldOf(line, "Eps1", decimal_separator);
  const auto eps2 = FieldOf(line, "Eps2", decimal_separator);
  const auto angulo = FieldOf(line, "Angulo", decimal_separator);
  if (!eps1 || !eps2 || !(angulo || angle)) return std::nullopt;
  return StrainPlaneInput{angulo ? *angulo : *angle, *eps1, *eps2};
}

std::optional<StrainPlaneInput> PlaneOfResult(const SectionForm& section,
                                              const UltimateForm& ultimate,
                                              const MomentCurvatureForm& moment_curvature,
                                              const ServiceForm& service,
                                              const StrainStateForm& strain_state, ResultTab tab,
                                              int line) {
  const char sep = section.DecimalSeparator;
  switch (tab) {
    case ResultTab::Ultimate:
      if (const std::string* text = LineAt(ultimate.MemoELU, line))
        return PlaneOfMemoLine(*text, sep);
      return std::nullopt;
    case ResultTab::MomentCurvature:
      if (const std::string* text = LineAt(moment_curvature.MemoELS, line))
        return PlaneOfMemoLine(*text, sep, Number(moment_curvature.EdtAlfaELS, sep));
      return std::nullopt;
    case ResultTab::Service:
      // The plane is the report's first line.
      if (service.MemoProcurar2.empty()) return std::nullopt;
      return PlaneOfMemoLine(service.MemoProcurar2.front(), sep);
    case ResultTab::StrainState: {
      if (strain_state.EdtProcResult.empty()) return std::nullopt;
      const auto eps1 = Number(strain_state.EdtProcEps1, sep);
      const auto eps2 = Number(strain_state.EdtProcEps2, sep);
      const auto angle = Number(strain_state.EdtProcAlfa, sep);
      if (!eps1 || !eps2 || !angle) return std::nullopt;
      return StrainPlaneInput{*angle, *eps1, *eps2};
    }
    case ResultTab::DesignCheck:
    case ResultTab::Surface:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace flexiscan
