// Saving and opening project files.
#include "io/project_file.h"
#include "io/project_reader.h"

#include <gmock/gmock.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tabs/strain_state.h"
#include "model/materials.h"
#include "model/number_text.h"
#include "support.h"

namespace flexiscan {
namespace {

namespace fs = std::filesystem;
using test::Program;
using ::testing::HasSubstr;

const std::string kGoldenPath = std::string(FLEXISCAN_TEST_DATA) + "/startup_project.txt";

using test::ReadFile;
using test::WriteFile;

// The test's own temporary folder.
std::string TempFolder() {
  // The folder is named after the running test, so tests do not see each other's files. The lookup
  // needs a test to be running, so this helper cannot be used while globals are being initialised.
  const std::string dir = ::testing::TempDir() + "project_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::create_directories(dir);
  return dir;
}

// A fresh file name in the test's temporary folder.
std::string TempPath(const std::string& name) { return TempFolder() + "/" + name; }

// The test's temporary folder, emptied of what an earlier run left.
std::string EmptyTempFolder() {
  // The first TempFolder() call creates the folder if needed and names it for deletion; the second
  // one creates it again, empty. Tests that compare NamesIn() with an exact list need this, since
  // the folder outlives a run.
  fs::remove_all(TempFolder());
  return TempFolder();
}

// The names in a folder, hidden ones too, sorted.
std::vector<std::string> NamesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no fixed order, so without the sort the comparisons
  // with literal lists could fail at random.
  std::sort(names.begin(), names.end());
  return names;
}

// Text after the last "\r\n" is dropped: "a\r\nb" gives just {"a"}. A lone "\n" does not end a
// line here. For text that ends in "\r\n", JoinCrLf restores exactly what was split.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The last line gets a line end too, so a file that must stop without one is made by cutting the
// joined text.
std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// `count` must not exceed the number of golden lines, because the end iterator is not checked.
std::string GoldenFirstLines(size_t count) {
  const std::vector<std::string> lines = SplitCrLf(ReadFile(kGoldenPath));
  return JoinCrLf({lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count)});
}

// The golden file with 1-based line `line` replaced.
std::string GoldenWithLine(int line, const std::string& text) {
  std::vector<std::string> lines = SplitCrLf(ReadFile(kGoldenPath));
  // at() throws when the line number is outside the file, so a wrong number in a test table fails
  // loudly. The replacement must not contain "\r\n" if later lines are to keep their numbers.
  lines.at(static_cast<size_t>(line - 1)) = text;
  return JoinCrLf(lines);
}

// The golden file with its active reinforcement checked and one tendon in lines 44-49: count,
// x 0, y -15 cm, Ap 1 cm², εp 5 ‰, Φ 12.7 mm; the seven force lines follow.
std::vector<std::string> GoldenLinesWithATendon() {
  std::vector<std::string> lines = SplitCrLf(ReadFile(kGoldenPath));
  lines.at(42) = "TRUE";
  lines.insert(lines.begin() + 43, {"1", "0", "-15", "1", "5", "12.7"});
  return lines;
}

// One replaced line. In GoldenWithATendonAnd the number counts lines after the tendon has been
// inserted: 47 is then its Ap, whereas in the plain golden file 47 is a force.
struct LineText {
  int line;  // 1-based
  std::string text;
};

// Each change replaces a line and inserts none, so the changes do not affect each other's numbers
// and can be listed in any order.
std::string GoldenWithATendonAnd(const std::vector<LineText>& changes) {
  std::vector<std::string> lines = GoldenLinesWithATendon();
  for (const LineText& change : changes)
    lines.at(static_cast<size_t>(change.line - 1)) = change.text;
  return JoinCrLf(lines);
}

// Goes through a real file, so the path handling of OpenProject is exercised as well. Each call
// overwrites the same open.txt, and exceptions pass through to the caller;
// MalformedFilesChangeNothing looks for that file name in the message.
OpenResult OpenText(Program& p, const std::string& text) {
  const std::string path = TempPath("open.txt");
  WriteFile(path, text);
  return OpenProject(p.model, p.form, path);
}

void ExpectSameGrid(const Grid& a, const Grid& b) {
  // The assertion leaves this helper before the loops can read rows that `b` does not have. It
  // does not stop the calling test, which goes on to its next comparison.
  ASSERT_EQ(a.RowCount(), b.RowCount());
  for (int r = 0; r < a.RowCount(); ++r)
    for (int c = 0; c < a.ColCount(); ++c) EXPECT_EQ(a.Cell(c, r), b.Cell(c, r)) << c << "," << r;
}

