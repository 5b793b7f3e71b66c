#include "framework/QtPromptService.h"

#include <QApplication>
#include <QColorDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <cmath>

#include "framework/AfxText.h"
#include "framework/CWnd.h"
#include "framework/DialogOwner.h"
#include "framework/UnattendedMode.h"

namespace {

// A folder that does not exist (yet) opens the dialog in its nearest existing parent rather than
// wherever the program was started.
QString existingFolder(const QString& folder)
{
    QString path = QDir::cleanPath(folder);
    while (!path.isEmpty() && !QDir(path).exists()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    return QDir(path).exists() ? path : folder;
}

QString qs(const CString& t) { return AfxTextToQt(t); }
CString cs(const QString& t) { return CString(t.toUtf8().toStdString()); }

// A file dialog whose OK the program's extra controls may refuse.
class ProgramFileDialog : public QFileDialog {
public:
    ProgramFileDialog(QWidget* parent, FileDialogExtras* extras) : QFileDialog(parent), extras_(extras) {}
    void accept() override
    {
        if (extras_) {
            std::vector<CString> paths;
            for (const QString& f : selectedFiles())
                paths.push_back(cs(f));
            const int index = static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
            if (!extras_->fileNameOK(paths, index < 1 ? 1 : index))
                return;
        }
        QFileDialog::accept();
    }

private:
    FileDialogExtras* extras_;
};

// The widest piece of a line that the box cannot wrap inside, a path or a file name: the line laid
// out in no room at all holds one such piece a row.
int widestUnbreakablePiece(const QString& line, const QFont& font)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(0);
        widest = std::max(widest, row.naturalTextWidth());
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(widest));
}

// The line with a zero-width space wherever it must wrap in the room although no word ends
// there: the box wraps at word ends only and would cut such a piece at its edge.
QString breakWhereNoWordEnds(const QString& line, const QFont& font, int room)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QString out;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(room);
        if (row.textStart() > 0 && !line.at(row.textStart() - 1).isSpace())
            out += QChar(0x200B);
        out += line.mid(row.textStart(), row.textLength());
    }
    layout.endLayout();
    return out;
}

// The box wraps its text at about half the screen. A text that breaks its own lines would then
// be broken again mid-sentence ("...if you have / already / loaded ..."): the text gets the
// width of its longest such line, up to three quarters of the screen (at most 800 pixels, and
// never so wide that the box would pass Qt's own limit and break lines inside words). A line
// wider than that is a paragraph: it wraps, at the width of the other lines or where the box
// wraps on its own, whichever is wider. The box turns wrapping on only when its text is wider
// than its wrapping width, so that width is a floor: below it the box would keep the paragraph
// on one line and cut it at its edge.
// Wrapping happens only where a word ends, so a piece without one (a file's path in an error
// message) wider than that is cut at the box's edge: the box grows for it as far as Qt lets a box
// grow, and a piece wider than even that wraps at the edge. A text without breaks of its own is
// left to wrap where the box wraps it, unless it holds such a piece: the box grows for that too.
void keepOwnLineBreaks(QMessageBox& box, const CString& text)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const bool ownBreaks = qs(text).contains('\n');
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // Qt's limits of a box: it wraps at half the screen (at most 500 pixels) and is never wider
    // than the screen less 480 pixels (at most 1000), or the screen itself when that is small.
    const int wrapWidth = std::min(screenWidth / 2, 500);
    if (!ownBreaks && widestUnbreakablePiece(qs(text), label->font()) <= wrapWidth)
        return;
    const int hardLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    // What the box needs beside its text: the icon, the margins and the spacing.
    label->setWordWrap(false);
    if (box.layout())
        box.layout()->activate();
    const int beside =
        box.layout() ? std::max(0, box.layout()->totalMinimumSize().width() - label->minimumSizeHint().width()) : 0;
    const QMargins margins = label->contentsMargins();
    const int frame = margins.left() + margins.right() + 2 * label->margin() + 2;
    // Beside the box the window manager draws its frame: on a small screen, where Qt lets a box
    // be as wide as the screen, the widest box leaves room for that.
    const int room = std::min(hardLimit, screenWidth - 32) - beside - frame;
    // A text without breaks of its own keeps to the box's own wrapping width where it can.
    const int cap = ownBreaks ? std::min({800, screenWidth * 3 / 4, room}) : std::min(wrapWidth, room);
    const QFontMetrics metrics(label->font());
    int widest = 0;
    int widestPiece = 0;
    bool paragraph = false;
    const QStringList lines = qs(text).split('\n');
    for (const QString& line : lines) {
        const int width = metrics.horizontalAdvance(line);
        if (width <= cap)
            widest = std::max(widest, width);
        else
            paragraph = true;
        widestPiece = std::max(widestPiece, widestUnbreakablePiece(line, label->font()));
    }
    if (paragraph)
        widest = std::min(cap, std::max(widest, wrapWidth));
    if (widestPiece > widest)
        widest = std::min(widestPiece, std::max(room, 1));
    if (widestPiece > room && room > 0) {
        QStringList broken;
        for (const QString& line : lines)
            broken << breakWhereNoWordEnds(line, label->font(), room);
        label->setText(broken.join('\n'));
    }
    if (widest > 0)
        label->setMinimumWidth(widest + frame);
}

}  // namespace

