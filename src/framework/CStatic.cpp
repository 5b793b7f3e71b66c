/*
 * Puts an image on a QLabel window as a pixmap; other windows ignore it.
 */
#include "framework/CStatic.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

void CStatic::SetImage(const QImage& image)
{
    if (auto* l = qobject_cast<QLabel*>(m_hWnd))
        l->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}
