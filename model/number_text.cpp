/*
 * Turns doubles into text and text into doubles, with the decimal separator passed in by the
 * caller. Decimal input is trimmed, checked against a strict grammar and rewritten with "." before
 * from_chars sees it, so typed numbers and file numbers pass the same tests. Output for display
 * first becomes rounded digits and an exponent, which FormatGeneral then lays out. Nothing is kept
 * between calls, and a text that fails is reported by throwing ConversionError.
 */
#include "model/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace flexiscan {

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' não é um número válido") {}

ConversionError::ConversionError(std::string_view text, std::string_view place)
    : std::runtime_error(std::string(place) + ": '" + std::string(text) +
                         "' não é um número válido") {}

namespace detail {

// Decimal digits and exponent of a value rounded to `digits` significant digits.
struct Decimal {
  bool negative = false;
  std::string digits;  // without trailing zeros, at least one digit
  int exponent = 0;    // value = 0.d1d2d3... * 10^(exponent + 1)
};

// With 15 digits, 0.00125 is written as 1.25000000000000e-03 and becomes digits "125", exponent
// -3. The value must be finite, because the loop below stops only at an 'e'; FormatGeneral sorts
// out the other values first. The buffer has room for up to 56 digits.
Decimal ToDecimal(double value, int digits) {
  // The correctly rounded digits "%.*e" writes, by to_chars: several times faster than printf.
  char buffer[64];
  *std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific,
                 digits - 1)
       .ptr = '\0';
  Decimal d;
  const char* p = buffer;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits.push_back(*p);
  }
  // atoi takes the sign and the leading zero, so "-03" gives -3. It relies on the terminator
  // stored above, since to_chars writes none.
  d.exponent = std::atoi(p + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's characters. A text of blanks alone becomes empty, which
// the parsers then refuse.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the grammar [sign] digits [sep digits] [(e|E) [sign] digits], with at least one
// mantissa digit, and writes the text with "." as separator into `out`.
bool Normalise(std::string_view text, char separator, std::string& out) {
  out.clear();
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // A leading plus is accepted but not copied, because from_chars allows only a minus in front
    // of the mantissa.
    if (text[i] == '-') out.push_back('-');
    ++i;
  }
  size_t mantissa_digits = 0;
  while (i < text.size() && IsDigit(text[i])) out.push_back(text[i++]), ++mantissa_digits;
  // With "," as separator "1,5" becomes "1.5", while "1.5" stops at the point and fails the length
  // test at the end. Digits on one side are enough: "5," and ",5" both pass.
  if (i < text.size() && text[i] == separator) {
    out.push_back('.');
    ++i;
    while (i < text.size() && IsDigit(text[i])) out.push_back(text[i++]), ++mantissa_digits;
  }
  if (mantissa_digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    out.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) out.push_back(text[i++]);
    size_t exponent_digits = 0;
    while (i < text.size() && IsDigit(text[i])) out.push_back(text[i++]), ++exponent_digits;
    // Without this test "1e" would pass the grammar.
    if (exponent_digits == 0) return false;
  }
  return i == text.size();
}

// `text` is the trimmed part that is parsed; `original` serves only the message, which so quotes
// what was typed.
double ParseWith(std::string_view original, std::string_view text, char separator) {
  std::string normal;
  if (!Normalise(text, separator, normal)) throw ConversionError(original);
  double value = 0;
  const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  // The grammar sets no limit on size, so "1e999" gets this far and is refused here as out of
  // range.
  if (error != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value))
    throw ConversionError(original);
  return value;
}

}  // namespace detail

std::string FormatGeneral(double value, int digits, char decimal_separator) {
  // Negative zero compares equal to zero, so it also prints "0".
  if (value == 0 || !std::isfinite(value)) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    return "0";
  }
  const detail::Decimal d = detail::ToDecimal(value, digits);
  std::string text = d.negative ? "-" : "";
  // This exponent is the one after rounding: 999.9996 with 6 digits becomes 1.00000e+03, so e is 3
  // and the text "1000".
  const int e = d.exponent;
  const std::string& s = d.digits;
  if (e >= -5 && e < digits) {
    if (e >= 0) {
      // Digits "12345" with e = 2 split into "123" and "45". Digits "15" with e = 2 are too few
      // for three places and are padded to "150".
      const size_t integer_digits = static_cast<size_t>(e) + 1;
      std::string integer = s.substr(0, std::min(integer_digits, s.size()));
      integer.append(integer_digits - integer.size(), '0');
      text += integer;
      if (s.size() > integer_digits) text += decimal_separator + s.substr(integer_digits);
    } else {
      text += '0';
      text += decimal_separator;
      // For digits "125" and e = -3 two zeros follow the separator, giving 0.00125.
      text.append(static_cast<size_t>(-e - 1), '0');
      text += s;
    }
  } else {
    text += s[0];
    if (s.size() > 1) text += decimal_separator + s.substr(1);
    text += 'E';
    text += std::to_string(e);
  }
  return text;
}

double ParseNumber(std::string_view text, char decimal_separator) {
  return detail::ParseWith(text, detail::Trim(text), decimal_separator);
}

long long ParseInteger(std::string_view text) {
  const std::string_view t = detail::Trim(text);
  std::string_view digits = t;
  // from_chars does not accept a plus sign, so it is taken off first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // "12.5" leaves characters unread and a number too large for long long sets `error`; both are
  // refused.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    throw ConversionError(text);
  return value;
}

double RoundTo8(double value) {
  // The general format with 8 digits holds exactly the decimal that "%.7e" writes; to_chars
  // writes the same correctly rounded digits several times faster than printf.
  char buffer[32];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 7);
  // from_chars leaves its output alone when it fails, so the unrounded value would be returned.
  // Normally 123456789 is written as 1.2345679e+08 and comes back as 123456790.
  double rounded = value;
  std::from_chars(buffer, written.ptr, rounded);
  return rounded;
}

std::string FormatFileNumber(double value) {
  char buffer[40];
  // Replacing zero by 0.0 removes the sign of a negative zero, which would otherwise take the
  // place of the blank.
  std::snprintf(buffer, sizeof buffer, "%.16E", value == 0 ? 0.0 : value);
  // buffer: [-]d.dddddddddddddddde±XX[X]
  std::string text = buffer;
  if (text.front() != '-') text.insert(text.begin(), ' ');
  const size_t e = text.find('E');
  std::string exponent = text.substr(e + 2);
  // The exponent starts after 'E' and its sign: "01" is padded to "001", "308" stays. The min
  // keeps the unsigned subtraction from wrapping.
  exponent.insert(exponent.begin(), 3 - std::min<size_t>(3, exponent.size()), '0');
  return text.substr(0, e + 2) + exponent;
}

// The point is fixed here, whatever separator the user has. The blank in front is trimmed, and
// "E+001" is accepted because the grammar does not limit the exponent's digits.
double ParseFileNumber(std::string_view token) {
  return detail::ParseWith(token, detail::Trim(token), '.');
}

}  // namespace flexiscan
