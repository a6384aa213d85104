// What every SVG picture the program writes shares: numbers in the general format with six
// significant digits ("." always, whatever the locale) and text escaped for XML.
#pragma once

#include <string>

#include "model/number_text.h"

namespace flexiscan {

inline std::string SvgNumber(double v) { return FormatGeneral(v, 6); }

// Text for an element's content: <, > and & escaped.
inline std::string SvgEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

}  // namespace flexiscan
