// The main frame's window layout: where a measurement setup's plot windows stand, written with
// the setup and applied when it is loaded.
#include <QEvent>
#include <QMdiArea>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/SaturatingInt.h"
#include "core/SetupLines.h"
#include "framework/CMDIChildWnd.h"
#include "shell/CMainFrame.h"
#include "shell/CTaveloApp.h"
#include "shell/IPlotView.h"

namespace {
namespace TAVELO_UNITY_ID {
const CWindowPlacementEntry::Keys kWindowKeys = {"WindowSize_ID", "WindowSize_Top", "WindowSize_Left", "WindowSize_Width",
                                                 "WindowSize_Height", "WindowSize_IsIconic", "WindowSize_IsZoomed"};

// How long after a layout was applied the windows still follow the area's size: long enough for
// a window manager to maximise the main window the program has just shown.
constexpr auto kSettleTime = std::chrono::seconds(3);

// Calls back on every resize of the watched widget.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QObject* parent, std::function<void()> resized) : QObject(parent), m_resized(std::move(resized)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_resized();
        return false;
    }

private:
    std::function<void()> m_resized;
};

CWindowPlacementEntry scaled(CWindowPlacementEntry e, double sx, double sy)
{
    e.left = TruncToInt(e.left * sx);
    e.right = TruncToInt(e.right * sx);
    e.top = TruncToInt(e.top * sy);
    e.bottom = TruncToInt(e.bottom * sy);
    return e;
}

CRect normalRect(CMDIChildWnd* frame)
{
    WINDOWPLACEMENT wp;
    return frame->GetWindowPlacement(&wp) ? wp.rcNormalPosition : CRect();
}
}  // namespace TAVELO_UNITY_ID
using namespace TAVELO_UNITY_ID;
}  // namespace

bool CMainFrame::WriteWindowLayout(std::ostream& os)
{
    CTaveloApp* app = CTaveloApp::Get();
    const std::vector<CMDIChildWnd*> frames = app ? app->GetMainDocumentFrames() : std::vector<CMDIChildWnd*>{};
    WriteSetupInt("WindowCount", static_cast<int>(frames.size()), os);
    for (CMDIChildWnd* frame : frames) {
        const auto* view = dynamic_cast<const IPlotView*>(frame->GetActiveView());
        CWindowPlacementEntry::Write(os, frame, view ? view->GetSetupName() : CString(), kWindowKeys, frames.size() > 1);
    }
    return true;
}

bool CMainFrame::ReadWindowLayout(std::istream& is)
{
    m_placements.clear();
    try {
        const int count = ReadNextSetupInt(is);
        for (int i = 0; i < count; ++i) {
            CWindowPlacementEntry entry;
            CString name;
            CWindowPlacementEntry::Read(is, entry, name);
            m_placements.push_back(entry);
        }
    } catch (const InvalidConfigFileException&) {
        // What was read stays; the stream stays failed, so the section after it fails too.
    }
    return true;
}

void CMainFrame::ArrangeSetupWindows(int tiling)
{
    if (tiling == -1)
        ApplyWindowLayout();
    else if (tiling == 0)
        MDICascade();
    else
        MDITile(tiling != 2);
}

