#pragma once
// Printing pages: each page is drawn through a CDC onto the printer (or into a PDF file when
// the settings name one), in the page's own pixels.
#include <functional>

class QPrinter;
class QWidget;

#include "framework/CDC.h"
#include "platform/PromptService.h"

class CPrintJob {
public:
    // The printer the settings chose: a PDF file when they name one, else the named (or the
    // default) printer, in their orientation and number of copies.
    static void Setup(QPrinter& printer, const PrintAnswer& settings);
    // Draws pages `first` to `last` (1-based); false when the printer cannot be started. With
    // `fullPage` the page rectangle is the whole sheet (the caller keeps its own margins),
    // otherwise the printable area inside the printer's margins.
    static bool Print(const PrintAnswer& settings, int first, int last,
                      const std::function<void(CDC& dc, const CRect& page, int pageNumber)>& drawPage,
                      bool fullPage = false);
    // The same pages in the print-preview window, run modally; printing from there prints them.
    static void Preview(const PrintAnswer& settings, int first, int last,
                        const std::function<void(CDC& dc, const CRect& page, int pageNumber)>& drawPage,
                        QWidget* parent);
};