QWidget* QtPromptService::parentFor(const void* owner)
{
    if (owner) {
        const auto* w = static_cast<const CWnd*>(owner);
        if (w->m_hWnd)
            return w->m_hWnd->window();
    }
    return DialogOwner::ForUnowned();
}

int QtPromptService::messageBox(const MessageBoxRequest& r)
{
    if (UnattendedMode::IsOn()) {
        UnattendedMode::Report(r.caption, r.text);
        return defaultAnswer(r.type);
    }
    QMessageBox box(parentFor(r.owner));
    box.setWindowTitle(r.caption.IsEmpty() ? QStringLiteral("Tavelo") : qs(r.caption));
    box.setText(qs(r.text));
    switch (r.type & MB_ICONMASK) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct B {
        QMessageBox::StandardButton button;
        int id;
    };
    std::vector<B> set;
    switch (r.type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        set = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        set = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        set = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        set = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    case MB_RETRYCANCEL:
        set = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    default:
        set = {{QMessageBox::Ok, IDOK}};
        break;
    }
    for (const B& b : set)
        box.addButton(b.button);
    keepOwnLineBreaks(box, r.text);
    const size_t def = (r.type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : ((r.type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : 0);
    box.setDefaultButton(set[def < set.size() ? def : 0].button);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : set)
        if (b.button == clicked)
            return b.id;
    // Closed without a button (Esc on a box without Cancel): what the system answered then.
    for (const B& b : set)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    return set.size() == 1 ? set.front().id : IDCANCEL;
}

QStringList QtPromptService::nameFilters(const CString& filter)
{
    QStringList out;
    const QStringList parts = qs(filter).split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed();
        if (text.isEmpty() && patterns.isEmpty())
            break;
        // Qt reads the patterns from the last parentheses of the text: the system's texts show
        // theirs with commas, so they are replaced by the real list.
        if (text.endsWith(')')) {
            const int open = static_cast<int>(text.lastIndexOf('('));
            if (open > 0)
                text = text.left(open).trimmed();
        }
        QString list = patterns;
        list.replace(';', ' ');
        out << QStringLiteral("%1 (%2)").arg(text, list.simplified());
    }
    return out;
}

FileDialogAnswer QtPromptService::fileDialog(const FileDialogRequest& r)
{
    if (UnattendedMode::IsOn()) {
        UnattendedMode::Report("Tavelo", "A file dialog was cancelled: nobody can answer it");
        return FileDialogAnswer{};
    }
    ProgramFileDialog dlg(parentFor(r.owner), r.extras);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (r.open)
        dlg.setFileMode((r.flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                        : (r.flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    else
        dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !(r.flags & OFN_OVERWRITEPROMPT));
    dlg.setWindowTitle(!r.title.IsEmpty() ? qs(r.title) : (r.open ? QStringLiteral("Open") : QStringLiteral("Save As")));
    const QStringList filters = nameFilters(r.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        const int index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex : 1;
        dlg.selectNameFilter(filters[index - 1]);
    }
    if (!r.defaultExt.IsEmpty())
        dlg.setDefaultSuffix(qs(r.defaultExt));
    if (!r.initialFolder.IsEmpty())
        dlg.setDirectory(existingFolder(qs(r.initialFolder)));
    if (!r.fileName.IsEmpty())
        dlg.selectFile(qs(r.fileName));
    if (!r.fileNameLabel.IsEmpty())
        dlg.setLabelText(QFileDialog::FileName, qs(r.fileNameLabel));
    if (r.extras)
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &filters, &r](const QString& f) {
            r.extras->typeChanged(static_cast<int>(filters.indexOf(f)) + 1);
        });

    // The program's own controls go below the dialog's, and come back out before it is deleted.
    QPointer<QWidget> panel = r.extras ? static_cast<QWidget*>(r.extras->panel()) : nullptr;
    QWidget* panelParent = panel ? panel->parentWidget() : nullptr;
    if (panel) {
        if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
            grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
            panel->show();
        }
    }
    const int result = dlg.exec();
    if (panel) {
        panel->hide();
        panel->setParent(panelParent);
    }

    FileDialogAnswer a;
    const int index = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
    a.filterIndex = index >= 1 ? index : r.filterIndex;
    if (result == QDialog::Accepted) {
        a.result = IDOK;
        for (const QString& f : dlg.selectedFiles())
            a.paths.push_back(cs(f));
    }
    return a;
}

