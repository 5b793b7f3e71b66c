/*
 * Finds the icon file by resource id, trying .xpm before .png. A missing or unreadable file falls
 * through to the next one.
 */
#include "framework/AfxResources.h"

#include <QFile>
#include <QString>

#include "platform/AppFolders.h"

QImage AfxLoadIconImage(int id, int width, int height)
{
    const QString base = QString::fromStdString(AppFolders::resourceDir()) + "/icons/" + QString::number(id);
    for (const char* ext : {".xpm", ".png"}) {
        const QString path = base + ext;
        if (!QFile::exists(path))
            continue;
        QImage image(path);
        if (image.isNull())
            continue;
        image = image.convertToFormat(QImage::Format_ARGB32);
        // Scales only when both sizes are positive, so 0 keeps the file's size. Aspect is ignored,
        // so a 16×32 file asked for at 16×16 is squashed.
        if (width > 0 && height > 0 && image.size() != QSize(width, height))
            image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return image;
    }
    return QImage();
}
