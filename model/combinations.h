// Load combinations for the design check: a name, the limit state they are checked in, and
// the forces (kN and kN.cm, compression positive).
#pragma once

#include <string>
#include <vector>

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

}  // namespace flexiscan
