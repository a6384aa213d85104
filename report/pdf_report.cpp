/*
 * Turns a ReportContent into the bytes of an A4 PDF. One layout routine goes down the sections,
 * measuring each block with the writer's own font metrics, drawing it when there is a painter and
 * moving a shared cursor y_ down the page. It runs twice on the same content: a pass without a
 * painter yields the page count, which the painting pass prints in its footers. The two passes
 * agree only as long as page breaks and cursor moves depend on measurements and not on the
 * painter. The writer's resolution and page layout must therefore be set before the first pass.
 */
#include "report/pdf_report.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <algorithm>
#include <variant>
#include <vector>

#include "io/text_file.h"

namespace flexiscan::report {

namespace {

// Device units per inch, shared by Px() and the writer's resolution. The two must agree, or
// lengths in millimetres and font metrics would be on different scales.
constexpr int kDpi = 600;
constexpr const char* kFontFamily = "DejaVu Sans";

// Page geometry in millimetres (A4).
constexpr double kPageWidth = 210, kPageHeight = 297;
constexpr double kMarginSide = 15, kMarginTop = 12, kMarginBottom = 12;
constexpr double kHeaderBand = 9, kFooterBand = 8;  // page header and footer, inside the margins

// Millimetres to device units: 25.4 mm is one inch and gives 600, and the 180 mm between the side
// margins give about 4252.
double Px(double mm) { return mm * kDpi / 25.4; }

// Tables of at most this many rows are never split across pages.
constexpr size_t kShortTableRows = 10;

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QFont Font(double points, bool bold = false, bool italic = false) {
  QFont font(kFontFamily);
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  font.setKerning(false);  // the same advance widths whatever the renderer
  return font;
}

// Command lines and file text: fixed width, so that they read as they are typed.
QFont CodeFont() {
  QFont font("DejaVu Sans Mono");
  font.setPointSizeF(7.5);
  font.setKerning(false);
  return font;
}

// Code wins over bold: a code paragraph is set in the code font even when its bold flag is on.
QFont ParagraphFont(const Paragraph& paragraph) {
  return paragraph.code ? CodeFont() : Font(9, paragraph.bold);
}

// Lays the content out on pages. Run twice: first without a painter to count the pages (the
// footer says "Página i de N"), then painting.
class Layout {
 public:
  // `painter` is null for the counting pass; `total_pages` is read only by the painted footer, so
  // that pass can give 0. Writer and content are held by reference and must outlive the Layout.
  Layout(QPdfWriter& writer, QPainter* painter, const ReportContent& content, int total_pages)
      : writer_(writer), painter_(painter), content_(content), total_pages_(total_pages) {}

  PdfLayoutInfo Run() {
    StartPage();
    TitleBlock();
    int number = 0;
    for (const Section& section : content_.sections) {
      ++number;
      // Measured without moving the cursor, because the choice to break the page has to come
      // before the title is drawn.
      const double heading = Heading(std::to_string(number) + ". " + section.title, true);
      // Keep the title with the start of what follows: its opening lines and the first
      // picture or the first rows of the first table.
      double next = 0;
      // Adds up the paragraphs that open the section and stops after the first table or figure,
      // each with the 2.5 mm gap left below a block.
      for (const Block& block : section.blocks) {
        next += FirstChunkHeight(block) + Px(2.5);
        if (!std::holds_alternative<Paragraph>(block)) break;
      }
      // The room asked for what follows is capped at 60 % of the page body, about 154 of its 256
      // mm, so a very long opening does not demand a page of its own.
      if (y_ + heading + std::min(next, (bottom_ - top_) * 0.6) > bottom_) NewPage();
      Heading(std::to_string(number) + ". " + section.title, false);
      for (size_t i = 0; i < section.blocks.size(); ++i) {
        const Block& block = section.blocks[i];
        // A bold line heads what follows it: never alone at the foot of a page.
        const auto* p = std::get_if<Paragraph>(&block);
        // The next block counts for 30 mm at most, so a long paragraph under the bold line need
        // not fit whole on the page.
        if (p && p->bold && i + 1 < section.blocks.size())
          EnsureRoom(FirstChunkHeight(block) +
                     std::min(FirstChunkHeight(section.blocks[i + 1]), Px(30)));
        std::visit([this](const auto& b) { Draw(b); }, block);
        y_ += Px(2.5);
      }
      y_ += Px(3);
      // The last section gets no break, which would leave an empty page at the end.
      if (section.page_break_after && &section != &content_.sections.back()) NewPage();
    }
    return info_;
  }

