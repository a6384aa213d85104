/*
 * Every analysis takes the same path: its arguments are written into the fields of a form, the
 * tab's handler runs on that form and the model beside it, and what the handler leaves in its run,
 * its status label and its memo becomes a JSON tree. The project arrives by value, so the handler
 * may write on it without the caller's project changing. An outcome without a result leaves as a
 * Refusal, taken from the status label or translated by Guarded from the errors of cells and
 * fields.
 */
#include "python/analyses.h"

#include <utility>

#include "analysis/interaction_surface.h"
#include "json/results_json.h"
#include "model/prepara_secao.h"
#include "tabs/axial_limits_stage.h"
#include "tabs/design_check_tab.h"
#include "tabs/moment_curvature_tab.h"
#include "tabs/reinforcement_design_tab.h"
#include "tabs/service_tab.h"
#include "tabs/strain_state.h"
#include "tabs/surface_tab.h"
#include "tabs/ultimate_tab.h"

namespace flexiscan::python {

namespace {

const char* TableName(SectionTable table) {
  switch (table) {
    case SectionTable::Polygon:
      return "polygon";
    case SectionTable::PassiveBars:
      return "bars";
    case SectionTable::Tendons:
      break;
  }
  return "tendons";
}

// Has to pair tables as TableName does, since Guarded describes one error with both.
const Grid& GridOf(const SectionForm& form, SectionTable table) {
  switch (table) {
    case SectionTable::Polygon:
      return form.PlanPolyg;
    case SectionTable::PassiveBars:
      return form.PlanArmPas;
    case SectionTable::Tendons:
      break;
  }
  return form.PlanArmAtiv;
}

// Runs `analysis` on the project, a cell or a field that is not a number becoming a Refusal
// (the command line's exit status 2, but to Python the input refused like any other).
template <typename Analysis>
auto Guarded(const Project& project, Analysis analysis) {
  // The form is read again in the handlers below, after the analysis may have changed it; it is
  // still alive because `project` is the parameter of the calling function, not of the lambda.
  try {
    return analysis();
  } catch (const CellError& error) {
    Refusal refusal(error.what());
    refusal.table = TableName(error.table);
    refusal.row = error.row;
    // The column is reported by its heading, read from the title row of the same grid, while the
    // row stays the number the error carries.
    refusal.column = GridOf(project.form, error.table).Cell(error.column, kTitleRow);
    throw refusal;
  } catch (const ConversionError& error) {
    // A field that is not a number belongs to no table, so only the message is passed on and the
    // cell's attributes stay None in Python.
    throw Refusal(error.what());
  }
}

// A run that put no result on the form: refused, or nothing found; the status says which.
void RefuseUnlessReported(const TabRun& run, const std::string& status) {
  if (!run.reported) throw Refusal(status);
}

void ApplyCheckSettings(DesignCheckForm& form, Combinations rows, const CheckSettings& settings) {
  form.Combinacoes = std::move(rows);
  form.ModoExcentricidade = settings.constant_eccentricity;
  // Without a limit the field keeps the text the project already has.
  if (settings.wk_lim) form.EdtWkLim = NumberText(*settings.wk_lim);
  form.CheckExigirELSF = settings.require_els_f;
  form.CheckExigirELSD = settings.require_els_d;
  // The other crack settings count only together with a class. The last argument tells whether the
  // caller gave a limit, which the text in EdtWkLim alone could not show.
  if (settings.cracks_nbr.caa)
    JudgeDesignCheckOnNbrCracks(form, settings.cracks_nbr, settings.wk_lim.has_value());
}

}  // namespace

nlohmann::json Forces(Project project, double eps1, double eps2, double angle) {
  return Guarded(project, [&] {
    MainForm& form = project.form;
    form.EdtProcEps1 = NumberText(eps1);
    form.EdtProcEps2 = NumberText(eps2);
    form.EdtProcAlfa = NumberText(angle);
    const StrainStateRun run = ButProcurarClick(project.model, form, form, form.LabelStatusELU, {});
    RefuseUnlessReported(run, form.LabelStatusELU);
    return StrainStateJson(project.model, run, form.EdtProcResult);
  });
}

nlohmann::json AxialLimits(Project project) {
  return Guarded(project, [&] {
    MainForm& form = project.form;
    // True means refused, with the reason already in the label; otherwise the limits are in the
    // model, where the next statement reads them.
    if (RefuseSectionOrLimits(project.model, form, form, form.LabelStatusELU))
      throw Refusal(form.LabelStatusELU);
    return nlohmann::json{{"Nmax", project.model.Nmax}, {"Nmin", project.model.Nmin}};
  });
}

nlohmann::json Envelope(Project project, double nd) {
  return Guarded(project, [&] {
    MainForm& form = project.form;
    form.EdtELUNd = NumberText(nd);
    const UltimateTabRun run = ButGoELU(project.model, form, form, form, {});
    RefuseUnlessReported(run, form.LabelStatusELU);
    return UltimateJson(project.model, form.LabelStatusELU, form.MemoELU, run, form.SeriePonto);
  });
}

nlohmann::json MomentCurvature(Project project, double nd) {
  return Guarded(project, [&] {
    MainForm& form = project.form;
    form.EdtMomCurvNd = NumberText(nd);
    const MomentCurvatureTabRun run = ButGoMomCurvClick(project.model, form, form, form, form, {});
    RefuseUnlessReported(run, form.LabelStatusELS);
    return MomentCurvatureJson(project.model, form.LabelStatusELS, form.MemoELS, run.curve);
  });
}

nlohmann::json Service(Project project, double n, double mxx, double myy,
                       const NbrCrackOptions& cracks_nbr) {
  return Guarded(project, [&] {
    MainForm& form = project.form;
    ApplyNbrCrackOptions(form.service_cracks_nbr, cracks_nbr);
    form.EdtELSNd = NumberText(n);
    form.EdtELSMxx = NumberText(mxx);
    form.EdtELSMyy = NumberText(myy);
    const ServiceTabRun run = ButCalc2Click(project.model, form, form, {});
    // Tests `refused` where the other analyses test `reported`: a search that ends without a plane
    // is still an answer, and its status goes out in the JSON.
    if (run.refused) throw Refusal(form.LabelStatusProcurar2);
    return ServiceJson(run, form.LabelStatusProcurar2, form.MemoProcurar2);
  });
}

nlohmann::json Check(Project project, Combinations rows, const CheckSettings& settings) {
  return Guarded(project, [&] {
    MainForm& form = project.form;
    ApplyCheckSettings(form, std::move(rows), settings);
    const DesignCheckTabRun run = ButVerificarClick(project.model, form, form, form, {});
    RefuseUnlessReported(run, form.LabelStatusVerif);
    return DesignCheckJson(form.Combinacoes, run.checks, form.check_cracks_nbr_on);
  });
}

nlohmann::json Design(Project project, Combinations rows, const CheckSettings& check,
                      const DesignSettings& settings, std::optional<Project>* designed) {
  return Guarded(project, [&] {
    MainForm& form = project.form;
    ApplyCheckSettings(form, std::move(rows), check);
    // The design's fields and its status label live in this local form, so its refusals are read
    // from `design` and not from the main form.
    ReinforcementDesignForm design;
    design.ElementoViga = settings.beam;
    design.EdtBarras = settings.bars;
    design.CheckBitolas = settings.real_bars;
    const ReinforcementDesignTabRun run =
        ButDimensionarClick(project.model, form, form, design, form, {});
    RefuseUnlessReported(run, design.LabelStatusDimensionar);
    // The areas are written on a copy, so `project` still has the typed ones when the JSON is
    // built below. A null `designed` means the caller wants the JSON alone.
    if (designed && run.designed()) {
      *designed = project;
      WriteDesignedAreas((*designed)->form, run.design);
    }
    return ReinforcementDesignJson(form.Combinacoes, run, design.LabelStatusDimensionar);
  });
}

Surface InteractionSurfaceOf(Project project, int levels) {
  return Guarded(project, [&] {
    SectionModel& m = project.model;
    MainForm& form = project.form;
    form.EdtNiveis = std::to_string(levels);
    SurfaceTabRun run = ButSuperficieClick(m, form, form, form, {});
    if (run.refused) throw Refusal(form.LabelStatusSuperficie);
    const InteractionSurface& surface = run.surface;
    const std::string& status = form.LabelStatusSuperficie;
    // A run that was not refused may still leave a surface open, and that counts as a refusal
    // here.
    if (!IsClosedSurface(surface)) throw Refusal(status);
    Surface result;
    // Rows and mesh are moved out of the run, but `surface` refers to run.surface, which stays
    // whole for the loop below.
    result.rows = std::move(run.rows);
    result.mesh = std::move(run.mesh);
    nlohmann::json missing = nlohmann::json::array();
    // Flattens the gaps to one object per missing angle: if level 1 lacks 30 and 45, two entries
    // carry nivel 1. With no gap the array stays [] and does not become null.
    for (std::size_t k = 0; k < surface.levels.size(); ++k)
      for (double angle : surface.levels[k].missing_angles)
        missing.push_back({{"Angulo", angle}, {"N", surface.levels[k].N}, {"nivel", k}});
    result.json = {{"Nmax", m.Nmax},
                   {"Nmin", m.Nmin},
                   {"niveis", surface.levels.size()},
                   {"sem_ponto", std::move(missing)},
                   {"status", status}};
    return result;
  });
}

}  // namespace flexiscan::python
