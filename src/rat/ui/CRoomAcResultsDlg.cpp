#include "rat/ui/CRoomAcResultsDlg.h"

#include <algorithm>

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QLayout>
#include <QMetaObject>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QWidget>

#include "core/ui/ShowHelpTopic.h"
#include "core/ui/TextPrinting.h"
#include "framework/AfxMessageRecords.h"
#include "framework/AfxText.h"
#include "framework/CClipboard.h"
#include "framework/CDialogTemplate.h"
#include "mlib/Text.h"
#include "platform/PromptService.h"

namespace {
namespace TAVELO_UNITY_ID {
using D = CRoomAcResultsDlg;

const char kGridClass[] = "RoomAcResultsGrid";

QWidget* makeGrid(QWidget* parent)
{
    auto* grid = new QTableWidget(parent);
    // Row 0 and column 0 of the table are its header row and column: the grid draws none of its own.
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Rows as high as their text, as a table of numbers reads best.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

const bool kGridRegistered = (CDialogTemplate::RegisterControlClass(kGridClass, &makeGrid), true);

const CDialogTemplate::Registrar kTemplate(CDialogTemplate(D::IDD, "Dialog", {
    rc::CONTROL(D::IDC_GRID, kGridClass),
    rc::ROW({rc::PUSHBUTTON(D::ID_COPY, "&Copy"), rc::PUSHBUTTON(D::ID_PRINT, "&Print"),
             rc::PUSHBUTTON(IDHELP, "&Help"), rc::PICTURE(D::IDC_PICTURE, SS_ICON, "320"), rc::STRETCH(),
             rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "C&lose")}),
}));

std::vector<CRoomAcResultsDlg*>& openWindows()
{
    static std::vector<CRoomAcResultsDlg*> windows;
    return windows;
}

QColor colourOf(int colour)
{
    switch (colour) {
        case RoomAcResultsTable::kGreen: return QColor(0, 130, 0);
        case RoomAcResultsTable::kRed: return QColor(221, 0, 0);
        case RoomAcResultsTable::kBlue: return QColor(0, 0, 221);
        case RoomAcResultsTable::kSilver: return QColor(192, 192, 192);
        default: return QColor();
    }
}

}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

BEGIN_MESSAGE_MAP(CRoomAcResultsDlg, CDialog)
    ON_BN_CLICKED(ID_COPY, OnCopy)
    ON_BN_CLICKED(ID_PRINT, OnPrint)
    ON_BN_CLICKED(IDHELP, OnHelp)
END_MESSAGE_MAP()

CRoomAcResultsDlg::CRoomAcResultsDlg() : CDialog(IDD, nullptr) { (void)kGridRegistered; }

const std::vector<CRoomAcResultsDlg*>& CRoomAcResultsDlg::OpenWindows() { return openWindows(); }

bool CRoomAcResultsDlg::SetResults(const mlib::M<mlib::M<double>>& pars, const mlib::M<double>& name)
{
    m_pars = pars;
    m_name = mlib::Mstr(name).substr(0, 1000);
    m_table.SetResults(m_pars, m_name);
    return true;
}

bool CRoomAcResultsDlg::CreateModeless(CWnd* parent)
{
    // The window stands on its own beside the plot window: closing the plot window leaves the
    // results readable.
    (void)parent;
    if (!Create(IDD, nullptr))
        return false;
    openWindows().push_back(this);
    m_bOwnsItself = true;
    return true;
}

bool CRoomAcResultsDlg::OnInitDialog()
{
    if (CWnd* item = GetDlgItem(IDC_GRID))
        m_grid = qobject_cast<QTableWidget*>(item->GetSafeHwnd());
    if (m_grid) {
        auto* copy = new QShortcut(QKeySequence::Copy, m_grid);
        copy->setContext(Qt::WidgetShortcut);
        QObject::connect(copy, &QShortcut::activated, m_grid, [this] { OnCopy(); });
    }
    CDialog::OnInitDialog();   // exchanges the data: fills the grid
    SetWindowText(m_table.Caption().c_str());
    place();
    if (m_bCopyOnFill && !CClipboard::SetText(m_table.Text(0, 0, 0, 0, false)))
        AfxMessageBox("Can't copy data, another application is using the clipboard.");
    if (m_bPrintOnFill)
        OnPrint();
    return true;
}

void CRoomAcResultsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    fill();
}

void CRoomAcResultsDlg::fill()
{
    if (!m_grid)
        return;
    m_grid->clear();
    m_grid->setRowCount(m_table.Rows());
    m_grid->setColumnCount(m_table.Cols());
    for (int r = 0; r < m_table.Rows(); ++r) {
        for (int c = 0; c < m_table.Cols(); ++c) {
            const RoomAcResultsTable::Cell& cell = m_table.At(r, c);
            auto* item = new QTableWidgetItem(AfxTextToQt(std::string_view(cell.text)));
            if (cell.rightAligned)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const QColor colour = colourOf(cell.colour);
            if (colour.isValid())
                item->setForeground(QBrush(colour));
            // The band row and the label column stand apart as the table's headings.
            if (r == 0 || c == 0)
                item->setBackground(m_grid->palette().button());
            m_grid->setItem(r, c, item);
        }
    }
    m_grid->resizeColumnsToContents();
}

