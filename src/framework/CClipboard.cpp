/*
 * Wraps Qt's application clipboard. Each call checks for a clipboard first and, when there is
 * none, answers false or an empty value.
 */
#include "framework/CClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "framework/AfxText.h"

bool CClipboard::SetText(const CString& text)
{
    QClipboard* c = QGuiApplication::clipboard();
    if (!c)
        return false;
    c->setText(AfxTextToQt(text));
    return true;
}

CString CClipboard::GetText()
{
    const QClipboard* c = QGuiApplication::clipboard();
    // The text is always read back as UTF-8, whatever bytes it was set from.
    return c ? CString(c->text().toUtf8().toStdString()) : CString();
}

bool CClipboard::SetImage(const QImage& image)
{
    QClipboard* c = QGuiApplication::clipboard();
    if (!c || image.isNull())
        return false;
    c->setImage(image);
    return true;
}

QImage CClipboard::GetImage()
{
    const QClipboard* c = QGuiApplication::clipboard();
    return c ? c->image() : QImage();
}
