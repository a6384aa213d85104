// `flexiscan-cli verificar`, run as a separate process: the table, the JSON and the statuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "support.h"

namespace flexiscan {
namespace {

using test::Lines;
using test::RunCli;

// A CSV in the test's temporary folder; returns its path.
std::string Csv(const std::string& name, const std::string& text) {
  // The name gets no prefix here, so each table in this file needs a name of its own.
  const std::string path = ::testing::TempDir() + name;
  test::WriteFile(path, text);
  return path;
}

// These are 17 columns. A row with fewer values still has to keep all its separators, and --caa
// appends its columns after the last one.
constexpr const char* kHeader =
    "nome,tipo,N,Mxx,Myy,verificado,motivo,utilizacao,NR,MRxx,MRyy,Angulo,Eps1,Eps2,wk_max,"
    "ELS-F,ELS-D";

// Status 0 means that every row passed and 3 that at least one failed. The passing table shows
// both: its ELS row is accepted with a crack limit of 1 and fails with a limit of 0.
TEST(VerificarCli, ExitStatusSaysWhetherEveryRowPasses) {
  const std::string passing = Csv("passing.csv",
                                  "nome,tipo,N,Mxx,Myy\r\n"
                                  "a,ELU,0,1000,0\r\n"
                                  "b,ELS,0,500,0\r\n");
  // This table also differs in form: ';' as separator, headings in another order and case, a
  // decimal comma and a quoted name that holds a comma. The output must come back in the fixed
  // column order with decimal points.
  const std::string failing = Csv("failing.csv",
                                  "Tipo;NOME;n;mxx;myy\n"
                                  "ELU;\"x, y\";0;1000,5;0\n"
                                  "ELU;longe;5000;0;0\n");
  struct Case {
    std::string arguments;
    int status;
    std::vector<std::string> verdicts;  // the verificado column, row by row
  } cases[] = {
      {"verificar --combinacoes " + passing + " --wk-lim 1", 0, {"sim", "sim"}},
      {"verificar --combinacoes " + passing + " --wk-lim 0", 3, {"sim", "nao"}},
      {"verificar --combinacoes " + failing, 3, {"sim", "nao"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const test::CliResult r = RunCli(c.arguments);
    EXPECT_EQ(r.status, c.status) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // This has to stop the test on a mismatch, because the loop below indexes one line per verdict
    // after the header.
    ASSERT_EQ(lines.size(), c.verdicts.size() + 1);
    EXPECT_EQ(lines[0], kHeader);
    // The commas around the verdict make it match a whole field and not part of a name or reason.
    for (size_t i = 0; i < c.verdicts.size(); ++i)
      EXPECT_NE(lines[i + 1].find("," + c.verdicts[i] + ","), std::string::npos) << lines[i + 1];
  }
  // The name with the separator stays one quoted field; the reason is the check's.
  const std::vector<std::string> lines = Lines(RunCli("verificar --combinacoes " + failing).out);
  // The input 1000,5 is written as 1000.5. The two commas after "sim" enclose the empty reason of
  // a row that passes.
  EXPECT_EQ(lines[1].rfind("\"x, y\",ELU,0,1000.5,0,sim,,", 0), 0u) << lines[1];
  // Seven filled fields and ten empty ones make up the 17 columns.
  EXPECT_EQ(lines[2], "longe,ELU,5000,0,0,nao,Nd fora dos limites,,,,,,,,,,");
}

TEST(VerificarCli, DecimalCommaAndJson) {
  const std::string csv = Csv("json.csv", "nome,tipo,N,Mxx,Myy\nu,ELU,100,0,0\ns,ELS,0,500,0\n");
  const std::vector<std::string> lines =
      Lines(RunCli("--decimal-comma verificar --wk-lim 1 --combinacoes " + csv).out);
  ASSERT_EQ(lines.size(), 3u);
  // With a decimal comma the separator becomes ';', so the header has no comma left.
  EXPECT_EQ(lines[0].find(','), std::string::npos);
  EXPECT_EQ(lines[1].rfind("u;ELU;100;0;0;sim;;0;", 0), 0u) << lines[1];

  const test::CliResult r = RunCli("verificar --json --wk-lim 1 --exigir ELS-D --combinacoes " + csv);
  EXPECT_EQ(r.status, 3);  // the cracked service row fails decompression
  const nlohmann::json rows = nlohmann::json::parse(r.out).at("combinacoes");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("verificado"), true);
  EXPECT_EQ(rows[0].at("utilizacao"), 0.0);
  // Results that do not apply to a row's type are null, not zero or false: the ELU row has no
  // crack values, and the ELS row further down has no utilizacao.
  EXPECT_TRUE(rows[0].at("wk_max").is_null());
  EXPECT_TRUE(rows[0].at("ELS-F").is_null());
  EXPECT_EQ(rows[1].at("verificado"), false);
  EXPECT_EQ(rows[1].at("ELS-D"), false);
  EXPECT_EQ(rows[1].at("motivo"), "ELS-D não atendido");
  EXPECT_TRUE(rows[1].at("utilizacao").is_null());
}

TEST(VerificarCli, RefusalsAndErrors) {
  const std::string good = Csv("good.csv", "nome,tipo,N,Mxx,Myy\na,ELS,0,100,0\n");
  test::ExpectRefused("verificar --wk-lim -1 --combinacoes " + good,
                      "wk,lim deve ser um número não negativo (mm)\n");
  const std::string bad_type = Csv("bad_type.csv", "nome,tipo,N,Mxx,Myy\na,ELX,0,100,0\n");
  const test::CliResult r = RunCli("verificar --combinacoes " + bad_type);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("linha 2, coluna 2: "), std::string::npos) << r.err;
  for (const std::string& arguments :
       {std::string("verificar"), "verificar --combinacoes " + ::testing::TempDir() + "missing.csv",
        "verificar --modo outro --combinacoes " + good,
        "verificar --exigir ELS-X --combinacoes " + good})
    test::ExpectUsageError(arguments);
}

// Names come from anyone's spreadsheet: on stdout they are neither formulas nor terminal
// commands, and no number is written as "INF" or "NAN".
TEST(VerificarCli, NamesAreMadeSafeAndNumbersWithoutValueLeftEmpty) {
  const std::string long_name(300, 'a');
  // The rows hold a name that starts like a formula, a name with an escape sequence, a
  // text-direction mark and a bell, and moments of 1.7e308. Those are finite, but adding or
  // squaring them overflows a double.
  const std::string csv = Csv("hostile.csv",
                              "nome,tipo,N,Mxx,Myy\n"
                              "=cmd,ELU,0,1000,0\n"
                              "\"\x1B[31m\u202Ex\x07\",ELU,0,1000,0\n"
                              "b,ELU,800,1.7e308,1.7e308\n");
  const test::CliResult r = RunCli("verificar --combinacoes " + csv);
  EXPECT_EQ(r.status, 3);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  // The leading apostrophe makes a spreadsheet take the name as text.
  EXPECT_EQ(lines[1].rfind("'=cmd,ELU,0,1000,0,sim,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("\\x1B[31m\\u{202E}x\\x07,ELU,", 0), 0u) << lines[2];
  // The whole output is searched, so a heading, name or reason containing one of these words would
  // fail here as well.
  for (const char* word : {"INF", "inf", "NAN", "nan"}) EXPECT_EQ(r.out.find(word), std::string::npos);
  EXPECT_EQ(r.err.find('\x1B'), std::string::npos);
  // The summary quotes the worst row's name, cut to 200 characters.
  const test::CliResult one = RunCli(
      "verificar --combinacoes " + Csv("long.csv", "nome,tipo,N,Mxx,Myy\n" + long_name + ",ELU,0,1e9,0\n"));
  // The ellipsis comes on top of the 200 characters kept, and the next check makes sure that the
  // full 300 do not appear.
  EXPECT_NE(one.err.find("(" + std::string(200, 'a') + "…)"), std::string::npos) << one.err;
  EXPECT_EQ(one.err.find(long_name), std::string::npos);

  const test::CliResult json = RunCli("verificar --json --combinacoes " + csv);
  EXPECT_EQ(json.status, 3);
  const nlohmann::json rows = nlohmann::json::parse(json.out).at("combinacoes");
  // Parsing must give back the exact name, so JSON output may escape characters but not replace
  // them as the table does.
  EXPECT_EQ(rows[1].at("nome"), "\x1B[31m\u202Ex\x07");  // the name itself, escaped in the text
  for (const std::string raw : {"\x1B", "\x07", "\u202E", "Infinity", "inf", "NaN"})
    EXPECT_EQ(json.out.find(raw), std::string::npos) << raw;
}

// A folder is refused as --project refuses it.
TEST(VerificarCli, AFolderIsNoTable) {
  const std::string folder = ::testing::TempDir() + "verificar_folder";
  std::filesystem::create_directories(folder);
  const test::CliResult r = RunCli("verificar --combinacoes " + folder);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // The reason is taken from strerror, so the expected text follows the platform's own wording for
  // EISDIR.
  EXPECT_EQ(r.err, "Não foi possível ler o arquivo '" + folder + "': " + std::strerror(EISDIR) + "\n");
  EXPECT_EQ(RunCli("--project " + folder + " elu").err, r.err);
}

// --caa judges the ELS rows on the NBR crack check and adds its two columns; its other
// options need it.
TEST(VerificarCli, TheExposureClassAddsTheNbrColumns) {
  const std::string table = Csv("nbr.csv",
                                "nome,tipo,N,Mxx,Myy\n"
                                "a,ELU,0,1000,0\n"
                                "b,ELS,0,1500,0\n");
  const test::CliResult r = RunCli("verificar --combinacoes " + table + " --caa IV");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(kHeader) + ",wk_nbr,wk_lim");
  // The ELU row leaves both added columns empty, while the ELS row ends in 0.2, the limit that
  // class IV brings when --wk-lim is not given.
  EXPECT_EQ(lines[1].substr(lines[1].size() - 2), ",,");
  EXPECT_EQ(lines[2].substr(lines[2].size() - 4), ",0.2");

  const nlohmann::json j =
      nlohmann::json::parse(RunCli("verificar --json --combinacoes " + table + " --caa IV --wk-lim 0.01").out);
  // An explicit --wk-lim takes the place of the class's limit, and at 0.01 the same row that
  // passed above now fails.
  EXPECT_EQ(j["combinacoes"][1]["wk_lim"].get<double>(), 0.01);
  EXPECT_EQ(j["combinacoes"][1]["motivo"], "wk,NBR > wk,lim");
  test::ExpectUsageError("verificar --combinacoes " + table + " --protensao parcial");
}

}  // namespace
}  // namespace flexiscan
