#pragma once
// A chart as a picture file, by the extension of its path: PNG, JPEG (quality 100) and BMP at
// the asked size, PDF, and SVG where metafiles were asked for (".svg", ".emf", ".wmf"). PCX is not
// written: the message says so. Files are written whole or not at all.
#include "platform/CString.h"

class ChartWidget;

class ChartPicture {
public:
    static constexpr const char* kPcxMessage =
        "PCX pictures cannot be written. Please choose PNG, JPEG, BMP, PDF or SVG.";

    // width or height 0: the widget's own size. False with *message set when the file was not
    // written.
    static bool Save(ChartWidget& chart, const CString& path, int width, int height, CString* message);
};
