// The prompt service's dialogs: what the framework's file and colour dialogs ask, how queued
// answers come back, and the Qt service itself driven like a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <QTextLayout>
#include <QTimer>

#include "QtTestApp.h"
#include "ShownBoxLines.h"
#include "framework/CColorDialog.h"
#include "framework/CDialogTemplate.h"
#include "framework/CFileDialog.h"
#include "framework/DialogScript.h"
#include "framework/QtPromptService.h"

namespace {

// Ids of the extra panel that NoteFileDialog adds to its file dialog, and of the panel's two
// controls.
enum : int { IDD_EXTRAS = 9002, IDC_NOTE = 200, IDC_KEEP = 201 };

// A labelled edit for the note and a check box, built with DS_CHILD so it becomes a panel inside
// the file dialog; the Qt case checks this by finding IDC_NOTE among the dialog's children.
const CDialogTemplate::Registrar kExtras(CDialogTemplate(IDD_EXTRAS, "", {
    rc::FORM({rc::FIELD(rc::LTEXT(IDC_STATIC, "Note:"), rc::EDITTEXT(IDC_NOTE))}),
    rc::AUTOCHECKBOX(IDC_KEEP, "Keep"),
}, DS_CHILD));

// A save dialog with an extra panel; its filter string holds three label and pattern pairs
// separated by '|' and ended by '||'.
class NoteFileDialog : public CFileDialog {
public:
    NoteFileDialog()
        : CFileDialog(false, "wav", "take1.wav", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      "Binary (*.tvx)|*.tvx|Wave (*.wav)|*.wav|All (*.tvx,*.wav)|*.tvx;*.wav||")
    {
        // OFN_ENABLETEMPLATE together with lpTemplateName is what makes the request carry
        // IDD_EXTRAS as its templateId.
        m_ofn.Flags |= OFN_ENABLETEMPLATE;
        m_ofn.lpTemplateName = IDD_EXTRAS;
        // Filter indexes count from 1, so 2 starts on the Wave filter.
        m_ofn.nFilterIndex = 2;
    }
    // The members keep these values until an accepted dialog exchanges them; "first" is what the
    // refused and cancelled cases expect to find again.
    CString m_note = "first";
    int m_keep = 0;
    bool refuse = false;
    int typeChanges = 0;
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NOTE, m_note);
        DDX_Check(pDX, IDC_KEEP, m_keep);
    }
    bool OnInitDialog() override
    {
        CFileDialog::OnInitDialog();
        // Relabels the file name field; the request's fileNameLabel and the Qt dialog's FileName
        // label both show this text.
        SetControlText(IDC_FILE_NAME_LABEL, "File ch.1:");
        return true;
    }
    // Returning true refuses the name and the dialog ends with IDCANCEL; otherwise a failed
    // UpdateData refuses it, and a successful one has copied the panel into m_note and m_keep.
    bool OnFileNameOK() override
    {
        if (refuse)
            return true;
        return !UpdateData(true);
    }
    // Counts filter changes; one choice of a filter in the Qt dialog must give exactly one call.
    void OnTypeChange() override { ++typeChanges; }
};

// A zero-time single shot runs once the event loop turns, which happens inside the modal dialog's
// own loop, so fn finds the dialog as QApplication::activeModalWidget and can answer it.
void queueClick(std::function<void()> fn)
{
    QTimer::singleShot(0, [fn] { fn(); });
}

}  // namespace