 private:
  // ---- pages -------------------------------------------------------------------------------
  void StartPage() {
    // Both passes count the page and reset the cursor; header and footer need a painter. The body
    // runs from 21 mm (12 + 9) to 277 mm (297 - 12 - 8) down the sheet.
    ++info_.pages;
    top_ = Px(kMarginTop + kHeaderBand);
    bottom_ = Px(kPageHeight - kMarginBottom - kFooterBand);
    left_ = Px(kMarginSide);
    width_ = Px(kPageWidth - 2 * kMarginSide);
    y_ = top_;
    if (!painter_) return;
    const QFont font = Font(7.5);
    painter_->setFont(font);
    painter_->setPen(QColor(60, 60, 60));
    const double header_y = Px(kMarginTop);
    const QRectF header(left_, header_y, width_, Px(kHeaderBand - 3));
    painter_->drawText(header, Qt::AlignLeft | Qt::AlignBottom,
                       "Projeto: " + Q(content_.project_name));
    painter_->drawText(header, Qt::AlignRight | Qt::AlignBottom, Q(content_.program));
    painter_->drawLine(QPointF(left_, header_y + Px(kHeaderBand - 2)),
                       QPointF(left_ + width_, header_y + Px(kHeaderBand - 2)));
    // The rule sits 2 mm below the body, at 279 mm, and the footer text starts 1 mm below the
    // rule.
    const double footer_y = Px(kPageHeight - kMarginBottom - kFooterBand + 2);
    painter_->drawLine(QPointF(left_, footer_y), QPointF(left_ + width_, footer_y));
    const QRectF footer(left_, footer_y + Px(1), width_, Px(kFooterBand - 2));
    QString left_text = Q(content_.project_name);
    if (!content_.title.empty()) left_text = Q(content_.title) + "  —  " + left_text;
    // Cut with an ellipsis at three quarters of the width, which leaves the last quarter to the
    // page number.
    painter_->drawText(footer, Qt::AlignLeft | Qt::AlignTop,
                       QFontMetricsF(font, &writer_).elidedText(left_text, Qt::ElideRight,
                                                                width_ * 0.75));
    painter_->drawText(footer, Qt::AlignRight | Qt::AlignTop,
                       QString("Página %1 de %2").arg(info_.pages).arg(total_pages_));
    painter_->setPen(Qt::black);
  }

  void NewPage() {
    // The counting pass must not add pages to the writer. The first page needs no newPage()
    // either: Run() calls StartPage() directly, as painting begins on a page that exists already.
    if (painter_) writer_.newPage();
    StartPage();
  }

  void EnsureRoom(double height) {
    // A block taller than a page finds y_ at the top and stays there: without the second test it
    // would leave a blank page behind and still not fit.
    if (y_ + height > bottom_ && y_ > top_) NewPage();
  }

  // ---- text --------------------------------------------------------------------------------
  double TextHeight(const QFont& font, const QString& text, double width) const {
    // Metrics are taken for the writer as the device, so they come in the same units as the page
    // coordinates.
    const QFontMetricsF metrics(font, &writer_);
    // An empty text still takes one line, which keeps the blank lines of a code block.
    if (text.isEmpty()) return metrics.height();
    // The rectangle is practically endless downwards, so only the width shapes the wrapped text.
    return metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).height();
  }

  double TextWidth(const QFont& font, const QString& text) const {
    return QFontMetricsF(font, &writer_).horizontalAdvance(text);
  }

