// The plane point of every table and array of the section.
#pragma once

#include <cstdint>

namespace flexiscan {

// One indexed plane point; `index` is the 0-based row of the point in its input table.
struct Tcoord {
  std::int32_t index = 0;
  double x = 0;  // cm
  double y = 0;  // cm
};

}  // namespace flexiscan
