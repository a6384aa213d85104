// `gerar-secao FORMA`: a standard section with its bars (model/standard_section.h) written as a
// project file, its polygon and bars ordinary table rows.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_registry.h"
#include "cli/commands.h"
#include "io/project_file.h"
#include "model/number_text.h"
#include "model/standard_section.h"

namespace flexiscan::cli {

namespace {

// A dimension of a form: its option, the input it sets, whether the form needs it, and a second
// input it sets too (the box's one thickness is that of all its walls).
struct Dimension {
  const char* option;
  const char* value_name;
  const char* description;
  SectionInput input;
  // A pointer to member, so one loop can store each number with `input.*member` whatever the
  // shape.
  double StandardSectionInput::*member;
  // False for the bottom flange of the I, whose missing numbers RunGerarSecao copies from the top
  // flange.
  bool required = true;
  SectionInput also_input = SectionInput::None;
  // Null when the number goes to one member alone.
  double StandardSectionInput::*also = nullptr;
};

// A count of a form, with its default in StandardSectionInput and the range --help shows
// (outside it, a usage error).
struct Count {
  const char* option;
  const char* description;
  SectionInput input;
  int StandardSectionInput::*member;
  // The parser enforces both ends. A count that gives no range accepts 0, meaning no such bars.
  int lowest = 0, highest = kMaxBars;
};

// One row of the table behind the subcommands. AddForm declares the options from it and
// RunGerarSecao reads the numbers back through it, so a new dimension or count is added here
// alone. The position of a dimension in the list is also the index of its typed text.
struct Form {
  const char* name;
  StandardShape shape;
  const char* description;
  std::vector<Dimension> dimensions;
  std::vector<Count> counts;
};

using In = StandardSectionInput;
using S = SectionInput;

const Count kSides{"--lados",
                   "sides of the polygon inscribed in each circle (default 72; the area it loses\n"
                   "against the circle is printed)",
                   S::Sides,
                   &In::sides,
                   kMinCircleSides,
                   kMaxCircleSides};
// At least 2, as the two corners of a face are counted among its bars.
const Count kBarsB{"--barras-b",
                   "bars on each face along b (bottom and top) on the outer faces, the corners\n"
                   "counted (default 2)",
                   S::BarsB, &In::bars_b, 2};
const Count kBarsH{"--barras-h",
                   "bars on each face along h (the sides), the corners counted (default 2)",
                   S::BarsH, &In::bars_h, 2};
const Count kBars{"--barras",
                  "bars evenly on a circle D/2 - c - φt - φ/2 from the centre, the first on +x\n"
                  "(default 6; fewer than 6 are warned of, NBR 6118 18.4.2.1)",
                  S::Bars, &In::bars, 1};
// These keep the default lower limit of 0, so a layer or the sides may be left without bars.
const std::vector<Count> kLayers = {
    {"--camada-inferior", "bars of the bottom layer, across the whole bottom face (default 2)",
     S::BottomLayer, &In::bottom_layer},
    {"--camada-superior",
     "bars of the top layer, across the whole top face (default 2); a flange holding bars\n"
     "has to be 2 (c + φt + φ/2) thick",
     S::TopLayer, &In::top_layer},
    {"--barras-laterais",
     "bars on each side face of the web (of the L's leg along h), evenly between the layers\n"
     "(default 0)",
     S::SideBars, &In::side_bars}};

// Built on the first call and not changed afterwards. AddForm's callbacks and
// GerarSecaoOptions::form keep the addresses of its elements, so the list must neither be returned
// by value nor grow later.
const std::vector<Form>& Forms() {
  static const std::vector<Form> forms = {
      {"retangular",
       StandardShape::Rectangle,
       "a rectangle b × h, bars on its faces",
       {{"--b", "B", "width b (cm)", S::B, &In::b}, {"--h", "H", "height h (cm)", S::H, &In::h}},
       {kBarsB, kBarsH}},
      {"circular",
       StandardShape::Circle,
       "a circle of diameter D, as an inscribed polygon; bars on a circle",
       {{"--d", "D", "diameter D (cm)", S::D, &In::d}},
       {kSides, kBars}},
      {"circular-vazada",
       StandardShape::HollowCircle,
       "a ring of diameters D and Di, as one polygon: the outer ring counter-clockwise, a cut\n"
       "along +x to the inner ring traversed clockwise, and back along the cut; bars on a circle",
       {{"--d", "D", "outer diameter D (cm)", S::D, &In::d},
        {"--di", "DI", "inner diameter Di (cm)", S::Di, &In::di}},
       {kSides, kBars}},
      {"caixao",
       StandardShape::Box,
       "a box b × h with walls of one thickness, as one polygon with a cut along +x to the\n"
       "hole, as for circular-vazada; bars on its outer faces",
       {{"--b", "B", "width b (cm)", S::B, &In::b},
        {"--h", "H", "height h (cm)", S::H, &In::h},
        {"--espessura", "T", "thickness of the walls (cm)", S::WallB, &In::wall_b, true, S::WallH,
         &In::wall_h}},
       {kBarsB, kBarsH}},
      {"t",
       StandardShape::T,
       "a T: a flange bf × hf on a web of width bw, height h; bars in layers",
       {{"--bf", "BF", "width of the flange bf (cm)", S::Bf, &In::bf},
        {"--hf", "HF", "thickness of the flange hf (cm)", S::Hf, &In::hf},
        {"--bw", "BW", "width of the web bw (cm)", S::Bw, &In::bw},
        {"--h", "H", "height h (cm)", S::H, &In::h}},
       kLayers},
      {"l",
       StandardShape::L,
       "an L: legs along b (at the bottom) and along h (on the left); bars in layers",
       {{"--b", "B", "width b (cm)", S::B, &In::b},
        {"--h", "H", "height h (cm)", S::H, &In::h},
        {"--espessura-b", "TB", "thickness of the leg along b (cm)", S::WallB, &In::wall_b},
        {"--espessura-h", "TH", "thickness of the leg along h (cm)", S::WallH, &In::wall_h}},
       kLayers},
      {"i",
       StandardShape::I,
       "an I (double T): flanges bf × hf and bfi × hfi, a web bw, height h; bars in layers",
       {{"--bf", "BF", "width of the top flange bf (cm)", S::Bf, &In::bf},
        {"--hf", "HF", "thickness of the top flange hf (cm)", S::Hf, &In::hf},
        {"--bw", "BW", "width of the web bw (cm)", S::Bw, &In::bw},
        {"--h", "H", "height h (cm)", S::H, &In::h},
        {"--bfi", "BFI", "width of the bottom flange (cm; default bf)", S::Bfi, &In::bfi, false},
        {"--hfi", "HFI", "thickness of the bottom flange (cm; default hf)", S::Hfi, &In::hfi,
         false}},
       kLayers},
  };
  return forms;
}

// What the command line gave: the chosen form, each of its numbers as typed, the bars'
// options, shared by every form (one form is chosen).
struct GerarSecaoOptions {
  // Set by the callback of the chosen form's subcommand; still null when `gerar-secao` is given
  // without a form.
  const Form* form = nullptr;
  // Text until RunGerarSecao converts it with the decimal separator of the form; an empty entry is
  // a dimension not given.
  std::vector<std::optional<std::string>> dimensions;  // by the form's dimension
  // A count not given keeps the default of StandardSectionInput, which all the forms share.
  StandardSectionInput input;                          // the counts go straight in
  std::optional<std::string> bitola, area, cobrimento, estribo, materiais_de;
  std::string saida;
};

// The option of an input for the chosen form, "" for none.
std::string OptionOf(const Form& form, SectionInput input) {
  // The test against None is needed because a dimension with no second input holds None in
  // also_input: without it, a notice about no input would be given the name of the form's first
  // such option. For the box, WallB and WallH both lead to --espessura.
  for (const Dimension& dimension : form.dimensions)
    if (input != SectionInput::None && (dimension.input == input || dimension.also_input == input))
      return dimension.option;
  for (const Count& count : form.counts)
    if (count.input == input) return count.option;
  // The inputs whose options are the same for every form and so are not in its lists.
  switch (input) {
    case SectionInput::BarDiameter:
      return "--bitola";
    case SectionInput::BarArea:
      return "--area";
    case SectionInput::Cover:
      return "--cobrimento";
    case SectionInput::Stirrup:
      return "--estribo";
    default:
      return "";
  }
}

// "--b, --barras-b: text"
std::string Named(const Form& form, const SectionNotice& notice) {
  // A notice can concern two inputs set by one option. For the box, WallB and WallH both give
  // "--espessura", which is printed once; B and BarsB give "--b, --barras-b". With no option found
  // for either, the text stands alone.
  const std::string first = OptionOf(form, notice.input), second = OptionOf(form, notice.other);
  std::string options = first;
  if (!second.empty() && second != first) options += (options.empty() ? "" : ", ") + second;
  return options.empty() ? notice.text : options + ": " + notice.text;
}

// Converts the typed text and, when that fails, throws the same kind of error again with the
// option's name in it, so that the user learns which of several numbers was wrong.
double Number(const std::string& text, const char* option, char separator) {
  try {
    return ParseNumber(text, separator);
  } catch (const ConversionError&) {
    throw ConversionError(text, option);
  }
}

// Returns the status as well as printing, so a caller can leave with `return Usage(...)`.
int Usage(const std::string& message) {
  PrintMessage(message);
  return kExitUsage;
}

// The materials and settings of the project at `path` (lines 2 to 19 of its file), nothing
// else of it, refreshed as an opened project is.
int TakeMaterialsAndSettings(const std::string& path, SectionModel& model, MainForm& form) {
  // The project is opened into a model and form of its own, so its polygon, bars and loads do not
  // reach the ones being filled.
  SectionModel source;
  MainForm source_form;
  // Set before the two calls below, which both receive this form.
  source_form.DecimalSeparator = form.DecimalSeparator;
  FormCreate(source, source_form);
  // The caller's model has not been touched yet when this returns.
  if (OpenProject(source, source_form, path) == OpenResult::NotAProjectFile)
    return Usage("O arquivo '" + path + "' (--materiais-de) não é um projeto do Flexiscan: a " +
                 "primeira linha não é \"" + std::string(kProjectHeader) + "\"");
  // The list of member pointers decides which numbers are taken; the two Ruptura settings are not
  // read through it and are copied by name.
  for (double SectionModel::*member : kProjectNumberMembers) model.*member = source.*member;
  model.RupturaTracao = source.RupturaTracao;
  model.RupturaArmPas = source.RupturaArmPas;
  // Comes after the copying, since it brings the form up to date with the model's new values.
  RefreshAfterOpen(model, form);
  return kExitOk;
}

// Goes from the cheap checks to the lasting effects: usage errors, the output path, the numbers,
// the materials, the section, and the file last. Each refusal returns before GravaProjeto, so it
// leaves no project written. An unreadable number leaves by the ConversionError that Number
// throws.
int RunGerarSecao(Context& context, GerarSecaoOptions& options) {
  // The parser lets `gerar-secao` through without a form, so the missing one is reported here.
  if (!options.form)
    return Usage(
        "gerar-secao: falta a forma (retangular, circular, circular-vazada, caixao, t, "
        "l ou i); veja flexiscan-cli gerar-secao --help");
  if (context.project)
    return Usage(
        "gerar-secao não abre --project: os materiais e as configurações vêm de "
        "--materiais-de PROJETO");
  // Past this point at most one of the two is set, so the order in which they are read below does
  // not matter.
  if (options.bitola && options.area)
    return Usage("--bitola e --area se excluem: dê o diâmetro ou a área da barra");
  // The project that gives the materials is also an input of this run, so --saida is checked
  // against it too.
  const std::vector<InputFile> inputs =
      options.materiais_de ? std::vector<InputFile>{{"--materiais-de", *options.materiais_de}}
                           : std::vector<InputFile>{};
  if (const int status = RefuseOutputOverInput(context, "--saida", options.saida, inputs);
      status != kExitOk)
    return status;

  const Form& form = *options.form;
  const char separator = context.form.DecimalSeparator;
  StandardSectionInput& input = options.input;
  input.shape = form.shape;
  // The index pairs each dimension with its text; both lists have the same length because AddForm
  // sized the texts by this form's dimensions.
  for (size_t i = 0; i < form.dimensions.size(); ++i) {
    const Dimension& dimension = form.dimensions[i];
    // Only an optional dimension can be missing here, the parser having insisted on the required
    // ones.
    if (!options.dimensions[i]) continue;
    const double value = Number(*options.dimensions[i], dimension.option, separator);
    // With `caixao --espessura 15` the value 15 goes to wall_b here and to wall_h on the next
    // line.
    input.*dimension.member = value;
    if (dimension.also) input.*dimension.also = value;
  }
  // The bottom flange of an I as the top one unless given.
  auto given = [&](SectionInput which) {
    // Looks at the main input of each dimension only, and answers false for an input the form does
    // not have.
    for (size_t i = 0; i < form.dimensions.size(); ++i)
      if (form.dimensions[i].input == which) return options.dimensions[i].has_value();
    return false;
  };
  // Has to follow the loop above, which fills bf and hf. With --bf 60 --hf 12 --bfi 40, bfi stays
  // 40 and hfi becomes 12.
  if (form.shape == StandardShape::I) {
    if (!given(SectionInput::Bfi)) input.bfi = input.bf;
    if (!given(SectionInput::Hfi)) input.hfi = input.hf;
  }
  // Without --bitola or --area the default diameter of StandardSectionInput stands.
  if (options.bitola) input.bar_diameter = Number(*options.bitola, "--bitola", separator);
  if (options.area) {
    // The flag tells MakeStandardSection to start from the area; setting bar_area alone would not
    // say which of the two numbers counts.
    input.bar_by_area = true;
    input.bar_area = Number(*options.area, "--area", separator);
  }
  if (options.cobrimento) input.cover = Number(*options.cobrimento, "--cobrimento", separator);
  if (options.estribo) input.stirrup = Number(*options.estribo, "--estribo", separator);

  // Done before the tables are filled and the project is saved, so that the file written below
  // carries these materials. Without the option the model keeps the ones it started with.
  if (options.materiais_de) {
    if (const int status =
            TakeMaterialsAndSettings(*options.materiais_de, context.model, context.form);
        status != kExitOk)
      return status;
  }

  const StandardSection section = MakeStandardSection(input, separator);
  // A refused section prints its refusal and nothing else: no warnings, no rows and no file.
  if (section.refusal) return Refuse(Named(form, *section.refusal));
  for (const SectionNotice& warning : section.warnings)
    PrintMessage("Aviso: " + Named(form, warning));
  // The rows have to be in the model and the form before the next call, which saves from both.
  FillSectionTables(TableRows(section, separator), context.model, context.form);
  GravaProjeto(context.model, context.form, options.saida);
  // Printed after the save, so the description appears on stdout only once the file has been dealt
  // with.
  for (const std::string& line : DescribeSection(section, separator)) std::cout << line << '\n';
  return kExitOk;
}

// Keeps references to both `form` and `options` in the parser and in the callback. The form lives
// in the static list, and the options are held by the shared pointer that AddGerarSecaoCommand
// captures.
void AddForm(Command parent, const Form& form, GerarSecaoOptions& options) {
  Command command = parent.AddSubcommand(form.name, form.description);
  // The storage of every form's numbers, taken by the one chosen.
  auto dimensions =
      std::make_shared<std::vector<std::optional<std::string>>>(form.dimensions.size());
  // The parser keeps a reference to each element, so the vector is sized beforehand and must not
  // be resized. Every form has a vector of its own because the same index means different
  // dimensions: index 1 is --h for the rectangle but --di for the ring.
  for (size_t i = 0; i < form.dimensions.size(); ++i) {
    const Dimension& dimension = form.dimensions[i];
    Option option = command.AddOption(dimension.option, (*dimensions)[i], dimension.description)
                        .TypeName(dimension.value_name);
    if (dimension.required) option.Required();
  }
  // Counts and the options after them are bound to the shared storage, which works because a
  // single form is chosen.
  for (const Count& count : form.counts)
    command.AddOption(count.option, options.input.*count.member, count.description)
        .TypeName("N")
        .DecimalIntegerFrom(count.lowest, count.highest);
  command.AddOption("--bitola", options.bitola, "bar diameter φ in mm (default 16)").TypeName("MM");
  command
      .AddOption("--area", options.area,
                 "bar area in cm², instead of --bitola (placed as the round bar of that area)")
      .TypeName("CM2");
  command
      .AddOption("--cobrimento", options.cobrimento,
                 "cover c from the faces to the stirrup, cm (default 2.5); the bars' axes lie\n"
                 "c + φt + φ/2 from the faces")
      .TypeName("CM");
  command.AddOption("--estribo", options.estribo, "stirrup diameter φt in mm (default 5)")
      .TypeName("MM");
  command
      .AddOption("--materiais-de", options.materiais_de,
                 "take the materials and settings of this project (nothing else of it) instead\n"
                 "of those of start-up")
      .TypeName("PROJECT");
  command.AddOption("--saida", options.saida, "the project file to write")
      .TypeName("FILE")
      .Required();
  // Runs for the chosen form only, handing its texts to the shared options together with the form
  // that explains their order.
  command.WhenChosen([&form, &options, dimensions] {
    options.form = &form;
    options.dimensions = *dimensions;
  });
}

void AddGerarSecaoCommand(Command app, Context& context) {
  auto options = std::make_shared<GerarSecaoOptions>();
  Command command = app.AddSubcommand(
      "gerar-secao",
      "writes a project file (--saida) with a standard section: the polygon of the shape\n"
      "FORMA (a subcommand below, with its dimensions in cm: gerar-secao FORMA --help), the\n"
      "origin at its centroid, and bars given as counts and a diameter (--bitola) or an area\n"
      "(--area), their axes c + φt + φ/2 from the faces; ordinary table rows, editable\n"
      "afterwards, with the materials and settings of start-up or of --materiais-de. Prints the\n"
      "polygon's area and the bars; warnings go to stderr; dimensions that make no section, or\n"
      "bars that overlap, are refused (status 1). Example:\n"
      "  gerar-secao circular --d 60 --barras 12 --bitola 20 --saida pilar.flexiscan");
  // Taken by reference: a copy made in the loop would be gone by the time the callbacks use its
  // address.
  for (const Form& form : Forms()) AddForm(command, form, *options);
  // The action reads the options when it is run, after parsing has ended, so the form's own
  // callback has filled them by then.
  command.WhenChosen([&context, options] {
    context.action = [&context, options] { return RunGerarSecao(context, *options); };
  });
}

// The initializer performs the registration; the place decides where the command stands, as the
// entries are sorted by it before they are added.
[[maybe_unused]] const bool gerar_secao_registered =
    RegisterCommand(kPlaceGerarSecao, AddGerarSecaoCommand);

}  // namespace

}  // namespace flexiscan::cli
