#pragma once
// Printing pages: each page is drawn through a CDC onto the printer (or into a PDF file when
// the settings name one), in the page's own pixels.
#include <functional>

#include "framework/CDC.h"
#include "platform/PromptService.h"

class CPrintJob {
public:
    // Draws pages `first` to `last` (1-based); false when the printer cannot be started.
    static bool Print(const PrintAnswer& settings, int first, int last,
                      const std::function<void(CDC& dc, const CRect& page, int pageNumber)>& drawPage);
};
