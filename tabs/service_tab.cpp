/*
 * Finds the strain plane that balances the service axial force and moments, and reports it with
 * two crack checks. ButCalc2Click first refuses incomplete or unusable input, then runs
 * EquilibrioELS and stores the plane in the model, from which the crack reports are made. A search
 * that converged fills the memo with the plane and the cracks; one that got stuck leaves two lines
 * saying so.
 */
#include "tabs/service_tab.h"

#include <optional>
#include <utility>

#include "analysis/axial_limits.h"
#include "analysis/ultimate_strain_limits.h"
#include "model/number_text.h"
#include "mechanics/resultantes.h"
#include "model/prepara_secao.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/nbr_cracks.h"

namespace flexiscan {

std::array<std::string, 2> ServicePlaneLines(const ServiceSearch& s, char sep) {
  auto g5 = [sep](double v) { return FormatGeneral(v, 5, sep); };
  return {"Eps1 = " + g5(s.Eps1) + "; Eps2 = " + g5(s.Eps2) + "; Angulo = " + g5(s.Angulo) +
              "; Curv 1/r (1/m) = " + FormatGeneral(s.Curvatura, 6, sep),
          "Numero de iteracoes = " + std::to_string(s.Iteracoes)};
}

// Appends to the memo without clearing it, so the caller clears it and writes the plane's lines
// first.
CrackReport RelatorioFissuras(const SectionModel& m, const SectionForm& section, ServiceForm& form,
                              const TurnedView& turned, PlaneStrains plane, double fctm) {
  CrackReport report = CheckCracks(m, turned, plane, fctm);
  for (std::string& line : CrackReportLines(m, report, section.DecimalSeparator))
    form.MemoProcurar2.push_back(std::move(line));
  return report;
}

namespace {

// The model's working values of the plane reported, written once, for whatever reads them.
void KeepServicePlane(SectionModel& m, const ServiceSearch& search) {
  // The turn comes first because the two strains refer to the section turned to the search's
  // angle.
  TurnWorkingSection(m, search.Angulo);
  EvaluateWorkingPlane(m, search.Eps1, search.Eps2, /*round_to_8_digits=*/false);
  m.Curvatura = search.Curvatura;
}

}  // namespace

ServiceTabRun ButCalc2Click(SectionModel& m, const SectionForm& section, ServiceForm& form,
                            const Repaint&) {
  ServiceTabRun run;
  std::string& label = form.LabelStatusProcurar2;
  const char sep = section.DecimalSeparator;
  // Sets the status, the model's flag and the run's flag together, so that no refusal leaves one
  // of them behind.
  auto refuse = [&run, &m](std::string& status, std::string text) {
    status = std::move(text);
    m.DadosCompletos = false;
    run.refused = true;
    return run;
  };

  m.DadosCompletos = true;
  for (const std::string* field : {&form.EdtELSNd, &form.EdtELSMxx, &form.EdtELSMyy}) {
    if (field->empty()) {
      label = kIncompleteData;
      m.DadosCompletos = false;
    }
  }
  // The table checks never set the flag again, so an empty field still stops the run.
  CheckTables(m, section, label);
  // Set ahead of the plain returns below, which then count as refusals; it is cleared only once a
  // search has given a plane to report on.
  run.refused = true;
  if (!m.DadosCompletos) return run;

  const double NAlvo = ParseNumber(form.EdtELSNd, sep);
  const double MxxAlvo = ParseNumber(form.EdtELSMxx, sep);
  const double MyyAlvo = ParseNumber(form.EdtELSMyy, sep);
  std::string crack_refusal;
  const NbrCrackSettings crack_settings =
      ReadNbrCrackSettings(form.service_cracks_nbr, sep, crack_refusal);
  if (!crack_refusal.empty()) return refuse(label, crack_refusal);
  ReadSectionTables(m, section, label);
  if (!m.DadosCompletos) return run;
  ComputeAxialLimits(m, kServiceTendonTensionStrain);
  CheckAxialForce(m, NAlvo, AxialMargin::ServiceTolerance, sep, label);
  if (!m.DadosCompletos) return run;

  const std::optional<double> fctm = FctmELS(m.Fck);
  if (!fctm) return refuse(label, kFckNotPositive);

  run.search = EquilibrioELS(m, NAlvo, MxxAlvo, MyyAlvo);
  if (run.search.outcome == SearchOutcome::SingularMatrix) return refuse(label, kSingularMatrix);
  // Done before the Unreachable test, so the model holds the search's last plane even when that
  // outcome is refused; after a singular matrix it is not touched.
  KeepServicePlane(m, run.search);
  if (run.search.outcome == SearchOutcome::Unreachable) return refuse(label, kNoPlaneCarries);
  run.refused = false;

  // Cleared only here, so a refused run leaves the former memo in place.
  form.MemoProcurar2.clear();
  for (const std::string& line : ServicePlaneLines(run.search, sep))
    form.MemoProcurar2.push_back(line);
  // TurnedOf(m) relies on the turn made by KeepServicePlane above.
  run.cracks =
      RelatorioFissuras(m, section, form, TurnedOf(m), {run.search.Eps1, run.search.Eps2}, *fctm);
  // A search that found no plane says so instead of reporting one.
  run.reported = run.search.outcome == SearchOutcome::Converged;
  std::optional<PlaneStrains> plane;
  if (run.reported) plane = PlaneStrains{run.search.Eps1, run.search.Eps2};
  // Without convergence the plane is passed empty, and the check still gets the forces and
  // settings.
  run.cracks_nbr = CheckCracksNbr(m, {NAlvo, MxxAlvo, MyyAlvo}, plane, crack_settings);
  if (!run.reported) {
    // Replaces the plane and crack lines written above, which belong to a plane that does not
    // balance the forces; run.cracks and run.cracks_nbr stay filled.
    form.MemoProcurar2 = {kSearchStuck, kMayFailUltimate};
    return run;
  }
  run.alem_do_elu = BeyondUltimateLimits(m, run.search.Angulo, {run.search.Eps1, run.search.Eps2});
  if (run.alem_do_elu) form.MemoProcurar2.push_back(kBeyondUltimateLimits);
  return run;
}

}  // namespace flexiscan
