#pragma once
// Where the system's texts cross into Qt and back. A text of the system is bytes: UTF-8 as this
// program writes it, or Windows-1252 as the setups, measurements and lists that the Windows
// program wrote hold it ("B\xFCro" for "Büro"). Shown, either reads as it was written. Read back
// from a control, a text the user left as it was returns as the very bytes it was shown from, so
// that a setup or a file gets back what it held; a text the user changed is UTF-8.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <qnamespace.h>
#include <string_view>

#include "platform/CString.h"

// Valid UTF-8 as UTF-8, anything else as Windows-1252 (Latin-1 with the code page's letters and
// signs at 0x80-0x9F).
QString AfxTextToQt(std::string_view bytes);
inline QString AfxTextToQt(const char* bytes) { return AfxTextToQt(std::string_view(bytes ? bytes : "")); }
inline QString AfxTextToQt(const CString& bytes) { return AfxTextToQt(std::string_view(bytes.str())); }

// The bytes of a shown text: `shownFrom` when the text still reads as those bytes, else the text
// as UTF-8.
CString AfxTextFromQt(const QString& text, const QByteArray& shownFrom = QByteArray());

// The bytes a widget or an item shows, kept with it (as a widget property or an item role) for
// AfxTextFromQt.
inline QVariant AfxTextBytes(const char* bytes) { return QVariant(QByteArray(bytes ? bytes : "")); }
inline constexpr const char* kAfxTextBytesProperty = "tavelo_text_bytes";
inline constexpr int kAfxTextBytesRole = Qt::UserRole + 122;   // clear of the controls' own roles
