// Text from the user's files made safe for the terminal and for messages.
#include "io/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace flexiscan {
namespace {

TEST(TerminalText, WritesOutWhatWouldActOnTheTerminal) {
  const struct Case {
    std::string text, safe;
  } cases[] = {
      {"Combinação 1\t(ELU)", "Combinação 1\t(ELU)"},
      {"\x1B[31mred\x07", "\\x1B[31mred\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"line\r\nnext\x7F", "line\\x0D\\x0Anext\\x7F"},
      {"\u202Eevil\u2066x\u2069\u200F", "\\u{202E}evil\\u{2066}x\\u{2069}\\u{200F}"},
      {"\xC2\x9B" "2J", "\\u{009B}2J"},                    // C1 control sequence introducer
      {"bad \xFF\xC3 end", "bad \\xFF\\xC3 end"},          // not UTF-8
      {"\xE2\x80", "\\xE2\\x80"},                          // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.safe);
    EXPECT_EQ(TerminalText(c.text), c.safe);
  }
}

TEST(EchoedText, CutsLongTextOnACharacterBoundary) {
  EXPECT_EQ(EchoedText("short"), "short");
  // Text of exactly kLongestEcho characters is left whole. One more is cut, and the ellipsis comes
  // on top of the limit.
  EXPECT_EQ(EchoedText(std::string(kLongestEcho, 'a')), std::string(kLongestEcho, 'a'));
  EXPECT_EQ(EchoedText(std::string(kLongestEcho + 1, 'a')), std::string(kLongestEcho, 'a') + "…");
  std::string accents;
  for (int i = 0; i < 5; ++i) accents += "ç";
  EXPECT_EQ(EchoedText(accents, 3), "ççç…");  // three characters, six bytes
}

TEST(JsonForTerminal, EscapesDirectionMarksInsideStrings) {
  // JSON has its own escape, four hex digits without braces, so the string still parses to the
  // same text.
  EXPECT_EQ(JsonForTerminal("{\"nome\": \"a\u202Eb ação\xC2\x85\"}"),
            "{\"nome\": \"a\\u202eb ação\\u0085\"}");
}

}  // namespace
}  // namespace flexiscan
