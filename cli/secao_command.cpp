// `secao`: the drawing of the section, with a strain plane when one is given, as an SVG file.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "analysis/section_drawing.h"
#include "cli/command_registry.h"
#include "cli/commands.h"
#include "io/section_svg.h"
#include "model/number_text.h"
#include "model/prepara_secao.h"
#include "tabs/strain_state.h"

namespace flexiscan::cli {

namespace {

// The strains stay as text until RunSecao, which converts them with the form's decimal separator.
struct SecaoOptions {
  std::string svg;
  // Only the angle has a usable default, since a plane may be given without it. The empty strains
  // are never converted, because plane is then false.
  std::string eps1, eps2, alfa = "0";
  // Not an option of its own: the callback sets it when --eps1 was given.
  bool plane = false;
  bool vertex_numbers = false;
  int width = kSectionSvgWidth;
};

// The file is written before the section is judged, so an exit status for a refusal does not mean
// that the picture is absent.
int RunSecao(Context& context, const SecaoOptions& options) {
  if (const int status = RefuseOutputOverInput(context, "--svg", options.svg); status != kExitOk)
    return status;
  const MainForm& form = context.form;
  const char sep = form.DecimalSeparator;
  std::optional<StrainPlaneInput> plane;
  // The members are filled in the order angle, top strain, bottom strain: --eps1 2 --eps2 -1 gives
  // 0, 2, -1.
  if (options.plane) {
    plane = StrainPlaneInput{ParseNumber(options.alfa, sep), ParseNumber(options.eps1, sep),
                             ParseNumber(options.eps2, sep)};
  }

  // The outlines are simplified to the pixel of the picture before anything else is drawn.
  const DrawableSection section = ReadDrawableSection(context.model, form);
  // The pixel size and the SVG must be worked out from the same width, or the outlines would be
  // simplified for a picture of another scale.
  const DrawingOptions drawing_options{
      .number_vertices = options.vertex_numbers,
      .pixel_size = SectionSvgPixelSize(section.Bounds(), options.width)};
  WriteSectionSvg(DrawSection(section, plane, drawing_options), options.svg, options.width);

  // The picture of a refused section is written too: it shows what is wrong.
  std::string status;
  // PreparaSecao sets DadosCompletos and the message in status, so both are read only after it.
  PreparaSecao(context.model, context.form, status);
  if (!context.model.DadosCompletos) return Refuse(status);
  // Two finite strains can still have a difference that overflows: 1e308 and -1e308 give infinity.
  // The test also catches a strain that is itself infinite or not a number.
  if (plane && !std::isfinite(plane->Eps1 - plane->Eps2)) return Refuse(kStrainsTooLarge);
  return kExitOk;
}

void AddSecaoCommand(Command app, Context& context) {
  auto options = std::make_shared<SecaoOptions>();
  Command command = app.AddSubcommand(
      "secao",
      "draws the section as typed (polygon, bars of the area typed, tendons, centroid and\n"
      "centroidal axes, a scale bar) into an SVG file; with --eps1 and --eps2, the strain plane\n"
      "too, as \"solicitacoes\" takes it: neutral line, compressed zone, the fibre at εc2 and the\n"
      "bars and tendons that yield. Prints nothing; a refused section is still drawn, with the\n"
      "reason, and its message goes to stderr");
  command.AddOption("--svg", options->svg, "the SVG file to write").TypeName("FILE").Required();
  Option eps1 = command.AddOption("--eps1", options->eps1, "strain of the top fibre (per mille)")
                    .TypeName("E1");
  Option eps2 = command.AddOption("--eps2", options->eps2, "strain of the bottom fibre (per mille)")
                    .TypeName("E2");
  Option alfa =
      command.AddOption("--alfa", options->alfa, "angle of the strain plane (degrees, default 0)")
          .TypeName("A");
  // The strains require each other, and the angle requires --eps1 and through it --eps2. That is
  // why the callback may test --eps1 alone to know that the whole plane is there.
  eps1.Needs(eps2);
  eps2.Needs(eps1);
  alfa.Needs(eps1);
  command.AddFlag("--vertex-numbers", options->vertex_numbers,
                  "number the polygon's vertices as the rows of its table");
  // The help text spells out the default, so a change of kSectionSvgWidth must be repeated here.
  command.AddOption("--width", options->width, "width of the picture in pixels (default 800)")
      .TypeName("PX")
      .DecimalIntegerFrom(100, 10000);
  // Given is read here because it has an answer only once the command line is parsed. The drawing
  // itself waits in context.action.
  command.WhenChosen([&context, options, eps1] {
    options->plane = eps1.Given();
    context.action = [&context, options] { return RunSecao(context, *options); };
  });
}

// The variable exists for its initialiser, which registers the command during static
// initialisation.
[[maybe_unused]] const bool secao_registered = RegisterCommand(kPlaceSecao, AddSecaoCommand);

}  // namespace

}  // namespace flexiscan::cli
