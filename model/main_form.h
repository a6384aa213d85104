// The controls of the main window as plain data: the parts of every tab, and of the surface's
// window, together. Each click handler takes only the parts it reads and writes, so the
// window, the command line and the tests run the same code on this one record; the Qt window
// only mirrors these fields.
#pragma once

#include <functional>
#include <type_traits>

#include "model/chart_form.h"
#include "model/design_check_form.h"
#include "model/form_parts.h"
#include "model/moment_curvature_form.h"
#include "model/reinforcement_design_form.h"
#include "model/section_form.h"
#include "model/section_model.h"
#include "model/service_form.h"
#include "model/strain_state_form.h"
#include "model/surface_form.h"
#include "model/ultimate_form.h"

namespace flexiscan {

// The window's whole form, as the window, the report and the project file see it.
struct MainForm : SectionForm,
                  ChartForm,
                  UltimateForm,
                  MomentCurvatureForm,
                  ServiceForm,
                  StrainStateForm,
                  DesignCheckForm,
                  ReinforcementDesignForm,
                  SurfaceForm {
  // The parts of tabs added later, each in a header of its own (model/form_parts.h).
  AddedParts added_parts;

  // A part of the form by its type: one of the bases above or an added tab's.
  template <class Part>
  Part& PartOf() {
    if constexpr (std::is_base_of_v<Part, MainForm>)
      return *this;
    else
      return added_parts.Get<Part>();
  }
  template <class Part>
  const Part& PartOf() const {
    if constexpr (std::is_base_of_v<Part, MainForm>)
      return *this;
    else
      return added_parts.Get<Part>();
  }
};

// One field of the form, wherever its part lives: `&MainForm::EdtELUNd` for a field of the
// bases, `&AddedTabForm::Memo` for one of an added tab's part. The window binds its widgets
// to fields through it.
template <class T>
class FormField {
 public:
  // Implicit, so that a member pointer stands for its field.
  FormField(T MainForm::*member) : member_(member) {}
  template <class Part>
  requires(!std::is_base_of_v<Part, MainForm>) FormField(T Part::*member)
      : in_part_([member](MainForm& form) -> T& { return form.PartOf<Part>().*member; }),
        in_const_part_(
            [member](const MainForm& form) -> const T& { return form.PartOf<Part>().*member; }) {}

  T& operator()(MainForm& form) const { return member_ ? form.*member_ : in_part_(form); }
  const T& operator()(const MainForm& form) const {
    return member_ ? form.*member_ : in_const_part_(form);
  }
  bool operator==(T MainForm::*member) const { return member_ == member; }

 private:
  T MainForm::*member_ = nullptr;
  std::function<T&(MainForm&)> in_part_;
  std::function<const T&(const MainForm&)> in_const_part_;
};

// Creation of the main window: check boxes, model defaults, status label, status bar.
void FormCreate(SectionModel& model, MainForm& form);

}  // namespace flexiscan
