#pragma once
// A chart as a picture file, by the extension of its path: PNG, JPEG (quality 100), BMP and PCX at
// the asked size, PDF, and SVG where metafiles were asked for (".svg", ".emf", ".wmf"). Files are
// written whole or not at all.
#include "platform/CString.h"

class ChartWidget;

class ChartPicture {
public:
    // width or height 0: the widget's own size. False with *message set when the file was not
    // written.
    static bool Save(ChartWidget& chart, const CString& path, int width, int height, CString* message);
};