FolderBrowseAnswer QtPromptService::browseForFolder(const FolderBrowseRequest& r)
{
    if (UnattendedMode::IsOn()) {
        UnattendedMode::Report("Tavelo", "A folder browser was cancelled: nobody can answer it");
        return FolderBrowseAnswer{};
    }
    QFileDialog dlg(parentFor(r.owner));
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setWindowTitle(QStringLiteral("Browse For Folder"));
    if (!r.initialFolder.IsEmpty())
        dlg.setDirectory(qs(r.initialFolder));
    auto* title = new QLabel(qs(r.title));
    title->setWordWrap(true);
    auto* status = new QLabel;
    if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(title, row, 0, 1, grid->columnCount());
        grid->addWidget(status, row + 1, 0, 1, grid->columnCount());
    }
    status->setVisible(r.notify && (r.flags & BIF_STATUSTEXT));
    if (r.notify) {
        status->setText(qs(r.notify(BFFM_INITIALIZED, r.initialFolder)));
        QObject::connect(&dlg, &QFileDialog::currentChanged, status,
                         [&r, status](const QString& path) { status->setText(qs(r.notify(BFFM_SELCHANGED, cs(path)))); });
    }
    FolderBrowseAnswer a;
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        a.result = IDOK;
        a.folder = cs(dlg.selectedFiles().front());
    }
    return a;
}

ColorDialogAnswer QtPromptService::chooseColor(const ColorDialogRequest& r)
{
    if (UnattendedMode::IsOn()) {
        UnattendedMode::Report("Tavelo", "A colour dialog was cancelled: nobody can answer it");
        return ColorDialogAnswer{};
    }
    for (int i = 0; i < 16; ++i) {
        const unsigned c = r.customColors[static_cast<size_t>(i)];
        QColorDialog::setCustomColor(i, QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                               static_cast<int>((c >> 16) & 0xFF)));
    }
    const unsigned c = r.color;
    QColorDialog dlg(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)),
                     parentFor(r.owner));
    dlg.setOption(QColorDialog::DontUseNativeDialog, true);
    ColorDialogAnswer a;
    a.color = r.color;
    a.customColors = r.customColors;
    if (dlg.exec() == QDialog::Accepted) {
        const QColor q = dlg.selectedColor();
        a.result = IDOK;
        a.color = static_cast<unsigned>(q.red()) | (static_cast<unsigned>(q.green()) << 8) | (static_cast<unsigned>(q.blue()) << 16);
    }
    for (int i = 0; i < 16; ++i) {
        const QColor q = QColorDialog::customColor(i);
        a.customColors[static_cast<size_t>(i)] =
            static_cast<unsigned>(q.red()) | (static_cast<unsigned>(q.green()) << 8) | (static_cast<unsigned>(q.blue()) << 16);
    }
    return a;
}

PrintAnswer QtPromptService::printDialog(const PrintRequest& r)
{
    if (UnattendedMode::IsOn()) {
        UnattendedMode::Report("Tavelo", "A print dialog was cancelled: nobody can answer it");
        return PrintAnswer{};
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!r.printerName.IsEmpty())
        printer.setPrinterName(QString::fromUtf8(r.printerName.c_str()));
    if (!r.outputFile.IsEmpty())
        printer.setOutputFileName(QString::fromUtf8(r.outputFile.c_str()));
    printer.setPageOrientation(r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, r.copies));
    PrintAnswer a;
    bool accepted = false;
    if (r.setupOnly) {
        QPageSetupDialog dlg(&printer, parentFor(r.owner));
        accepted = dlg.exec() == QDialog::Accepted;
    } else {
        QPrintDialog dlg(&printer, parentFor(r.owner));
        dlg.setMinMax(std::max(1, r.minPage), std::max(r.minPage, r.maxPage));
        accepted = dlg.exec() == QDialog::Accepted;
        if (accepted && printer.printRange() == QPrinter::PageRange) {
            a.fromPage = printer.fromPage();
            a.toPage = printer.toPage();
        }
    }
    if (!accepted)
        return a;
    a.result = IDOK;
    a.printerName = CString(printer.printerName().toUtf8().toStdString());
    a.outputFile = CString(printer.outputFileName().toUtf8().toStdString());
    a.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    a.copies = printer.copyCount();
    return a;
}
