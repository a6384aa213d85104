// `superficie`: the ultimate interaction surface N–Mxx–Myy, as CSV or JSON, and as a closed
// OBJ mesh.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/interaction_surface.h"
#include "cli/commands.h"
#include "io/surface_export.h"
#include "model/number_text.h"
#include "tabs/surface_tab.h"

namespace flexiscan::cli {

namespace {

struct SuperficieOptions {
  int levels = kDefaultSurfaceLevels;
  bool json = false;
  std::string obj;
};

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
  if (PrepareSurfaceSection(m, form, form.LabelStatusELU)) return Refuse(form.LabelStatusELU);

  const InteractionSurface surface = SweepInteractionSurface(m, options.levels);
  const std::string status = SurfaceFinalStatus(surface.missing);
  if (!IsClosedSurface(surface)) {
    PrintNotes(surface, form.DecimalSeparator);
    return PrintMemoAndLimits({}, form, status, kExitRefused);
  }
  const std::vector<SurfaceRow> rows = SurfaceRowsOf(surface);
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
      ->check(CLI::Range(2, kMaxSurfaceLevels));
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
