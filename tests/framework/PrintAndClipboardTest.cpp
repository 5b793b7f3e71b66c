// Printing goes to a PDF file when the settings name one; print setup is asked through the
// prompt service and its choice is where the next print starts; the clipboard carries text and
// pictures.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "framework/CClipboard.h"
#include "framework/CPrintDialog.h"
#include "framework/CPrintJob.h"
#include "framework/CWinApp.h"
#include "framework/QtTestApp.h"

TEST(Printing, PagesGoIntoAPdfFile)
{
    const std::string pdf = std::filesystem::temp_directory_path().string() + "/tavelo-print-" + std::to_string(::getpid()) + ".pdf";
    PrintAnswer settings;
    settings.outputFile = pdf.c_str();
    settings.landscape = true;
    std::vector<int> drawn;
    CRect pageRect;
    ASSERT_TRUE(CPrintJob::Print(settings, 1, 3, [&](CDC& dc, const CRect& page, int n) {
        drawn.push_back(n);
        pageRect = page;
        dc.FillSolidRect(CRect(10, 10, 200, 100), RGB(0, 0, 255));
    }));
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));
    EXPECT_GT(pageRect.Width(), pageRect.Height());   // landscape
    std::ifstream in(pdf, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("%PDF", 0), 0u);
    // One page object per page ("/Type /Page", not the "/Type /Pages" tree).
    size_t pages = 0;
    for (size_t at = 0; (at = text.find("/Type /Page", at)) != std::string::npos; ++at)
        pages += text.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 3u);
    std::filesystem::remove(pdf);
    EXPECT_FALSE(CPrintJob::Print(settings, 2, 1, [](CDC&, const CRect&, int) {}));
}

TEST(Printing, PrintSetupIsAskedAndItsChoiceKept)
{
    CWinApp app("PrintTest");
    QueuedPrompts prompts;
    PrintAnswer chosen;
    chosen.result = IDOK;
    chosen.outputFile = "/tmp/x.pdf";
    chosen.landscape = true;
    chosen.copies = 2;
    prompts.queuePrint(chosen);
    app.OnFilePrintSetup();
    ASSERT_EQ(prompts.askedPrints().size(), 1u);
    EXPECT_TRUE(prompts.askedPrints()[0].setupOnly);
    EXPECT_TRUE(app.m_printer.landscape);
    EXPECT_EQ(app.m_printer.copies, 2);
    // The next dialog starts from it; a cancelled one changes nothing.
    CPrintDialog print(false);
    print.m_nMaxPage = 4;
    EXPECT_EQ(print.DoModal(), IDCANCEL);
    ASSERT_EQ(prompts.askedPrints().size(), 2u);
    EXPECT_FALSE(prompts.askedPrints()[1].setupOnly);
    EXPECT_EQ(prompts.askedPrints()[1].outputFile, "/tmp/x.pdf");
    EXPECT_EQ(prompts.askedPrints()[1].maxPage, 4);
    EXPECT_TRUE(app.m_printer.landscape);
}

TEST(Clipboard, TextAndPicturesRoundTrip)
{
    ASSERT_TRUE(CClipboard::SetText("f [Hz]\tL [dB]\n1000\t94.0"));
    EXPECT_EQ(CClipboard::GetText(), "f [Hz]\tL [dB]\n1000\t94.0");
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(CClipboard::SetImage(image));
    const QImage back = CClipboard::GetImage();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), image.size());
    EXPECT_FALSE(CClipboard::SetImage(QImage()));
}