// Everything a project file or its refresh may touch.
void ExpectSameState(const Program& a, const Program& b) {
  using Member = double SectionModel::*;
  // Pointers to members let one loop compare all these doubles. A new double in SectionModel that
  // opening or refreshing can change must be added here, or the tests expecting "nothing changed"
  // will not notice it.
  const Member members[] = {
      &SectionModel::Fck,        &SectionModel::GamaC,          &SectionModel::Fyk,
      &SectionModel::GamaS,      &SectionModel::Es,             &SectionModel::EpsSu,
      &SectionModel::Fpyd,       &SectionModel::Fptd,           &SectionModel::Ep,
      &SectionModel::EpsPu,      &SectionModel::EtaP1,          &SectionModel::Alfa,
      &SectionModel::EpsErroELU, &SectionModel::EpsErroMomCurv, &SectionModel::EpsErroELS,
      &SectionModel::EpsilonELSF, &SectionModel::Fcd,          &SectionModel::Fyd,
      &SectionModel::EpsYd,      &SectionModel::EpsPyd,         &SectionModel::EpsC2,
      &SectionModel::EpsCu,      &SectionModel::ExpN};
  // The comparison is exact, with no tolerance. A round trip therefore has to bring back the very
  // same double, which the 17 significant digits of the file's numbers allow.
  for (Member member : members) EXPECT_EQ(a.model.*member, b.model.*member);
  EXPECT_EQ(a.model.RupturaTracao, b.model.RupturaTracao);
  EXPECT_EQ(a.model.RupturaArmPas, b.model.RupturaArmPas);
  EXPECT_EQ(a.model.UsaArmPas, b.model.UsaArmPas);
  EXPECT_EQ(a.model.UsaArmAtiv, b.model.UsaArmAtiv);
  EXPECT_EQ(a.form.SpnPolyg, b.form.SpnPolyg);
  EXPECT_EQ(a.form.SpnEdtArmPas, b.form.SpnEdtArmPas);
  EXPECT_EQ(a.form.SpnEdtArmAtiv, b.form.SpnEdtArmAtiv);
  ExpectSameGrid(a.form.PlanPolyg, b.form.PlanPolyg);
  ExpectSameGrid(a.form.PlanArmPas, b.form.PlanArmPas);
  ExpectSameGrid(a.form.PlanArmAtiv, b.form.PlanArmAtiv);
  EXPECT_EQ(a.form.CheckBoxArmadPasiv, b.form.CheckBoxArmadPasiv);
  EXPECT_EQ(a.form.CheckBoxArmadAtiv, b.form.CheckBoxArmadAtiv);
  EXPECT_EQ(a.form.PassiveBlockEnabled, b.form.PassiveBlockEnabled);
  EXPECT_EQ(a.form.ActiveBlockEnabled, b.form.ActiveBlockEnabled);
  EXPECT_EQ(a.form.EdtELUNd, b.form.EdtELUNd);
  EXPECT_EQ(a.form.EdtELUMxx, b.form.EdtELUMxx);
  EXPECT_EQ(a.form.EdtELUMyy, b.form.EdtELUMyy);
  EXPECT_EQ(a.form.EdtMomCurvNd, b.form.EdtMomCurvNd);
  EXPECT_EQ(a.form.EdtELSNd, b.form.EdtELSNd);
  EXPECT_EQ(a.form.EdtELSMxx, b.form.EdtELSMxx);
  EXPECT_EQ(a.form.EdtELSMyy, b.form.EdtELSMyy);
  EXPECT_EQ(a.form.StatusBar1, b.form.StatusBar1);
}

// A project far from the start-up one: L shape, two tendons, other materials and fields.
Program Worked(char separator) {
  // Worked() serves as the "before" state of many tests. Its values differ from the start-up ones,
  // so a field that opening forgets to overwrite shows up as a difference.
  Program p;
  p.form.DecimalSeparator = separator;
  test::SetLShape(p.form);
  p.form.CheckBoxArmadAtiv = true;
  p.form.SpnEdtArmAtiv = 2;
  // Changing the spin edit does not resize its table by itself, which
  // RowsBeyondTheGridCountAsEmptyCells relies on. The change handler therefore runs before the
  // cells of rows 1 and 2 are written.
  SpnEdtArmAtivChange(p.form);
  const std::string half = separator == ',' ? "1,5" : "1.5";
  for (int r = 1; r <= 2; ++r) {
    p.form.PlanArmAtiv.Cell(TendonColumn::X, r) = r == 1 ? "5" : "30";
    p.form.PlanArmAtiv.Cell(TendonColumn::Y, r) = "5";
    p.form.PlanArmAtiv.Cell(TendonColumn::Ap, r) = half;
    p.form.PlanArmAtiv.Cell(TendonColumn::EpsP, r) = "6";
    p.form.PlanArmAtiv.Cell(TendonColumn::Phi, r) = "12";
  }
  p.model.Fck = 70;
  p.model.GamaC = 1.5;
  p.model.Fyk = 600;
  p.model.Fpyd = -150;
  p.model.Ep = 19500;
  p.model.Alfa = 5;
  p.model.RupturaTracao = 0;
  p.form.EdtELUNd = "150";
  p.form.EdtELUMxx = half;
  p.form.EdtELSMyy = "-" + half;
  // An empty force is a legal state that must survive saving and opening, unlike an empty table
  // cell, which stops the save.
  p.form.EdtMomCurvNd = "";
  CheckBoxArmadAtivChange(p.model, p.form);
  CheckBoxArmadPasivChange(p.model, p.form);
  DeriveDesignValues(p.model);
  // Opening a project sets these three values by form B. Setting them the same way here is what
  // lets a saved Worked() equal its reopened copy in ExpectSameState. The status bar is written
  // last because it shows the derived values.
  const ConcreteDiagram diagram = DiagramFromFckFormB(p.model.Fck);
  p.model.EpsC2 = diagram.EpsC2;
  p.model.EpsCu = diagram.EpsCu;
  p.model.ExpN = diagram.ExpN;
  WriteStatusBar(p.model, p.form);
  return p;
}

TEST(ProjectFile, StartupStateSavesTheGoldenFile) {
  const Program p;
  const std::string folder = EmptyTempFolder();
  GravaProjeto(p.model, p.form, folder + "/startup.txt");
  // The comparison is byte for byte, so digits, blanks and line ends are all part of the format
  // being held fixed.
  EXPECT_EQ(ReadFile(folder + "/startup.txt"), ReadFile(kGoldenPath));
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"startup.txt"});  // no temporary left
}

TEST(ProjectFile, GoldenFileOpensAsTheStartupState) {
  // Opening over Worked() rather than over a fresh Program proves that the file sets the values:
  // on a fresh one, a line that was ignored would still leave the start-up value in place.
  Program p = Worked('.');
  EXPECT_EQ(OpenProject(p.model, p.form, kGoldenPath), OpenResult::Opened);
  Program startup;
  // The tendon table of the worked project stays on the screen: the file says "FALSE".
  startup.form.PlanArmAtiv = p.form.PlanArmAtiv;
  startup.form.SpnEdtArmAtiv = p.form.SpnEdtArmAtiv;
  ExpectSameState(p, startup);
  // Worked() has RupturaTracao at 0, so this 1 comes from the file's rupture line and is carried
  // to the passive bars because their box is checked.
  EXPECT_EQ(p.model.RupturaArmPas, 1);
  EXPECT_EQ(p.form.PlanPolyg.Cell(PolygonColumn::X, 1), "-10");
}

