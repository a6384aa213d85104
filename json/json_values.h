// Values of the commands' JSON that may be missing: null where there is none.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace flexiscan {

template <class T>
nlohmann::json OrNull(const std::optional<T>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// A text that says nothing when empty.
inline nlohmann::json TextOrNull(const std::string& text) {
  return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

}  // namespace flexiscan
