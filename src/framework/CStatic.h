#pragma once
// Static texts, frames and pictures.
#include "framework/CWnd.h"

class QImage;

class CStatic : public CWnd {
public:
    // Shows a picture in place of the text (an empty image clears it).
    void SetImage(const QImage& image);
};
