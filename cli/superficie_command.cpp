// `superficie`: the ultimate interaction surface N–Mxx–Myy, as CSV or JSON, and as a closed
// OBJ mesh.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/axial_limits.h"
#include "analysis/interaction_surface.h"
#include "cli/commands.h"
#include "io/surface_export.h"
#include "model/prepara_secao.h"
#include "tabs/status_texts.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::cli {

namespace {

// More levels than this is a typing slip rather than a finer surface.
constexpr int kMaxLevels = 2001;

struct SuperficieOptions {
  int levels = kDefaultSurfaceLevels;
  bool json = false;
  std::string obj;
};

// The section prepared and its axial limits, refused as the "ELU" tab refuses it (the reason
// in its status label); but Nd, which the surface sweeps, is not read. True when refused.
bool PrepareOrRefuse(SectionModel& m, MainForm& form) {
  const char sep = form.DecimalSeparator;
  std::string& label = form.LabelStatusELU;
  if (!(m.Alfa > 0) || !(360.0 + m.Alfa > 360.0)) {
    label = (m.Alfa > 0 ? kAlfaTooSmall : kAlfaNotPositive) + FormatGeneral(m.Alfa, 8, sep);
    return true;
  }
  PreparaSecao(m, form, label);
  if (!m.DadosCompletos) return true;
  ComputeAxialLimits(m, m.EpsSu);
  form.EdtNmax = FormatGeneral(m.Nmax, 8, sep);
  form.EdtNmin = FormatGeneral(m.Nmin, 8, sep);
  return false;
}

std::vector<SurfaceRow> RowsOf(const InteractionSurface& surface) {
  std::vector<SurfaceRow> rows;
  for (std::size_t k = 0; k < surface.levels.size(); ++k) {
    const SurfaceLevel& level = surface.levels[k];
    for (const EnvelopePoint& p : level.points)
      rows.push_back({static_cast<int>(k), level.N, p.Angulo, p.Eps1, p.Eps2, p.Mxx, p.Myy});
  }
  return rows;
}

// A surface to show: both caps, and a point between them when there are levels between them.
bool IsSurface(const InteractionSurface& surface) {
  const std::vector<SurfaceLevel>& levels = surface.levels;
  if (levels.empty() || levels.front().points.empty() || levels.back().points.empty())
    return false;
  for (std::size_t k = 1; k + 1 < levels.size(); ++k)
    if (!levels[k].points.empty()) return true;
  return levels.size() == 2;
}

std::string FinalStatus(int missing) {
  if (missing == 0) return kStatusIdle;
  return std::string(kStatusIdle) + " (" + std::to_string(missing) +
         (missing == 1 ? " ângulo sem ponto)" : " ângulos sem ponto)");
}

// The angles without a point, one line each, and the note of narrowed spacing, on stderr.
void PrintNotes(const InteractionSurface& surface, char sep) {
  if (surface.spacing_narrowed)
    std::cerr << "Níveis internos espaçados entre N=" << FormatGeneral(surface.interior_low, 8, sep)
              << " e N=" << FormatGeneral(surface.interior_high, 8, sep)
              << ", onde todo ângulo tem ponto\n";
  for (std::size_t k = 0; k < surface.levels.size(); ++k) {
    const SurfaceLevel& level = surface.levels[k];
    if (level.missing_angles.empty()) continue;
    const std::string head = "Nível " + std::to_string(k) + " (N=" + FormatGeneral(level.N, 8, sep);
    if (level.points.empty()) {
      std::cerr << head << "): sem ponto em nenhum ângulo\n";
      continue;
    }
    for (double angle : level.missing_angles)
      std::cerr << head << "): sem ponto no ângulo " << FormatGeneral(angle, 15, sep) << '\n';
  }
}

nlohmann::json RunJson(const SectionModel& m, const InteractionSurface& surface,
                       const std::vector<SurfaceRow>& rows, const std::string& status) {
  nlohmann::json points = nlohmann::json::array();
  for (const SurfaceRow& r : rows)
    points.push_back({{"nivel", r.nivel},
                      {"N", r.N},
                      {"Angulo", r.Angulo},
                      {"Eps1", r.Eps1},
                      {"Eps2", r.Eps2},
                      {"Mxx", r.Mxx},
                      {"Myy", r.Myy}});
  nlohmann::json missing = nlohmann::json::array();
  for (std::size_t k = 0; k < surface.levels.size(); ++k)
    for (double angle : surface.levels[k].missing_angles)
      missing.push_back({{"nivel", k}, {"N", surface.levels[k].N}, {"Angulo", angle}});
  return {{"Nmax", m.Nmax},
          {"Nmin", m.Nmin},
          {"niveis", surface.levels.size()},
          {"status", status},
          {"pontos", std::move(points)},
          {"sem_ponto", std::move(missing)}};
}

int RunSuperficie(Context& context, const SuperficieOptions& options) {
  SectionModel& m = context.model;
  MainForm& form = context.form;
  if (!options.obj.empty() && options.levels < 3) {
    std::cerr << "--obj: a malha fechada precisa de pelo menos 3 níveis (um anel entre as duas "
                 "tampas)\n";
    return kExitUsage;
  }
  if (PrepareOrRefuse(m, form)) return Refuse(form.LabelStatusELU);

  const InteractionSurface surface = SweepInteractionSurface(m, options.levels);
  const std::string status = FinalStatus(surface.missing);
  if (!IsSurface(surface)) {
    PrintNotes(surface, form.DecimalSeparator);
    return PrintMemoAndLimits({}, form, status, kExitRefused);
  }
  const std::vector<SurfaceRow> rows = RowsOf(surface);
  if (!options.obj.empty()) {
    const SurfaceMesh mesh = SurfaceMeshOf(rows);
    if (mesh.triangles.empty()) {
      PrintNotes(surface, form.DecimalSeparator);
      return PrintMemoAndLimits({}, form, "Sem anel de três pontos ou mais: nenhuma malha fechada",
                                kExitRefused);
    }
    ExportSurfaceObj(mesh, options.obj);  // before stdout, so a file error leaves it empty
  }

  if (options.json)
    std::cout << RunJson(m, surface, rows, status).dump(2) << '\n';
  else
    std::cout << SurfaceCsv(rows, form.DecimalSeparator == ',');
  PrintNotes(surface, form.DecimalSeparator);
  return PrintMemoAndLimits({}, form, status);
}

}  // namespace

