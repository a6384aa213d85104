/*
 * Turns a drawing in model coordinates into the text of an SVG picture, with captions on top, the
 * section in the middle and an optional key at the bottom. RenderSectionSvg breaks the captions
 * and lays out the key first, because their heights decide how much room the section gets. From
 * that room it fills a Frame, the mapping from model units to pixels that the shapes and the key's
 * position depend on. A Writer then visits the shapes in order and appends one element or group
 * for each it draws to a shared string. Colours, line widths and fonts come from StyleOf, so the
 * drawing and its key agree.
 */
#include "io/section_svg.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <variant>
#include <vector>

#include "io/svg_writer.h"
#include "io/text_file.h"

namespace flexiscan {

namespace {

// Room around the drawing for the labels that stand outside it (axis names, vertex numbers,
// the scale bar's length), and the lines of the captions and the key.
constexpr double kSideMargin = 56, kTopMargin = 30, kBottomMargin = 34;
// kLabelGap parts a label from its point; kPictureEdge is the least distance kept between a label
// and the picture's left or right side.
constexpr double kCaptionLine = 20, kKeyLine = 22, kLabelGap = 4, kPictureEdge = 4;
// A bar stays a dot one can see and point at, however small beside the section.
constexpr double kMinRadius = 2.5, kMarkerRadius = 4.5;

// The pen, brush and font of every role: the one place where the picture's look is decided.
struct Style {
  // The defaults paint nothing: a role states only what differs, so one that names no fill and no
  // stroke serves for text alone.
  const char* name;  // the class of its elements
  const char* fill = "none";
  const char* stroke = "none";
  double stroke_width = 0;
  // Null draws a solid line.
  const char* dash = nullptr;
  double fill_opacity = 1;
  double font_size = 11;
  // The colour of the role's text, apart from `fill`, which paints its shape.
  const char* text = "#000";
  const char* font_weight = nullptr;
};

Style StyleOf(ShapeRole role) {
  switch (role) {
    case ShapeRole::Section:
      return {.name = "section", .fill = "#d6d3cb", .stroke = "#333", .stroke_width = 1.4};
    case ShapeRole::CompressedZone:
      return {.name = "compressed-zone", .fill = "#ef8a4f", .fill_opacity = 0.55};
    case ShapeRole::CrackArea:
      return {.name = "crack-area",
              .fill = "#4f97d6",
              .stroke = "#1f5fa8",
              .stroke_width = 0.8,
              .fill_opacity = 0.35,
              .font_size = 10,
              .text = "#1f5fa8"};
    case ShapeRole::Axis:
      return {.name = "axis",
              .stroke = "#2f6db5",
              .stroke_width = 0.9,
              .dash = "10 3 2 3",
              .font_size = 12,
              .text = "#2f6db5"};
    case ShapeRole::Centroid:
      return {.name = "centroid",
              .fill = "white",
              .stroke = "#2f6db5",
              .stroke_width = 1.3,
              .text = "#2f6db5"};
    case ShapeRole::NeutralLine:
      return {.name = "neutral-line",
              .stroke = "#b0281c",
              .stroke_width = 1.8,
              .dash = "10 5",
              .text = "#b0281c"};
    case ShapeRole::EpsC2Line:
      return {.name = "epsc2-line",
              .stroke = "#c77700",
              .stroke_width = 1.3,
              .dash = "4 3",
              .text = "#c77700"};
    case ShapeRole::Bar:
      return {.name = "bar", .fill = "#1b1b1b", .stroke = "#1b1b1b", .stroke_width = 0.6};
    case ShapeRole::YieldedBar:
      return {.name = "yielded-bar", .fill = "#e0261b", .stroke = "#1b1b1b", .stroke_width = 1};
    case ShapeRole::Tendon:
      return {.name = "tendon", .fill = "#1f5fa8", .stroke = "#0b2e59", .stroke_width = 1};
    case ShapeRole::YieldedTendon:
      return {.name = "yielded-tendon", .fill = "#c2188f", .stroke = "#4a0a36", .stroke_width = 1};
    case ShapeRole::CrossingEdge:
      return {.name = "crossing-edge",
              .stroke = "#e00000",
              .stroke_width = 3.2,
              .font_size = 12,
              .text = "#e00000",
              .font_weight = "bold"};
    case ShapeRole::VertexNumber:
      return {.name = "vertex-number", .font_size = 10, .text = "#555"};
    case ShapeRole::ScaleBar:
      return {.name = "scale-bar", .stroke = "#000", .stroke_width = 1.6};
    case ShapeRole::Legend:
      return {.name = "legend", .font_size = 14};
    case ShapeRole::Message:
      return {.name = "message", .font_size = 14, .text = "#c00000", .font_weight = "bold"};
  }
  // Reached only by a value that matches no case; the defaults then leave the shape without fill
  // or stroke.
  return {.name = ""};
}

// The value goes in unescaped, so it must hold no quote, ampersand or angle bracket. Text from the
// drawing goes through SvgEscape in Text instead.
std::string Attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

// The attributes of an outline drawn in `style` (`filled` false: the stroke alone). The class
// names the role of a shape in the drawing; the key's swatches go without it.
std::string Paint(const Style& style, bool filled, bool with_class = true) {
  std::string text = with_class ? Attribute("class", style.name) : "";
  text += Attribute("fill", filled ? style.fill : "none");
  if (filled && style.fill_opacity < 1)
    text += Attribute("fill-opacity", SvgNumber(style.fill_opacity));
  // A filled shape whose stroke is "none" gets no stroke attributes at all, which SVG also takes
  // as no outline. An unfilled one always gets them, since the stroke is all it has.
  if (!filled || std::string(style.stroke) != "none") {
    text += Attribute("stroke", style.stroke);
    text += Attribute("stroke-width", SvgNumber(style.stroke_width));
    text += Attribute("stroke-linejoin", "round");
    if (style.dash) text += Attribute("stroke-dasharray", style.dash);
  }
  return text;
}

// The code points of a UTF-8 text, for guessing its width.
std::size_t Characters(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a character and are skipped, so "é", two bytes long,
  // counts as one.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// An estimate, as no font is at hand to measure: 0.6 of the font size per character, so 10
// characters at 12 px count as 72 px. Label shifts, caption breaks and the key's layout all rest
// on it.
double TextWidth(const std::string& text, double font_size) {
  return 0.6 * font_size * static_cast<double>(Characters(text));
}

std::string Text(const Style& style, double x, double y, const char* anchor,
                 const std::string& text) {
  std::string svg = "<text" + Attribute("class", style.name) + Attribute("x", SvgNumber(x)) +
                    Attribute("y", SvgNumber(y)) +
                    Attribute("font-size", SvgNumber(style.font_size)) +
                    Attribute("fill", style.text);
  // "start" is SVG's default anchor and is left out.
  if (std::string(anchor) != "start") svg += Attribute("text-anchor", anchor);
  if (style.font_weight) svg += Attribute("font-weight", style.font_weight);
  return svg + ">" + SvgEscape(text) + "</text>\n";
}

// Model coordinates to pixels: one scale for both axes, y turned to point down.
struct Frame {
  double scale = 1;  // px per model unit
  double left = 0, top = 0;
  double min_x = 0, max_y = 0;
  double width = 0, height = 0;  // of the drawing, px
  double picture_width = 0;      // px
  // With left 56, min_x -10 and scale 2, x = 0 lands at 56 + 10 × 2 = 76 px.
  double X(double x) const { return left + (x - min_x) * scale; }
  // With top 30, max_y 25 and scale 2, y = 25 lands at 30 px and y = 5 at 70 px, further down.
  double Y(double y) const { return top + (max_y - y) * scale; }
};

// The scale that fits `bounds` into a room `room_w` by `room_h` px.
double ScaleFor(const BoundingBox& bounds, double room_w, double room_h) {
  const double w = bounds.Width(), h = bounds.Height();
  // A side of zero length sets no limit, and a room under 1 px counts as 1, so the scale stays
  // positive in a tiny picture. Bounds of 20 by 50 in a room of 488 by 488 give 24.4 and 9.76; the
  // smaller one fits both ways.
  const double along_w = w > 0 ? std::max(room_w, 1.0) / w : HUGE_VAL;
  const double along_h = h > 0 ? std::max(room_h, 1.0) / h : HUGE_VAL;
  const double scale = std::min(along_w, along_h);
  // Bounds that are a single point leave both limits infinite; scale 1 keeps the later products
  // and 1 / scale finite.
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// The room of a square picture `width_px` wide.
double ScaleFor(const BoundingBox& bounds, int width_px) {
  const double room = width_px - 2 * kSideMargin;
  return ScaleFor(bounds, room, room);
}

std::string Points(const Frame& f, const std::vector<Point>& points) {
  std::string text;
  // About 16 bytes for each "x,y" pair and its space, to avoid regrowing the string; a longer text
  // still fits.
  text.reserve(points.size() * 16);
  for (const Point& p : points) {
    if (!text.empty()) text += ' ';
    text += SvgNumber(f.X(p.x)) + "," + SvgNumber(f.Y(p.y));
  }
  return text;
}

// Where a label's text goes: its anchor and baseline for the side of its point.
struct TextPlace {
  double x, y;
  const char* anchor;
};

TextPlace PlaceText(TextSide side, double x, double y, double font_size) {
  // SVG places text by its baseline, so text below a point must also drop by roughly the height of
  // its capitals, taken as 0.72 of the font size, and centred text by half of that. For y = 100
  // and font 10: above 96, middle 103.6, below 111.2.
  const double above = y - kLabelGap, below = y + kLabelGap + 0.72 * font_size;
  const double middle = y + 0.36 * font_size;
  switch (side) {
    case TextSide::Centre: return {x, middle, "middle"};
    case TextSide::Above: return {x, above, "middle"};
    case TextSide::Below: return {x, below, "middle"};
    case TextSide::Left: return {x - kLabelGap, middle, "end"};
    case TextSide::Right: return {x + kLabelGap, middle, "start"};
    case TextSide::AboveLeft: return {x - kLabelGap, above, "end"};
    case TextSide::AboveRight: return {x + kLabelGap, above, "start"};
    case TextSide::BelowLeft: return {x - kLabelGap, below, "end"};
    case TextSide::BelowRight: return {x + kLabelGap, below, "start"};
  }
  return {x, middle, "middle"};
}

// A circle with a cross, the usual sign of a centre of gravity, at (x, y) px.
std::string CentroidSign(double x, double y, const std::string& paint) {
  const double r = kMarkerRadius;
  const std::string cross = "M" + SvgNumber(x - r) + "," + SvgNumber(y) + "H" + SvgNumber(x + r) +
                            "M" + SvgNumber(x) + "," + SvgNumber(y - r) + "V" + SvgNumber(y + r);
  // The paint sits on the group, and the circle and the cross both inherit it.
  return "<g" + paint + "><circle" + Attribute("cx", SvgNumber(x)) + Attribute("cy", SvgNumber(y)) +
         Attribute("r", SvgNumber(r)) + "/><path" + Attribute("d", cross) + "/></g>";
}

// The visitor for std::visit, with one overload per kind of shape; a kind without one would not
// compile. It keeps references to the frame and the string, so both must outlive it, and its const
// methods still append to the string.
class Writer {
 public:
  Writer(const Frame& frame, std::string& svg) : f_(frame), svg_(svg) {}

  void operator()(const PolygonShape& s) const {
    if (s.points.size() < 2) return;
    // 1 / scale is the size of one pixel in model units, the measure in which the points are
    // given.
    const std::vector<Point> points = SimplifyForPixels(s.points, 1 / f_.scale);
    svg_ += "<polygon" + Paint(StyleOf(s.role), s.filled) + " points=\"" + Points(f_, points) +
            "\"/>\n";
  }
  void operator()(const PolylineShape& s) const {
    if (s.points.size() < 2) return;
    const std::vector<Point> points = SimplifyForPixels(s.points, 1 / f_.scale);
    // Painted unfilled whatever the role's style says, because SVG would otherwise fill the area
    // an open line spans.
    svg_ +=
        "<polyline" + Paint(StyleOf(s.role), false) + " points=\"" + Points(f_, points) + "\"/>\n";
  }
  void operator()(const CircleShape& s) const {
    // A radius of 0.5 at scale 3 would be 1.5 px and is raised to kMinRadius, 2.5.
    svg_ += "<circle" + Paint(StyleOf(s.role), true) +
            Attribute("cx", SvgNumber(f_.X(s.centre.x))) +
            Attribute("cy", SvgNumber(f_.Y(s.centre.y))) +
            Attribute("r", SvgNumber(std::max(s.radius * f_.scale, kMinRadius))) + "/>\n";
  }
  void operator()(const MarkerShape& s) const {
    svg_ += CentroidSign(f_.X(s.at.x), f_.Y(s.at.y), Paint(StyleOf(s.role), true)) + "\n";
  }
  // The x of a label moved, if need be, so that its whole text stays in the picture.
  double WithinPicture(const TextPlace& at, double text_width) const {
    const std::string_view anchor = at.anchor;
    // The part of the text that lies left of its x: none, all or half of it, by the anchor.
    const double start = anchor == "start" ? 0 : anchor == "end" ? text_width : text_width / 2;
    const double lowest = kPictureEdge + start;
    const double highest = f_.picture_width - kPictureEdge - (text_width - start);
    // In a picture 600 px wide, a centred text of 100 px may have its x from 54 to 546, so one at
    // 580 moves to 546. A text too wide for the picture has no such range and stays put;
    // std::clamp must not be called with its bounds reversed.
    return lowest > highest ? at.x : std::clamp(at.x, lowest, highest);
  }

  void operator()(const LabelShape& s) const {
    const Style style = StyleOf(s.role);
    const TextPlace at = PlaceText(s.side, f_.X(s.at.x), f_.Y(s.at.y), style.font_size);
    svg_ += Text(style, WithinPicture(at, TextWidth(s.text, style.font_size)), at.y, at.anchor,
                 s.text);
  }

 private:
  const Frame& f_;
  std::string& svg_;
};

// The roles a key explains, in its order.
constexpr ShapeRole kKeyRoles[] = {ShapeRole::CompressedZone, ShapeRole::CrackArea,
                                   ShapeRole::NeutralLine,    ShapeRole::EpsC2Line,
                                   ShapeRole::Bar,            ShapeRole::YieldedBar,
                                   ShapeRole::Tendon,         ShapeRole::YieldedTendon,
                                   ShapeRole::CrossingEdge};

// Works for any kind of shape as long as each has a `role` member.
ShapeRole RoleOf(const Shape& shape) {
  return std::visit([](const auto& s) { return s.role; }, shape);
}

// The roles whose swatch in the key is a short line instead of a patch or a dot.
bool IsLine(ShapeRole role) {
  return role == ShapeRole::NeutralLine || role == ShapeRole::EpsC2Line ||
         role == ShapeRole::CrossingEdge;
}

struct KeyEntry {
  ShapeRole role;
  double x, line;  // px from the key's left; its line from 0
};

// kKeyFont both measures the names in LayOutKey and draws them in RenderSectionSvg; the two must
// agree or entries could overlap.
constexpr double kSwatch = 18, kKeyFont = 12;

std::vector<KeyEntry> LayOutKey(const std::vector<ShapeRole>& roles, double room) {
  std::vector<KeyEntry> entries;
  double x = 0, line = 0;
  for (ShapeRole role : roles) {
    const double width = kSwatch + 6 + TextWidth(RoleName(role), kKeyFont);
    // An entry that would pass the room starts a new line, unless it is already the first on its
    // line: a name wider than the whole room stays there and leaves no empty line before it.
    if (x > 0 && x + width > room) {
      x = 0;
      ++line;
    }
    entries.push_back({role, x, line});
    // A gap of 18 px follows each entry: a name of 10 characters takes 18 + 6 + 72 = 96 px, so the
    // next entry starts at 114.
    x += width + 18;
  }
  return entries;
}

// `x` is the swatch's left edge and `y` the middle of its line, hence the rectangle 12 px high
// that starts 6 px above.
void WriteKeySwatch(ShapeRole role, double x, double y, std::string& svg) {
  const Style style = StyleOf(role);
  const double cx = x + kSwatch / 2;
  if (IsLine(role)) {
    svg += "<line" + Paint(style, false, false) + Attribute("x1", SvgNumber(x)) +
           Attribute("y1", SvgNumber(y)) + Attribute("x2", SvgNumber(x + kSwatch)) +
           Attribute("y2", SvgNumber(y)) + "/>";
  } else if (role == ShapeRole::CompressedZone || role == ShapeRole::CrackArea) {
    svg += "<rect" + Paint(style, true, false) + Attribute("x", SvgNumber(x)) +
           Attribute("y", SvgNumber(y - 6)) + Attribute("width", SvgNumber(kSwatch)) +
           Attribute("height", "12") + "/>";
  } else if (role == ShapeRole::Centroid) {
    svg += CentroidSign(cx, y, Paint(style, true, false));
  } else {
    svg += "<circle" + Paint(style, true, false) + Attribute("cx", SvgNumber(cx)) +
           Attribute("cy", SvgNumber(y)) + Attribute("r", "5") + "/>";
  }
}

// The captions as lines of text no wider than `room`: a caption too wide is broken after its
// "; " separators.
std::vector<Caption> CaptionLines(const std::vector<Caption>& captions, double room) {
  std::vector<Caption> lines;
  for (const Caption& caption : captions) {
    const double font = StyleOf(caption.role).font_size;
    std::string line;
    std::size_t start = 0;
    while (start < caption.text.size()) {
      std::size_t end = caption.text.find("; ", start);
      // The separator stays with the piece before it, so "a; b" splits into "a; " and "b".
      end = end == std::string::npos ? caption.text.size() : end + 2;
      const std::string piece = caption.text.substr(start, end - start);
      // Pieces gather on a line until the next would overflow it. A single piece wider than the
      // room is not broken further and stands alone on its line.
      if (!line.empty() && TextWidth(line + piece, font) > room) {
        // Drops the blank after the separator but keeps the semicolon.
        lines.push_back({caption.role, line.substr(0, line.find_last_not_of(' ') + 1)});
        line.clear();
      }
      line += piece;
      start = end;
    }
    // The last line has yet to be stored; an empty caption thus still takes one empty line.
    lines.push_back({caption.role, line});
  }
  return lines;
}

}  // namespace

// The size of one pixel in model units. It matches the scale of RenderSectionSvg when no height is
// given, where the room is square; a fixed height can lead to another scale.
double SectionSvgPixelSize(const BoundingBox& bounds, int width_px) {
  return 1 / ScaleFor(bounds, width_px);
}

std::string RenderSectionSvg(const SectionDrawing& drawing, int width_px, int height_px,
                             bool with_key) {
  const double width = std::max(width_px, 1);
  const BoundingBox& b = drawing.bounds;

  std::vector<ShapeRole> key_roles;
  for (ShapeRole role : kKeyRoles) {
    if (!with_key) break;
    // The key explains only roles that occur in this drawing.
    const bool drawn = std::any_of(drawing.shapes.begin(), drawing.shapes.end(),
                                   [role](const Shape& s) { return RoleOf(s) == role; });
    if (drawn) key_roles.push_back(role);
  }
  const double key_room = width - 2 * 16;
  const std::vector<KeyEntry> key = LayOutKey(key_roles, key_room);
  // Line numbers never decrease along the key, so the last entry holds the highest.
  const double key_lines = key.empty() ? 0 : key.back().line + 1;

  const std::vector<Caption> captions = CaptionLines(drawing.captions, width - 32);
  const double captions_height =
      captions.empty() ? 0 : 12 + kCaptionLine * static_cast<double>(captions.size());
  const double key_height = key.empty() ? 0 : kKeyLine * key_lines + 8;

  Frame f;
  // A picture of a given height gives the drawing what the captions and the key leave.
  const double room_h = height_px > 0 ? height_px - captions_height - kTopMargin -
                                            kBottomMargin - key_height
                                      : width - 2 * kSideMargin;
  // At width 600 without a given height the room is 488 by 488. With height 400, two caption lines
  // (52 px) and one key line (30 px), the height left is 400 - 52 - 30 - 34 - 30 = 254.
  f.scale = ScaleFor(b, width - 2 * kSideMargin, room_h);
  f.min_x = b.min_x;
  f.max_y = b.max_y;
  f.picture_width = width;
  f.width = b.Width() * f.scale;
  f.height = b.Height() * f.scale;
  f.left = (width - f.width) / 2;
  f.top = captions_height + kTopMargin;
  // Spare height is split evenly above and below: a drawing 200 px high in a room of 254 moves
  // down by 27. The floor at zero keeps a drawing taller than its room from sliding up into the
  // captions.
  if (height_px > 0) f.top += std::max(room_h - f.height, 0.0) / 2;
  // Without a given height the picture grows or shrinks to its content.
  const double height =
      height_px > 0 ? height_px : f.top + f.height + kBottomMargin + key_height;

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"" +
                    Attribute("width", SvgNumber(width)) + Attribute("height", SvgNumber(height)) +
                    Attribute("viewBox", "0 0 " + SvgNumber(width) + " " + SvgNumber(height)) +
                    " font-family=\"Verdana, sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";

  // The baseline of the first caption, 27 px from the top; the next is at 47. The 12 px and the
  // line height are those counted in captions_height.
  double caption_y = 12 + kCaptionLine - 5;
  for (const Caption& caption : captions) {
    svg += Text(StyleOf(caption.role), 16, caption_y, "start", caption.text);
    caption_y += kCaptionLine;
  }

  const Writer writer(f, svg);
  // Later shapes cover earlier ones, so the order of drawing.shapes decides what stays visible.
  for (const Shape& shape : drawing.shapes) std::visit(writer, shape);

  if (!key.empty()) {
    // Placed right under the drawing; the 8 px here are the 8 px reserved in key_height.
    const double key_top = f.top + f.height + kBottomMargin + 8;
    svg += "<g class=\"key\">\n";
    for (const KeyEntry& entry : key) {
      const double y = key_top + kKeyLine * entry.line + kKeyLine / 2;
      WriteKeySwatch(entry.role, 16 + entry.x, y, svg);
      // Borrows the legend's look with a smaller font, and a class of its own that tells these
      // texts from the legend's.
      Style text = StyleOf(ShapeRole::Legend);
      text.font_size = kKeyFont;
      text.name = "key";
      svg += Text(text, 16 + entry.x + kSwatch + 6, y + 0.36 * kKeyFont, "start",
                  RoleName(entry.role));
    }
    svg += "</g>\n";
  }
  svg += "</svg>\n";
  return svg;
}

// The picture is rendered in full before the write begins, so a failure while rendering leaves the
// file at `path` untouched.
void WriteSectionSvg(const SectionDrawing& drawing, const std::string& path, int width_px) {
  WriteFileAtomically(path, RenderSectionSvg(drawing, width_px));
}

}  // namespace flexiscan