TEST(ProjectFile, SaveAndOpenRoundTripInBothLocales) {
  for (const char separator : {'.', ','}) {
    SCOPED_TRACE(separator);
    const Program saved = Worked(separator);
    const std::string path = TempPath("worked.txt");
    GravaProjeto(saved.model, saved.form, path);
    const std::string text = ReadFile(path);
    // The file uses a point in both locales; only the window's text follows the separator. The
    // leading blank takes the place of the minus sign of a negative number, so both signs give the
    // same width.
    EXPECT_THAT(text, HasSubstr("\r\n 1.5000000000000000E+000\r\n"));

    Program opened;
    // The separator has to be set before opening, because the reader writes the cells as text in
    // the window's locale: the same file gives "1,5" or "1.5".
    opened.form.DecimalSeparator = separator;
    EXPECT_EQ(OpenProject(opened.model, opened.form, path), OpenResult::Opened);
    ExpectSameState(opened, saved);
    EXPECT_EQ(opened.form.PlanArmAtiv.Cell(TendonColumn::Ap, 1), separator == ',' ? "1,5" : "1.5");
    EXPECT_EQ(opened.form.PlanPolyg.Cell(PolygonColumn::Number, 6), "6");
    // Fck = 70 by the rule of an opened project.
    EXPECT_NEAR(opened.model.EpsC2, 2 + 0.085 * std::pow(20.0, 0.53), 1e-12);
    // With h = (90 - 70) / 100 = 0.2, h⁴ is 0.0016, which gives n = 1.4 + 23.4 × 0.0016 = 1.43744
    // and εcu = 2.6 + 35 × 0.0016 = 2.656.
    EXPECT_NEAR(opened.model.ExpN, 1.4 + 23.4 * 0.0016, 1e-12);
    EXPECT_NEAR(opened.model.EpsCu, 2.656, 1e-12);
    // Dividing by 10 turns MPa into kN/cm²: 70 / 1.5 / 10 is about 4.667.
    EXPECT_DOUBLE_EQ(opened.model.Fcd, 70 / 1.5 / 10);
    EXPECT_EQ(opened.model.RupturaArmPas, 0);
    EXPECT_EQ(opened.form.StatusBar1[0], "fck = 70 MPa");
  }
}

TEST(ProjectFile, PassiveDisabledWritesFalseAndKeepsTheTableOnScreen) {
  Program saved;
  saved.form.CheckBoxArmadPasiv = false;
  CheckBoxArmadPasivChange(saved.model, saved.form);
  const std::vector<std::string> lines = SplitCrLf(ProjectText(saved.model, saved.form));
  // A disabled table writes its flag and nothing else. That leaves 19 lines up to the rupture
  // lines, the vertex count, 2 × 4 coordinates, two flags and seven forces: 19 + 1 + 8 + 2 + 7 =
  // 37.
  ASSERT_EQ(lines.size(), 29u + 2 * 4);
  EXPECT_EQ(lines[28], "FALSE");
  EXPECT_EQ(lines[29], "FALSE");

  Program opened;
  // Two bars that differ from the start-up four, so that a table cleared or reset by the opening
  // would be noticed. "FALSE" switches the table off but must not touch its rows or its count.
  test::SetPassiveBars(opened.form, {{"1", "2", "3"}, {"4", "5", "6"}});
  const Grid bars_on_screen = opened.form.PlanArmPas;
  EXPECT_EQ(OpenText(opened, JoinCrLf(lines)), OpenResult::Opened);
  EXPECT_FALSE(opened.form.CheckBoxArmadPasiv);
  EXPECT_FALSE(opened.model.UsaArmPas);
  EXPECT_FALSE(opened.form.PassiveBlockEnabled);
  EXPECT_EQ(opened.model.RupturaArmPas, 0);
  EXPECT_EQ(opened.form.SpnEdtArmPas, 2);
  ExpectSameGrid(opened.form.PlanArmPas, bars_on_screen);
}

// A rupture value other than 0 or 1 is no error: the model keeps what it had. This is why "7"
// appears twice, once from 0 and once from 1, with each start value coming out unchanged.
TEST(ProjectFile, RuptureLinesSetOnlyZeroOrOne) {
  struct Case {
    const char* line18;
    int before, after;
  } cases[] = {{"0", 1, 0}, {"1", 0, 1}, {"7", 0, 0}, {"7", 1, 1}, {"-1", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line18);
    Program p;
    p.model.RupturaTracao = c.before;
    EXPECT_EQ(OpenText(p, GoldenWithLine(18, c.line18)), OpenResult::Opened);
    EXPECT_EQ(p.model.RupturaTracao, c.after);
    // The passive bars' rupture flag follows RupturaTracao as long as the passive box is checked;
    // with the box clear it is 0, as PassiveDisabledWritesFalseAndKeepsTheTableOnScreen checks.
    EXPECT_EQ(p.model.RupturaArmPas, c.after);  // the passive box is checked
  }
}

TEST(ProjectFile, WrongFirstLineOnlyRefreshes) {
  // The signature must match exactly: a trailing blank, another case or a stray "\r" is enough to
  // refuse it. The three-byte string needs its explicit length, since a zero byte would otherwise
  // end the literal at once.
  const std::string firsts[] = {"Arquivo salvo do Flexiscan ", "arquivo salvo do Flexiscan", "",
                                "Arquivo salvo do Flexiscan\r", std::string("\x00\xff\x7f", 3),
                                std::string(100000, 'x')};
  for (const std::string& first : firsts) {
    SCOPED_TRACE(first.substr(0, 40));
    Program p = Worked('.');
    // After this line Fcd still belongs to fck 70. A refused file throws nothing, yet the refresh
    // runs all the same and brings the derived values up to the 90 typed in the window.
    p.model.Fck = 90;  // typed but not yet derived
    Program expected = p;
    EXPECT_EQ(OpenText(p, GoldenWithLine(1, first)), OpenResult::NotAProjectFile);
    expected.model.Fcd = 90 / 1.5 / 10;
    // ExpectSameState compares exactly, so the power is spelled with exp and log; std::pow could
    // differ in the last bit. The other tests use pow together with a tolerance.
    expected.model.EpsC2 = 2 + 0.085 * std::exp(0.53 * std::log(40.0));
    // At fck 90 the term (90 - 90) / 100 is 0, so εcu and n fall to their constants 2.6 and 1.4,
    // while εc2 is 2 + 0.085 × 40^0.53, about 2.6005.
    expected.model.EpsCu = 2.6;
    expected.model.ExpN = 1.4;
    expected.form.StatusBar1[0] = "fck = 90 MPa";
    expected.form.StatusBar1[1] = "fcd = 6 kN/cm²";
    expected.form.StatusBar1[2] = "n = 1.4";
    expected.form.StatusBar1[3] = "Deformações c2 e cu = 2.6005 e 2.6";
    ExpectSameState(p, expected);
  }
}