  // Widest word of `text`: a column narrower than it would cut the word.
  double WidestWord(const QFont& font, const QString& text) const {
    double widest = 0;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
      widest = std::max(widest, TextWidth(font, word));
    return widest;
  }

  void Text(const QFont& font, const QRectF& rect, int flags, const QString& text,
            bool wrap = true) {
    // Without a painter nothing happens here: the callers move y_ themselves, so both passes
    // advance alike.
    if (!painter_) return;
    painter_->setFont(font);
    painter_->drawText(rect, flags | (wrap ? Qt::TextWordWrap : 0), text);
  }

  double Heading(const std::string& text, bool measure_only) {
    const QFont font = Font(12, true);
    const double height = TextHeight(font, Q(text), width_) + Px(2);
    // Returns before y_ moves, so that Run() can ask for the height and then call again to draw.
    if (measure_only) return height;
    Text(font, QRectF(left_, y_, width_, height), Qt::AlignLeft | Qt::AlignTop, Q(text));
    y_ += height + Px(1.5);
    return height;
  }

  void TitleBlock() {
    const double pad = Px(3);
    const QFont big = Font(16, true), label = Font(9, true), value = Font(9);
    const std::vector<std::pair<QString, QString>> rows = {
        {"Título", Q(content_.title)},
        {"Autor", Q(content_.author)},
        {"Projeto", Q(content_.project_name) +
                        (content_.unsaved_changes ? " (alterações não salvas)" : "")},
        {"SHA-256", Q(content_.project_sha256)},
        {"Data", Q(content_.date)},
        {"Programa", Q(content_.program)}};
    const double label_width = Px(28);
    const double value_width = width_ - label_width - 2 * pad;
    // The height is added up before anything is drawn, because the filled box has to go under the
    // text. The row heights are kept and used again when the rows are written.
    double height = pad + TextHeight(big, "Memorial de cálculo", width_) + Px(2);
    std::vector<double> heights;
    for (const auto& [l, v] : rows) {
      heights.push_back(std::max(TextHeight(value, v, value_width), TextHeight(label, l, label_width)) +
                        Px(1.2));
      height += heights.back();
    }
    height += pad;
    if (painter_) {
      painter_->setPen(QPen(Qt::black, Px(0.4)));
      painter_->setBrush(QColor(240, 240, 236));
      painter_->drawRect(QRectF(left_, y_, width_, height));
      painter_->setBrush(Qt::NoBrush);
    }
    double y = y_ + pad;
    const double title_h = TextHeight(big, "Memorial de cálculo", width_);
    Text(big, QRectF(left_ + pad, y, width_ - 2 * pad, title_h), Qt::AlignLeft, "Memorial de cálculo");
    y += title_h + Px(2);
    for (size_t i = 0; i < rows.size(); ++i) {
      Text(label, QRectF(left_ + pad, y, label_width, heights[i]), Qt::AlignLeft | Qt::AlignTop,
           rows[i].first + ":");
      Text(value, QRectF(left_ + pad + label_width, y, value_width, heights[i]),
           Qt::AlignLeft | Qt::AlignTop, rows[i].second);
      y += heights[i];
    }
    y_ += height + Px(6);
  }

  // ---- blocks ------------------------------------------------------------------------------
  double FirstChunkHeight(const Block& block) const {
    // What should stay together at the start of a block: a paragraph or a figure whole, a table's
    // caption with about three lines of its text. The table's share is an estimate without cell
    // padding; drawing the table does the exact sum.
    if (const auto* p = std::get_if<Paragraph>(&block)) {
      double height = 0;
      for (const std::string& line : p->lines)
        height += TextHeight(ParagraphFont(*p), Q(line), width_) + Px(0.6);
      return height;
    }
    if (const auto* t = std::get_if<Table>(&block)) {
      const QFont font = Font(t->small ? 6.5 : 8);
      return TextHeight(Font(9, true), Q(t->caption), width_) + 3 * TextHeight(font, "0", width_);
    }
    return FigureSize(std::get<Figure>(block)).height();
  }

