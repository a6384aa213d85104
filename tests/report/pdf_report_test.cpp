// The PDF of the report: a real PDF, tables run over pages with their header, and the command
// line's statuses, with no file left on an error.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "io/text_file.h"
#include "model/number_text.h"
#include "report/pdf_report.h"
#include "support.h"

namespace flexiscan::report {
namespace {

void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "flexiscan_report_tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives as long as the tests
}

// The text of each page, by pdftotext; empty when the tool is missing.
std::vector<std::string> PageTexts(const std::string& pdf_path) {
  const std::string text_path = pdf_path + ".txt";
  const std::string command = "pdftotext -layout '" + pdf_path + "' '" + text_path + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  std::vector<std::string> pages(1);
  for (char c : test::ReadFile(text_path)) {
    if (c == '\f') pages.emplace_back();
    else pages.back() += c;
  }
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(PdfReport, AThousandRowTableRunsOverPagesWithItsHeader) {
  EnsureGuiApplication();
  ReportContent content = NewReport({.project_file = "viga.txt", .title = "Teste", .date = "x"});
  Table table{.caption = "Tabela longa", .header = {"nome", "valor", "Cabeçalho"}};
  for (int i = 1; i <= 1000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "C%04d", i);
    table.rows.push_back({name, std::to_string(i * 7), "x"});
  }
  content.sections.push_back({.title = "Longa", .blocks = {table}});

  PdfLayoutInfo info;
  const std::string pdf = RenderPdfReport(content, &info);
  ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_EQ(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page>") + Count(pdf, "/Type /Page "),
            static_cast<size_t>(info.pages));
  // One header per page the table reaches: at 10 mm of rows per page a thousand rows need
  // more than a handful of pages.
  EXPECT_GT(info.pages, 10);
  EXPECT_EQ(info.table_headers, info.pages);

  const std::string path = ::testing::TempDir() + "longa.pdf";
  WritePdfReport(content, path);
  const std::vector<std::string> pages = PageTexts(path);
  if (pages.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  ASSERT_EQ(pages.size(), static_cast<size_t>(info.pages));
  // Every row once, in order; every page with the header, the project and its number; every
  // full page as many rows as the others.
  int next = 1;
  std::vector<int> rows_per_page;
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_EQ(Count(pages[p], "Cabeçalho"), 1u);
    EXPECT_NE(pages[p].find("viga.txt"), std::string::npos);
    EXPECT_NE(pages[p].find("Página " + std::to_string(p + 1) + " de " +
                            std::to_string(pages.size())),
              std::string::npos);
    int rows = 0;
    char name[16];
    for (;; ++next, ++rows) {
      std::snprintf(name, sizeof name, "C%04d", next);
      if (next > 1000 || pages[p].find(name) == std::string::npos) break;
    }
    rows_per_page.push_back(rows);
  }
  EXPECT_EQ(next, 1001);
  for (size_t p = 1; p + 1 < rows_per_page.size(); ++p) EXPECT_EQ(rows_per_page[p], rows_per_page[1]);
  EXPECT_LE(rows_per_page.back(), rows_per_page[1]);
}

TEST(PdfReport, AFileThatCannotBeWrittenIsNotLeft) {
  EnsureGuiApplication();
  const ReportContent content = NewReport({.title = "Teste"});
  const std::string path = ::testing::TempDir() + "nao-existe/relatorio.pdf";
  EXPECT_THROW(WritePdfReport(content, path), FileError);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RelatorioCli, StatusesAndTheFileWritten) {
  const std::string dir = ::testing::TempDir();
  const std::string csv = dir + "relatorio-combinacoes.csv";
  test::WriteFile(csv, "nome,tipo,N,Mxx,Myy\nleve,ELU,0,100,0\npesada,ELU,0,2000000,0\n");
  const std::string passing = dir + "relatorio-passa.csv";
  test::WriteFile(passing, "nome,tipo,N,Mxx,Myy\nleve,ELU,0,100,0\n");
  struct Case {
    std::string arguments;
    int status;
    bool written;
  };
  const Case cases[] = {
      {"--nd 100 --momcurv-nd 100 --els-n 10 --eps1 1 --eps2 -2", 0, true},
      {"--combinacoes " + passing, 0, true},
      {"--combinacoes " + csv, 3, true},
      {"--nd abc", 2, false},
      {"--combinacoes " + dir + "nao-existe.csv", 2, false},
      {"--wk-lim 0.2", 2, false},  // a setting of the check without its table
      {"--els-mxx 2500 --fissuracao-nbr --caa IV --protensao parcial --alfa-e 10 --eta1 1.4 "
       "--forma t",
       0, true},
      {"--els-mxx 2500 --caa IV", 2, false},  // a setting of the crack check without it
      {"--els-mxx 2500 --fissuracao-nbr --alfa-e 0", 1, false},
      {"--els-mxx 2500 --fissuracao-nbr --eta1 abc", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string pdf = dir + "relatorio.pdf";
    std::filesystem::remove(pdf);
    const test::CliResult r = test::RunCli("relatorio --pdf " + pdf + " " + c.arguments);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(std::filesystem::exists(pdf), c.written);
    if (c.written) {
      EXPECT_EQ(test::ReadFile(pdf).rfind("%PDF", 0), 0u);
    }
  }
  // Into a folder that does not exist: status 2, nothing there.
  const test::CliResult r = test::RunCli("relatorio --pdf " + dir + "nao-existe/r.pdf --nd 0");
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir + "nao-existe/r.pdf"));
}

