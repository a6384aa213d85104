// `superficie`: the ultimate interaction surface N–Mxx–Myy, as CSV or JSON, and as a closed
// OBJ mesh.
#include <array>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/interaction_surface.h"
#include "cli/command_registry.h"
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

// A JSON value as nlohmann writes it: numbers in their shortest exact form, null when not
// finite; strings escaped.
template <typename T>
std::string JsonValue(const T& value) {
  return nlohmann::json(value).dump();
}

// The members of one object, in the order nlohmann keeps them (sorted by name).
template <std::size_t N>
using Members = std::array<std::pair<const char*, std::string>, N>;

// "key": [ objects ] as nlohmann's dump(2) lays it out inside the top object, one object
// printed at a time, so that no tree of all points is ever built.
template <std::size_t N>
void PrintObjects(const char* key, std::size_t count,
                  const std::function<Members<N>(std::size_t)>& object, bool last) {
  std::cout << "  \"" << key << "\": ";
  if (count == 0) {
    std::cout << "[]" << (last ? "\n" : ",\n");
    return;
  }
  std::cout << "[\n";
  for (std::size_t i = 0; i < count; ++i) {
    const Members<N> members = object(i);
    std::cout << "    {\n";
    for (std::size_t m = 0; m < N; ++m)
      std::cout << "      \"" << members[m].first << "\": " << members[m].second
                << (m + 1 < N ? ",\n" : "\n");
    std::cout << "    }" << (i + 1 < count ? ",\n" : "\n");
  }
  std::cout << "  ]" << (last ? "\n" : ",\n");
}

// The JSON object of the run, the same text as nlohmann's dump(2) of the whole tree.
void PrintJson(const SectionModel& m, const InteractionSurface& surface,
               const std::vector<SurfaceRow>& rows, const std::string& status) {
  std::cout << "{\n"
            << "  \"Nmax\": " << JsonValue(m.Nmax) << ",\n"
            << "  \"Nmin\": " << JsonValue(m.Nmin) << ",\n"
            << "  \"niveis\": " << JsonValue(surface.levels.size()) << ",\n";
  PrintObjects<7>(
      "pontos", rows.size(),
      [&rows](std::size_t i) -> Members<7> {
        const SurfaceRow& r = rows[i];
        return {{{"Angulo", JsonValue(r.Angulo)},
                 {"Eps1", JsonValue(r.Eps1)},
                 {"Eps2", JsonValue(r.Eps2)},
                 {"Mxx", JsonValue(r.Mxx)},
                 {"Myy", JsonValue(r.Myy)},
                 {"N", JsonValue(r.N)},
                 {"nivel", JsonValue(r.nivel)}}};
      },
      false);
  std::vector<std::pair<std::size_t, double>> missing;  // level and angle
  for (std::size_t k = 0; k < surface.levels.size(); ++k)
    for (double angle : surface.levels[k].missing_angles) missing.push_back({k, angle});
  PrintObjects<3>(
      "sem_ponto", missing.size(),
      [&](std::size_t i) -> Members<3> {
        const auto [k, angle] = missing[i];
        return {{{"Angulo", JsonValue(angle)},
                 {"N", JsonValue(surface.levels[k].N)},
                 {"nivel", JsonValue(k)}}};
      },
      false);
  std::cout << "  \"status\": " << JsonValue(status) << "\n}\n";
}

int RunSuperficie(Context& context, const SuperficieOptions& options) {
  SectionModel& m = context.model;
  MainForm& form = context.form;
  if (const int status = RefuseOutputOverInput(context, "--obj", options.obj); status != kExitOk)
    return status;
  form.EdtNiveis = std::to_string(options.levels);
  const bool with_mesh = !options.obj.empty();
  const SurfaceTabRun run = ButSuperficieClick(m, form, form, form, {}, {}, with_mesh);
  if (run.refused) return Refuse(form.LabelStatusSuperficie);

  const InteractionSurface& surface = run.surface;
  const std::string& status = form.LabelStatusSuperficie;
  if (!IsClosedSurface(surface)) {
    PrintNotes(surface, form.DecimalSeparator);
    return PrintMemoAndLimits({}, form, status, kExitRefused);
  }
  if (!run.reported) {  // closed, but without a ring of three points for the mesh
    PrintNotes(surface, form.DecimalSeparator);
    return PrintMemoAndLimits({}, form, "Sem anel de três pontos ou mais: nenhuma malha fechada",
                              kExitRefused);
  }
  // Before stdout, so that a file error leaves it empty.
  if (with_mesh) ExportSurfaceObj(run.mesh, options.obj);
  const std::vector<SurfaceRow>& rows = run.rows;

  // Row by row: the text of a large surface is never held whole.
  if (options.json)
    PrintJson(m, surface, rows, status);
  else
    WriteSurfaceCsv(rows, form.DecimalSeparator == ',',
                    [](std::string_view line) { std::cout << line; });
  PrintNotes(surface, form.DecimalSeparator);
  return PrintMemoAndLimits({}, form, status);
}

void AddSuperficieCommand(Command app, Context& context) {
  auto options = std::make_shared<SuperficieOptions>();
  Command command = app.AddSubcommand(
      "superficie",
      "ultimate interaction surface: the envelope of design moments swept at K axial forces\n"
      "from Nmin to Nmax (closer together near both ends), closed by the uniform planes of the\n"
      "two axial limits; prints one CSV row per point (nivel, N, Angulo, Eps1, Eps2, Mxx, Myy;\n"
      "kN, degrees, per mille, kN.cm); Nmax, Nmin, the angles without a point and the final\n"
      "status go to stderr. A surface of more than " +
          std::to_string(kMaxSurfacePoints) +
          " points (K times the angles of the\n"
          "sweep at the angular step Alfa) is refused with status 1");
  command
      .AddOption("--niveis", options->levels,
                 "number K of axial-force levels, the two caps included (3 to 2001,\n"
                 "default 41)")
      .TypeName("K")
      .DecimalIntegerFrom(3, kMaxSurfaceLevels);
  command.AddFlag("--json", options->json,
                  "print one JSON object (limits, status, points, angles without a point)\n"
                  "instead");
  command
      .AddOption("--obj", options->obj,
                 "also write the surface as a closed triangle mesh to this Wavefront OBJ\n"
                 "file (x = Mxx, y = Myy in kN.cm, z = N in kN)")
      .TypeName("FILE");
  command.WhenChosen([&context, options] {
    context.action = [&context, options] { return RunSuperficie(context, *options); };
  });
}

[[maybe_unused]] const bool superficie_registered =
    RegisterCommand(kPlaceSuperficie, AddSuperficieCommand);

}  // namespace

}  // namespace flexiscan::cli
