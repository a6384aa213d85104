// The calculation report laid out on A4 pages as a PDF: vector drawings and charts, selectable
// text in DejaVu Sans, the project name and the page number on every page, and tables that
// run over pages with their header repeated. Needs a QGuiApplication (the fonts).
#pragma once

#include <string>

#include "report/report_content.h"

namespace flexiscan::report {

// What the layout did, for the tests.
struct PdfLayoutInfo {
  int pages = 0;
  int table_headers = 0;  // header rows printed, repeats included
};

// The PDF file's bytes.
std::string RenderPdfReport(const ReportContent& content, PdfLayoutInfo* info = nullptr);

// Renders in memory and writes the file whole or not at all (WriteFileAtomically): throws
// FileError naming the file when it cannot be written.
void WritePdfReport(const ReportContent& content, const std::string& path,
                    PdfLayoutInfo* info = nullptr);

}  // namespace flexiscan::report