void AddSuperficieCommand(CLI::App& app, Context& context) {
  auto options = std::make_shared<SuperficieOptions>();
  CLI::App* command = app.add_subcommand(
      "superficie",
      "ultimate interaction surface: the envelope of design moments swept at K axial forces\n"
      "from Nmin to Nmax (closer together near both ends), closed by the uniform planes of the\n"
      "two axial limits; prints one CSV row per point (nivel, N, Angulo, Eps1, Eps2, Mxx, Myy;\n"
      "kN, degrees, per mille, kN.cm); Nmax, Nmin, the angles without a point and the final\n"
      "status go to stderr");
  command->add_option("--niveis", options->levels,
                      "number K of axial-force levels, the two caps included (2 to 2001,\n"
                      "default 41)")
      ->type_name("K")
      ->check(CLI::Range(2, kMaxLevels));
  command->add_flag("--json", options->json,
                    "print one JSON object (limits, status, points, angles without a point)\n"
                    "instead");
  command->add_option("--obj", options->obj,
                      "also write the surface as a closed triangle mesh to this Wavefront OBJ\n"
                      "file (x = Mxx, y = Myy in kN.cm, z = N in kN; needs K >= 3)")
      ->type_name("FILE");
  command->callback([&context, options] {
    context.action = [&context, options] { return RunSuperficie(context, *options); };
  });
}

}  // namespace flexiscan::cli
