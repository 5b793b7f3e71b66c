// Documents and views: hints reach every view but the sender in creation order, a silent user
// exception fails an open without a message while other failures are reported, commands go
// from the view to its document, and run-time classes answer IsKindOf along their bases.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "QtTestApp.h"
#include "framework/CArchive.h"
#include "framework/CDocument.h"
#include "framework/CUserException.h"
#include "framework/CView.h"
#include "platform/PromptService.h"

namespace {

// Seen records one OnUpdate call: the id of the view that received it, and the hint and object the
// document passed along.
struct Seen {
    int view;
    LPARAM hint;
    CObject* object;
};

class RecordingView : public CView {
public:
    RecordingView(int id, std::vector<Seen>& log) : id_(id), log_(log) {}
    // Each call appends to the shared log, so the log's order is the order in which the document
    // called its views; the sender argument is ignored here.
    void OnUpdate(CView*, LPARAM hint, CObject* object) override { log_.push_back({id_, hint, object}); }

private:
    int id_;
    // The log belongs to the test and must outlive every view that writes to it.
    std::vector<Seen>& log_;
};

class LoadingDoc : public CDocument {
public:
    // Picks what the next Serialize does; it starts as kLoads, so a plain open succeeds.
    enum Outcome { kLoads, kSilent, kThrows } outcome = kLoads;
    CString loaded;
    void Serialize(CArchive& ar) override
    {
        // Every open here is expected to hand over a loading archive; ASSERT_TRUE in a void
        // function returns at once on failure.
        ASSERT_TRUE(ar.IsLoading());
        if (outcome == kSilent)
            throw CUserException();
        if (outcome == kThrows)
            throw std::runtime_error("broken");
        // Keeping the archive's path lets the test check that OnOpenDocument passed the file it
        // was given.
        loaded = ar.GetFilePath();
    }
    void OnCount() { ++commands; }
    int commands = 0;
    DECLARE_MESSAGE_MAP()
};

// Command 500 reaches OnCount only through this map, which the command test relies on.
BEGIN_MESSAGE_MAP(LoadingDoc, CDocument)
    ON_COMMAND(500, OnCount)
END_MESSAGE_MAP()

}  // namespace

TEST(DocumentView, HintsReachEveryViewButTheSenderInCreationOrder)
{
    std::vector<Seen> log;
    CDocument doc;
    RecordingView a(1, log), b(2, log), c(3, log);
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&c);
    CObject hintObject;
    // b is the sender, so only a and c are called: log[0] is view 1, log[1] is view 3 with hint 13
    // and the object.
    doc.UpdateAllViews(&b, 13, &hintObject);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].view, 1);
    EXPECT_EQ(log[1].view, 3);
    EXPECT_EQ(log[1].hint, 13);
    EXPECT_EQ(log[1].object, &hintObject);

    // A view destroyed first leaves the document's list.
    {
        RecordingView d(4, log);
        doc.AddView(&d);
        EXPECT_EQ(d.GetDocument(), &doc);
    }
    // d's destructor ran at the closing brace, so the list is back to a, b and c.
    EXPECT_EQ(doc.GetViewList().size(), 3u);
}

TEST(DocumentView, OpenFailsSilentlyOnAUserExceptionAndReportsOtherFailures)
{
    QueuedPrompts prompts;
    LoadingDoc doc;
    // Marked modified first so that the check below shows a successful open clearing the flag.
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.OnOpenDocument("/x/a.tvx"));
    EXPECT_EQ(doc.loaded, "/x/a.tvx");
    EXPECT_FALSE(doc.IsModified());

    doc.outcome = LoadingDoc::kSilent;
    EXPECT_FALSE(doc.OnOpenDocument("/x/b.tvx"));
    // CUserException ends the open with false and puts no prompt in the queue.
    EXPECT_TRUE(prompts.asked().empty()) << prompts.askedTexts();

    doc.outcome = LoadingDoc::kThrows;
    EXPECT_FALSE(doc.OnOpenDocument("/x/c.tvx"));
    // The runtime_error is reported by exactly one prompt; the silent open before it added none.
    EXPECT_EQ(prompts.asked().size(), 1u) << prompts.askedTexts();
}

TEST(DocumentView, CommandsGoFromTheViewToItsDocument)
{
    std::vector<Seen> log;
    LoadingDoc doc;
    RecordingView v(1, log);
    // Before AddView the view has no document, so no map handles 500.
    EXPECT_FALSE(v.OnCmdMsg(500, CN_COMMAND));
    doc.AddView(&v);
    EXPECT_TRUE(v.OnCmdMsg(500, CN_COMMAND));
    EXPECT_EQ(doc.commands, 1);
    // 501 is in no map along the route, so the view reports it unhandled.
    EXPECT_FALSE(v.OnCmdMsg(501, CN_COMMAND));
}

TEST(DocumentView, RunTimeClassesFollowTheirBases)
{
    std::vector<Seen> log;
    RecordingView v(1, log);
    EXPECT_TRUE(v.IsKindOf(RUNTIME_CLASS(CView)));
    EXPECT_TRUE(v.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(v.IsKindOf(RUNTIME_CLASS(CDocument)));
    // RecordingView declares no run-time class of its own, so it reports CView's.
    EXPECT_STREQ(v.GetRuntimeClass()->m_lpszClassName, "CView");
}
