// The drawing of the largest section the tables take (1 234 312 vertices) as the command line
// makes it for a picture 1000 px wide: reading the tables (the crossing check included), the
// shapes with a strain plane on the outline thinned to a pixel, and the SVG text; then the
// stages one by one.
#include <benchmark/benchmark.h>

#include <optional>

#include "analysis/section_drawing.h"
#include "io/section_svg.h"
#include "model/main_form.h"
#include "sections.h"

namespace flexiscan::bench {
namespace {

constexpr int kPictureWidth = 1000;
const StrainPlaneInput kPlane{30, 3.5, -10};

const Section& LargestSection() {
  static const Section section = RegularSection(kMaxVertices, 16);
  return section;
}

DrawingOptions OptionsFor(const DrawableSection& section) {
  return {.number_vertices = true,
          .pixel_size = SectionSvgPixelSize(section.Bounds(), kPictureWidth)};
}

void BM_DrawAndRenderSection(benchmark::State& state) {
  const Section& s = LargestSection();
  for (auto _ : state) {
    const DrawableSection section = ReadDrawableSection(s.model, s.form);
    const SectionDrawing drawing = DrawSection(section, kPlane, OptionsFor(section));
    const std::string svg = RenderSectionSvg(drawing, kPictureWidth);
    benchmark::DoNotOptimize(svg.data());
    state.counters["svg_bytes"] = static_cast<double>(svg.size());
  }
}
BENCHMARK(BM_DrawAndRenderSection)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadDrawableSection(benchmark::State& state) {
  const Section& s = LargestSection();
  for (auto _ : state) {
    const DrawableSection section = ReadDrawableSection(s.model, s.form);
    benchmark::DoNotOptimize(section.polygon.data());
  }
}
BENCHMARK(BM_ReadDrawableSection)->Unit(benchmark::kMillisecond)->Iterations(5);

// The shapes alone, from tables already read: what a window repaints when the plane or the
// size changes.
void BM_DrawSectionShapes(benchmark::State& state) {
  const Section& s = LargestSection();
  const DrawableSection section = ReadDrawableSection(s.model, s.form);
  const DrawingOptions options = OptionsFor(section);
  for (auto _ : state) {
    const SectionDrawing drawing = DrawSection(section, kPlane, options);
    benchmark::DoNotOptimize(drawing.shapes.data());
  }
}
BENCHMARK(BM_DrawSectionShapes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RenderSectionSvg(benchmark::State& state) {
  const Section& s = LargestSection();
  const DrawableSection section = ReadDrawableSection(s.model, s.form);
  const SectionDrawing drawing = DrawSection(section, kPlane, OptionsFor(section));
  for (auto _ : state) {
    const std::string svg = RenderSectionSvg(drawing, kPictureWidth);
    benchmark::DoNotOptimize(svg.data());
  }
}
BENCHMARK(BM_RenderSectionSvg)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace flexiscan::bench