TEST(Prompts, FileDialogAsksWithItsSettingsAndTakesTheAnswer)
{
    QueuedPrompts prompts;
    DialogScript script;
    // The script plays the user's part on the panel: it types "second" into the note and ticks
    // Keep.
    script.on(IDD_EXTRAS).set(IDC_NOTE, "second").check(IDC_KEEP);
    // The queued answer: OK, one chosen path and filter index 3.
    prompts.queueFile({IDOK, {"/data/m/take2.wav"}, 3});
    NoteFileDialog dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(prompts.askedFiles().size(), 1u);
    const FileDialogRequest& r = prompts.askedFiles()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.filterIndex, 2);
    EXPECT_EQ(r.defaultExt, "wav");
    EXPECT_EQ(r.fileName, "take1.wav");
    EXPECT_EQ(r.fileNameLabel, "File ch.1:");
    EXPECT_EQ(r.templateId, IDD_EXTRAS);
    EXPECT_TRUE(r.flags & OFN_OVERWRITEPROMPT);
    // OFN_EXPLORER was not among the flags passed in; the request carries it anyway.
    EXPECT_TRUE(r.flags & OFN_EXPLORER);
    EXPECT_EQ(dlg.GetPathName(), "/data/m/take2.wav");
    EXPECT_EQ(dlg.GetFileName(), "take2.wav");
    EXPECT_EQ(dlg.GetFileExt(), "wav");
    EXPECT_EQ(dlg.GetFileTitle(), "take2");
    EXPECT_EQ(dlg.GetFolderPath(), "/data/m");
    // The answer's filter index replaces the 2 the dialog started with.
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 3);
    EXPECT_EQ(dlg.m_note, "second") << "the extra controls are exchanged on OK";
    EXPECT_EQ(dlg.m_keep, 1);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the panel goes with the dialog";
    EXPECT_TRUE(script.problems().empty());
}

TEST(Prompts, ARefusedNameOrCancelLeavesTheDialogsValues)
{
    for (const bool refuse : {true, false}) {
        QueuedPrompts prompts;
        DialogScript script;
        script.on(IDD_EXTRAS).set(IDC_NOTE, "changed");
        // With refuse the queued answer is OK but OnFileNameOK turns it down; otherwise it is a
        // plain cancel, and both must end the same way.
        prompts.queueFile({refuse ? IDOK : IDCANCEL, {"/tmp/x.wav"}, 1});
        NoteFileDialog dlg;
        dlg.refuse = refuse;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_note, "first");
        // The path is still the initial name take1.wav, not the answered one.
        EXPECT_EQ(dlg.GetPathName(), "take1.wav");
    }
}

TEST(Prompts, FolderAndColourRequestsAreRecordedAndAnswered)
{
    QueuedPrompts prompts;
    prompts.queueColor({IDOK, RGB(1, 2, 3), {}});
    CColorDialog colour(RGB(200, 100, 50));
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(1, 2, 3));
    ASSERT_EQ(prompts.askedColors().size(), 1u);
    // The request carries the dialog's starting colour together with CC_RGBINIT.
    EXPECT_EQ(prompts.askedColors()[0].color, RGB(200, 100, 50));
    EXPECT_TRUE(prompts.askedColors()[0].flags & CC_RGBINIT);
    // Nothing is queued for this one, so it cancels and keeps its starting colour.
    CColorDialog unanswered(RGB(9, 9, 9));
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    EXPECT_EQ(unanswered.GetColor(), RGB(9, 9, 9));

    FolderBrowseRequest fr;
    fr.initialFolder = "/start";
    // notify turns each browse event into a status text; QueuedPrompts records every text it
    // returns.
    fr.notify = [](int event, const CString& folder) { return CString::Formatted("%d:%s", event, folder.c_str()); };
    prompts.queueFolder({IDOK, "/chosen"});
    const FolderBrowseAnswer fa = PromptService::current().browseForFolder(fr);
    EXPECT_EQ(fa.result, IDOK);
    EXPECT_EQ(fa.folder, "/chosen");
    // Event 1 comes with the initial folder and event 2 with the chosen one.
    EXPECT_EQ(prompts.folderStatusTexts(), (std::vector<CString>{"1:/start", "2:/chosen"}));
    EXPECT_EQ(PromptService::current().browseForFolder(fr).result, IDCANCEL) << "an empty queue cancels";
}

