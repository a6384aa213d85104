// Feeds arbitrary text to the number parsers, and arbitrary doubles to the formatters.
// Every number shown must read back to the text shown, and every number written to a
// project file must read back to the same double.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "model/number_text.h"

namespace {

using namespace flexiscan;

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckFormats(double value) {
  if (!std::isfinite(value)) return;
  for (const char separator : {'.', ','}) {
    const std::string shown = FloatToText(value, separator);
    FormatGeneral(value, 5, separator);
    // Subnormals carry fewer than 15 significant digits, and the largest doubles show as
    // 1.79769313486232E308, beyond the range: the project file refuses those.
    if ((std::isnormal(value) || value == 0) && std::fabs(value) <= 1.79769313486231e308)
      Require(FloatToText(ParseNumber(shown, separator), separator) == shown);
  }
  const std::string file = FormatFileNumber(value);
  Require(file.size() == 24);
  Require(ParseFileNumber(file) == value);
  RoundTo8(value);
}

template <typename Parse>
void TryParse(Parse parse) {
  try {
    CheckFormats(parse());
  } catch (const ConversionError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TryParse([&] { return ParseNumber(text, '.'); });
  TryParse([&] { return ParseNumber(text, ','); });
  TryParse([&] { return ParseFileNumber(text); });
  try {
    ParseInteger(text);
  } catch (const ConversionError&) {
  }
  if (size >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, data, sizeof raw);
    CheckFormats(raw);
  }
  return 0;
}
