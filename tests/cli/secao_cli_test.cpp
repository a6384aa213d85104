// `flexiscan-cli secao`, run as a separate process: the file written and the exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support.h"

namespace flexiscan {
namespace {

using test::RunCli;

// The "secao_" prefix keeps these files apart from those of other tests, since every test that
// uses TempDir() writes into one folder.
std::string SvgPath(const std::string& name) { return ::testing::TempDir() + "secao_" + name; }

// The search resumes one character after the start of the last match, so overlapping matches count
// too: Count("aaa", "aa") is 2.
size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The start-up project with its four vertices (x, y on lines 20 to 27) replaced.
std::string ProjectWithVertices(const std::string& name, const std::vector<const char*>& xy) {
  // The project must have at least 28 lines and xy at least 8 entries, because neither index is
  // checked below.
  std::vector<std::string> lines =
      test::Lines(test::ReadWholeFile(std::string(FLEXISCAN_TEST_DATA) + "/startup_project.txt"));
  // Indices start at 0, so entries 20 to 27 are the 21st to 28th lines of the file. The values go
  // in as x, y, x, y, one per line, and stay text so that the program does the parsing.
  for (size_t i = 0; i < 8; ++i) lines[20 + i] = xy[i];
  const std::string path = ::testing::TempDir() + "secao_" + name + ".txt";
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  test::WriteFile(path, text);
  return path;
}

TEST(SecaoCli, WritesTheDrawingAndPrintsNothing) {
  // The cases differ in the strain plane. Without strains there is neither a label nor a neutral
  // line. Equal strains, 0.5 and 0.5, give a compressed zone but still no neutral line, because a
  // uniform strain is nowhere zero.
  struct Case {
    std::string arguments;
    std::vector<std::string> expected;  // in the picture
    std::vector<std::string> absent;
  } cases[] = {
      {"",
       {"<circle class=\"bar\"", "class=\"centroid\"", ">5 cm</text>"},
       {"class=\"neutral-line\"", "Angulo="}},
      {"--eps1 3.5 --eps2 -10 --alfa 30",
       {">Angulo=30; Eps1=3.5; Eps2=-10</text>", "<polygon class=\"compressed-zone\"",
        "<polyline class=\"neutral-line\"", "<circle class=\"yielded-bar\""},
       {}},
      // Typed upside down, drawn as the tab evaluates it.
      {"--eps1 -10 --eps2 3.5", {">Angulo=180; Eps1=3.5; Eps2=-10</text>"}, {}},
      {"--eps1 0,5 --eps2 0,5 --decimal-comma --vertex-numbers",
       {">Angulo=0; Eps1=0,5; Eps2=0,5</text>", "<polygon class=\"compressed-zone\"",
        "class=\"vertex-number\""},
       {"class=\"neutral-line\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string path = SvgPath("drawing.svg");
    // All cases write to the same path, so a drawing left by the previous one would otherwise pass
    // the checks below. The result is ignored because the file may not exist yet.
    std::remove(path.c_str());
    const test::CliResult r = RunCli("secao --svg " + path + " " + c.arguments);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const std::string svg = test::ReadWholeFile(path);
    // With position 0, rfind can match only at the very start of the text, so this is a prefix
    // check.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_EQ(Count(svg, "class=\"section\""), 2u);  // the fill and the outline over it
    // A bar is drawn in one class or the other, so only the sum is fixed at the section's four
    // bars. The opening quote in the search text keeps "yielded-bar" from being counted as "bar".
    EXPECT_EQ(Count(svg, "<circle class=\"bar\"") + Count(svg, "<circle class=\"yielded-bar\""),
              4u);
    for (const std::string& text : c.expected) EXPECT_NE(svg.find(text), std::string::npos) << text;
    for (const std::string& text : c.absent) EXPECT_EQ(svg.find(text), std::string::npos) << text;
  }
}

TEST(SecaoCli, ARefusedSectionIsDrawnAndExitsWith1) {
  // In the bow tie, edge 2 runs from (10, -20) to (-10, 20) and edge 4 from (10, 20) to (-10,
  // -20), so they cross at the origin. The flat polygon has y = -20 at every vertex and therefore
  // no area.
  struct Case {
    const char* name;
    std::vector<const char*> vertices;
    const char* message;
    const char* shown;
  } cases[] = {
      {"bow_tie",
       {"-10", "-20", "10", "-20", "-10", "20", "10", "20"},
       "O polígono se cruza: arestas 2 e 4\n",
       "<polyline class=\"crossing-edge\""},
      {"flat",
       {"-10", "-20", "10", "-20", "20", "-20", "0", "-20"},
       "Polígono sem área: os pontos não podem estar todos sobre uma reta!\n",
       "<polygon class=\"section\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string project = ProjectWithVertices(c.name, c.vertices);
    const std::string path = SvgPath(std::string(c.name) + ".svg");
    std::remove(path.c_str());
    const test::CliResult r =
        RunCli("--project " + project + " secao --eps1 3.5 --eps2 -10 --svg " + path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message);
    // The old file was removed before the run, so this picture must come from the run that was
    // refused.
    const std::string svg = test::ReadWholeFile(path);
    EXPECT_NE(svg.find(c.shown), std::string::npos);
    EXPECT_NE(svg.find("class=\"message\""), std::string::npos);
  }
  // Each strain is a finite double, but their difference, 2e308, is beyond the largest one (about
  // 1.8e308).
  test::ExpectRefused("secao --svg " + SvgPath("large.svg") + " --eps1 1e308 --eps2 -1e308",
                      "Deformações grandes demais: a diferença entre Eps1 e Eps2 não tem valor "
                      "numérico!\n");
}

TEST(SecaoCli, UsageAndFileErrorsExitWith2) {
  const std::string svg = SvgPath("usage.svg");
  // The first element is spelled as a std::string because the concatenations after it are, and the
  // list needs a single element type.
  for (const std::string& arguments : {
           std::string("secao"),                                     // no file
           "secao --svg " + svg + " --eps1 3.5",                     // a strain without the other
           "secao --svg " + svg + " --alfa 30",                      // an angle without a plane
           "secao --svg " + svg + " --eps1 abc --eps2 1",            // not a number
           "secao --svg " + svg + " --eps1 3,5 --eps2 1",            // the separator is "."
           "secao --svg " + svg + " --width 10",                     // too narrow
           "secao --svg " + ::testing::TempDir() + "missing/x.svg",  // folder missing
       }) {
    test::ExpectUsageError(arguments);
  }
}

TEST(SecaoCli, HelpDescribesTheCommand) {
  const test::CliResult r = RunCli("secao --help");
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"--svg", "--eps1", "--eps2", "--alfa", "--vertex-numbers", "--width"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace flexiscan
