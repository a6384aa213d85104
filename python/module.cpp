// `import flexiscan`: the analyses of the command line for Python. A Section is a project (the
// model and the form); every function runs the command's handler on a copy of it with Python's
// lock released and returns the command's JSON tree as dicts, lists and NumPy arrays.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "io/text_file.h"
#include "model/combinations.h"
#include "model/number_text.h"
#include "python/analyses.h"
#include "python/project.h"

namespace py = pybind11;

namespace flexiscan::python {

namespace {

// ---- Refusals ---------------------------------------------------------------------------------

// The exception types, created once with the module and kept for its whole life.
PyObject* refused_type = nullptr;
PyObject* file_error_type = nullptr;

// An empty string in a Refusal means that the attribute does not apply, and Python sees that as
// None.
py::object NoneIfEmpty(const std::string& text) {
  return text.empty() ? py::object(py::none()) : py::object(py::str(text));
}

// Builds the exception object by calling its type, hangs the cell's details on it and leaves it as
// Python's current error, which is what pybind11 expects of a translator. The borrowed wrapper
// adds its own reference to the type, so its destruction does not take away the one kept in
// refused_type.
void RaiseRefused(const Refusal& refusal) {
  py::object error = py::reinterpret_borrow<py::object>(refused_type)(refusal.what());
  error.attr("table") = NoneIfEmpty(refusal.table);
  // Rows count from 1, so 0 is free to mean that no row is at fault.
  error.attr("row") = refusal.row ? py::object(py::int_(refusal.row)) : py::object(py::none());
  error.attr("column") = NoneIfEmpty(refusal.column);
  error.attr("field") = NoneIfEmpty(refusal.field);
  PyErr_SetObject(refused_type, error.ptr());
}

// Rethrows the exception to find out its type. Whatever is not caught here leaves the function
// again, and pybind11 then offers it to its other translators, which is how the type_error and
// value_error thrown in this module become TypeError and ValueError.
void TranslateErrors(std::exception_ptr exception) {
  try {
    if (exception) std::rethrow_exception(exception);
  } catch (const Refusal& refusal) {
    RaiseRefused(refusal);
  } catch (const FileError& error) {
    PyErr_SetString(file_error_type, error.what());
  }
}

// ---- JSON to Python ---------------------------------------------------------------------------

py::object ToPython(const nlohmann::json& value) {
  // Creates Python objects, so it may run only with Python's lock held; the callers therefore use
  // it on the value Unlocked returns and never inside the analysis.
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return py::none();
    case nlohmann::json::value_t::boolean:
      return py::bool_(value.get<bool>());
    case nlohmann::json::value_t::number_integer:
      return py::int_(value.get<long long>());
    // Counts stored from a std::size_t have this kind of their own; read as long long, a value
    // above 2^63 - 1 would not survive.
    case nlohmann::json::value_t::number_unsigned:
      return py::int_(value.get<unsigned long long>());
    case nlohmann::json::value_t::number_float:
      return py::float_(value.get<double>());
    case nlohmann::json::value_t::string:
      return py::str(value.get<std::string>());
    case nlohmann::json::value_t::array: {
      py::list list;
      for (const nlohmann::json& item : value) list.append(ToPython(item));
      return list;
    }
    case nlohmann::json::value_t::object: {
      py::dict dict;
      // The default nlohmann::json keeps its keys sorted, so the dict, which keeps insertion
      // order, lists them alphabetically and not in the order they were written.
      for (const auto& [key, item] : value.items()) dict[py::str(key)] = ToPython(item);
      return dict;
    }
    // Leaves binary and discarded values, which have no counterpart among the types above, as
    // None.
    default:
      return py::none();
  }
}

// One member of every object of `objects` as an array: float64 for numbers (NaN where one is
// null), int64 for whole numbers, bool for verdicts, object (str, None) otherwise.
py::object Column(const nlohmann::json& objects, const std::string& key) {
  // One pass over the objects rules out the types that do not fit. The values 1, null, 2.5 rule
  // out integers but not numbers and give float64 with NaN in the middle; true, null rules out all
  // three and gives an object array.
  bool all_integers = true, all_numbers = true, all_booleans = true;
  for (const nlohmann::json& object : objects) {
    // `at` throws when the member is absent, so every object needs the members of the first one,
    // whose keys Columns goes through.
    const nlohmann::json& v = object.at(key);
    all_integers = all_integers && v.is_number_integer();
    all_numbers = all_numbers && (v.is_number() || v.is_null());
    all_booleans = all_booleans && v.is_boolean();
  }
  const auto size = static_cast<py::ssize_t>(objects.size());
  // is_number_integer is true for unsigned values as well, so counts and signed numbers share this
  // branch. A single null sends the column on to float64, because int64 has no value for a gap.
  if (all_integers) {
    py::array_t<long long> array(size);
    auto out = array.mutable_unchecked<1>();
    for (py::ssize_t i = 0; i < size; ++i) out(i) = objects[i].at(key).get<long long>();
    return array;
  }
  if (all_numbers && !all_booleans) {
    py::array_t<double> array(size);
    auto out = array.mutable_unchecked<1>();
    for (py::ssize_t i = 0; i < size; ++i) {
      const nlohmann::json& v = objects[i].at(key);
      // A column of nothing but nulls also ends here and is all NaN, even if the same member holds
      // text in another table.
      out(i) = v.is_null() ? std::nan("") : v.get<double>();
    }
    return array;
  }
  // Text, mixed values and verdicts go through a list and NumPy's own constructor. The dtype is
  // given explicitly: bool would turn None into False, so it is used only when every value is a
  // boolean, and NumPy is not left to choose a fixed-width string type for names.
  py::list values;
  for (const nlohmann::json& object : objects) values.append(ToPython(object.at(key)));
  return py::module_::import("numpy").attr("array")(
      values, py::arg("dtype") = all_booleans ? "bool" : "object");
}

// A list of objects with the same members as a dict of arrays, one per member: a table that
// pandas.DataFrame takes as it is.
py::dict Columns(const nlohmann::json& objects) {
  py::dict columns;
  // Without a first object there are no keys to take, so an empty table becomes a dict without
  // columns, not one with empty columns.
  if (objects.empty()) return columns;
  for (const auto& [key, unused] : objects.front().items())
    columns[py::str(key)] = Column(objects, key);
  return columns;
}

// ---- Python to the core -----------------------------------------------------------------------

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// An N×columns table from an array or nested lists; None or an empty one has no rows.
NumberTable TableOf(const py::object& rows, std::size_t columns, const char* name) {
  NumberTable table{columns, {}};
  if (rows.is_none()) return table;
  // `ensure` returns an empty handle and clears Python's error when the conversion fails, so the
  // message below can name the table. The flags of DoubleArray accept integers and other layouts
  // by conversion and give one contiguous block stored row by row.
  const DoubleArray array = DoubleArray::ensure(rows);
  if (!array) throw py::type_error(std::string(name) + ": expected an array of numbers");
  // Tested before the shape, because an empty list becomes a one-dimensional array of size 0 and
  // would fail the test for two dimensions.
  if (array.size() == 0) return table;
  // The number of dimensions comes first since shape(1) throws on a one-dimensional array. A
  // single vertex therefore has to be written [[0, 0]]; [0, 0] is refused.
  if (array.ndim() != 2 || static_cast<std::size_t>(array.shape(1)) != columns)
    throw py::value_error(std::string(name) + ": expected an N x " + std::to_string(columns) +
                          " array");
  // The values stay flat in row order: two vertices are stored as x0, y0, x1, y1, the layout
  // ArrayOf copies back.
  table.values.assign(array.data(), array.data() + array.size());
  return table;
}

// The inverse of TableOf. The result is a fresh array, so writing into it in Python leaves the
// section as it was, and a table without rows keeps its width, as in shape (0, 3).
py::array_t<double> ArrayOf(const NumberTable& table) {
  py::array_t<double> array(
      {static_cast<py::ssize_t>(table.rows()), static_cast<py::ssize_t>(table.columns)});
  std::copy(table.values.begin(), table.values.end(), array.mutable_data());
  return array;
}

// Marked noreturn so that Member and Force may end with a call to it instead of a return value.
// The row counts from 1, and the same number goes into the message and into the attribute.
[[noreturn]] void RefuseCell(std::size_t row, const char* column, const std::string& why) {
  Refusal refusal("linha " + std::to_string(row) + ", coluna " + column + ": " + why);
  refusal.table = "combinations";
  refusal.row = static_cast<int>(row);
  refusal.column = column;
  throw refusal;
}

// The member `key` of a row, its name in any case, as the CSV's header takes it.
py::object Member(const py::dict& record, const char* key, std::size_t row) {
  // Both names are put in lower case before they are compared, so "mxx" matches "Mxx". The detour
  // through unsigned char is needed because tolower is undefined for negative values, which the
  // bytes of accented letters can be where char is signed.
  std::string wanted = key;
  for (char& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [name, value] : record) {
    // A key that is not a string is compared by its str() and does not stop the search. When two
    // keys differ only in case, the first one in the dict's order is taken.
    std::string text = py::str(name);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The loop yields handles without ownership, so the value needs a reference of its own to
    // outlive it.
    if (text == wanted) return py::reinterpret_borrow<py::object>(value);
  }
  RefuseCell(row, key, "falta a coluna '" + std::string(key) + "'");
}

double Force(const py::dict& record, const char* key, std::size_t row) {
  const py::object value = Member(record, key, row);
  // The text is taken before the conversion is tried, so that the refusal at the end can quote the
  // value whatever made it fail.
  const std::string text = py::str(value);
  try {
    // Text is parsed with a decimal point whatever separator the project shows; every other value
    // goes through Python's conversion to float, which takes integers and NumPy scalars too.
    if (py::isinstance<py::str>(value)) return ParseNumber(text, '.');
    const double number = py::cast<double>(value);
    // NaN, which pandas puts in an empty cell, and infinity fall through to the refusal below, as
    // do both kinds of failed conversion.
    if (std::isfinite(number)) return number;
  } catch (const ConversionError&) {
  } catch (const py::cast_error&) {
  }
  // The exception is built only for its message, so that a value of any type is refused in the
  // words used for text that is not a number.
  RefuseCell(row, key, ConversionError(text).what());
}

// The rows of a pandas.DataFrame or of a list of dicts with the columns of the combinations'
// CSV: nome, tipo (ELU or ELS), N, Mxx, Myy.
Combinations CombinationsOf(const py::object& table) {
  // A table is recognised by its to_dict method and not by its type, so the module does not have
  // to import pandas; "records" gives one dict per row, the same form a plain list has.
  const py::object records =
      py::hasattr(table, "to_dict") ? table.attr("to_dict")("records") : table;
  Combinations rows;
  std::size_t row = 0;
  for (const py::handle item : records) {
    // Counted before use, so the first row is 1 in every refusal below.
    ++row;
    // The conversion to py::dict keeps a dict as it is and calls Python's dict() on anything else,
    // so other mappings work and an item that is no mapping raises Python's own error.
    const py::dict record = py::reinterpret_borrow<py::object>(item);
    Combination combination;
    // Names go through str(), so a row may be named by a number: 1 becomes "1".
    combination.nome = py::str(Member(record, "nome", row));
    const std::string type = py::str(Member(record, "tipo", row));
    const std::optional<CombinationType> tipo = TypeFromText(type);
    if (!tipo) RefuseCell(row, "tipo", "tipo '" + type + "' desconhecido (use ELU ou ELS)");
    combination.tipo = *tipo;
    combination.N = Force(record, "N", row);
    combination.Mxx = Force(record, "Mxx", row);
    combination.Myy = Force(record, "Myy", row);
    rows.push_back(std::move(combination));
  }
  return rows;
}

// Turns the words of the arguments into flags, refusing unknown ones with ValueError before any
// analysis starts. The crack settings stay empty here: check() fills them afterwards, and design()
// has no arguments for them.
CheckSettings CheckSettingsOf(const std::string& modo, std::optional<double> wk_lim,
                              const std::vector<std::string>& exigir) {
  if (modo != "n-constante" && modo != "excentricidade")
    throw py::value_error("modo: 'n-constante' or 'excentricidade'");
  CheckSettings settings{.constant_eccentricity = modo == "excentricidade", .wk_lim = wk_lim};
  // Each name switches on one of two flags, so order and repetition make no difference; the
  // conditional expression below picks the field that is assigned.
  for (const std::string& check : exigir) {
    if (check != "ELS-F" && check != "ELS-D") throw py::value_error("exigir: 'ELS-F' or 'ELS-D'");
    (check == "ELS-F" ? settings.require_els_f : settings.require_els_d) = true;
  }
  return settings;
}

// The NBR crack check's settings by name, as `--caa`, `--protensao`, `--alfa-e`, `--eta1` and
// `--forma` take them; with `need_caa`, the others only with caa, as for verificar.
NbrCrackOptions NbrCrackOptionsOf(const std::optional<std::string>& caa,
                                  const std::optional<std::string>& protensao,
                                  std::optional<double> alfa_e, std::optional<double> eta1,
                                  const std::optional<std::string>& forma, bool need_caa) {
  // The options hold their numbers as text, as a field would, so alfa_e and eta1 are converted and
  // the names pass through unchanged.
  NbrCrackOptions options{.caa = caa, .protensao = protensao, .forma = forma};
  if (alfa_e) options.alfa_e = NumberText(*alfa_e);
  if (eta1) options.eta1 = NumberText(*eta1);
  // ApplyCheckSettings passes these on only with caa, so without it they would have no effect, and
  // the call raises instead of ignoring them. The tests ask whether a value was given, so an eta1
  // of 0 counts as given.
  if (need_caa && !caa && (protensao || alfa_e || eta1 || forma))
    throw py::value_error("protensao, alfa_e, eta1 and forma judge the ELS rows only with caa");
  // An empty answer means that every name is known; otherwise the answer is itself the message.
  if (const std::string unknown = UnknownNbrCrackName(options); !unknown.empty())
    throw py::value_error(unknown);
  return options;
}

// Runs `analysis` on a copy of the section's project without Python's lock: other threads run
// meanwhile, each analysis on its own copy.
template <typename Analysis>
auto Unlocked(const Project& section, Analysis analysis) {
  // The copy is made while the lock is still held and only then is the lock let go, so the
  // analysis never touches the object that Python owns.
  Project copy = section;
  // The guard takes the lock back when the scope ends, also when a Refusal passes through, so the
  // translator builds its exception with the lock held. Until then nothing may create, copy or
  // destroy a Python object, which is why the analyses take and return plain C++ values.
  py::gil_scoped_release unlocked;
  return analysis(std::move(copy));
}

// ---- Materials and settings -------------------------------------------------------------------

// Values named `names`, the start-up ones changed by the keywords.
template <typename Values, std::size_t N>
void SetByName(Values& values, const std::array<const char*, N>& names, const py::kwargs& keywords,
               const char* type) {
  for (const auto& [key, value] : keywords) {
    const std::string name = py::str(key);
    // Compares the text and not the pointers, since one side is a std::string.
    const auto* found =
        std::find_if(names.begin(), names.end(), [&name](const char* n) { return name == n; });
    // Raises TypeError, as Python does for a keyword that a function does not know.
    if (found == names.end())
      throw py::type_error(std::string(type) + " has no field '" + name + "'");
    // The position in `names` is also the position in `values`, so the two must keep the same
    // order; a swap would store a value under another name without any error.
    values[static_cast<std::size_t>(found - names.begin())] = py::cast<double>(value);
  }
}

// Writes the pairs as they would be typed in a call, such as "fck=30, fyk=500"; the separator goes
// before each pair except the first.
template <std::size_t N>
std::string ValuesText(const std::array<const char*, N>& names,
                       const std::array<double, N>& values) {
  std::string text;
  for (std::size_t i = 0; i < N; ++i)
    text += (i ? ", " : "") + std::string(names[i]) + "=" + FormatGeneral(values[i], 15);
  return text;
}

// One property per named value of `Record::values`, with its dialog field's tip as its help.
template <typename Record, std::size_t N, typename Edits>
void DefValueProperties(py::class_<Record>& record, const std::array<const char*, N>& names,
                        const Edits& edits) {
  // The index is captured by value because the accessors outlive the loop, and a reference would
  // dangle. The same index picks the name, the value and the tip, so all three lists must be in
  // one order. The setter only stores the number; it is judged when a Section is built from the
  // record.
  for (std::size_t i = 0; i < N; ++i)
    record.def_property(
        names[i], [i](const Record& self) { return self.values[i]; },
        [i](Record& self, double value) { self.values[i] = value; }, edits[i].tip);
}

void BindMaterials(py::module_& m) {
  py::class_<Materials> materials(m, "Materials",
                                  R"(The materials, in the units the "Materiais" dialog takes them.

Materials() holds the start-up values (fck 30 MPa, CA-50, CP-190 tendons);
keywords change some of them: Materials(fck=40, fyk=600). A Section stores
them as the dialog's "Ok" does (the design values and the concrete diagram
derived from them) and refuses what the dialog refuses with flexiscan.Refused,
its `field` the name of the value here. Each field's help gives its unit.)");
  // Each call starts from the values of a fresh start-up project, so fields that are not named
  // keep their start-up values and no call sees the changes of an earlier one.
  materials.def(py::init([](const py::kwargs& keywords) {
    Materials values = MaterialsOf(StartupProject());
    SetByName(values.values, kMaterialNames, keywords, "Materials");
    return values;
  }));
  DefValueProperties(materials, kMaterialNames, kMaterialsEdits);
  materials.def("__repr__", [](const Materials& self) {
    return "Materials(" + ValuesText(kMaterialNames, self.values) + ")";
  });
}

void BindSettings(py::module_& m) {
  py::class_<Settings> settings(m, "Settings", R"(The settings of "Arquivo > Configurar".

Settings() holds the start-up values; keywords change some of them:
Settings(alfa=5). A Section stores them as the dialog's "Ok" does and refuses
what the dialog refuses with flexiscan.Refused, its `field` the name here.)");
  settings.def(py::init([](const py::kwargs& keywords) {
    Settings values = SettingsOf(StartupProject());
    // ruptura_tracao is an integer kept outside the array of values, so it is taken out first. The
    // other keywords are gathered here for SetByName, which looks names up in kSettingNames and
    // still refuses unknown ones.
    py::kwargs numbers;
    for (const auto& [key, value] : keywords) {
      if (py::str(key).cast<std::string>() == "ruptura_tracao")
        values.ruptura_tracao = value.cast<int>();
      else
        numbers[key] = value;
    }
    SetByName(values.values, kSettingNames, numbers, "Settings");
    return values;
  }));
  DefValueProperties(settings, kSettingNames, kSettingsEdits);
  settings.def_readwrite("ruptura_tracao", &Settings::ruptura_tracao,
                         "Where the ultimate tension limit εsu is placed: 1 at the lowest "
                         "passive bar (the start-up choice), 0 at the bottom of the concrete. "
                         "Without passive reinforcement the concrete's is used.");
  settings.def("__repr__", [](const Settings& self) {
    return "Settings(" + ValuesText(kSettingNames, self.values) +
           ", ruptura_tracao=" + std::to_string(self.ruptura_tracao) + ")";
  });
}

// ---- The section ------------------------------------------------------------------------------

Project SectionOf(const py::object& polygon, const py::object& bars, const py::object& tendons,
                  const std::optional<Materials>& materials,
                  const std::optional<Settings>& settings) {
  // The conversions read Python objects, so this runs with the lock held. A table given as None
  // reaches ProjectOf without rows but with its column count. C++ leaves the order of the
  // arguments' evaluation open, so when two tables are malformed, either one may be named in the
  // error.
  return ProjectOf(TableOf(polygon, kPolygonTableColumns, "polygon"),
                   TableOf(bars, kBarTableColumns, "bars"),
                   TableOf(tendons, kTendonTableColumns, "tendons"), materials, settings);
}

// Binds Project itself as the Python class. The properties have no setters and give copies, so
// Python has no way to change a Section once it is built; the sharing between threads rests on
// this, and a method that changes the project would break it.
void BindSection(py::module_& m) {
  py::class_<Project>(
      m, "Section",
      R"(One concrete cross-section: its polygon, bars, tendons, materials and settings.

Section(polygon, bars=None, tendons=None, materials=None, settings=None)
    polygon  N x 2 array (or nested lists): x, y of each vertex in cm,
             counter-clockwise, 3 vertices or more
    bars     N x 3: x, y (cm) and area As (cm2) of each passive bar; None or
             empty for no passive reinforcement
    tendons  N x 5: x, y (cm), area Ap (cm2), prestrain εp (per mille) and
             diameter Φ (mm) of each tendon; None or empty for none
    materials, settings: flexiscan.Materials and flexiscan.Settings; None
             keeps the start-up ones

Section.open(path) reads a project file, Section.startup() is the start-up
section of the program (20 x 40 cm, fck 30 MPa, four bars of 1 cm2). A Section
does not change: the analyses work on copies of it, so that threads may share
one. Units everywhere: cm, cm2, kN, kN.cm, strains in per mille, compression
positive.)")
      .def(py::init(&SectionOf), py::arg("polygon"), py::arg("bars") = py::none(),
           py::arg("tendons") = py::none(), py::arg("materials") = py::none(),
           py::arg("settings") = py::none())
      .def_static(
          "open",
          [](const std::filesystem::path& path) {
            const std::string name = path.string();
            // Only the file work runs without the lock. A FileError or a Refusal thrown from it
            // passes the guard first, so the lock is held again when it is translated.
            py::gil_scoped_release unlocked;
            return OpenProjectFile(name);
          },
          py::arg("path"), R"(The project saved in the file at `path`, as "Abrir..." reads it.

Raises flexiscan.FileError (an OSError) when the file cannot be read or is
malformed (the message names the line), flexiscan.Refused when it is no
project file.)")
      .def_static("startup", &StartupProject,
                  "The start-up section: 20 x 40 cm, fck 30 MPa, four bars of 1 cm2.")
      .def(
          "save",
          [](const Project& self, const std::filesystem::path& path) {
            const std::string name = path.string();
            // Works on `self` directly and not on a copy as the analyses do: the call keeps the
            // object alive, and no bound method can change it while another thread runs.
            py::gil_scoped_release unlocked;
            SaveProjectFile(self, name);
          },
          py::arg("path"), R"(Writes the project file, as "Salvar Como..." does.

The file is written whole or not at all: a temporary file beside it, renamed
over it when complete. Raises flexiscan.FileError.)")
      .def_property_readonly(
          "polygon", [](const Project& self) { return ArrayOf(PolygonOf(self)); },
          "The polygon as an N x 2 array: x, y (cm).")
      .def_property_readonly(
          "bars", [](const Project& self) { return ArrayOf(BarsOf(self)); },
          "The passive bars as an N x 3 array: x, y (cm), As (cm2); no rows when off.")
      .def_property_readonly(
          "tendons", [](const Project& self) { return ArrayOf(TendonsOf(self)); },
          "The tendons as an N x 5 array: x, y (cm), Ap (cm2), εp (per mille), Φ (mm); no "
          "rows when off.")
      .def_property_readonly("materials", &MaterialsOf, "A copy of the materials.")
      .def_property_readonly("settings", &SettingsOf, "A copy of the settings.")
      .def("__repr__", [](const Project& self) {
        // The tables may keep their rows while a kind of reinforcement is switched off, so the
        // bars and tendons count as 0 unless their box is checked, in agreement with the arrays of
        // the properties.
        return "<flexiscan.Section: " + std::to_string(self.form.SpnPolyg) + " vertices, " +
               std::to_string(self.form.CheckBoxArmadPasiv ? self.form.SpnEdtArmPas : 0) +
               " bars, " +
               std::to_string(self.form.CheckBoxArmadAtiv ? self.form.SpnEdtArmAtiv : 0) +
               " tendons>";
      });
}

// ---- The analyses -----------------------------------------------------------------------------

py::dict WithColumns(nlohmann::json json, const char* key) {
  // The rows are moved out and their key erased before the rest is converted, so a long table is
  // not first turned into a list of dicts and then thrown away. The parameter is taken by value to
  // allow this. If the key is absent, json[key] creates a null, which gives an empty dict.
  nlohmann::json rows = std::move(json[key]);
  json.erase(key);
  py::dict dict = ToPython(json);
  dict[key] = Columns(rows);
  return dict;
}

py::dict SurfaceDict(const Surface& surface) {
  py::dict dict = ToPython(surface.json);
  // Replaces the list of dicts that ToPython has just stored under this key with one array per
  // member.
  dict["sem_ponto"] = Columns(surface.json.at("sem_ponto"));
  const auto rows = static_cast<py::ssize_t>(surface.rows.size());
  py::array_t<long long> nivel(rows);
  std::array<py::array_t<double>, 6> numbers;
  // The arrays start with size 0 and each gets a buffer of its own here; filling the std::array
  // with copies of one array would make all six share one buffer.
  for (auto& column : numbers) column = py::array_t<double>(rows);
  for (py::ssize_t i = 0; i < rows; ++i) {
    const SurfaceRow& r = surface.rows[static_cast<std::size_t>(i)];
    nivel.mutable_at(i) = r.nivel;
    // The order has to follow kSurfaceColumns from its second name on, because the columns are
    // paired with their names by position alone.
    const std::array<double, 6> values = {r.N, r.Angulo, r.Eps1, r.Eps2, r.Mxx, r.Myy};
    for (std::size_t k = 0; k < values.size(); ++k) numbers[k].mutable_at(i) = values[k];
  }
  py::dict points;
  points[kSurfaceColumns[0]] = nivel;
  // The names are shifted by one since nivel has the first: numbers[4] holds Mxx and goes under
  // kSurfaceColumns[5].
  for (std::size_t k = 0; k < numbers.size(); ++k) points[kSurfaceColumns[k + 1]] = numbers[k];
  dict["pontos"] = points;
  const SurfaceMesh& mesh = surface.mesh;
  // The second dimension is fixed at 3, so an empty mesh gives shapes (0, 3), and code that
  // indexes the columns works on it too.
  py::array_t<double> vertices({static_cast<py::ssize_t>(mesh.vertices.size()), py::ssize_t{3}});
  py::array_t<long long> triangles(
      {static_cast<py::ssize_t>(mesh.triangles.size()), py::ssize_t{3}});
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
    for (std::size_t k = 0; k < 3; ++k)
      vertices.mutable_at(static_cast<py::ssize_t>(i), static_cast<py::ssize_t>(k)) =
          mesh.vertices[i][k];
  // The indices are widened to int64, so NumPy can use them directly to pick rows of `vertices`.
  for (std::size_t i = 0; i < mesh.triangles.size(); ++i)
    for (std::size_t k = 0; k < 3; ++k)
      triangles.mutable_at(static_cast<py::ssize_t>(i), static_cast<py::ssize_t>(k)) =
          static_cast<long long>(mesh.triangles[i][k]);
  py::dict mesh_dict;
  mesh_dict["vertices"] = vertices;
  mesh_dict["triangles"] = triangles;
  dict["mesh"] = mesh_dict;
  return dict;
}

// The bindings share one order: arguments become C++ values while the lock is held, Unlocked runs
// the analysis, and the result becomes Python objects once the lock is back. Moving a conversion
// into the lambda given to Unlocked would touch Python without its lock.
void BindAnalyses(py::module_& m) {
  m.def(
      "forces",
      [](const Project& section, double eps1, double eps2, double angle) {
        // The lambda may capture the arguments by reference because Unlocked calls it on this
        // thread and returns before they go out of scope.
        return ToPython(
            Unlocked(section, [&](Project p) { return Forces(std::move(p), eps1, eps2, angle); }));
      },
      py::arg("section"), py::arg("eps1"), py::arg("eps2"), py::arg("angle") = 0.0,
      R"(The forces of a prescribed strain plane, as `flexiscan-cli solicitacoes --json`.

eps1, eps2  strains of the top and bottom fibres (per mille, compression
            positive) of the section turned by `angle` (degrees)

Returns a dict: "plane" (Angulo, Eps1, Eps2 as evaluated: a plane typed with
the more compressed fibre at the bottom is turned around), "Forca" (kN),
"Mxx", "Myy" (kN.cm), "Angulo do Vetor Momento" (degrees), "alem_do_elu"
(the plane lies beyond the ultimate strain limits) and "result", the line the
tab shows. Raises flexiscan.Refused for a section or a plane it refuses.)");

  m.def(
      "axial_limits",
      [](const Project& section) {
        return ToPython(Unlocked(section, [](Project p) { return AxialLimits(std::move(p)); }));
      },
      py::arg("section"),
      R"(The axial resistances of the section, as `flexiscan-cli elu` reports them.

Returns {"Nmax": kN, "Nmin": kN}: the uniform plane at εc2 (the concrete and
every bar in compression) and the uniform elongation εsu (the reinforcement
alone, tendons stretched by it). Raises flexiscan.Refused for a section it
refuses (incomplete tables, a polygon without area or crossing itself, a cell
that is not a number).)");

  m.def(
      "envelope",
      [](const Project& section, double nd) {
        // The limits, the status and the memo are converted as well but not returned. Indexing a
        // dict gives a proxy that refers to it, so the explicit py::object fetches the value with
        // its own reference before `run` is destroyed.
        const py::dict run = WithColumns(
            Unlocked(section, [&](Project p) { return Envelope(std::move(p), nd); }), "envelope");
        return py::object(run["envelope"]);
      },
      py::arg("section"), py::arg("nd"),
      R"(The ultimate envelope of design moments at the axial force Nd (kN, compression positive).

Sweeps the neutral-line angle by the settings' step `alfa`, as
`flexiscan-cli elu --nd ND --json`, and returns its envelope points as a dict
of NumPy arrays, one per key of those points, ready for pandas.DataFrame:

    Angulo          angle of the neutral line (degrees)
    Eps1, Eps2      strains of the top and bottom fibres (per mille)
    relative_depth  depth of the neutral line, x/h or x/d
    relative_to     "h" or "d", what relative_depth divides by
    Forca           axial force of the plane (kN), Nd within the tolerance
    Mxx, Myy        resisting moments (kN.cm)

Angles whose search gave up have no point. Raises flexiscan.Refused for a
section it refuses, Nd beyond Nmax or Nmin, or an envelope without a point.)");

  m.def(
      "moment_curvature",
      [](const Project& section, double nd) {
        return WithColumns(
            Unlocked(section, [&](Project p) { return MomentCurvature(std::move(p), nd); }),
            "points");
      },
      py::arg("section"), py::arg("nd"),
      R"(The moment-curvature diagram under the axial force Nd (kN), as `flexiscan-cli momcurv --json`.

Returns a dict with the keys of that JSON: "Nd", "Nmax", "Nmin" (kN),
"status", "ended_by" (why the curve ends: "nd_out_of_reach", "iteration_cap",
"not_finite", "cancelled"), "memo" (the lines the tab shows) and "points", a
dict of NumPy arrays: Eps1, Eps2 (per mille), N (kN), Curvatura (1/m),
DeltaEps, MxxRot, MyyRot, Mxx, Myy (kN.cm) and residual. Raises
flexiscan.Refused for a section or an Nd it refuses, or a curve without a
point.)");

  m.def(
      "service",
      [](const Project& section, double n, double mxx, double myy,
         const std::optional<std::string>& caa, const std::optional<std::string>& protensao,
         std::optional<double> alfa_e, std::optional<double> eta1,
         const std::optional<std::string>& forma) {
        // Passes false for need_caa because the crack check is part of every service run, so the
        // other settings have an effect without a class too.
        const NbrCrackOptions cracks =
            NbrCrackOptionsOf(caa, protensao, alfa_e, eta1, forma, false);
        return ToPython(Unlocked(
            section, [&](Project p) { return Service(std::move(p), n, mxx, myy, cracks); }));
      },
      py::arg("section"), py::arg("n"), py::arg("mxx") = 0.0, py::arg("myy") = 0.0,
      py::kw_only(), py::arg("caa") = py::none(), py::arg("protensao") = py::none(),
      py::arg("alfa_e") = py::none(), py::arg("eta1") = py::none(),
      py::arg("forma") = py::none(),
      R"(The strain plane that carries service forces, and its crack checks, as `flexiscan-cli els --json`.

n (kN, compression positive), mxx, myy (kN.cm). Returns a dict with the keys
of that JSON: "plane" (Angulo, Eps1, Eps2), "Curvatura", "Iteracoes",
"converged" (False: the search found no plane, and the rest says so),
"bars" and "tendons" (number, stress, wk of each), "ELS-F", "ELS-D",
"alem_do_elu" (the plane lies beyond the ultimate strain limits),
"fissuracao_nbr" (the NBR 6118 crack check: at its start-up settings, or
with those given as for `els --fissuracao-nbr`: caa "I" to "IV", protensao
"nenhuma", "parcial", "limitada" or "completa", alfa_e (Es/Ec), eta1,
forma "retangular", "t" or "i"),
"status" and "memo". Raises flexiscan.Refused for input it refuses, forces
no plane can carry among them.)");

  m.def(
      "check",
      [](const Project& section, const py::object& combinations, const std::string& modo,
         std::optional<double> wk_lim, const std::vector<std::string>& exigir,
         const std::optional<std::string>& caa, const std::optional<std::string>& protensao,
         std::optional<double> alfa_e, std::optional<double> eta1,
         const std::optional<std::string>& forma) {
        // Reads the DataFrame or the dicts in full before the lock is released, so a bad cell is
        // refused before the analysis starts and the rows are plain C++ values from here on.
        Combinations rows = CombinationsOf(combinations);
        CheckSettings settings = CheckSettingsOf(modo, wk_lim, exigir);
        settings.cracks_nbr = NbrCrackOptionsOf(caa, protensao, alfa_e, eta1, forma, true);
        // Moving `rows` out of the captured variable is possible because Unlocked calls the lambda
        // exactly once.
        const nlohmann::json run = Unlocked(
            section, [&](Project p) { return Check(std::move(p), std::move(rows), settings); });
        // Returns the list itself and not the object around it, so one dict per row comes out in
        // the form pandas takes.
        return ToPython(run.at("combinacoes"));
      },
      py::arg("section"), py::arg("combinations"), py::arg("modo") = "n-constante",
      py::arg("wk_lim") = py::none(), py::arg("exigir") = std::vector<std::string>{},
      py::kw_only(), py::arg("caa") = py::none(), py::arg("protensao") = py::none(),
      py::arg("alfa_e") = py::none(), py::arg("eta1") = py::none(),
      py::arg("forma") = py::none(),
      R"(The design check of a table of load combinations, as `flexiscan-cli verificar --json`.

combinations  a pandas.DataFrame, or a list of dicts, with the columns of the
              combinations' CSV: nome, tipo ("ELU" design forces, "ELS"
              service forces), N (kN), Mxx, Myy (kN.cm)
modo          "n-constante" (ELU rows at constant N) or "excentricidade"
wk_lim        crack-width limit in mm (None: 0.3)
exigir        ["ELS-F"] and/or ["ELS-D"] to require those checks too
caa           "I" to "IV": the ELS rows judged on the NBR 6118 crack check
              (wk,NBR against the class's limit of Table 13.4, or wk_lim when
              given), as `verificar --caa`; with it protensao, alfa_e, eta1 and
              forma as for service(); the rows then have wk_nbr and wk_lim too

Returns one dict per row, with the keys of the JSON's rows: nome, tipo, N,
Mxx, Myy, verificado, motivo, utilizacao (η), NR, MRxx, MRyy, Angulo, Eps1,
Eps2, wk_max, ELS-F, ELS-D (None where a key does not apply):
pandas.DataFrame(check(...)) is the table. Raises flexiscan.Refused for a
section it refuses or a cell that cannot be read (its `row` and `column`).)");

