#include "io/terminal_text.h"

#include <cstdio>

namespace flexiscan {
namespace {

// One character of UTF-8 text: its code point and its length in bytes, or length 0 when the
// bytes at the position are not a well-formed character (stray continuation byte, overlong
// form, surrogate, past U+10FFFF, cut short).
struct Character {
  char32_t code = 0;
  std::size_t length = 0;
};

Character Decode(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t extra = 0;
  char32_t code = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (text.size() - at <= extra) return {};
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, extra + 1};
}

bool IsDirectionMark(char32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

// Characters past ASCII that act on a terminal or on the order of the text around them.
bool IsActiveBeyondAscii(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || IsDirectionMark(code);
}

std::string Hex(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Character c = Decode(text, at);
    if (c.length == 0) return false;
    at += c.length;
  }
  return true;
}

std::string TerminalText(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Character c = Decode(text, i);
    if (c.length == 0) {
      safe += Hex("\\x%02X", static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    if ((c.code < 0x20 && c.code != '\t') || c.code == 0x7F)
      safe += Hex("\\x%02X", static_cast<unsigned>(c.code));
    else if (IsActiveBeyondAscii(c.code))
      safe += Hex("\\u{%04X}", static_cast<unsigned>(c.code));
    else
      safe += text.substr(i, c.length);
    i += c.length;
  }
  return safe;
}

std::string EchoedText(std::string_view text, std::size_t longest) {
  std::size_t end = 0;
  for (std::size_t count = 0; end < text.size(); ++count) {
    if (count == longest) return std::string(text.substr(0, end)) + "…";
    const Character c = Decode(text, end);
    end += c.length == 0 ? 1 : c.length;  // a stray byte counts as one character
  }
  return std::string(text);
}

std::string JsonForTerminal(std::string_view json) {
  std::string safe;
  safe.reserve(json.size());
  for (std::size_t i = 0; i < json.size();) {
    const Character c = Decode(json, i);
    const std::size_t length = c.length == 0 ? 1 : c.length;
    if (c.length != 0 && IsActiveBeyondAscii(c.code))
      safe += Hex("\\u%04x", static_cast<unsigned>(c.code));
    else
      safe += json.substr(i, length);
    i += length;
  }
  return safe;
}

}  // namespace flexiscan
