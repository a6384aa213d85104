/*
 * Looks up the record of a tab's last run and returns its strain plane as an angle and two
 * strains. The line matters only for the two tabs whose memo lists many points.
 */
#include "tabs/result_planes.h"

#include <cstddef>

#include "tabs/result_tab.h"

namespace flexiscan {

std::optional<StrainPlaneInput> PlaneOfResult(const TabRecords& records, ResultTab tab, int line) {
  switch (tab) {
    case ResultTab::Ultimate: {
      // Memo line i is envelope point i. A negative line must be refused before the cast below
      // makes it a large unsigned index.
      if (!records.ultimate || line < 0) return std::nullopt;
      const auto& points = records.ultimate->points;
      if (static_cast<std::size_t>(line) >= points.size()) return std::nullopt;
      const EnvelopePoint& p = points[static_cast<std::size_t>(line)];
      return StrainPlaneInput{p.Angulo, p.Eps1, p.Eps2};
    }
    case ResultTab::MomentCurvature: {
      if (!records.moment_curvature) return std::nullopt;
      const MomentCurvatureTabRun& run = *records.moment_curvature;
      // Lines and points do not match one to one here; the angle belongs to the run.
      const std::optional<std::size_t> point = MomCurvPointOfLine(run.curve, line);
      if (!point) return std::nullopt;
      const MomentCurvaturePoint& p = run.curve.points[*point];
      return StrainPlaneInput{run.angle, p.Eps1, p.Eps2};
    }
    case ResultTab::Service: {
      // A record may exist without a plane to show, hence the second test.
      if (!records.service || !records.service->reported) return std::nullopt;
      const ServiceSearch& s = records.service->search;
      return StrainPlaneInput{s.Angulo, s.Eps1, s.Eps2};
    }
    case ResultTab::StrainState: {
      if (!records.strain_state || !records.strain_state->reported) return std::nullopt;
      const StrainStateRun& run = *records.strain_state;
      return StrainPlaneInput{run.Angulo, run.Eps1, run.Eps2};
    }
    case ResultTab::DesignCheck:
    case ResultTab::Surface:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace flexiscan