  m.def(
      "design",
      [](const Project& section, const py::object& combinations, const std::string& elemento,
         const std::string& barras, bool bitolas, const std::string& modo,
         std::optional<double> wk_lim, const std::vector<std::string>& exigir) {
        // Checked here because the test below only asks for "viga": without this line a misspelt
        // word would be designed as a column.
        if (elemento != "pilar" && elemento != "viga")
          throw py::value_error("elemento: 'pilar' or 'viga'");
        Combinations rows = CombinationsOf(combinations);
        const CheckSettings check = CheckSettingsOf(modo, wk_lim, exigir);
        const DesignSettings settings{elemento == "viga", barras, bitolas};
        // Filled through the pointer while the lock is released, which is allowed because it holds
        // a C++ Project; it becomes a Python Section only in the return statement, after the lock
        // is back.
        std::optional<Project> designed;
        py::object result = ToPython(Unlocked(section, [&](Project p) {
          return Design(std::move(p), std::move(rows), check, settings, &designed);
        }));
        // Left unset when no design was found, and the second element is then None while the first
        // still tells the reason.
        return py::make_tuple(result, designed ? py::cast(std::move(*designed)) : py::none());
      },
      py::arg("section"), py::arg("combinations"), py::arg("elemento") = "pilar",
      py::arg("barras") = "", py::arg("bitolas") = false, py::arg("modo") = "n-constante",
      py::arg("wk_lim") = py::none(), py::arg("exigir") = std::vector<std::string>{},
      R"(The reinforcement the section needs for a table of load combinations, as `flexiscan-cli dimensionar --json`.

The least multiple k of the areas typed for the chosen bars with which every
ELU row has utilisation at most 1 and every ELS row passes, raised to the NBR
6118 minimum. combinations, modo, wk_lim and exigir as for check();
elemento "pilar" (a column's limits) or "viga" (a beam's); barras the bars
whose areas change, numbered as the bar table ("1,2,5-8"; "" every bar);
bitolas True for real bars (usual diameters 5 to 40 mm).

Returns (design, section): the dict of that JSON (dimensionado, motivo, k,
As_total, rho, barras, governante, eta, eta_bitolas, elevado_ao_minimo,
monotono, limites) and the Section with the designed areas, or None when no
design was found. Raises flexiscan.Refused for input it refuses.)");