void CMainFrame::ApplyWindowLayout()
{
    CTaveloApp* app = CTaveloApp::Get();
    if (!app)
        return;
    m_settling = SettlingLayout();
    const std::vector<CMDIChildWnd*> frames = app->GetMainDocumentFrames();
    if (m_nWindowLayoutMode == 0) {
        std::map<std::string, const CWindowPlacementEntry*> byName;
        for (const CWindowPlacementEntry& e : m_placements)
            byName.emplace(e.name.c_str(), &e);
        for (CMDIChildWnd* frame : frames) {
            const auto* view = dynamic_cast<const IPlotView*>(frame->GetActiveView());
            if (!view)
                continue;
            const auto it = byName.find(view->GetSetupName().c_str());
            if (it != byName.end())
                it->second->Apply(frame);
        }
        return;
    }
    // Placements are scaled from the stored client area to the current one, when the stored
    // area is four numbers with a width and a height; otherwise (a damaged or empty area) they
    // apply as stored.
    double sx = 1.0, sy = 1.0;
    long long storedW = 0, storedH = 0;
    std::vector<std::string> parts;
    {
        std::string s = m_strClientRect.c_str();
        size_t start = 0;
        for (size_t tab; (tab = s.find('\t', start)) != std::string::npos; start = tab + 1)
            parts.push_back(s.substr(start, tab - start));
        parts.push_back(s.substr(start));
    }
    const CRect now = GetClientAreaRect();
    if (parts.size() == 4) {
        long long v[4];
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            char* end = nullptr;
            v[i] = std::strtoll(parts[i].c_str(), &end, 10);
            ok = end && end != parts[i].c_str();
        }
        if (ok && v[2] - v[0] > 0 && v[3] - v[1] > 0) {
            storedW = v[2] - v[0];
            storedH = v[3] - v[1];
            sx = static_cast<double>(now.Width()) / static_cast<double>(storedW);
            sy = static_cast<double>(now.Height()) / static_cast<double>(storedH);
        }
    }
    std::reverse(m_placements.begin(), m_placements.end());
    for (size_t i = 0; i < m_placements.size() && i < frames.size(); ++i) {
        const CWindowPlacementEntry e = scaled(m_placements[i], sx, sy);
        e.Apply(frames[i]);
        if (storedW > 0) {
            m_settling.frames.push_back(frames[i]);
            m_settling.entries.push_back(m_placements[i]);
            m_settling.applied.push_back(normalRect(frames[i]));
        }
    }
    if (m_settling.frames.empty())
        return;
    // The main window shown at start is maximised by the window manager some time later, after
    // the start-up setup has placed its windows: scaled to the area before that, the windows
    // would grow or shrink by the difference at every start. Until the area settles they follow
    // it, as long as nobody has moved them.
    m_settling.storedW = storedW;
    m_settling.storedH = storedH;
    m_settling.area = now;
    m_settling.until = std::chrono::steady_clock::now() + kSettleTime;
    if (QMdiArea* area = GetMDIArea(); area && !m_pAreaWatch) {
        m_pAreaWatch = new ResizeWatch(area, [this] { FollowSettlingArea(); });
        area->installEventFilter(m_pAreaWatch);
    }
}

void CMainFrame::FollowSettlingArea()
{
    if (m_settling.frames.empty())
        return;
    CTaveloApp* app = CTaveloApp::Get();
    const CRect now = GetClientAreaRect();
    if (!app || std::chrono::steady_clock::now() > m_settling.until) {
        m_settling = SettlingLayout();
        return;
    }
    if (now.Width() == m_settling.area.Width() && now.Height() == m_settling.area.Height())
        return;
    const std::vector<CMDIChildWnd*> frames = app->GetMainDocumentFrames();
    for (size_t i = 0; i < m_settling.frames.size(); ++i)
        if (std::find(frames.begin(), frames.end(), m_settling.frames[i]) == frames.end() ||
            normalRect(m_settling.frames[i]) != m_settling.applied[i]) {
            // A window closed or moved since: the user's arrangement stays.
            m_settling = SettlingLayout();
            return;
        }
    const double sx = static_cast<double>(now.Width()) / static_cast<double>(m_settling.storedW);
    const double sy = static_cast<double>(now.Height()) / static_cast<double>(m_settling.storedH);
    for (size_t i = 0; i < m_settling.frames.size(); ++i) {
        scaled(m_settling.entries[i], sx, sy).Apply(m_settling.frames[i]);
        m_settling.applied[i] = normalRect(m_settling.frames[i]);
    }
    m_settling.area = now;
}
