#pragma once
// The program's read-only resources beside the code: icons by resource id, read from the
// resource folder (icons/<id>.xpm or .png, see res/README.md).
#include <QImage>

// The icon of that id at the given size (scaled when the file has another), or a null image.
QImage AfxLoadIconImage(int id, int width, int height);