// --fissuracao-nbr adds the NBR crack check to the service section and judges the design
// check's ELS rows by it; without it the report says nothing of it.
TEST(RelatorioCli, TheNbrCrackCheckOnlyWithItsOption) {
  const std::string dir = ::testing::TempDir();
  const std::string csv = dir + "relatorio-nbr.csv";
  test::WriteFile(csv, "nome,tipo,N,Mxx,Myy\nserviço,ELS,0,2500,0\n");
  const std::string pdf = dir + "relatorio-nbr.pdf";
  const std::string forces = "relatorio --pdf " + pdf + " --els-mxx 2500 --combinacoes " + csv;
  struct Case {
    std::string options;
    int status;  // a width of 0.26 mm fails CAA IV's 0.2 mm
    bool block;
  } cases[] = {{"", 0, false}, {" --fissuracao-nbr --caa IV", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const test::CliResult r = test::RunCli(forces + c.options);
    EXPECT_EQ(r.status, c.status) << r.err;
    std::string text;
    for (const std::string& page : PageTexts(pdf)) text += page;
    if (text.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const char* nbr : {"Fissuração — NBR 6118", "wk,NBR", "Tabela 13.4", "Acr (cm²)"})
      EXPECT_EQ(text.find(nbr) != std::string::npos, c.block) << nbr;
  }
}

// flexiscan-cli hands `relatorio` over to the report program beside the file it runs from: a
// link to it elsewhere still finds it, and a project read from a pipe reaches it unread.
TEST(RelatorioCli, RunsApartFromTheCommandLine) {
  const std::string dir = ::testing::TempDir();
  const std::filesystem::path link = dir + "relatorio-link/flexiscan-cli";
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::remove(link);
  std::filesystem::create_symlink(FLEXISCAN_CLI, link);
  const std::string project = dir + "relatorio-projeto.flexiscan";
  ASSERT_EQ(test::RunCli("save-default " + project).status, 0);
  struct Case {
    std::string program, arguments;
  };
  const Case cases[] = {
      {link.string(), "relatorio --nd 0"},
      {"cat " + project + " | " + FLEXISCAN_CLI, "--project /dev/stdin relatorio --nd 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string pdf = dir + "relatorio-apart.pdf";
    std::filesystem::remove(pdf);
    const test::CliResult r = test::RunProgram(c.program, c.arguments + " --pdf " + pdf);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(pdf + ": ", 0), 0u);
    EXPECT_EQ(test::ReadFile(pdf).rfind("%PDF", 0), 0u);
  }
}

}  // namespace
}  // namespace flexiscan::report

namespace flexiscan::report {
namespace {

// The JSON number after `"key": ` in a command's output.
double JsonNumber(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return std::nan("");
  return std::stod(json.substr(at + key.size() + 4));
}

// The cover names the project file by the SHA-256 of its bytes, as sha256sum computes it; the
// command the summary prints for an analysis, run in the project's folder, gives the numbers the
// report prints.
TEST(RelatorioCli, TheCoverNamesTheProjectAndItsCommandReproducesIt) {
  const std::string dir = ::testing::TempDir() + "relatorio-reproduz/";
  std::filesystem::create_directories(dir);
  const std::string project = dir + "pilar.flexiscan", pdf = dir + "relatorio.pdf";
  ASSERT_EQ(test::RunCli("save-default " + project).status, 0);
  const test::CliResult report = test::RunCli("--project " + project + " relatorio --pdf " + pdf +
                                              " --eps1 1 --eps2 -2 --alfa 30");
  ASSERT_EQ(report.status, 0) << report.err;
  const std::vector<std::string> pages = PageTexts(pdf);
  if (pages.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const test::CliResult digest = test::RunProgram("sha256sum", project);
  ASSERT_EQ(digest.status, 0);
  EXPECT_NE(pages[0].find(digest.out.substr(0, 64)), std::string::npos) << pages[0];

  const std::string arguments = "--project pilar.flexiscan solicitacoes --eps1 1 --eps2 -2 --alfa 30";
  EXPECT_NE(pages[0].find("flexiscan-cli " + arguments + "\n"), std::string::npos) << pages[0];
  const test::CliResult again =
      test::RunProgram("cd " + dir + " && " + FLEXISCAN_CLI, arguments + " --json");
  ASSERT_EQ(again.status, 0) << again.err;
  std::string text;
  for (const std::string& page : pages) text += page;
  for (const char* key : {"Forca", "Mxx", "Myy"}) {
    const double value = JsonNumber(again.out, key);
    ASSERT_TRUE(std::isfinite(value)) << key;
    EXPECT_NE(text.find(" " + FormatGeneral(value, 5, '.') + " "), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace flexiscan::report