void CRoomAcResultsDlg::place()
{
    QWidget* w = GetSafeHwnd();
    if (!w || !m_grid)
        return;
    // Room for up to twelve columns and every row; wider tables scroll, and then the scroll
    // bars need their room too.
    const int cols = std::min(m_table.Cols(), 12);
    const int scrollBars = m_table.Cols() >= 12 ? w->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    int width = 2 * m_grid->frameWidth() + scrollBars;
    for (int c = 0; c < cols; ++c)
        width += m_grid->columnWidth(c);
    int height = 2 * m_grid->frameWidth() + scrollBars;
    for (int r = 0; r < m_table.Rows(); ++r)
        height += m_grid->rowHeight(r);
    // The window takes the table's size plus what its layout puts around the grid (margins and
    // the buttons' row); the user may then resize it, down to 200 by 100.
    const QSize grid(std::min(width, 1100), std::min(height, 700));
    QSize size = grid;
    if (QLayout* layout = w->layout()) {
        // Dialogs are held at their layout's size; this window sizes itself and is resized by
        // the user, so its layout only arranges the grid and the buttons inside it.
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        const QMargins m = layout->contentsMargins();
        int others = 0;   // the widest of the rows beside the grid (the buttons)
        for (int i = 0; i < layout->count(); ++i)
            if (QLayoutItem* item = layout->itemAt(i); item && item->widget() != m_grid)
                others = std::max(others, item->sizeHint().width());
        size = QSize(std::max(grid.width(), others) + m.left() + m.right(),
                     grid.height() + layout->totalSizeHint().height() - m_grid->sizeHint().height());
    }
    w->setMinimumSize(200, 100);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->resize(size);

    // Cascaded over the last results window still open, back to the corner when that would
    // leave the screen.
    const int caption = w->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    for (auto it = openWindows().rbegin(); it != openWindows().rend(); ++it) {
        if (*it == this || !(*it)->GetSafeHwnd() || !(*it)->GetSafeHwnd()->isVisible())
            continue;
        QPoint at = (*it)->GetSafeHwnd()->pos() + QPoint(caption, caption);
        const QScreen* screen = w->screen();
        if (screen && !screen->availableGeometry().contains(QRect(at, w->size())))
            at = QPoint(0, caption);
        w->move(at);
        break;
    }
}

void CRoomAcResultsDlg::selection(int& row1, int& col1, int& row2, int& col2) const
{
    row1 = col1 = row2 = col2 = 0;
    if (!m_grid)
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    if (ranges.isEmpty()) {
        row1 = row2 = m_grid->currentRow();
        col1 = col2 = m_grid->currentColumn();
        return;
    }
    const QTableWidgetSelectionRange& r = ranges.front();
    row1 = r.topRow();
    col1 = r.leftColumn();
    row2 = r.bottomRow();
    col2 = r.rightColumn();
}

void CRoomAcResultsDlg::OnCopy()
{
    int r1, c1, r2, c2;
    selection(r1, c1, r2, c2);
    if (!CClipboard::SetText(m_table.Text(r1, c1, r2, c2, false)))
        AfxMessageBox("Can't copy data, another application is using the clipboard.");
    m_grid->resizeColumnsToContents();
}

void CRoomAcResultsDlg::OnPrint()
{
    int r1, c1, r2, c2;
    selection(r1, c1, r2, c2);
    const std::string text = m_table.Text(r1, c1, r2, c2, true);
    // A single cell prints the whole table, whose width sets the font.
    if (r1 == r2 && c1 == c2) {
        c1 = 1;
        c2 = m_table.Cols() - 1;
    }
    PrintText(CString(text.c_str()), static_cast<int>(text.size()), RoomAcResultsTable::PrintPointSize(c1, c2),
              CString(m_table.DocumentName().c_str()));
    if (m_grid)
        m_grid->resizeColumnsToContents();
}

void CRoomAcResultsDlg::OnHelp() { ShowHelpTopic(kHelpTopic, this); }

void CRoomAcResultsDlg::OnOK() { close(); }

void CRoomAcResultsDlg::OnCancel() { close(); }

void CRoomAcResultsDlg::close()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    EndDialog(IDOK);
    // The button's own handler is still running: the window goes once it has returned.
    QMetaObject::invokeMethod(
        qApp, [this] { DestroyWindow(); }, Qt::QueuedConnection);
}

CRoomAcResultsDlg::~CRoomAcResultsDlg()
{
    auto& windows = openWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void CRoomAcResultsDlg::PostNcDestroy()
{
    if (!m_bOwnsItself)
        return;
    // The dialog's own clean-up is still running: the object goes once it has returned.
    auto& windows = openWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    m_bOwnsItself = false;
    QMetaObject::invokeMethod(
        qApp, [this] { delete this; }, Qt::QueuedConnection);
}
