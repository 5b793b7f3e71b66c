#include "framework/AfxText.h"

#include <QByteArrayView>

namespace {

// Windows-1252 at 0x80-0x9F. The five bytes the code page leaves unassigned read as the C1
// controls of the same value, as Windows itself converts them, so that no byte is lost.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,   // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,   // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,   // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,   // 0x98
};

}  // namespace

QString AfxTextToQt(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (view.isValidUtf8())
        return QString::fromUtf8(view);
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char16_t>(b));
    }
    return text;
}

CString AfxTextFromQt(const QString& text, const QByteArray& shownFrom)
{
    if (!shownFrom.isEmpty() && AfxTextToQt(std::string_view(shownFrom.constData(), static_cast<size_t>(shownFrom.size()))) == text)
        return CString(std::string(shownFrom.constData(), static_cast<size_t>(shownFrom.size())));
    return CString(text.toUtf8().toStdString());
}
