#pragma once
// An SVG file as another program draws it: librsvg's rsvg-convert (Debian's librsvg2-bin, which
// the set-up script installs), so that a test sees what a report or a browser shows rather than
// what Qt's own SVG reader makes of it.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

// The picture at the file's own size: Qt's SVG writer gives it in millimetres at 72 dots per inch,
// which librsvg is told, so that a pixel of the drawing is a pixel of the picture. A null image
// with *error set when it could not be drawn.
inline QImage drawnByRsvg(const std::string& svgPath, const std::string& pngPath, std::string* error)
{
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"),
               {QStringLiteral("--format=png"), QStringLiteral("--dpi-x=72"), QStringLiteral("--dpi-y=72"),
                QStringLiteral("--output=") + QString::fromStdString(pngPath),
                QString::fromStdString(svgPath)});
    // A busy machine may take long to start a program; one that never starts never does.
    if (!rsvg.waitForStarted(60000)) {
        *error = "rsvg-convert did not start (package librsvg2-bin): " + rsvg.errorString().toStdString();
        return {};
    }
    if (!rsvg.waitForFinished(120000) || rsvg.exitStatus() != QProcess::NormalExit || rsvg.exitCode() != 0) {
        *error = "rsvg-convert failed: " + rsvg.readAllStandardError().toStdString();
        rsvg.kill();
        rsvg.waitForFinished(5000);
        return {};
    }
    QImage image(QString::fromStdString(pngPath));
    if (image.isNull())
        *error = "rsvg-convert wrote no picture to " + pngPath;
    return image.convertToFormat(QImage::Format_ARGB32);
}
