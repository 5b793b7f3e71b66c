// The smoothing dialog's layout: labels beside their fields, options inside their framed groups.
// With TAVELO_SCREENSHOT set (tools/screenshot_smoothing_dialog.sh, under Xvfb) it also saves a
// picture of the dialog there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>

#include "framework/QtTestApp.h"
#include "plotsettings/CSmoothingSettingsDlg.h"

using D = CSmoothingSettingsDlg;

namespace {

// Maps the widget's top-left corner into top's coordinates and keeps the widget's size, so
// controls inside different group boxes can be compared in one frame.
QRect rectIn(QWidget* w, QWidget* top) { return QRect(w->mapTo(top, QPoint(0, 0)), w->size()); }

// A dialog showing every control, on screen.
struct ShownDialog {
    D dlg;
    // Sets both fields before Create so the created controls show every field and both options
    // from the start; the dialog is modeless and stays open for the whole test.
    ShownDialog()
    {
        dlg.m_nBandwidthType = D::CONSTANT_THEN_OCTAVE;
        dlg.m_bOpenedFromFreqResponse = true;
        dlg.Create(D::IDD);
        dlg.ShowWindow(SW_SHOW);
        // Runs the posted events before any rectangle is read, so the checks see the dialog after
        // that work.
        tavelo_test::handlePosted();
    }
};

}  // namespace

TEST(SmoothingLayout, LabelsSitBesideTheirFieldsInsideFramedGroups)
{
    ShownDialog shown;
    QWidget* top = shown.dlg.m_hWnd;
    // Each pair is a label id, then its field id; the alignment check compares each field with the
    // one before it in this list.
    const std::pair<int, int> pairs[] = {{D::IDC_FRACTION_LABEL, D::IDC_FRACTION},
                                         {D::IDC_POINTS_LABEL, D::IDC_POINTS},
                                         {D::IDC_START_OCTAVE_LABEL, D::IDC_START_OCTAVE},
                                         {D::IDC_CONSTANT_LABEL, D::IDC_CONSTANT}};
    // -1 means no earlier field yet, so the first pair skips the alignment check.
    int fieldLeft = -1;
    for (const auto& [labelId, fieldId] : pairs) {
        const QRect label = rectIn(shown.dlg.GetDlgItem(labelId)->m_hWnd, top);
        const QRect field = rectIn(shown.dlg.GetDlgItem(fieldId)->m_hWnd, top);
        // QRect::right() is the last pixel column, so a label whose last column equals the field's
        // first still passes.
        EXPECT_LE(label.right(), field.left()) << labelId << ": label left of its field";
        // The label's vertical centre must lie within the field's top..bottom, so a label and
        // field of different heights on one row still pass.
        EXPECT_TRUE(label.center().y() >= field.top() && label.center().y() <= field.bottom()) << labelId << ": same row";
        if (fieldLeft >= 0) {
            EXPECT_EQ(field.left(), fieldLeft) << "fields line up";
        }
        fieldLeft = field.left();
    }
    const auto groups = top->findChildren<QGroupBox*>();
    // The checks below depend on findChildren's order: the first box holds the bandwidth type, and
    // the second holds the fraction field and the two options.
    ASSERT_EQ(groups.size(), 2);
    for (int id : {D::IDC_FRACTION, D::IDC_INTERPOLATE, D::IDC_INTEGRATION})
        EXPECT_TRUE(rectIn(groups[1], top).contains(rectIn(shown.dlg.GetDlgItem(id)->m_hWnd, top))) << id;
    EXPECT_TRUE(rectIn(groups[0], top).contains(rectIn(shown.dlg.GetDlgItem(D::IDC_BANDWIDTH_TYPE)->m_hWnd, top)));
    const QRect ok = rectIn(shown.dlg.GetDlgItem(IDOK)->m_hWnd, top);
    // Strictly greater, so the OK button may not share even one row with the options group.
    EXPECT_GT(ok.top(), rectIn(groups[1], top).bottom()) << "buttons below the groups";
}

TEST(SmoothingLayout, Screenshot)
{
    const char* path = std::getenv("TAVELO_SCREENSHOT");
    // An unset or empty variable skips the test, so ordinary runs write no file.
    if (!path || !*path)
        GTEST_SKIP() << "set TAVELO_SCREENSHOT to a file name to save a picture";
    ShownDialog shown;
    QWidget* top = shown.dlg.m_hWnd;
    top->move(20, 20);
    tavelo_test::letTheScreenDraw();
    // grabWindow reads what the window system drew; with no screen the pixmap stays null and the
    // fallback below is used.
    QPixmap picture = top->screen() ? top->screen()->grabWindow(top->winId()) : QPixmap();
    if (picture.isNull() || picture.size().isEmpty())
        picture = top->grab();   // no screen to read back (offscreen): the widget's own picture
    // QPixmap::save takes the format from the file name's suffix, so an unknown suffix or an
    // unwritable path fails the test.
    ASSERT_TRUE(picture.save(QString::fromUtf8(path)));
}
