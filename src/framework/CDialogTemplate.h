#pragma once
// Dialog templates: each dialog's controls are declared once in code, next to its class, as a tree
// of controls (kind, id, text, style, list entries) and layout boxes, and registered under the
// template id. Qt layouts place them: no pixel positions. The control builders are named after
// the resource-script statements they stand for:
//
//   static const CDialogTemplate::Registrar reg(CDialogTemplate(484, "Set weight", {
//       rc::LTEXT(1746, "Weight (integer in the range 1-100): "),
//       rc::EDITTEXT(1565),
//       rc::BUTTONS({rc::DEFPUSHBUTTON(IDOK, "OK"), rc::PUSHBUTTON(IDCANCEL, "Cancel")}),
//   }));
#include <vector>

#include "framework/AfxConstants.h"
#include "platform/CString.h"

class QWidget;

enum class DlgKind {
    // controls
    Static, Edit, PushButton, CheckBox, RadioButton, ComboBox, ListBox, Slider, Progress, Spin, GroupBox,
    Picture, OwnerDrawButton,
    Custom,   // a control of a registered window class (text: the class name)
    // layout
    Column, Row, Form, Field, Buttons, Stretch,
};

struct DlgItem {
    DlgKind kind = DlgKind::Static;
    int id = IDC_STATIC;
    CString text;
    unsigned style = 0;
    std::vector<CString> entries;     // list entries that come with the template
    std::vector<DlgItem> children;    // group boxes and layout boxes
    bool hidden = false;              // starts hidden
    int minWidth = 0;                 // in average characters, 0: the control's own
};

// The controls and boxes of a template, by the resource statements they replace.
namespace rc {
DlgItem LTEXT(int id, const CString& text, unsigned style = 0);
DlgItem RTEXT(int id, const CString& text, unsigned style = 0);
DlgItem CTEXT(int id, const CString& text, unsigned style = 0);
DlgItem EDITTEXT(int id, unsigned style = ES_AUTOHSCROLL, int minWidth = 0);
DlgItem PUSHBUTTON(int id, const CString& text, unsigned style = 0);
DlgItem DEFPUSHBUTTON(int id, const CString& text, unsigned style = 0);
DlgItem AUTOCHECKBOX(int id, const CString& text, unsigned style = 0);
// WS_GROUP starts a new group of radio buttons that exclude each other; the group runs on over
// the radio buttons that follow in the template.
DlgItem AUTORADIOBUTTON(int id, const CString& text, unsigned style = 0);
// CBS_DROPDOWNLIST (a list only) or CBS_DROPDOWN (with an edit field), plus CBS_SORT.
DlgItem COMBOBOX(int id, unsigned style = CBS_DROPDOWNLIST, std::vector<CString> entries = {}, int minWidth = 0);
// LBS_MULTIPLESEL or LBS_EXTENDEDSEL for more than one selected entry.
DlgItem LISTBOX(int id, unsigned style = 0, int minWidth = 0);
DlgItem SLIDER(int id, unsigned style = 0);
DlgItem PROGRESS(int id, unsigned style = 0);
DlgItem SPIN(int id, unsigned style = 0);
// A framed group of controls (a group box without children is just the frame).
DlgItem GROUPBOX(const CString& text, std::vector<DlgItem> children, int id = IDC_STATIC);
// SS_ICON with the icon's resource id as text ("378"), or a frame style (SS_ETCHEDFRAME).
DlgItem PICTURE(int id, unsigned style = SS_ETCHEDFRAME, const CString& icon = CString());
DlgItem OWNERDRAWBUTTON(int id, const CString& text = CString(), unsigned style = 0);
// A control of a window class registered with CDialogTemplate::RegisterControlClass (a chart).
DlgItem CONTROL(int id, const CString& windowClass, unsigned style = 0, int minWidth = 0);

DlgItem COLUMN(std::vector<DlgItem> children);
DlgItem ROW(std::vector<DlgItem> children);
// Labels beside their controls: FIELD rows line up in two columns; other items span both.
DlgItem FORM(std::vector<DlgItem> children);
DlgItem FIELD(DlgItem label, DlgItem control);
// A row of buttons at the right.
DlgItem BUTTONS(std::vector<DlgItem> children);
DlgItem STRETCH();
// The item starts hidden.
DlgItem HIDDEN(DlgItem item);
}  // namespace rc

class CDialogTemplate {
public:
    CDialogTemplate() = default;
    CDialogTemplate(int id, const CString& caption, std::vector<DlgItem> items, unsigned style = 0);

    int id = 0;
    CString caption;
    unsigned style = 0;   // DS_CHILD: a panel inside another window
    std::vector<DlgItem> items;

    static void Register(const CDialogTemplate& t);
    static const CDialogTemplate* Find(int id);

    // Controls that live above the framework (charts) register how they are made; a template
    // naming a class nobody registered gets a plain empty widget.
    using ControlFactory = QWidget* (*)(QWidget* parent);
    static void RegisterControlClass(const CString& windowClass, ControlFactory factory);

    struct Registrar {
        explicit Registrar(const CDialogTemplate& t) { Register(t); }
    };

    struct Built {
        DlgKind kind;
        int id;
        QWidget* widget;
    };
    // Creates the controls inside `container` (which gets the layout) and returns them in
    // template order.
    std::vector<Built> Build(QWidget* container) const;
};
