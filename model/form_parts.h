// The form parts of tabs added to the window after its first ones. Each such tab declares its
// part in a header of its own and finds it here by type, so that adding a tab edits no header
// that the rest of the program includes.
#pragma once

#include <any>
#include <map>
#include <typeindex>
#include <typeinfo>

namespace flexiscan {

class AddedParts {
 public:
  // The part, made with its defaults on first use.
  template <class Part>
  Part& Get() {
    std::any& slot = parts_[std::type_index(typeid(Part))];
    if (!slot.has_value()) slot.emplace<Part>();
    return *std::any_cast<Part>(&slot);
  }

  // The part as it stands, or its defaults while no one has written it.
  template <class Part>
  const Part& Get() const {
    static const Part defaults{};
    const auto found = parts_.find(std::type_index(typeid(Part)));
    return found == parts_.end() ? defaults : *std::any_cast<Part>(&found->second);
  }

 private:
  std::map<std::type_index, std::any> parts_;  // copied with the form, part by part
};

}  // namespace flexiscan
