#pragma once
// Printing of plain text.
#include <vector>

#include "platform/CString.h"

class QFont;
class QPaintDevice;
class QRect;
class QString;

// Asks for a printer (the print dialog) and prints the first `length` characters of the text
// word-wrapped, tabs expanded, in a sans-serif font of the point size, as one document of that
// name. Cancel prints nothing; a page that fails aborts the document.
void PrintText(const CString& text, int length, int pointSize, const CString& documentName);

// Where each page starts: every page takes as many characters as fit the page height when
// word-wrapped (at least one, so that printing always advances).
std::vector<int> PaginateText(const QString& text, const QFont& font, const QRect& page, QPaintDevice* device);
