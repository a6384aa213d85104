// The form's parts found by type, and the fields the window binds to, whichever part holds
// them: a base of the form or the part of a tab added later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/main_form.h"

namespace flexiscan {
namespace {

// A tab added after the form's bases, as a new tab would declare its part.
struct AddedTabForm {
  std::string EdtValor = "7";
  std::vector<std::string> MemoAdded;
};

TEST(FormParts, ABaseIsTheFormItself) {
  MainForm form;
  EXPECT_EQ(&form.PartOf<UltimateForm>(), static_cast<UltimateForm*>(&form));
  const MainForm& read = form;
  EXPECT_EQ(&read.PartOf<SurfaceForm>(), static_cast<const SurfaceForm*>(&form));
}

TEST(FormParts, AnAddedPartStartsAtItsDefaultsAndTravelsWithCopiesOfTheForm) {
  MainForm form;
  const MainForm& unwritten = form;
  EXPECT_EQ(unwritten.PartOf<AddedTabForm>().EdtValor, "7");

  form.PartOf<AddedTabForm>().EdtValor = "12,5";
  MainForm copy = form;  // the worker's copy, or the report's
  copy.PartOf<AddedTabForm>().MemoAdded = {"linha"};
  EXPECT_EQ(copy.PartOf<AddedTabForm>().EdtValor, "12,5");
  EXPECT_TRUE(form.PartOf<AddedTabForm>().MemoAdded.empty()) << "the copy shares its part";

  form = copy;  // the worker's form handed back
  EXPECT_EQ(form.PartOf<AddedTabForm>().MemoAdded, std::vector<std::string>{"linha"});
}

TEST(FormField, ReadsAndWritesAFieldOfABaseOrOfAnAddedPart) {
  MainForm form;
  const FormField<std::string> base = &MainForm::EdtELUNd;
  const FormField<std::string> added = &AddedTabForm::EdtValor;
  base(form) = "100";
  added(form) = "3";
  EXPECT_EQ(form.EdtELUNd, "100");
  EXPECT_EQ(form.PartOf<AddedTabForm>().EdtValor, "3");
  const MainForm& read = form;
  EXPECT_EQ(added(read), "3");
  EXPECT_TRUE(base == &MainForm::EdtELUNd);
  EXPECT_FALSE(base == &MainForm::EdtNiveis);
}

}  // namespace
}  // namespace flexiscan
