// The drawing of the section as a standalone SVG picture: model coordinates turned into pixels
// with one scale on both axes and y pointing up, the colours of each role, the captions on top
// and a key of the roles drawn at the bottom.
#pragma once

#include <string>

#include "geometry/drawing.h"

namespace flexiscan {

inline constexpr int kSectionSvgWidth = 800;  // px

// Model units (cm) per pixel in a picture `width_px` wide of shapes spanning `bounds`; the
// builder of the drawing simplifies the outlines to this size. The drawing of a section spans
// a little more than its own box, so the box of the section gives a size slightly too fine.
double SectionSvgPixelSize(const BoundingBox& bounds, int width_px = kSectionSvgWidth);

// The picture is `width_px` wide; the drawing takes at most that height too (a tall section is
// shrunk to fit), plus the captions and the key. Given a height, the picture is exactly that
// tall and the drawing fits the room the captions and the key leave. A caption too wide for
// the picture is broken after its "; ". Outlines are simplified to a pixel; a bar or tendon
// smaller than 2.5 px in radius is drawn with that radius, so that it stays visible. Without
// the key, the drawing takes its room.
std::string RenderSectionSvg(const SectionDrawing& drawing, int width_px = kSectionSvgWidth,
                             int height_px = 0, bool with_key = true);

// Through a temporary file renamed over `path`; throws FileError naming the file when it cannot
// be written.
void WriteSectionSvg(const SectionDrawing& drawing, const std::string& path,
                     int width_px = kSectionSvgWidth);

}  // namespace flexiscan