TEST(ProjectFile, CellsComeBackWithFifteenDigits) {
  Program saved;
  const std::string typed = "-10.123456789012345678";
  saved.form.PlanPolyg.Cell(PolygonColumn::X, 1) = typed;
  const std::string text = ProjectText(saved.model, saved.form);
  EXPECT_EQ(ParseFileNumber(SplitCrLf(text)[20]), ParseNumber(typed));
  Program opened;
  EXPECT_EQ(OpenText(opened, text), OpenResult::Opened);
  // Fifteen significant digits are two before the point and thirteen after it. Saving this project
  // again would therefore write the shortened number.
  EXPECT_EQ(opened.form.PlanPolyg.Cell(PolygonColumn::X, 1), "-10.1234567890123");
}

TEST(ProjectFile, ReadingToleratesLineEndsBlanksAndTrailingWords) {
  std::string lf = ReadFile(kGoldenPath);
  std::erase(lf, '\r');
  // For a number line the reader skips leading tabs and blanks, takes the number and ignores the
  // words that follow it.
  std::string loose = GoldenWithLine(2, "\t 3.0e1 MPa, o fck");
  loose.insert(loose.find(" 1.3999"), "\r\n  \r\n");  // blank lines before a number
  // The two pop_back() calls remove the final "\r" and "\n", leaving the last force without a line
  // end.
  loose.pop_back();
  loose.pop_back();  // no line end after the last line
  for (const std::string& text : {lf, loose, ReadFile(kGoldenPath) + "\r\n \t\r\n"}) {
    Program p = Worked('.');
    EXPECT_EQ(OpenText(p, text), OpenResult::Opened);
    // The reference is opened over Worked() as well, because its tendon table stays on the screen
    // in both programs and would otherwise count as a difference.
    Program golden = Worked('.');
    OpenProject(golden.model, golden.form, kGoldenPath);
    ExpectSameState(p, golden);
  }
}

