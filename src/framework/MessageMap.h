#pragma once
// Message maps: each window class lists, in a table next to its code, which handler answers which
// message, control notification or command. Lookups walk the class's table, then its base class's.
//
//   // header                                  // source
//   class CMyDlg : public CDialog {             BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ...                                         ON_BN_CLICKED(1022, OnBrowse)
//       void OnBrowse();                            ON_CBN_SELCHANGE(1191, OnTypeChange)
//       void OnTypeChange();                        ON_WM_CLOSE()
//       void OnClose();                         END_MESSAGE_MAP()
//       DECLARE_MESSAGE_MAP()
//   };
#include <type_traits>

#include "framework/AfxConstants.h"
#include "framework/AfxMessageRecords.h"
#include "framework/AfxTypes.h"

class CCmdTarget;
class CCmdUI;
class CWnd;

// What a handler is called with; each entry's thunk takes what its handler needs.
struct AfxCall {
    unsigned message = 0;
    unsigned id = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    void* extra = nullptr;   // CCmdUI* for update handlers
};

using AfxThunk = LRESULT (*)(CCmdTarget* target, const AfxCall& call);

struct AFX_MSGMAP_ENTRY {
    unsigned nMessage;  // WM_COMMAND, WM_NOTIFY, WM_REFLECT_BASE + message, or the message itself
    unsigned nCode;     // notification code (commands and notifications), else 0
    int nID;            // first control or command id (0: any)
    int nLastID;        // last id of a range
    AfxThunk pfn;       // null ends the table
    bool bReflectEx;    // reflected handler that decides whether the owner sees it too
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace afx {

template <class F>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
    using type = C;
};

template <auto F>
auto* self(CCmdTarget* t)
{
    using C = typename MemberOf<decltype(F)>::type;
    return static_cast<C*>(t);
}

// void OnX()
template <auto F>
LRESULT callVoid(CCmdTarget* t, const AfxCall&)
{
    (self<F>(t)->*F)();
    return 1;
}
// void OnX(unsigned id) for command ranges
template <auto F>
LRESULT callRange(CCmdTarget* t, const AfxCall& c)
{
    (self<F>(t)->*F)(c.id);
    return 1;
}
// bool OnX() for reflected notifications that may pass the notification on
template <auto F>
LRESULT callBool(CCmdTarget* t, const AfxCall&)
{
    return (self<F>(t)->*F)() ? 1 : 0;
}
// void OnTimer(unsigned id)
template <auto F>
LRESULT callTimer(CCmdTarget* t, const AfxCall& c)
{
    (self<F>(t)->*F)(static_cast<unsigned>(c.wParam));
    return 0;
}
// LRESULT OnX(WPARAM, LPARAM)
template <auto F>
LRESULT callMessage(CCmdTarget* t, const AfxCall& c)
{
    return (self<F>(t)->*F)(c.wParam, c.lParam);
}
// void OnVScroll(unsigned code, unsigned pos, CWnd* slider) and OnHScroll alike
template <auto F>
LRESULT callScroll(CCmdTarget* t, const AfxCall& c)
{
    (self<F>(t)->*F)(static_cast<unsigned>(c.wParam & 0xFFFF), static_cast<unsigned>((c.wParam >> 16) & 0xFFFF),
                     reinterpret_cast<CWnd*>(c.lParam));
    return 0;
}
// void OnDrawItem(int id, DRAWITEMSTRUCT*)
template <auto F>
LRESULT callDrawItem(CCmdTarget* t, const AfxCall& c)
{
    (self<F>(t)->*F)(static_cast<int>(c.wParam), reinterpret_cast<DRAWITEMSTRUCT*>(c.lParam));
    return 1;
}
// void OnNotify(NMHDR*, LRESULT*)
template <auto F>
LRESULT callNotify(CCmdTarget* t, const AfxCall& c)
{
    LRESULT result = 0;
    (self<F>(t)->*F)(reinterpret_cast<NMHDR*>(c.lParam), &result);
    return result;
}
// void OnUpdateX(CCmdUI*)
template <auto F>
LRESULT callUpdateUI(CCmdTarget* t, const AfxCall& c)
{
    (self<F>(t)->*F)(static_cast<CCmdUI*>(c.extra));
    return 1;
}

}  // namespace afx

#define DECLARE_MESSAGE_MAP()                                   \
public:                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();               \
    const AFX_MSGMAP* GetMessageMap() const override;           \
                                                                \
protected:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                   \
    {                                                                                 \
        using ThisClass [[maybe_unused]] = theClass; /* a map may name no handler */  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                        \
    {0, 0, 0, 0, nullptr, false}                                                 \
    }                                                                            \
    ;                                                                            \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
    return &map;                                                                 \
    }

// ---- commands and control notifications ------------------------------------------------------
#define ON_COMMAND(id, fn) {WM_COMMAND, CN_COMMAND, (id), (id), &afx::callVoid<&ThisClass::fn>, false},
#define ON_COMMAND_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, (id), (idLast), &afx::callRange<&ThisClass::fn>, false},
#define ON_UPDATE_COMMAND_UI(id, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (id), (id), &afx::callUpdateUI<&ThisClass::fn>, false},
#define ON_CONTROL(code, id, fn) {WM_COMMAND, (code), (id), (id), &afx::callVoid<&ThisClass::fn>, false},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_NOTIFY(code, id, fn) {WM_NOTIFY, (code), (id), (id), &afx::callNotify<&ThisClass::fn>, false},

// A control's own notification, handled in the control's class: the owner does not see it.
#define ON_CONTROL_REFLECT(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, (code), 0, 0, &afx::callVoid<&ThisClass::fn>, false},
// The same, with a bool handler: false passes the notification on to the owner as well.
#define ON_CONTROL_REFLECT_EX(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, (code), 0, 0, &afx::callBool<&ThisClass::fn>, true},

// ---- window messages ------------------------------------------------------------------------------
#define ON_MESSAGE(message, fn) {(message), 0, 0, 0, &afx::callMessage<&ThisClass::fn>, false},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, &afx::callVoid<&ThisClass::OnClose>, false},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, &afx::callTimer<&ThisClass::OnTimer>, false},
// Sliders report to their owner with a trackbar code (TB_LINEUP ...) and the position.
#define ON_WM_VSCROLL() {WM_VSCROLL, 0, 0, 0, &afx::callScroll<&ThisClass::OnVScroll>, false},
#define ON_WM_HSCROLL() {WM_HSCROLL, 0, 0, 0, &afx::callScroll<&ThisClass::OnHScroll>, false},
#define ON_WM_DRAWITEM() {WM_DRAWITEM, 0, 0, 0, &afx::callDrawItem<&ThisClass::OnDrawItem>, false},
