#pragma once
// The system clipboard: text (data copied as columns) and pictures (plots copied as images).
#include <QImage>

#include "platform/CString.h"

class CClipboard {
public:
    static bool SetText(const CString& text);
    static CString GetText();
    static bool SetImage(const QImage& image);
    static QImage GetImage();
};