TEST(Prompts, FilterTextsBecomeQtNameFiltersInOrder)
{
    // A Qt name filter is a label with its patterns in parentheses, separated by spaces.
    const QStringList f = QtPromptService::nameFilters(
        "Tavelo Binary Files (*.tvx)|*.tvx|Supported files (*.tvx,*.tvt)|*.tvx;*.tvt|All Files|*.*||");
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0], "Tavelo Binary Files (*.tvx)");
    // The comma list in the label comes out space-separated; "All Files", with no patterns in its
    // label, gets its *.* appended.
    EXPECT_EQ(f[1], "Supported files (*.tvx *.tvt)");
    EXPECT_EQ(f[2], "All Files (*.*)");
}

TEST(Prompts, QtMessageBoxShowsTheTextAndReturnsTheButtonPressed)
{
    QtPromptService qt;
    struct Case {
        unsigned type;
        QMessageBox::StandardButton press;
        int answer;
    };
    // Each case is a button set, the button the user presses, and the code messageBox must return
    // for it.
    const Case cases[] = {
        {MB_OK | MB_ICONERROR, QMessageBox::Ok, IDOK},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO},
        {MB_YESNOCANCEL, QMessageBox::Cancel, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, QMessageBox::Ok, IDOK},
    };
    for (const Case& c : cases) {
        QString text, title;
        int buttons = 0;
        bool defaultIsSecond = false;
        // The click is queued before messageBox blocks in its modal loop and then runs inside that
        // loop.
        queueClick([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            text = box->text();
            title = box->windowTitle();
            buttons = static_cast<int>(box->buttons().size());
            // For MB_OKCANCEL the second button is Cancel, so MB_DEFBUTTON2 must make Cancel the
            // default.
            defaultIsSecond = box->defaultButton() == box->button(QMessageBox::Cancel);
            box->button(c.press)->click();
        });
        // An empty caption; the box then shows the title "Tavelo".
        EXPECT_EQ(qt.messageBox({"Overwrite?", "", c.type, 0, nullptr}), c.answer);
        EXPECT_EQ(text, "Overwrite?");
        EXPECT_EQ(title, "Tavelo");
        // MB_OK shows one button, MB_YESNOCANCEL three, MB_YESNO and MB_OKCANCEL two.
        EXPECT_EQ(buttons, static_cast<int>((c.type & MB_TYPEMASK) == MB_OK ? 1 : ((c.type & MB_TYPEMASK) == MB_YESNOCANCEL ? 3 : 2)));
        if ((c.type & MB_DEFMASK) == MB_DEFBUTTON2) {
            EXPECT_TRUE(defaultIsSecond);
        }
    }
}

