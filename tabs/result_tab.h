// The tabs of the main window whose results are tied to their input.
#pragma once

namespace flexiscan {

// In the order of the window's tabs; the surface has a window of its own.
enum class ResultTab { Ultimate, MomentCurvature, Service, StrainState, DesignCheck, Surface };

}  // namespace flexiscan