  void Draw(const Paragraph& paragraph) {
    const QFont font = ParagraphFont(paragraph);
    for (const std::string& line : paragraph.lines) {
      const double height = TextHeight(font, Q(line), width_);
      // Checked for each string of `lines`, so a long paragraph may run over pages while one
      // string, wrapped or not, stays in one piece.
      EnsureRoom(height);
      Text(font, QRectF(left_, y_, width_, height), Qt::AlignLeft | Qt::AlignTop, Q(line));
      y_ += height + Px(0.6);
    }
  }

  QSizeF FigureSize(const Figure& figure) const {
    QSvgRenderer renderer(QByteArray::fromStdString(figure.svg));
    QSizeF size = renderer.defaultSize();
    // A picture without a usable size is taken as 4:3, which also avoids dividing by zero below.
    if (size.isEmpty()) size = QSizeF(4, 3);
    double w = width_, h = width_ * size.height() / size.width();
    // Too tall at full width: the height is fixed and the width follows. A 4:3 picture 180 mm wide
    // would be 135 mm high; a limit of 95 mm makes it about 127 mm wide.
    if (h > Px(figure.max_height_mm)) {
      h = Px(figure.max_height_mm);
      w = h * size.width() / size.height();
    }
    return {w, h + TextHeight(Font(8, false, true), Q(figure.caption), width_) + Px(1.5)};
  }

  void Draw(const Figure& figure) {
    const QSizeF size = FigureSize(figure);
    EnsureRoom(size.height());
    const QFont caption = Font(8, false, true);
    const double caption_h = TextHeight(caption, Q(figure.caption), width_);
    // Takes back out what FigureSize() added, so the caption font and the 1.5 mm gap must be the
    // same in both.
    const double picture_h = size.height() - caption_h - Px(1.5);
    if (painter_) {
      QSvgRenderer renderer(QByteArray::fromStdString(figure.svg));
      renderer.setAspectRatioMode(Qt::KeepAspectRatio);
      renderer.render(painter_, QRectF(left_ + (width_ - size.width()) / 2, y_, size.width(), picture_h));
    }
    y_ += picture_h + Px(1.5);
    Text(caption, QRectF(left_, y_, width_, caption_h), Qt::AlignHCenter | Qt::AlignTop,
         Q(figure.caption));
    y_ += caption_h;
  }