// A window closed a moment ago may still be the active one and is deleted at the next turn of the
// event loop: a message box asked now must not belong to it (it would go down with it).
TEST(Prompts, QtMessageBoxOutlivesAClosedWindowThatIsStillActive)
{
    QtPromptService qt;
    // QPointer turns null once the deferred delete has destroyed the window, which the end of this
    // case waits for.
    QPointer<QWidget> closed = new QWidget;
    closed->show();
    closed->activateWindow();
    closed->hide();
    closed->deleteLater();
    QApplication::processEvents();   // the window system's word on the activation comes in late
    // The closed window is still the active one, the state the message box has to cope with.
    ASSERT_EQ(QApplication::activeWindow(), closed.data());
    // Starts as the closed window, so a box that is never seen leaves owner non-null and fails the
    // check.
    QWidget* owner = closed;
    queueClick([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(qt.messageBox({"Save?", "", MB_YESNO, 0, nullptr}), IDNO);
    // The box has no parent, so deleting the closed window cannot take it down.
    EXPECT_EQ(owner, nullptr);
    // Waits for the deferred delete within spinUntil's limit of 200; the delete after it does
    // nothing once QPointer is null and frees the window otherwise.
    tavelo_test::spinUntil([&] { return closed.isNull(); }, 200);
    delete closed.data();
}

TEST(Prompts, QtFileDialogCarriesTheExtraControlsAndGivesThePathAndFilter)
{
    QtPromptService qt;
    // Installs the Qt service so that NoteFileDialog's DoModal opens a real QFileDialog.
    PromptService::install(&qt);
    const QString dir = QString(TAVELO_TEST_SCRATCH) + "/filedialog";
    QDir().mkpath(dir);
    NoteFileDialog dlg;
    dlg.m_ofn.lpstrInitialDir = dir.toUtf8().constData();
    bool panelInside = false;
    QString label;
    queueClick([&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        // The panel's controls are found by objectName, which is their control id written as a
        // number.
        panelInside = fd->findChild<QWidget*>(QString::number(IDC_NOTE)) != nullptr;
        label = fd->labelText(QFileDialog::FileName);
        // Typed into the panel; the exchange on OK must carry "typed" into m_note.
        fd->findChild<QLineEdit*>(QString::number(IDC_NOTE))->setText("typed");
        fd->selectNameFilter(fd->nameFilters().at(2));
        // filterSelected is emitted by hand, as a user's choice of the third filter would be, and
        // must reach OnTypeChange once.
        emit fd->filterSelected(fd->nameFilters().at(2));
        fd->selectFile("new.wav");
        // accept is a slot, so it can be called by name through the meta-object.
        QMetaObject::invokeMethod(fd, "accept");
    });
    const int result = dlg.DoModal();
    // Removed before the first ASSERT, which would return early and leave the service installed
    // for later cases.
    PromptService::install(nullptr);
    ASSERT_EQ(result, IDOK);
    EXPECT_TRUE(panelInside);
    EXPECT_EQ(label, "File ch.1:");
    // The chosen name is joined to the folder the dialog was showing.
    EXPECT_EQ(dlg.GetPathName(), CString((dir + "/new.wav").toUtf8().toStdString()));
    // The third filter, nameFilters().at(2), gives index 3 because indexes count from 1.
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 3);
    EXPECT_EQ(dlg.typeChanges, 1);
    EXPECT_EQ(dlg.m_note, "typed");
}

TEST(Prompts, QtFolderBrowserShowsTitleAndStatusAndGivesTheFolder)
{
    QtPromptService qt;
    // The dialog answers with full paths, as a user's folders are.
    const QString scratch = QDir(TAVELO_TEST_SCRATCH).absolutePath();
    const QString dir = scratch + "/browse/inner";
    QDir().mkpath(dir);
    FolderBrowseRequest r;
    r.title = "Current Selection";
    r.initialFolder = CString((scratch + "/browse").toUtf8().toStdString());
    // BIF_STATUSTEXT asks for a status line, filled through notify.
    r.flags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    r.notify = [](int event, const CString& folder) { return CString::Formatted("%d %s", event, folder.c_str()); };
    QStringList labels;
    queueClick([&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        // The title and the status text are looked for among the dialog's labels.
        for (QLabel* l : fd->findChildren<QLabel*>())
            labels << l->text();
        fd->selectFile(dir);
        QMetaObject::invokeMethod(fd, "accept");
    });
    const FolderBrowseAnswer a = qt.browseForFolder(r);
    EXPECT_EQ(a.result, IDOK);
    EXPECT_EQ(a.folder, CString(dir.toUtf8().toStdString()));
    EXPECT_TRUE(labels.contains("Current Selection"));
    // The first status text is notify's answer to event 1 with the initial folder: "1 " followed
    // by the path.
    EXPECT_TRUE(labels.contains(QString("1 ") + QString::fromUtf8(r.initialFolder.c_str())));
}

TEST(Prompts, QtFileDialogStartsInTheNearestExistingFolder)
{
    QtPromptService qt;
    const QString existing = QString(TAVELO_TEST_SCRATCH) + "/nearest";
    QDir().mkpath(existing);
    FileDialogRequest r;
    // Two levels below an existing folder, neither of which exists.
    r.initialFolder = CString((existing + "/missing/deeper").toUtf8().toStdString());
    QString shown;
    queueClick([&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        shown = fd->directory().absolutePath();
        QMetaObject::invokeMethod(fd, "reject");
    });
    EXPECT_EQ(qt.fileDialog(r).result, IDCANCEL);
    // The dialog shows the deepest folder of the path that does exist.
    EXPECT_EQ(shown.toStdString(), QDir(existing).absolutePath().toStdString());
}

// A box whose text breaks its own lines shows each such line whole: the box is made wide enough
// for it rather than breaking it again mid-sentence ("...if you have / already / loaded ...").
// A paragraph far wider than a box may be still wraps.
TEST(Prompts, QtMessageBoxKeepsTheLinesTheTextBreaksItself)
{
    QtPromptService qt;
    const QString text = "Do you want to perform measurements (with your sound card)?\n\nClick 'No' if you only want to "
                         "analyze measurements or if you have already\nloaded your sound card setup (then the sound "
                         "card setup will not be loaded).";
    int room = 0;
    int widest = 0;
    int screen = 0;
    queueClick([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        // The width the label has for text, set against the advance of each line the text breaks
        // itself.
        room = label->contentsRect().width();
        for (const QString& line : text.split('\n'))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        screen = box->screen()->availableGeometry().width();
        // When TAVELO_SCREENSHOT_DIR is set, a picture of the box is saved there; processEvents
        // first lets it paint.
        if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR")) {
            QApplication::processEvents();
            box->grab().save(QString::fromUtf8(dir) + "/first_start_question_box.png");
        }
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(qt.messageBox({text.toStdString().c_str(), "", MB_YESNO | MB_ICONINFORMATION, 0, nullptr}), IDNO);
    // Every line of the text's own fits the label unbroken, while the box stays narrower than the
    // screen.
    EXPECT_GE(room, widest);
    EXPECT_LT(room, screen);
}

// A text with a break of its own and a line longer than a box is wide: the line wraps, the
// text's own breaks stay, and every line shows whole. The box once took the width of the short
// line alone and cut the long one ("Error in Frequency Response - Spect" over "Then perform a
// new measurement." in a box 258 pixels wide that cannot be widened).
TEST(Prompts, QtMessageBoxShowsEveryLineOfALongTextWithItsOwnBreaks)
{
    QtPromptService qt;
    const struct {
        const char* name;
        QString text;
        unsigned type;
    } cases[] = {
        {"distortion_refusal_box",
         "Error in Frequency Response - Spectrum Plot Type. Distortion is turned on in the plot type settings, but it "
         "cannot be plotted. The measurement has to be a logarithmic sine sweep. To do this, make sure Sweep is "
         "selected as generator type in 'Measurement->Settings...'.\nThen perform a new measurement.",
         MB_OK},
        {"measurement_setup_question_box",
         "After loading a sound card setup, it is strongly recommended that you load a setup for the type of "
         "measurement you wish to perform.\n\nDo you want to do this now?",
         MB_YESNO | MB_ICONINFORMATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ShownLine> lines;
        QSize box;
        int screen = 0;
        queueClick([&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            // Lets the box finish its layout before its lines and size are read.
            QApplication::processEvents();
            lines = shownLines(*shown);
            box = shown->size();
            screen = shown->screen()->availableGeometry().width();
            if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
                shown->grab().save(QString::fromUtf8(dir) + "/" + c.name + ".png");
            shown->buttons().front()->click();
        });
        qt.messageBox({c.text.toStdString().c_str(), "", c.type, 0, nullptr});
        ASSERT_FALSE(lines.empty());
        QStringList read, own;
        QString paragraph;
        for (const ShownLine& line : lines) {
            EXPECT_TRUE(line.whole) << "cut: '" << line.text.toStdString() << "' in a box of " << box.width() << " x "
                                    << box.height();
            read << line.text;
        }
        // Joined again, the lines give the text: the own breaks start lines, the wraps add none.
        QString joined;
        // at walks the shown lines; each paragraph takes lines until their joined text is as long
        // as the paragraph, the wrapped pieces added with nothing between them.
        int at = 0;
        for (const QString& p : c.text.split('\n')) {
            if (at > 0)
                joined += '\n';
            QString back;
            while (back.size() < p.size() && at < static_cast<int>(lines.size()))
                back += lines[static_cast<size_t>(at++)].text;
            // An empty paragraph, as between "\n\n" in the second case, shows as one blank line,
            // which is stepped over here.
            if (p.isEmpty())
                ++at;
            joined += back;
        }
        EXPECT_EQ(joined.toStdString(), c.text.toStdString()) << read.join(" | ").toStdString();
        // Every shown line must belong to a paragraph, none left over.
        EXPECT_EQ(at, static_cast<int>(lines.size())) << read.join(" | ").toStdString();
        // The long line wraps rather than widening the box past the screen.
        EXPECT_GT(lines.size(), static_cast<size_t>(c.text.count('\n') + 1)) << read.join(" | ").toStdString();
        EXPECT_LT(box.width(), screen);
    }
}

// Error messages name files, and a text wraps only where a word ends: a path whose name is wider
// than the box was cut at the box's edge, in a text that breaks its own lines and in one that
// does not ("...words_he" of a name of 150 characters). The box grows for it as far as a box may;
// a name wider than even that wraps at the edge. Either way every character shows.
TEST(Prompts, QtMessageBoxShowsEveryCharacterOfALongFileName)
{
    QtPromptService qt;
    const QString folder = "/home/acoustician/Measurements/";
    const QString name150 = "Concert_hall_north_wing_seat_row_12_position_B_sweep_48kHz_order18_4_averages_take_312_"
                            "stage_risers_out_curtain_down_audience_gone_with_words_here.tvx";
    // Guards the lengths the cases' names promise before any box is shown.
    ASSERT_EQ(name150.size(), 150);
    const QString path120 =
        folder + QString("Concert_hall_north_wing_seat_row_12_position_B_sweep_48kHz_order18_4_averages_take_31.zip");
    ASSERT_EQ(path120.size(), 120);
    // 31 characters of folder, eight copies of a 46-character piece and ".zip" make 403 characters
    // with no space to wrap at.
    const QString wider = folder + QString("Concert_hall_north_wing_seat_row_12_position_B").repeated(8) + ".zip";
    auto exists = [](const QString& path) {
        return "The file '" + path + "'already exists.\nPlease delete this file, or select a different filename.";
    };
    auto unread = [](const QString& path) { return "Could not read the measurement file: '" + path + "'."; };
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"long_path_box", exists(path120)},
        {"name_wider_than_any_box", exists(wider)},
        {"long_name_without_break_box", unread(folder + name150)},
        {"name_wider_than_any_box_without_break", unread(wider)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ShownLine> lines;
        QRect box;
        QRect screen;
        queueClick([&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            QApplication::processEvents();
            lines = shownLines(*shown);
            box = shown->frameGeometry();
            screen = shown->screen()->availableGeometry();
            if (const char* dir = std::getenv("TAVELO_SCREENSHOT_DIR"))
                shown->grab().save(QString::fromUtf8(dir) + "/" + c.name + ".png");
            shown->buttons().front()->click();
        });
        // MB_ICONEXCLAMATION with no button bits gives a single OK button, the one clicked through
        // buttons().front().
        qt.messageBox({c.text.toStdString().c_str(), "", MB_ICONEXCLAMATION, 0, nullptr});
        ASSERT_FALSE(lines.empty());
        QStringList read;
        for (const ShownLine& line : lines) {
            EXPECT_TRUE(line.whole) << "cut: '" << line.text.toStdString() << "' in a box of " << box.width();
            read << line.text;
        }
        // With the text's own breaks removed, the shown characters must equal the text: nothing
        // cut, nothing repeated.
        EXPECT_EQ(shownCharacters(lines).toStdString(), QString(c.text).remove('\n').toStdString())
            << read.join(" | ").toStdString();
        // The frame, not just the label, stays within the screen's available width.
        EXPECT_LE(box.width(), screen.width());
    }
}