// A force travels from the typed text through the file to the shown text, which is normalised on
// the way: "1e3" comes back as "1000", and a blank comes back as empty rather than as 0. In the
// comma locale a typed "1.5" is accepted and shown as "1,5".
TEST(ProjectFile, ForceLinesReadBackWhatWasWritten) {
  struct Case {
    char separator;
    const char* typed;
    const char* shown;
  } cases[] = {
      {'.', "0", "0"},      {'.', "-12.5", "-12.5"}, {'.', "", ""},     {'.', "1e3", "1000"},
      {',', "1,5", "1,5"},  {',', "1.5", "1,5"},     {',', " ", ""},    {',', "-0,25", "-0,25"},
      {'.', " 2.0000000000000000E+001", "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Program saved;
    saved.form.DecimalSeparator = c.separator;
    saved.form.EdtELSMxx = c.typed;
    Program opened;
    opened.form.DecimalSeparator = c.separator;
    ASSERT_EQ(OpenText(opened, ProjectText(saved.model, saved.form)), OpenResult::Opened);
    EXPECT_EQ(opened.form.EdtELSMxx, c.shown);
    // An empty force still takes up a line of its own in the file. If it were dropped or skipped
    // like the blank lines before other numbers, the remaining forces would be read from the wrong
    // lines.
    EXPECT_EQ(opened.form.EdtELSMyy, "0");
  }
}

// Opening is all or nothing: an error anywhere, even in the last line, must leave model and window
// as they were. A change that applies values while still parsing would break this.
TEST(ProjectFile, MalformedFilesChangeNothing) {
  const std::string golden = ReadFile(kGoldenPath);
  struct Case {
    const char* what;
    std::string text;
    int line;
  } cases[] = {
      {"empty file", "", 1},
      {"only the first line", golden.substr(0, 28), 2},
      {"ends inside the materials", golden.substr(0, golden.find(" 2.1000")), 6},
      {"ends after the vertex count", GoldenFirstLines(20), 21},
      {"ends inside the bars", golden.substr(0, golden.find("TRUE") + 40), 33},
      {"ends before the last force", golden.substr(0, golden.size() - 3), 50},
      {"number cut inside its exponent", golden.substr(0, golden.find("E+002") + 2), 4},
      {"vertex count too high", GoldenWithLine(20, "1234313"), 20},
      {"vertex count too low", GoldenWithLine(20, "2"), 20},
      {"vertex count beyond 64 bits", GoldenWithLine(20, "99999999999999999999999"), 20},
      {"largest vertex count, few lines", GoldenWithLine(20, "1234312"), 29},
      {"bar count zero", GoldenWithLine(30, "0"), 30},
      {"bar count too high", GoldenWithLine(30, "1001"), 30},
      {"count with a fraction", GoldenWithLine(30, "4.0"), 30},
      {"boolean in lower case", GoldenWithLine(29, "true"), 29},
      {"boolean with a blank", GoldenWithLine(43, "FALSE "), 43},
      {"comma in a number", GoldenWithLine(5, "1,15"), 5},
      {"word for a number", GoldenWithLine(21, "abc"), 21},
      {"two points", GoldenWithLine(22, "1.0.0"), 22},
      {"not finite", GoldenWithLine(7, "1e400"), 7},
      {"too large to show", GoldenWithLine(24, " 1.7976931348623157E+308"), 24},
      {"force too large to show", GoldenWithLine(50, "-1.79769313486232e308"), 50},
      {"force that is a word", GoldenWithLine(47, "abc"), 47},
      {"force with a comma in a '.' locale", GoldenWithLine(44, "1,5"), 44},
      {"binary junk", golden.substr(0, 28) + std::string("\x00\xff\x01\xfe\r\x80", 6), 2},
      {"trailing content", golden + "1\r\n", 51},
      {"trailing content after blank lines", golden + "\r\n\r\n  x", 53},
      {"fck zero", GoldenWithLine(2, "0"), 2},
      {"γc zero", GoldenWithLine(3, " 0.0000000000000000E+000"), 3},
      {"γs negative", GoldenWithLine(5, "-1.15"), 5},
      {"Es zero", GoldenWithLine(6, "0"), 6},
      {"fpyd positive", GoldenWithLine(8, "146"), 8},
      {"fptd zero", GoldenWithLine(9, "0"), 9},
      {"Ep negative", GoldenWithLine(10, "-20000"), 10},
      {"Alfa zero", GoldenWithLine(13, "0"), 13},
      {"stop criterion of the ultimate state zero", GoldenWithLine(14, "0"), 14},
      {"stop criterion of the moment-curvature negative", GoldenWithLine(15, "-1e-5"), 15},
      {"stop criterion of the service state zero", GoldenWithLine(16, "0"), 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program p = Worked('.');
    const Program before = p;
    try {
      OpenText(p, c.text);
      // Reached only when OpenText did not throw; without it, a file that opened by mistake would
      // pass unnoticed by the catch block.
      ADD_FAILURE() << "opened";
    } catch (const FileError& error) {
      EXPECT_THAT(error.what(), HasSubstr("linha " + std::to_string(c.line) + ":"));
      EXPECT_THAT(error.what(), HasSubstr("open.txt"));
    }
    ExpectSameState(p, before);
  }
}

TEST(ProjectFile, ErrorsOfTheReaderNameTheReason) {
  struct Case {
    std::string text;
    const char* reason;
  } cases[] = {
      {"", "o arquivo termina antes do fim do projeto"},
      {GoldenWithLine(20, "2"), "o número de vértices (2) deve estar entre 3 e 1234312"},
      {GoldenWithLine(29, "sim"), "esperado TRUE ou FALSE, encontrado 'sim'"},
      {GoldenWithLine(3, "0"), "γc deve ser maior que zero (lido 0)"},
      {GoldenWithLine(8, "146"), "fpyd deve ser negativo no arquivo, uma tração (lido 146)"},
      {GoldenWithLine(21, "1,5"), "'1,5' não é um número válido"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      // ParseProject works on text alone and needs neither file nor window. It throws
      // ProjectFileError with the reason and the line; OpenProject reports failures as FileError,
      // with the file name in the message.
      ParseProject(c.text, '.');
      ADD_FAILURE() << "parsed";
    } catch (const ProjectFileError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
    }
  }
}

// One line is changed at a time, so the reason can come only from that line or from its relation
// to the unchanged ones. The sign rules and the range rules have separate messages: εsu 0 fails
// the sign rule, while -1e300 has the right sign and fails the range.
TEST(ProjectFile, MeaninglessValuesAreRefusedNamingTheirLine) {
  struct Case {
    LineText change;
    const char* reason;
  } cases[] = {
      {{2, "1000"}, "fck deve estar entre 1 e 130 MPa (lido 1000)"},
      {{2, "10000"}, "fck deve estar entre 1 e 130 MPa (lido 10000)"},
      {{2, "130.5"}, "fck deve estar entre 1 e 130 MPa (lido 130.5)"},
      {{2, "0.5"}, "fck deve estar entre 1 e 130 MPa (lido 0.5)"},
      {{3, "1e-300"}, "γc deve estar entre 0.5 e 10 (lido 1E-300)"},
      {{3, "20"}, "γc deve estar entre 0.5 e 10 (lido 20)"},
      {{4, "-500"}, "fyk não pode ser menor que zero (lido -500)"},
      {{4, "1e300"}, "fyk deve estar entre 0 e 10000 MPa (lido 1E300)"},
      {{5, "0.1"}, "γs deve estar entre 0.5 e 10 (lido 0.1)"},
      {{6, "1e-300"}, "Es deve estar entre 100 e 100000 kN/cm² (lido 1E-300)"},
      {{6, "1e300"}, "Es deve estar entre 100 e 100000 kN/cm² (lido 1E300)"},
      {{7, "0"}, "εsu deve ser negativo no arquivo, uma tração (lido 0)"},
      {{7, "5"}, "εsu deve ser negativo no arquivo, uma tração (lido 5)"},
      {{7, "-1e300"}, "εsu deve estar entre -100 e 0 ‰ (lido -1E300)"},
      {{8, "-100000"}, "fpyd deve estar entre -1000 e 0 kN/cm² (lido -100000)"},
      {{9, "-1001"}, "fptd deve estar entre -1000 e 0 kN/cm² (lido -1001)"},
      {{10, "1e300"}, "Ep deve estar entre 100 e 100000 kN/cm² (lido 1E300)"},
      // fpyd -146 over Ep 100: a yield strain of 1460 ‰ leaves no room for εpu.
      {{10, "100"},
       "a deformação de escoamento fpyd / Ep × 1000 deve ser maior que -100 ‰ (calculada -1460)"},
      // εpyd = -146 / 20000 × 1000 = -7.3: at or before it the tendon law divides by zero or
      // runs backwards.
      {{11, "-5"},
       "εpu deve ser menor que a deformação de escoamento fpyd / Ep × 1000 = -7.3 ‰ (lido -5)"},
      {{11, "-7.3"},
       "εpu deve ser menor que a deformação de escoamento fpyd / Ep × 1000 = -7.3 ‰ (lido -7.3)"},
      // From fpyd -146 to fptd -162.6 the branch is no steeper than Ep when it spans
      // 16.6 / 20000 × 1000 = 0.83 ‰ at least: εpu ≤ -8.13.
      {{11, "-7.5"},
       "εpu deve ser no máximo -8.13 ‰, para que o trecho de fpyd a fptd não seja "
       "mais íngreme que o elástico (lido -7.5)"},
      {{11, "-101"}, "εpu deve estar entre -100 e 0 ‰ (lido -101)"},
      {{12, "0"}, "η1 deve ser maior que zero (lido 0)"},
      {{12, "-1.2"}, "η1 deve ser maior que zero (lido -1.2)"},
      {{12, "20"}, "η1 deve estar entre 0.1 e 10 (lido 20)"},
      {{13, "1e-6"}, "o incremento angular deve estar entre 0.001 e 360 graus (lido 1E-6)"},
      {{13, "361"}, "o incremento angular deve estar entre 0.001 e 360 graus (lido 361)"},
      {{13, "1e300"}, "o incremento angular deve estar entre 0.001 e 360 graus (lido 1E300)"},
      {{14, "1"}, "o critério de parada do ELU deve estar entre 0 e 0.01 ‰ (lido 1)"},
      {{15, "0.1"},
       "o critério de parada do Momento-Curvatura deve estar entre 0 e 0.01 ‰ (lido 0.1)"},
      {{16, "1e300"}, "o critério de parada do ELS deve estar entre 0 e 0.01 ‰ (lido 1E300)"},
      {{17, "101"}, "εELS-F deve estar entre -100 e 100 ‰ (lido 101)"},
      {{17, "-1e300"}, "εELS-F deve estar entre -100 e 100 ‰ (lido -1E300)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    try {
      ParseProject(GoldenWithATendonAnd({c.change}), '.');
      ADD_FAILURE() << "parsed";
    } catch (const ProjectFileError& error) {
      EXPECT_EQ(error.line(), c.change.line);
      EXPECT_THAT(error.what(),
                  HasSubstr("linha " + std::to_string(c.change.line) + ": " + c.reason));
    }
  }
}

TEST(ProjectFile, ExtremeButMeaningfulValuesStillOpen) {
  // Each entry is a group of lines changed together, since some extremes are valid only in
  // combination. For the soft tendon, εpyd is -1 / 100 × 1000 = -10 and the branch needs at least
  // 0.5 / 100 × 1000 = 5 ‰, so εpu = -15 lies exactly on the limit, which is accepted.
  const std::vector<LineText> cases[] = {
      {{2, "1"}},
      {{2, "90"}},
      {{2, "120"}},
      {{2, "130"}},
      {{3, "0.5"}, {5, "0.5"}},
      {{3, "10"}, {5, "10"}},
      {{4, "0"}},
      {{4, "10000"}},
      {{6, "100"}},
      {{6, "100000"}},
      {{10, "100000"}},
      {{7, "-100"}},
      {{7, "-0.1"}},
      // The strongest tendon steel with no hardening, out to the largest strain.
      {{8, "-1000"}, {9, "-1000"}, {10, "100000"}, {11, "-100"}},
      // A soft tendon: εpyd = -10, and hardening as steep as the elastic branch at most.
      {{8, "-1"}, {9, "-1.5"}, {10, "100"}, {11, "-15"}},
      {{11, "-8.2"}},
      {{12, "0.1"}},
      {{12, "10"}},
      {{13, "0.001"}},
      {{13, "360"}},
      {{14, "0.01"}, {15, "0.01"}, {16, "0.01"}},
      {{14, "1e-12"}, {15, "1e-12"}, {16, "1e-12"}},
      {{17, "0"}},
      {{17, "-100"}},
      {{17, "100"}},
      {{33, "0"}, {47, "0"}, {49, "0"}},
      {{48, "-100"}},
      {{48, "100"}},
  };
  for (const std::vector<LineText>& changes : cases) {
    SCOPED_TRACE(changes.front().line);
    SCOPED_TRACE(changes.front().text);
    Program p;
    EXPECT_EQ(OpenText(p, GoldenWithATendonAnd(changes)), OpenResult::Opened);
  }

  // The cap of fck is where form B brings εcu and n back to the 3.5 and 2 of fck ≤ 50:
  // h = (90 - 130) / 100 = -0.4, h⁴ = 0.0256.
  Program p;
  ASSERT_EQ(OpenText(p, GoldenWithLine(2, "130")), OpenResult::Opened);
  // The results are 2.6 + 35 × 0.0256 = 3.496 and 1.4 + 23.4 × 0.0256 = 1.99904, just under 3.5
  // and 2. Because the fourth power makes the term grow again above fck 90, a higher cap would let
  // both values pass those limits.
  EXPECT_NEAR(p.model.EpsCu, 2.6 + 35 * 0.0256, 1e-12);
  EXPECT_NEAR(p.model.ExpN, 1.4 + 23.4 * 0.0256, 1e-12);
  EXPECT_NEAR(p.model.EpsC2, 2 + 0.085 * std::pow(80.0, 0.53), 1e-12);
  EXPECT_LT(p.model.EpsCu, 3.5);
  EXPECT_LT(p.model.ExpN, 2);
}

// The window's tables hold any number, so the reader takes any number in their rows back:
// whatever the program saves must open again.
TEST(ProjectFile, TableCellsOpenWithWhateverNumberTheWindowCanSave) {
  // Lines 33 (As of the first bar), 47 to 49 (Ap, εp, Φ of the tendon) and 21 (x of a vertex).
  const LineText cases[] = {{33, "-1"},     {47, "-1"},  {48, "200"}, {48, "-1e300"},
                            {49, "-12.7"}, {21, "1e300"}};
  for (const LineText& change : cases) {
    SCOPED_TRACE(change.text);
    Program p;
    EXPECT_EQ(OpenText(p, GoldenWithATendonAnd({change})), OpenResult::Opened);
  }

  Program saved;
  saved.form.PlanArmPas.Cell(BarColumn::As, 1) = "-1";
  // The box comes first with its handler, then the count with its own, and the cells last, so that
  // the row exists when it is filled.
  saved.form.CheckBoxArmadAtiv = true;
  CheckBoxArmadAtivChange(saved.model, saved.form);
  saved.form.SpnEdtArmAtiv = 1;
  SpnEdtArmAtivChange(saved.form);
  // The values are in file order: x, y, Ap, εp, Φ. kTendonFileColumns turns each position into the
  // window's column, so the test does not depend on how the table is laid out.
  const char* tendon[] = {"0", "-15", "-2.5", "1000", "-12.7"};
  for (int c = 0; c < kTendonColumns; ++c)
    saved.form.PlanArmAtiv.Cell(kTendonFileColumns[c], 1) = tendon[c];
  Program opened;
  ASSERT_EQ(OpenText(opened, ProjectText(saved.model, saved.form)), OpenResult::Opened);
  EXPECT_EQ(opened.form.PlanArmPas.Cell(BarColumn::As, 1), "-1");
  for (int c = 0; c < kTendonColumns; ++c)
    EXPECT_EQ(opened.form.PlanArmAtiv.Cell(kTendonFileColumns[c], 1), tendon[c]);
}

// The file's lines of a table row are x, y and then As for a bar, Ap, εp and Φ for a tendon,
// whatever order the window's columns take.
TEST(ProjectFile, EachLineOfATableRowIsItsNamedColumn) {
  Program opened;
  ASSERT_EQ(OpenText(opened, JoinCrLf(GoldenLinesWithATendon())), OpenResult::Opened);
  const auto& bars = opened.form.PlanArmPas;  // first bar in lines 31-33: -7, -17, 1
  EXPECT_EQ(bars.Cell(BarColumn::X, 1), "-7");
  EXPECT_EQ(bars.Cell(BarColumn::Y, 1), "-17");
  EXPECT_EQ(bars.Cell(BarColumn::As, 1), "1");
  const auto& tendons = opened.form.PlanArmAtiv;
  EXPECT_EQ(tendons.Cell(TendonColumn::X, 1), "0");
  EXPECT_EQ(tendons.Cell(TendonColumn::Y, 1), "-15");
  EXPECT_EQ(tendons.Cell(TendonColumn::Ap, 1), "1");
  EXPECT_EQ(tendons.Cell(TendonColumn::EpsP, 1), "5");
  EXPECT_EQ(tendons.Cell(TendonColumn::Phi, 1), "12.7");

  // Saved again, the tendon goes back to lines 45 to 49 in the same order (a Φ of 12.5, which
  // the file shows exactly).
  opened.form.PlanArmAtiv.Cell(TendonColumn::Phi, 1) = "12.5";
  const std::vector<std::string> lines = SplitCrLf(ProjectText(opened.model, opened.form));
  // Stops the test before the iterators below could run past the end of a shorter file.
  ASSERT_GE(lines.size(), 49u);
  const std::vector<std::string> tendon_lines(lines.begin() + 44, lines.begin() + 49);
  EXPECT_EQ(tendon_lines, (std::vector<std::string>{
                              " 0.0000000000000000E+000", "-1.5000000000000000E+001",
                              " 1.0000000000000000E+000", " 5.0000000000000000E+000",
                              " 1.2500000000000000E+001"}));
}

// Each corner of the bounds of the values that feed a derived value or a law is either refused
// by the rules of the tendon law (lines 10 and 11) or opens with finite derived values and
// gives finite forces.
TEST(ProjectFile, EveryCornerOfTheMaterialBoundsGivesFiniteForces) {
  // One row for each bounded value, with its two limits as text. The value -1e-300 stands for the
  // open end at 0: still negative, so the sign rule accepts it, yet small enough to provoke
  // overflow or division trouble in the derived values.
  struct Corner {
    int line;
    const char *low, *high;
  } corners[] = {{2, "1", "130"},         {3, "0.5", "10"},      {4, "0", "10000"},
                 {5, "0.5", "10"},        {6, "100", "100000"},  {8, "-1000", "-1e-300"},
                 {9, "-1000", "-1e-300"}, {10, "100", "100000"}, {11, "-100", "-1e-300"}};
  const int kCorners = static_cast<int>(std::size(corners));
  // The planes keep the strains within [-10, 3.5], so with its 5 ‰ the tendon stays above
  // -15 ‰: where εpu is below that, its stress is at most max(|fpyd|, |fptd|).
  const char* planes[][2] = {{"3.5", "-10"}, {"1", "0.5"}, {"0.5", "-1"}, {"2", "2"}};
  int opened = 0;
  // Bit i of the mask picks the high or low limit of corner i, so nine values give 2⁹ = 512 files.
  // Mask 0 is all low limits; mask 5 (binary 101) sets fck and fyk high and the rest low.
  for (int mask = 0; mask < (1 << kCorners); ++mask) {
    std::vector<LineText> changes;
    for (int i = 0; i < kCorners; ++i)
      changes.push_back({corners[i].line, mask & (1 << i) ? corners[i].high : corners[i].low});
    SCOPED_TRACE(mask);
    // Holds the parsed project beyond the try block, so that the catch covers parsing alone and an
    // exception from a later step fails the test.
    std::optional<ProjectData> project;
    try {
      project = ParseProject(GoldenWithATendonAnd(changes), '.');
    } catch (const ProjectFileError& error) {
      // Each value on its own is within its inclusive bounds, so a refusal can come only from the
      // rules that relate Ep and εpu to the other tendon values. An error on another line means a
      // bound is tighter than the table says.
      EXPECT_TRUE(error.line() == 10 || error.line() == 11) << error.what();
      continue;
    }
    ++opened;
    Program p;
    // These two steps do what opening does after parsing: copy the data, then derive values and
    // refresh the window. The refresh must come second, because the checks below read derived
    // values.
    ApplyProject(*project, p.model, p.form);
    RefreshAfterOpen(p.model, p.form);
    const SectionModel& m = p.model;
    for (double v : {m.Fcd, m.Fyd, m.EpsYd, m.EpsPyd, m.EpsC2, m.EpsCu, m.ExpN})
      EXPECT_TRUE(std::isfinite(v)) << v;

    // Concrete at most 0.85 fcd over the 20 × 40 rectangle, bars at most fyd over 4 × 1 cm².
    const double fcd = m.Fck / m.GamaC / 10, fyd = m.Fyk / m.GamaS / 10;
    // The largest case has fck 130 and γc 0.5, so fcd = 26 and the concrete gives 0.85 × 26 × 800
    // = 17680 kN; fyk 10000 with γs 0.5 gives fyd = 2000 and the bars 8000 kN. A tendon of 1 cm²
    // at 1000 kN/cm² adds 1000.
    double largest = 0.85 * fcd * 800 + fyd * 4;
    // Where εpu is above -15 the tendon may be strained past its limit, so the force bound does
    // not apply and just the finiteness checks remain.
    const bool tendon_before_its_limit = m.EpsPu <= -15;
    if (tendon_before_its_limit) largest += std::max(-m.Fpyd, -m.Fptd) * 1;
    for (const auto& plane : planes) {
      SCOPED_TRACE(plane[0]);
      p.form.EdtProcEps1 = plane[0];
      p.form.EdtProcEps2 = plane[1];
      p.form.EdtProcAlfa = "30";
      ButProcurarClick(p.model, p.form, p.form, p.form.LabelStatusELU, {});
      for (double v : {m.Forca, m.Mxx, m.Myy}) EXPECT_TRUE(std::isfinite(v)) << v;
      if (tendon_before_its_limit) {
        // The relative slack absorbs rounding in the summed forces; a section stressed to its full
        // limit can land a few bits above the bound.
        EXPECT_LE(std::abs(m.Forca), largest * (1 + 1e-12));
      }
    }
  }
  // Without this the test would also pass if every corner were refused and no force ever
  // calculated.
  EXPECT_GT(opened, 0);
}

// A pipe cannot seek: the file is read once, from its start (`--project <(cat FILE)`).
TEST(ProjectFile, OpensThroughAPipe) {
  const struct Case {
    std::string text;
    OpenResult result;
  } cases[] = {{ReadFile(kGoldenPath), OpenResult::Opened},
               {"not a project\n", OpenResult::NotAProjectFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The writer needs its own thread because a pipe holds a limited amount: writing the whole
    // text before anyone reads could block forever. Closing the write end gives the reader its end
    // of file; while it stays open, the reader would keep waiting.
    std::thread writer([&] {
      static_cast<void>(::write(ends[1], c.text.data(), c.text.size()));
      ::close(ends[1]);
    });
    Program p = Worked('.');
    // /dev/fd/N opens the read end of the pipe by name, so OpenProject gets a path it can read but
    // not rewind. Reading the signature and then reopening or seeking to the start would lose the
    // data already consumed.
    EXPECT_EQ(OpenProject(p.model, p.form, "/dev/fd/" + std::to_string(ends[0])), c.result);
    // The read end is closed only after the writer has finished, since writing to a pipe without a
    // reader raises SIGPIPE and would end the test program.
    writer.join();
    ::close(ends[0]);
    if (c.result == OpenResult::Opened) {
      EXPECT_EQ(p.form.PlanPolyg.Cell(PolygonColumn::X, 1), "-10");
    }
  }
}

TEST(ProjectFile, OpeningAMissingFileChangesNothing) {
  Program p = Worked('.');
  const Program before = p;
  EXPECT_THROW(OpenProject(p.model, p.form, TempPath("missing.txt")), FileError);
  // A directory exists but is no readable file, and it must fail in the same way as a missing
  // path.
  EXPECT_THROW(OpenProject(p.model, p.form, ::testing::TempDir()), FileError);
  ExpectSameState(p, before);
}

TEST(ProjectFile, ACellThatIsNotANumberStopsTheSaveAndKeepsTheOldFile) {
  const std::string folder = EmptyTempFolder();
  // The number near 1.8E308 can be parsed, but rounded to the 15 digits of a cell it exceeds the
  // largest double, so it could not be opened again. "1,5" fails because this window uses a point.
  for (const char* cell : {"abc", "", "1,5", "1.7976931348623157E308"}) {
    SCOPED_TRACE(cell);
    const std::string path = folder + "/kept.txt";
    WriteFile(path, "previous project");
    Program p;
    // Row 4 is the last bar, so the failure comes after much of the text has been built. The old
    // file survives only if the target is not touched before the whole text is ready.
    p.form.PlanArmPas.Cell(BarColumn::As, 4) = cell;
    EXPECT_THROW(GravaProjeto(p.model, p.form, path), ConversionError);
    EXPECT_EQ(ReadFile(path), "previous project");
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"kept.txt"});
  }
}

TEST(ProjectFile, AForceThatCannotBeReadBackStopsTheSave) {
  const std::string path = TempPath("kept.txt");
  WriteFile(path, "previous project");
  Program p;
  // Words after a number are ignored on a material line but not in a force: "12 kN" must stop the
  // save instead of producing a file that would be refused later.
  p.form.EdtELUMyy = "12 kN";
  EXPECT_THROW(GravaProjeto(p.model, p.form, path), ConversionError);
  EXPECT_EQ(ReadFile(path), "previous project");
}

TEST(ProjectFile, ASaveThatCannotBeWrittenGivesAMessageAndLosesNothing) {
  const Program p;
  const std::string parent = EmptyTempFolder();
  const std::string folder = parent + "/folder";
  fs::create_directories(folder);
  WriteFile(folder + "/inside.txt", "kept");
  // Two different failures: the target is an existing folder, which cannot be replaced by a file,
  // and the target's own folder does not exist. Both must surface as FileError naming the path the
  // user chose, not a temporary one.
  for (const std::string& target : {folder, parent + "/no-such-folder/project.txt"}) {
    SCOPED_TRACE(target);
    try {
      GravaProjeto(p.model, p.form, target);
      ADD_FAILURE() << "saved";
    } catch (const FileError& error) {
      EXPECT_THAT(error.what(), HasSubstr(target));
    }
    // Nothing beside the targets either: no temporary file is left behind.
    EXPECT_EQ(NamesIn(parent), std::vector<std::string>{"folder"});
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"inside.txt"});
  }
  EXPECT_EQ(ReadFile(folder + "/inside.txt"), "kept");
}

TEST(ProjectFile, RowsBeyondTheGridCountAsEmptyCells) {
  Program p;
  // The start-up section has four vertices, so row 5 is not in the table. It reads as an empty
  // cell, and the save stops with the same ConversionError as for an empty cell instead of reading
  // outside the grid.
  p.form.SpnPolyg = 5;  // spin edit ahead of its table
  EXPECT_THROW(ProjectText(p.model, p.form), ConversionError);
}

}  // namespace
}  // namespace flexiscan