  // Column widths: each column as wide as its widest cell when they fit; otherwise the text
  // columns share what the number columns leave, wrapping their words.
  std::vector<double> ColumnWidths(const Table& table, const QFont& font, const QFont& bold,
                                   double pad) const {
    // `natural` is the width that keeps a cell on one line, `minimum` the narrowest that breaks no
    // word. In a numeric column the whole body cell counts for the minimum, since numbers do not
    // wrap; its header still may.
    const size_t n = table.header.size();
    std::vector<double> natural(n, 0), minimum(n, 0);
    for (size_t c = 0; c < n; ++c) {
      natural[c] = TextWidth(bold, Q(table.header[c]));
      minimum[c] = WidestWord(bold, Q(table.header[c]));
    }
    for (const auto& row : table.rows) {
      for (size_t c = 0; c < n && c < row.size(); ++c) {
        const QString cell = Q(row[c]);
        natural[c] = std::max(natural[c], TextWidth(font, cell));
        minimum[c] = std::max(minimum[c], IsNumeric(table, c) ? TextWidth(font, cell)
                                                              : WidestWord(font, cell));
      }
    }
    // A hair more than the text, so that rounding never wraps a cell measured to fit.
    for (size_t c = 0; c < n; ++c) {
      natural[c] += 2 * pad + Px(0.2);
      minimum[c] += 2 * pad + Px(0.2);
    }
    double total = 0;
    for (double w : natural) total += w;
    std::vector<double> widths = natural;
    if (total <= width_) {
      // Some air, but a short table does not spread over the whole page.
      const double wanted = std::min(width_, Px(table.width_mm));
      // Adds up to half the natural width, or more to reach width_mm, shared in proportion. With
      // 60 mm natural on a 180 mm page, width_mm = 120 gives max(30, 60) = 60 mm more; width_mm =
      // 0 would give 30.
      const double extra = std::max(std::min(width_ - total, total * 0.5), wanted - total);
      for (double& w : widths) w += extra * w / total;
      return widths;
    }
    // Shrink the columns that can wrap towards their widest word, in proportion to the room
    // each one would give up.
    double spare = 0;
    for (size_t c = 0; c < n; ++c) spare += natural[c] - minimum[c];
    const double excess = total - width_;
    if (spare >= excess) {
      // The widths now add up to width_. Natural 100 and 120 with minimum 100 and 40 on a width of
      // 180: excess 40, spare 80, so the second column gives up half of its 80 and the result is
      // 100 and 80.
      for (size_t c = 0; c < n; ++c)
        widths[c] = natural[c] - (natural[c] - minimum[c]) * excess / spare;
      return widths;
    }
    // Still too wide: the numbers keep their room, the texts share the rest and break
    // inside their words.
    double numbers = 0, texts = 0;
    for (size_t c = 0; c < n; ++c) (IsNumeric(table, c) ? numbers : texts) += minimum[c];
    // With numbers 120 and texts 100 on a width of 180 the rest is 60, and each text column gets
    // 60 % of its minimum. When the numbers alone fill the width, or there is no text column,
    // every column shrinks by the same factor.
    const double rest = width_ - numbers;
    for (size_t c = 0; c < n; ++c) {
      if (rest <= 0 || texts <= 0)
        widths[c] = minimum[c] * width_ / (numbers + texts);
      else
        widths[c] = IsNumeric(table, c) ? minimum[c] : minimum[c] * rest / texts;
    }
    return widths;
  }

  static bool IsNumeric(const Table& table, size_t column) {
    // A `numeric` list shorter than the header leaves the remaining columns as text.
    return column < table.numeric.size() && table.numeric[column];
  }

  // A number is never broken: its column is as wide as the widest one.
  double RowHeight(const std::vector<std::string>& cells, const QFont& font,
                   const std::vector<double>& widths, double pad, const Table& table,
                   bool header) const {
    // At least one line high, even when the cells are empty. Numeric body cells are skipped
    // because DrawRow() does not wrap them.
    double height = TextHeight(font, "0", Px(100));
    for (size_t c = 0; c < widths.size() && c < cells.size(); ++c)
      if (!cells[c].empty() && !(IsNumeric(table, c) && !header))
        height = std::max(height, TextHeight(font, Q(cells[c]), widths[c] - 2 * pad));
    // The padding above and below is 0.6 of the one at the sides; DrawRow() insets its cells by
    // the same amount, so the two must change together.
    return height + 2 * pad * 0.6;
  }

  void DrawRow(const std::vector<std::string>& cells, const QFont& font,
               const std::vector<double>& widths, double pad, double height, const Table& table,
               bool header, bool highlight) {
    if (painter_) {
      double total = 0;
      for (double w : widths) total += w;
      const QRectF band(left_, y_, total, height);
      if (header || highlight) {
        painter_->fillRect(band, header ? QColor(222, 226, 232) : QColor(250, 210, 205));
      }
      painter_->setPen(QPen(QColor(150, 150, 150), Px(0.15)));
      painter_->drawLine(band.bottomLeft(), band.bottomRight());
      if (header) painter_->drawLine(band.topLeft(), band.topRight());
      painter_->setPen(highlight ? QColor(140, 20, 10) : QColor(Qt::black));
      double x = left_;
      for (size_t c = 0; c < widths.size(); ++c) {
        const QRectF cell(x + pad, y_ + pad * 0.6, widths[c] - 2 * pad, height - 1.2 * pad);
        const int align = header ? Qt::AlignHCenter
                                 : (IsNumeric(table, c) ? Qt::AlignRight : Qt::AlignLeft);
        if (c < cells.size())
          Text(font, cell, align | Qt::AlignVCenter, Q(cells[c]), header || !IsNumeric(table, c));
        x += widths[c];
      }
      painter_->setPen(Qt::black);
    }
    // Moved in both passes, by the height the caller measured.
    y_ += height;
  }

