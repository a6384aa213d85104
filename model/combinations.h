// Load combinations for the design check: a name, the limit state they are checked in, and
// the forces (kN and kN.cm, compression positive).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/number_text.h"

namespace flexiscan {

enum class CombinationType {
  ELU,  // design forces Nd, Md,xx, Md,yy
  ELS,  // service forces N, Mxx, Myy
};

struct Combination {
  std::string nome;
  CombinationType tipo = CombinationType::ELU;
  double N = 0, Mxx = 0, Myy = 0;
};

using Combinations = std::vector<Combination>;

inline const char* TypeName(CombinationType type) {
  return type == CombinationType::ELU ? "ELU" : "ELS";
}

// "ELU" or "ELS" in any case, blanks and tabs around them ignored; nothing for another text.
inline std::optional<CombinationType> TypeFromText(std::string_view text) {
  text = TrimBlanks(text);
  if (text.size() != 3 || (text[0] != 'E' && text[0] != 'e') || (text[1] != 'L' && text[1] != 'l'))
    return std::nullopt;
  if (text[2] == 'U' || text[2] == 'u') return CombinationType::ELU;
  if (text[2] == 'S' || text[2] == 's') return CombinationType::ELS;
  return std::nullopt;
}

}  // namespace flexiscan