  m.def(
      "surface",
      [](const Project& section, int niveis) {
        // The number of levels is not tested here: it goes to the form as text, and the handler's
        // refusal comes back as Refused.
        return SurfaceDict(Unlocked(
            section, [&](Project p) { return InteractionSurfaceOf(std::move(p), niveis); }));
      },
      py::arg("section"), py::arg("niveis") = 41,
      R"(The ultimate interaction surface N-Mxx-Myy, as `flexiscan-cli superficie --json --obj`.

The envelope swept at `niveis` axial forces from Nmin to Nmax (3 to 2001,
closer together near both ends), closed by the uniform planes of the two
limits. Returns a dict with the keys of that JSON: "Nmax", "Nmin" (kN),
"niveis", "status", "pontos" (NumPy arrays nivel, N, Angulo, Eps1, Eps2, Mxx,
Myy, level by level), "sem_ponto" (the angles without a point: Angulo, N,
nivel), and "mesh": the closed triangle mesh, "vertices" (V x 3: Mxx, Myy,
N) and "triangles" (T x 3 indices into them, counter-clockwise seen from
outside; empty without a ring of three points). Raises flexiscan.Refused for
a section it refuses or a surface that does not close.)");
}

}  // namespace

}  // namespace flexiscan::python

// The steps depend on their order: the exception types exist before the translator that raises
// them is registered, and the arrays are created before any function is bound.
PYBIND11_MODULE(flexiscan, m) {
  using namespace flexiscan::python;
  m.doc() = R"(Flexiscan: reinforced and prestressed concrete cross-sections (NBR 6118) from Python.

The analyses of flexiscan-cli on the same engine, with the same results to the
last bit: build a Section from arrays or open a project file, then call
forces, axial_limits, envelope, moment_curvature, service, check, design or
surface. Each returns plain data whose keys are those of the command's --json
output. Refused input raises flexiscan.Refused with the program's message.
The analyses release Python's lock: threads run them in parallel.)";
  // A ValueError: the input was refused, as the command line's exit status 1 says.
  refused_type = PyErr_NewExceptionWithDoc(
      "flexiscan.Refused",
      "The program refused the input; str() is its message (in Portuguese, as the window shows "
      "it).\n\nAttributes, None where they do not apply: table (\"polygon\", \"bars\", "
      "\"tendons\" or \"combinations\"), row (from 1, as the table numbers it) and column (its "
      "title) of the cell at fault; field, the Materials or Settings value at fault.",
      PyExc_ValueError, nullptr);
  // Sets None on the class itself, so an instance made elsewhere, for example by a test in Python,
  // also has the four attributes; RaiseRefused then sets them on each instance.
  for (const char* name : {"table", "row", "column", "field"})
    PyObject_SetAttrString(refused_type, name, Py_None);
  // add_object takes a reference of its own, so refused_type stays valid even if Python code
  // deletes the name from the module.
  m.add_object("Refused", py::handle(refused_type));
  // Derived from OSError, so that an existing `except OSError` around file work catches it.
  file_error_type = PyErr_NewExceptionWithDoc(
      "flexiscan.FileError", "A file that cannot be read or written; str() names it and why.",
      PyExc_OSError, nullptr);
  m.add_object("FileError", py::handle(file_error_type));
  // pybind11 asks the translator registered last first, so this one sees a Refusal before the
  // general ones could turn it into a plain RuntimeError.
  py::register_exception_translator(&TranslateErrors);
  // pybind11 finds NumPy's C API in function-local statics at their first use, importing NumPy
  // inside the static's guard: a thread arriving there while the first one lets go of Python's
  // lock to import would wait on the guard holding the lock, and both would wait for ever. Found
  // here, at import, before any thread can call.
  py::array_t<double> first_doubles(0);
  py::array_t<long long> first_integers(0);
  // Materials and Settings come before Section because pybind11 writes a function's signature when
  // it is defined, and a type not yet registered would appear in Section's help under its C++
  // name. The analyses come last for the same reason, as each takes a Section.
  BindMaterials(m);
  BindSettings(m);
  BindSection(m);
  BindAnalyses(m);
}