  void Draw(const Table& table) {
    const QFont font = Font(table.small ? 6.5 : 8);
    const QFont bold = Font(table.small ? 6.5 : 8, true);
    const QFont caption_font = Font(9, true);
    const double pad = Px(table.small ? 0.7 : 1.2);
    const std::vector<double> widths = ColumnWidths(table, font, bold, pad);
    const double header_h = RowHeight(table.header, bold, widths, pad, table, true);

    auto caption = [&](bool continued) {
      const QString text = Q(table.caption) + (continued ? " (continuação)" : "");
      if (text.isEmpty()) return;
      const double h = TextHeight(caption_font, text, width_);
      Text(caption_font, QRectF(left_, y_, width_, h), Qt::AlignLeft | Qt::AlignTop, text);
      y_ += h + Px(1);
    };
    auto header = [&] {
      DrawRow(table.header, bold, widths, pad, header_h, table, true, false);
      ++info_.table_headers;
    };

    const double caption_h = table.caption.empty() ? 0 : TextHeight(caption_font, Q(table.caption), width_) + Px(1);
    // A short table is kept whole; a long one starts with at least its first row.
    double rows_h = 0;
    // A table of 10 rows asks for room for all ten, one of 11 only for its first. A short table
    // taller than a page is still split by the loop below.
    const size_t kept_whole = table.rows.size() <= kShortTableRows ? table.rows.size() : 1;
    for (size_t r = 0; r < kept_whole; ++r)
      rows_h += RowHeight(table.rows[r], font, widths, pad, table, false);
    EnsureRoom(caption_h + header_h + rows_h);
    caption(false);
    header();
    for (size_t r = 0; r < table.rows.size(); ++r) {
      const double h = RowHeight(table.rows[r], font, widths, pad, table, false);
      // Pages break between rows, not inside one; caption and header are drawn again before the
      // row that did not fit.
      if (y_ + h > bottom_) {
        NewPage();
        caption(true);
        header();
      }
      // `highlighted` may be empty or shorter than the rows: the others are plain.
      const bool highlight = r < table.highlighted.size() && table.highlighted[r];
      DrawRow(table.rows[r], font, widths, pad, h, table, false, highlight);
    }
  }

  QPdfWriter& writer_;
  QPainter* painter_;
  const ReportContent& content_;
  int total_pages_;
  PdfLayoutInfo info_;
  double top_ = 0, bottom_ = 0, left_ = 0, width_ = 0, y_ = 0;
};

}  // namespace

std::string RenderPdfReport(const ReportContent& content, PdfLayoutInfo* info) {
  // Declared in this order so that the writer is destroyed before the buffer, and the buffer
  // before the bytes it writes to.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(kDpi);
  // No margins here: Layout counts its coordinates from the corner of the sheet and keeps margins
  // of its own.
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  writer.setTitle(Q(content.title.empty() ? "Memorial de cálculo" : content.title));
  writer.setCreator(Q(content.program));

  const PdfLayoutInfo counted = Layout(writer, nullptr, content, 0).Run();
  QPainter painter(&writer);
  painter.setRenderHint(QPainter::Antialiasing);
  const PdfLayoutInfo painted = Layout(writer, &painter, content, counted.pages).Run();
  // Ending the painter completes the PDF, so it has to come before the bytes are copied out.
  painter.end();
  if (info) *info = painted;
  return bytes.toStdString();
}

void WritePdfReport(const ReportContent& content, const std::string& path, PdfLayoutInfo* info) {
  // Rendering is complete before the file is touched, so an exception in it leaves an existing
  // file as it was.
  WriteFileAtomically(path, RenderPdfReport(content, info));
}

}  // namespace flexiscan::report
