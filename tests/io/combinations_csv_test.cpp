// The load-combination table in CSV: what spreadsheets write, what is refused and where.
#include "io/combinations_csv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace flexiscan {
namespace {

constexpr CombinationType ELU = CombinationType::ELU;
constexpr CombinationType ELS = CombinationType::ELS;

void ExpectTable(const Combinations& actual, const Combinations& expected) {
  // A failed ASSERT leaves only this helper, before the loop can index past the shorter table; the
  // calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(actual[i].nome, expected[i].nome);
    EXPECT_EQ(actual[i].tipo, expected[i].tipo);
    // Numbers are compared exactly, with no tolerance. Since -0.0 equals 0.0, the sign of a zero
    // is not checked.
    EXPECT_EQ(actual[i].N, expected[i].N);
    EXPECT_EQ(actual[i].Mxx, expected[i].Mxx);
    EXPECT_EQ(actual[i].Myy, expected[i].Myy);
  }
}

TEST(ReadCombinationsCsv, ReadsWhatSpreadsheetsWrite) {
  // Fields are matched to the heading, not to a position: under " MYY ;Obs; nome;TIPO;mxx;n" the
  // row "3,5;x;c1; elu ;2.25;-1e3" gives Myy 3.5, Mxx 2.25 and N -1000, and Obs is dropped. Blanks
  // around an unquoted field are removed, but those inside quotes are kept. A row whose fields are
  // all blank is skipped, while an empty name in a filled row is accepted.
  const struct Case {
    const char* what;
    std::string text;
    Combinations rows;
  } cases[] = {
      {"plain, with commas",
       "nome,tipo,N,Mxx,Myy\nc1,ELU,100,20.5,-3\nc2,ELS,0,0,0\n",
       {{"c1", ELU, 100, 20.5, -3}, {"c2", ELS, 0, 0, 0}}},
      {"byte-order mark, CR LF, no final line end",
       "\xEF\xBB\xBFnome,tipo,N,Mxx,Myy\r\nc1,els,1,2,3\r\nc2,Elu,4,5,6",
       {{"c1", ELS, 1, 2, 3}, {"c2", ELU, 4, 5, 6}}},
      {"lone CR line ends", "nome,tipo,N,Mxx,Myy\rc1,ELU,1,2,3\r", {{"c1", ELU, 1, 2, 3}}},
      {"any order and case, an ignored column, ';' with both decimal marks",
       " MYY ;Obs; nome;TIPO;mxx;n\n3,5;x;c1; elu ;2.25;-1e3\n",
       {{"c1", ELU, -1000, 2.25, 3.5}}},
      {"tab, decimal comma, inner blank of a name kept",
       "nome\ttipo\tN\tMxx\tMyy\n c 1 \tELS\t1,5\t-2.5E+2\t0.75\n",
       {{"c 1", ELS, 1.5, -250, 0.75}}},
      {"quoted fields keep separators, doubled quotes, blanks and line breaks",
       "nome,tipo,N,Mxx,Myy\n\"a, \"\"b\"\"\",ELU,1,2,3\n  \" x \" ,\"ELS\",\"4\",5,6\n"
       "\"l1\r\nl2\",ELU,7,8,9\n",
       {{"a, \"b\"", ELU, 1, 2, 3}, {" x ", ELS, 4, 5, 6}, {"l1\r\nl2", ELU, 7, 8, 9}}},
      {"blank lines before, between and after",
       "\n  \nnome,tipo,N,Mxx,Myy\n\nc1,ELU,1,2,3\n \t \nc2,ELU,4,5,6\n\n",
       {{"c1", ELU, 1, 2, 3}, {"c2", ELU, 4, 5, 6}}},
      {"blank lines of a tab-separated table",
       "nome\ttipo\tN\tMxx\tMyy\n\t\t\t\t\nc\tELU\t1\t2\t3",
       {{"c", ELU, 1, 2, 3}}},
      {"empty rows of a sheet",
       ";;;;\nnome;tipo;N;Mxx;Myy\n; ;;;\nc;ELU;1;2;3\n;;;;\n",
       {{"c", ELU, 1, 2, 3}}},
      {"exponents",
       "nome,tipo,N,Mxx,Myy\nc,ELU,1.5E-7,-2e+3,+4.25e1\n",
       {{"c", ELU, 1.5e-7, -2e3, 42.5}}},
      {"empty name, trailing separators, short row of an ignored last column",
       "nome,tipo,N,Mxx,Myy,obs,\n,ELU,1,2,3,,\nc,ELS,4,5,6\nd,ELS,7,8,9,,,\n",
       {{"", ELU, 1, 2, 3}, {"c", ELS, 4, 5, 6}, {"d", ELS, 7, 8, 9}}},
      {"UTF-8 name",
       "nome;tipo;N;Mxx;Myy\nCombinação 1;ELU;1;2;3\n",
       {{"Combinação 1", ELU, 1, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Catching the error here turns an unexpected refusal into a failure that shows its message,
    // and the remaining cases still run.
    try {
      ExpectTable(ReadCombinationsCsv(c.text), c.rows);
    } catch (const CombinationsCsvError& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

TEST(ReadCombinationsCsv, RefusesNamingLineAndColumn) {
  const std::string header = "nome,tipo,N,Mxx,Myy\n";
  // Columns in the messages count fields from 1, not characters. Something missing is reported one
  // past the last field present: a header of four fields gives column 5. An unquoted decimal comma
  // splits its number, so "c1,ELU,1,5,2,3" has a sixth field under a five-column header, whereas
  // "1,5" in quotes stays one field and is refused as a number. A field after a quoted line break
  // is reported on the line where it stands itself.
  const struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"nome,tipo,N,Myy\nc,ELU,1,2\n", "linha 1, coluna 5: falta a coluna 'Mxx'"},
      {"\n \r\nnome;tipo;N;Mxx\n", "linha 3, coluna 5: falta a coluna 'Myy'"},
      {"nome,N,tipo,n,Mxx,Myy\n", "linha 1, coluna 4: coluna 'N' repetida"},
      {header + "c1,ELU,1,2,3\nc2,ELU,1\n", "linha 3, coluna 4: faltam valores"},
      {header + "c1\n", "linha 2, coluna 2: faltam valores"},
      {header + "\"\",,,,\n", "linha 2, coluna 2: tipo '' desconhecido (use ELU ou ELS)"},
      {header + "c1,XYZ,1,2,3\n", "linha 2, coluna 2: tipo 'XYZ' desconhecido (use ELU ou ELS)"},
      {header + "c1, ,1,2,3\n", "linha 2, coluna 2: tipo '' desconhecido (use ELU ou ELS)"},
      {header + "c1,ELU,1,abc,3\n", "linha 2, coluna 4: 'abc' não é um número válido"},
      {header + "c1,ELU,,2,3\n", "linha 2, coluna 3: '' não é um número válido"},
      {header + "c1,ELU,\"1,5\",2,3\n", "linha 2, coluna 3: '1,5' não é um número válido"},
      {"nome;tipo;N;Mxx;Myy\nc;ELU;1.000,5;2;3\n",
       "linha 2, coluna 3: '1.000,5' não é um número válido"},
      {header + "c,ELU,1,nan,3\n", "linha 2, coluna 4: 'nan' não é um número válido"},
      {header + "c,ELU,1,2,1e999\n", "linha 2, coluna 5: '1e999' não é um número válido"},
      {header + "c1,ELU,1,5,2,3\n", "linha 2, coluna 6: valor além das colunas do cabeçalho"},
      {header + "\"a\"b,ELU,1,2,3\n",
       "linha 2, coluna 1: texto depois das aspas que fecham o campo"},
      {header + "c1,ELU,1,2,3\n\"abc,ELU,1,2,3\n", "linha 3, coluna 1: aspas sem fechamento"},
      {"", "linha 1, coluna 1: a tabela não tem combinações"},
      {"\xEF\xBB\xBF", "linha 1, coluna 1: a tabela não tem combinações"},
      {" \n\n", "linha 3, coluna 1: a tabela não tem combinações"},
      {header, "linha 2, coluna 1: a tabela não tem combinações"},
      {"nome,tipo,N,Mxx,Myy\r\n\r\n  ", "linha 4, coluna 1: a tabela não tem combinações"},
      // Lines are counted across CR LF, lone CR and quoted line breaks.
      {"nome,tipo,N,Mxx,Myy\r\n\r\nc,ELU,1,2,z\r\n",
       "linha 3, coluna 5: 'z' não é um número válido"},
      {"nome,tipo,N,Mxx,Myy\r\rc,ELU,1,2,z", "linha 3, coluna 5: 'z' não é um número válido"},
      {header + "\"a\nb\",ELU,x,2,3\n", "linha 3, coluna 3: 'x' não é um número válido"},
      // A spreadsheet saving in Windows-1252 or UTF-16 instead of UTF-8.
      {"nome;tipo;N;Mxx;Myy\nCombina\xE7\xE3o;ELU;1;2;3\n",
       "linha 2, coluna 1: o nome não está em UTF-8; salve o arquivo como CSV UTF-8"},
      {header + "\xC3\xA7\xC3,ELU,1,2,3\n",
       "linha 2, coluna 1: o nome não está em UTF-8; salve o arquivo como CSV UTF-8"},
      {header + "\xC0\xAF,ELU,1,2,3\n",
       "linha 2, coluna 1: o nome não está em UTF-8; salve o arquivo como CSV UTF-8"},
      {"\xFF\xFEn\0o\0", "linha 1, coluna 1: o arquivo está em UTF-16; salve-o como CSV UTF-8"},
      // A field quoted in the message is cut and made safe for the terminal.
      {header + "c,ELU,1," + std::string(300, '9') + "x,3\n",
       "linha 2, coluna 4: '" + std::string(200, '9') + "…' não é um número válido"},
      {header + "c,\x1B[2J,1,2,3\n",
       "linha 2, coluna 2: tipo '\\x1B[2J' desconhecido (use ELU ou ELS)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadCombinationsCsv(c.text);
      // Reached only when nothing was thrown. ADD_FAILURE records the failure without throwing, so
      // the handler below does not run for it.
      ADD_FAILURE() << "accepted";
    } catch (const CombinationsCsvError& error) {
      // The whole message is compared, so a change of wording or position in the reader has to be
      // repeated in the table above.
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// A row read field by field: a line of a hundred thousand separators is one blank row, or one
// row with as many empty trailing fields.
TEST(ReadCombinationsCsv, TakesLinesOfManySeparators) {
  const std::string separators(100000, ',');
  // The first line is blank because all its fields are empty. In the last row the surplus fields
  // are accepted for the same reason; a filled field beyond the header is refused, as the test
  // above shows.
  ExpectTable(ReadCombinationsCsv(separators + "\nnome,tipo,N,Mxx,Myy\nc,ELU,1,2,3" + separators),
              {{"c", ELU, 1, 2, 3}});
}

// A name that begins with '=', '+', '-', '@' or a tab gets an apostrophe in front, while "a=b"
// stays as it is because the sign is not first. Quoting applies to the result, so the apostrophe
// of "=a,b" ends up inside the quotes.
TEST(CsvTextField, KeepsSpreadsheetsFromRunningNamesAsFormulas) {
  const struct Case {
    std::string text, field;
  } cases[] = {
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "'\tx"},
      {"a=b", "a=b"},
      {"", ""},
      {"=a,b", "\"'=a,b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvTextField(c.text, ','), c.field) << c.text;
}

TEST(WriteCombinationsCsv, QuotesOnlyWhatNeedsIt) {
  // Whether a field is quoted depends on the separator in use: "a,b" needs quotes with ',' but not
  // with ';'. Quotes within the text are doubled. Blanks or tabs at either end also call for
  // quotes, since the reader strips them from unquoted fields, but a blank in the middle does not.
  const struct Case {
    std::string text;
    char separator;
    std::string field;
  } cases[] = {
      {"abc", ',', "abc"},
      {"a b", ',', "a b"},
      {"", ',', ""},
      {"a,b", ',', "\"a,b\""},
      {"a,b", ';', "a,b"},
      {"a;b", ';', "\"a;b\""},
      {"a\tb", '\t', "\"a\tb\""},
      {"a\tb", ',', "a\tb"},
      {"diz \"oi\"", ';', "\"diz \"\"oi\"\"\""},
      {" a", ',', "\" a\""},
      {"a\t", ';', "\"a\t\""},
      {"a\nb", ',', "\"a\nb\""},
      {"a\rb", ',', "\"a\rb\""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.text, c.separator), c.field) << c.text;

  // Numbers are written with up to 15 significant digits, so 123456789012345678 becomes
  // 1.23456789012346E17.
  const Combinations rows = {{"c1", ELU, 1.5, -2, 0.25},
                             {"a,b", ELS, 1.5e-7, 123456789012345678.0, 0}};
  EXPECT_EQ(WriteCombinationsCsv(rows, false),
            "nome,tipo,N,Mxx,Myy\n"
            "c1,ELU,1.5,-2,0.25\n"
            "\"a,b\",ELS,1.5E-7,1.23456789012346E17,0\n");
  // The decimal comma brings ';' as separator, and so the name "a,b" loses its quotes.
  EXPECT_EQ(WriteCombinationsCsv(rows, true),
            "nome;tipo;N;Mxx;Myy\n"
            "c1;ELU;1,5;-2;0,25\n"
            "a,b;ELS;1,5E-7;1,23456789012346E17;0\n");
}

// The value a 15-digit decimal gives back, by the C library's own conversions.
double To15Digits(double value) {
  // The longest result has 22 characters: a sign, 15 digits, the point, and 'e' with its sign and
  // three digits. With the terminating zero it fits easily.
  char text[40];
  // One digit before the point and 14 after it make 15 significant digits.
  std::snprintf(text, sizeof text, "%.14e", value);
  return std::strtod(text, nullptr);
}

TEST(WriteCombinationsCsv, ReadsBackWhatItWrote) {
  // Several values need more than 15 digits and cannot return unchanged: 0.1 + 0.2 comes back as
  // 0.3, and 1e15 + 1 as 1e15. The names cover separators, quotes, outer blanks and all three
  // kinds of line break. "=1+1" and "-x" must return without any added apostrophe.
  const Combinations rows = {
      {"ELU 1", ELU, 1.0 / 3, -2.0 / 7, 1e-300},
      {"a;b, \"c\"", ELS, 123456.789012345678, -9.87654321e22, -0.0},
      {" blank around\t", ELU, 0.1 + 0.2, 2.5e-6, 1e15 + 1},
      {"two\r\nlines\rand\nmore", ELS, -1, 1e-5, 7.25},
      {"", ELU, 0, 0, 0},
      {"Combinação", ELS, 6.02214076e23, -1.602176634e-19, 299792458},
      {"=1+1", ELU, 1, 2, 3},
      {"-x", ELU, 1, 2, 3},
  };
  for (const bool decimal_comma : {false, true}) {
    SCOPED_TRACE(decimal_comma ? "decimal comma" : "decimal point");
    Combinations expected = rows;
    // Only the numbers are rounded for the comparison; names and types have to survive exactly.
    for (Combination& row : expected)
      for (double* value : {&row.N, &row.Mxx, &row.Myy}) *value = To15Digits(*value);
    // Reader and writer are tested as a pair, and the reader is not told which decimal mark was
    // used: it has to work that out from the text.
    ExpectTable(ReadCombinationsCsv(WriteCombinationsCsv(rows, decimal_comma)), expected);
  }
}

}  // namespace
}  // namespace flexiscan
