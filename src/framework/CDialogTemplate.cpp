/*
 * Turns declarative dialog templates into Qt widgets in three parts. The rc functions build
 * DlgItem trees from resource-style statements. Two mutex-guarded static maps hold the registered
 * templates, keyed by id, and the custom control factories, keyed by window-class name. Build
 * drives a Builder: add recurses through the layout boxes and calls control for each leaf, which
 * appends the widget to the flat built list in template order. After the walk, groupRadios and
 * buddyLabels scan that list forward, so both rely on its order.
 */
#include "framework/CDialogTemplate.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cstdlib>
#include <map>
#include <mutex>

#include "framework/AfxResources.h"
#include "framework/AfxText.h"
#include "framework/DlgComboBox.h"
#include "framework/DlgEditValidator.h"
#include "framework/DlgSpinButton.h"

namespace rc {

namespace {
// Shared constructor for leaf controls. Children, entries, hidden and minWidth keep the DlgItem
// defaults, and callers set entries or minWidth afterwards.
DlgItem item(DlgKind kind, int id, const CString& text, unsigned style)
{
    DlgItem i;
    i.kind = kind;
    i.id = id;
    i.text = text;
    i.style = style;
    return i;
}
// Layout boxes carry only a kind and children. The id stays IDC_STATIC and the style stays 0.
DlgItem box(DlgKind kind, std::vector<DlgItem> children)
{
    DlgItem i;
    i.kind = kind;
    i.children = std::move(children);
    return i;
}
}  // namespace

// Each text helper ORs its alignment flag into the caller's style, so LTEXT(5, "Name",
// WS_DISABLED) yields the style WS_DISABLED | SS_LEFT.
DlgItem LTEXT(int id, const CString& text, unsigned style) { return item(DlgKind::Static, id, text, style | SS_LEFT); }
DlgItem RTEXT(int id, const CString& text, unsigned style) { return item(DlgKind::Static, id, text, style | SS_RIGHT); }
DlgItem CTEXT(int id, const CString& text, unsigned style) { return item(DlgKind::Static, id, text, style | SS_CENTER); }
DlgItem EDITTEXT(int id, unsigned style, int minWidth)
{
    DlgItem i = item(DlgKind::Edit, id, CString(), style);
    i.minWidth = minWidth;
    return i;
}
// The button type flag is ORed in here. Later, control compares (style & BS_TYPEMASK) with
// BS_DEFPUSHBUTTON to choose the default button.
DlgItem PUSHBUTTON(int id, const CString& text, unsigned style) { return item(DlgKind::PushButton, id, text, style | BS_PUSHBUTTON); }
DlgItem DEFPUSHBUTTON(int id, const CString& text, unsigned style)
{
    return item(DlgKind::PushButton, id, text, style | BS_DEFPUSHBUTTON);
}
DlgItem AUTOCHECKBOX(int id, const CString& text, unsigned style) { return item(DlgKind::CheckBox, id, text, style | BS_AUTOCHECKBOX); }
DlgItem AUTORADIOBUTTON(int id, const CString& text, unsigned style)
{
    return item(DlgKind::RadioButton, id, text, style | BS_AUTORADIOBUTTON);
}
DlgItem COMBOBOX(int id, unsigned style, std::vector<CString> entries, int minWidth)
{
    DlgItem i = item(DlgKind::ComboBox, id, CString(), style);
    i.entries = std::move(entries);
    i.minWidth = minWidth;
    return i;
}
DlgItem LISTBOX(int id, unsigned style, int minWidth)
{
    DlgItem i = item(DlgKind::ListBox, id, CString(), style);
    i.minWidth = minWidth;
    return i;
}
DlgItem SLIDER(int id, unsigned style) { return item(DlgKind::Slider, id, CString(), style); }
DlgItem PROGRESS(int id, unsigned style) { return item(DlgKind::Progress, id, CString(), style); }
DlgItem SPIN(int id, unsigned style) { return item(DlgKind::Spin, id, CString(), style); }
// The style is fixed at BS_GROUPBOX, so a group box takes no WS_GROUP or WS_DISABLED from its
// declaration.
DlgItem GROUPBOX(const CString& text, std::vector<DlgItem> children, int id)
{
    DlgItem i = item(DlgKind::GroupBox, id, text, BS_GROUPBOX);
    i.children = std::move(children);
    return i;
}
// The icon's resource id travels as the item's text and is parsed with atoi when the Picture is
// built.
DlgItem PICTURE(int id, unsigned style, const CString& icon) { return item(DlgKind::Picture, id, icon, style); }
DlgItem OWNERDRAWBUTTON(int id, const CString& text, unsigned style)
{
    return item(DlgKind::OwnerDrawButton, id, text, style | BS_OWNERDRAW);
}
// The window-class name is stored as the text, and control looks it up among the registered
// factories.
DlgItem CONTROL(int id, const CString& windowClass, unsigned style, int minWidth)
{
    DlgItem i = item(DlgKind::Custom, id, windowClass, style);
    i.minWidth = minWidth;
    return i;
}
DlgItem COLUMN(std::vector<DlgItem> children) { return box(DlgKind::Column, std::move(children)); }
DlgItem ROW(std::vector<DlgItem> children) { return box(DlgKind::Row, std::move(children)); }
DlgItem FORM(std::vector<DlgItem> children) { return box(DlgKind::Form, std::move(children)); }
// A FIELD always holds exactly two children, label then control. FORM checks this count to place
// them in its two columns.
DlgItem FIELD(DlgItem label, DlgItem control) { return box(DlgKind::Field, {std::move(label), std::move(control)}); }
DlgItem BUTTONS(std::vector<DlgItem> children) { return box(DlgKind::Buttons, std::move(children)); }
DlgItem STRETCH() { return box(DlgKind::Stretch, {}); }
// The item is taken by value, so the caller's copy is untouched. On a group box only the group
// widget is hidden, and Qt hides its children along with it.
DlgItem HIDDEN(DlgItem i)
{
    i.hidden = true;
    return i;
}

}  // namespace rc

// ---- registry -------------------------------------------------------------------------------------

namespace {

// Function-local statics are built on first use, so Registrar objects in other translation units
// can register templates during static initialization without depending on initialization order.
std::map<int, CDialogTemplate>& registry()
{
    static std::map<int, CDialogTemplate> map;
    return map;
}
// A single mutex guards both the template map and the control-class map.
std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

}  // namespace

CDialogTemplate::CDialogTemplate(int tid, const CString& cap, std::vector<DlgItem> list, unsigned st)
    : id(tid), caption(cap), style(st), items(std::move(list))
{
}

// Registering an id that already exists replaces the earlier template.
void CDialogTemplate::Register(const CDialogTemplate& t)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    registry()[t.id] = t;
}

namespace {
std::map<CString, CDialogTemplate::ControlFactory>& controlClasses()
{
    static std::map<CString, CDialogTemplate::ControlFactory> map;
    return map;
}
}  // namespace

// A later registration under the same class name replaces the earlier factory.
void CDialogTemplate::RegisterControlClass(const CString& windowClass, ControlFactory factory)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    controlClasses()[windowClass] = factory;
}

// The factory pointer is copied out under the lock, so the factory itself is called with the mutex
// released.
static CDialogTemplate::ControlFactory findControlClass(const CString& windowClass)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    const auto it = controlClasses().find(windowClass);
    return it == controlClasses().end() ? nullptr : it->second;
}

// The pointer refers into the map, whose nodes do not move when other ids are inserted.
// Registering the same id again assigns over the template it points to.
const CDialogTemplate* CDialogTemplate::Find(int tid)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    const auto it = registry().find(tid);
    return it == registry().end() ? nullptr : &it->second;
}

// ---- building ------------------------------------------------------------------------------------

namespace {


// Holds the widgets created during one Build call. The built list is the flat sequence that the
// later passes scan.
class Builder {
public:
    std::vector<CDialogTemplate::Built> built;   // in template order

    // Layout kinds create nested Qt layouts and recurse, passing the same parent widget. Only a
    // group box with children becomes the parent of its contents. Leaf items and empty group boxes
    // fall through to control at the end.
    void add(QBoxLayout* layout, QWidget* parent, const DlgItem& item)
    {
        switch (item.kind) {
        case DlgKind::Column:
        case DlgKind::Row: {
            // Column and Row differ only in direction. Their margins are zeroed so that nesting
            // adds no extra inset.
            auto* inner = item.kind == DlgKind::Column ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
            inner->setContentsMargins(0, 0, 0, 0);
            for (const DlgItem& c : item.children)
                add(inner, parent, c);
            layout->addLayout(inner);
            return;
        }
        case DlgKind::Buttons: {
            auto* inner = new QHBoxLayout;
            // The 6-pixel top margin separates the button row from the content above, and the
            // leading stretch pushes the buttons to the right edge.
            inner->setContentsMargins(0, 6, 0, 0);
            inner->addStretch(1);
            for (const DlgItem& c : item.children)
                add(inner, parent, c);
            layout->addLayout(inner);
            return;
        }
        case DlgKind::Form: {
            auto* grid = new QGridLayout;
            grid->setContentsMargins(0, 0, 0, 0);
            // Column 1 takes all spare width, so controls widen while the labels stay at their
            // size hint.
            grid->setColumnStretch(1, 1);
            int row = 0;
            for (const DlgItem& c : item.children) {
                // A child that is not a two-child Field spans both columns. For example, FIELD,
                // then a check box, then FIELD fills rows 0, 1 and 2, with the check box across
                // columns 0 and 1.
                if (c.kind == DlgKind::Field && c.children.size() == 2) {
                    const DlgItem& labelItem = c.children[0];
                    // The label column may hold several controls (a button beside its label):
                    // they are laid out in a row of their own instead of becoming one widget.
                    const bool labelRow = labelItem.kind == DlgKind::Row || labelItem.kind == DlgKind::Column ||
                                          labelItem.kind == DlgKind::Field;
                    QWidget* label = nullptr;
                    QHBoxLayout* labelCell = nullptr;
                    if (labelRow) {
                        labelCell = new QHBoxLayout;
                        labelCell->setContentsMargins(0, 0, 0, 0);
                        add(labelCell, parent, labelItem);
                    } else {
                        // A plain label becomes a single widget, so further down it can be paired
                        // as a buddy.
                        label = control(parent, labelItem);
                    }
                    auto* cell = new QHBoxLayout;
                    cell->setContentsMargins(0, 0, 0, 0);
                    // The control gets its own cell layout, so a ROW or several controls can fill
                    // column 1.
                    add(cell, parent, c.children[1]);
                    if (labelCell)
                        grid->addLayout(labelCell, row, 0);
                    else
                        grid->addWidget(label, row, 0);
                    grid->addLayout(cell, row, 1);
                    // A buddy is set here only for a QLabel placed directly in column 0, and only
                    // when the cell's first entry is a widget. Any other case is left to
                    // buddyLabels.
                    if (auto* l = qobject_cast<QLabel*>(label); l && cell->count() > 0 && cell->itemAt(0)->widget())
                        l->setBuddy(cell->itemAt(0)->widget());
                } else {
                    auto* cell = new QHBoxLayout;
                    cell->setContentsMargins(0, 0, 0, 0);
                    add(cell, parent, c);
                    grid->addLayout(cell, row, 0, 1, 2);
                }
                ++row;
            }
            layout->addLayout(grid);
            return;
        }
        // A Field outside a FORM is simply a horizontal row of its children.
        case DlgKind::Field: {
            auto* inner = new QHBoxLayout;
            inner->setContentsMargins(0, 0, 0, 0);
            for (const DlgItem& c : item.children)
                add(inner, parent, c);
            layout->addLayout(inner);
            return;
        }
        case DlgKind::Stretch:
            // With a stretch factor of 1 it takes the leftover space in the enclosing box.
            layout->addStretch(1);
            return;
        case DlgKind::GroupBox:
            // A group box with children gets its own vertical layout and becomes the parent of its
            // contents. Without children it breaks out and is added as a bare frame by the final
            // addWidget.
            if (!item.children.empty()) {
                auto* g = static_cast<QGroupBox*>(control(parent, item));
                auto* inner = new QVBoxLayout(g);
                for (const DlgItem& c : item.children)
                    add(inner, g, c);
                layout->addWidget(g);
                return;
            }
            break;
        default:
            break;
        }
        layout->addWidget(control(parent, item));
    }

    // Creates the Qt widget for one leaf item, applies the shared properties and appends it to
    // built. Every branch sets w, so the common tail always runs.
    QWidget* control(QWidget* parent, const DlgItem& item)
    {
        QWidget* w = nullptr;
        const unsigned st = item.style;
        // minWidth is counted in average characters of the parent's font. For example, minWidth 20
        // with an average width of 7 pixels gives a 140-pixel minimum.
        const int charWidth = QFontMetrics(parent->font()).averageCharWidth();
        switch (item.kind) {
        case DlgKind::Static: {
            auto* l = new QLabel(AfxTextToQt(item.text), parent);
            // The low two style bits select the alignment. Any value other than SS_RIGHT or
            // SS_CENTER aligns left.
            const unsigned align = st & 0x3;
            l->setAlignment((align == SS_RIGHT ? Qt::AlignRight : (align == SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft)) |
                            Qt::AlignVCenter);
            l->setTextFormat(Qt::PlainText);
            // Word wrap is turned on only when the text already contains a line break, so
            // single-line labels stay on one line.
            l->setWordWrap(AfxTextToQt(item.text).contains('\n'));
            w = l;
            break;
        }
        case DlgKind::Edit:
            if (st & ES_MULTILINE) {
                auto* m = new QPlainTextEdit(parent);
                m->setReadOnly(st & ES_READONLY);
                // With this set, Tab moves focus out of the box instead of typing a tab character.
                m->setTabChangesFocus(true);
                w = m;
            } else {
                auto* e = new QLineEdit(parent);
                e->setReadOnly(st & ES_READONLY);
                if (st & ES_PASSWORD)
                    e->setEchoMode(QLineEdit::Password);
                if (st & ES_RIGHT)
                    e->setAlignment(Qt::AlignRight);
                // Every single-line edit gets a DlgEditValidator, which is told whether ES_NUMBER
                // is set. Multi-line edits get no validator.
                e->setValidator(new DlgEditValidator(e, (st & ES_NUMBER) != 0));
                w = e;
            }
            break;
        case DlgKind::PushButton:
        case DlgKind::OwnerDrawButton: {
            auto* b = new QPushButton(AfxTextToQt(item.text), parent);
            // autoDefault is off on every button, so only the button with BS_DEFPUSHBUTTON becomes
            // the dialog's default.
            b->setAutoDefault(false);
            b->setDefault((st & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            w = b;
            break;
        }
        case DlgKind::CheckBox: {
            if (st & BS_PUSHLIKE) {
                // A check box that looks like a push button: stays down while checked.
                auto* b = new QPushButton(AfxTextToQt(item.text), parent);
                b->setCheckable(true);
                b->setAutoDefault(false);
                w = b;
                break;
            }
            auto* c = new QCheckBox(AfxTextToQt(item.text), parent);
            // Both BS_AUTO3STATE and BS_3STATE produce a tristate box. The type is masked with
            // BS_TYPEMASK first, so other flags do not affect the test.
            c->setTristate((st & BS_TYPEMASK) == BS_AUTO3STATE || (st & BS_TYPEMASK) == BS_3STATE);
            w = c;
            break;
        }
        case DlgKind::RadioButton: {
            w = new QRadioButton(AfxTextToQt(item.text), parent);
            break;
        }
        case DlgKind::ComboBox: {
            auto* c = new DlgComboBox(parent);
            const unsigned type = st & 0x3;
            // Only CBS_DROPDOWN and CBS_SIMPLE get an edit field, and any other type stays a pure
            // list.
            c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
            for (const CString& e : item.entries)
                c->addItem(AfxTextToQt(e));
            // No entry is selected at the start, even when entries exist. AdjustToContents, with a
            // floor of 6 characters, sizes the box to its longest entry.
            c->setCurrentIndex(-1);
            c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            c->setMinimumContentsLength(6);
            w = c;
            break;
        }
        case DlgKind::ListBox: {
            auto* l = new QListWidget(parent);
            // LBS_EXTENDEDSEL takes precedence when both selection flags are set.
            l->setSelectionMode((st & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                                : (st & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                         : QAbstractItemView::SingleSelection);
            for (const CString& e : item.entries)
                l->addItem(AfxTextToQt(e));
            w = l;
            break;
        }
        case DlgKind::Slider:
        {
            auto* sl = new QSlider((st & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
            // A vertical trackbar has its minimum at the top; Qt puts it at the bottom.
            if (st & TBS_VERT)
                sl->setInvertedAppearance(true), sl->setInvertedControls(true);
            w = sl;
            break;
        }
        case DlgKind::Progress: {
            auto* p = new QProgressBar(parent);
            p->setOrientation((st & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
            // The bar starts empty on a 0–100 range and shows no text.
            p->setRange(0, 100);
            p->setValue(0);
            p->setTextVisible(false);
            w = p;
            break;
        }
        case DlgKind::Spin:
            w = new DlgSpinButton((st & UDS_HORZ) != 0, (st & UDS_WRAP) != 0, parent);
            break;
        case DlgKind::GroupBox:
            w = new QGroupBox(AfxTextToQt(item.text), parent);
            break;
        case DlgKind::Picture: {
            auto* l = new QLabel(parent);
            // The text is read as an icon id only when the low five style bits equal SS_ICON. atoi
            // gives 0 for non-numeric text, and a null image leaves the label empty. Every other
            // picture style becomes a sunken box frame of at least 16 by 16 pixels.
            if ((st & 0x1F) == SS_ICON) {
                const QImage icon = AfxLoadIconImage(std::atoi(item.text.c_str()), 32, 32);
                if (!icon.isNull())
                    l->setPixmap(QPixmap::fromImage(icon));
            } else {
                l->setFrameStyle(QFrame::Box | QFrame::Sunken);
                l->setMinimumSize(16, 16);
            }
            w = l;
            break;
        }
        case DlgKind::Custom: {
            // A class name that nobody registered gets a plain QWidget, so the template still
            // builds.
            const CDialogTemplate::ControlFactory make = findControlClass(item.text);
            w = make ? make(parent) : new QWidget(parent);
            break;
        }
        default:
            w = new QWidget(parent);
            break;
        }
        // The object name is the decimal control id, which is how id-based lookups such as
        // CDialogBar::OnUpdateCmdUI find the widget. The style and kind are stored as dynamic
        // properties that later passes such as groupRadios read back.
        w->setObjectName(QString::number(item.id));
        w->setProperty("tavelo_style", st);
        w->setProperty("tavelo_kind", static_cast<int>(item.kind));
        if (st & WS_DISABLED)
            w->setEnabled(false);
        if (item.hidden)
            w->setVisible(false);
        if (item.minWidth > 0)
            w->setMinimumWidth(item.minWidth * charWidth);
        // Entries are appended in creation order. Because add walks the tree depth-first, this
        // matches template order, with a group box ahead of its children.
        built.push_back({item.kind, item.id, w});
        return w;
    }

    // A text's "&" marks the key that moves to the control after it in the dialog, so the "&"
    // itself is not shown. A label that a form row already paired keeps its partner.
    void buddyLabels()
    {
        // Each Static label with an unescaped "&" and no buddy yet is paired with the next built
        // entry that is not a Static, GroupBox or Picture. For example, LTEXT "&Weight", then
        // GROUPBOX, then EDITTEXT pairs the label with the edit. A label with no later control
        // gets no buddy.
        for (size_t i = 0; i < built.size(); ++i) {
            auto* label = built[i].kind == DlgKind::Static ? qobject_cast<QLabel*>(built[i].widget) : nullptr;
            if (!label || label->buddy() || !hasMnemonic(label->text()))
                continue;
            for (size_t j = i + 1; j < built.size(); ++j) {
                const DlgKind k = built[j].kind;
                if (k == DlgKind::Static || k == DlgKind::GroupBox || k == DlgKind::Picture)
                    continue;
                label->setBuddy(built[j].widget);
                break;
            }
        }
    }

    static bool hasMnemonic(const QString& text)
    {
        // A "&&" pair is an escaped ampersand and is skipped as a unit, and a lone "&" at the very
        // end is ignored because i + 1 must be in range. "Save && Quit" gives false and "&Save"
        // gives true.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '&')
                continue;
            if (text[i + 1] != '&')
                return true;
            ++i;
        }
        return false;
    }

    // A group of radio buttons starts at a radio button with WS_GROUP (or the first one) and ends
    // at the next control of any kind with WS_GROUP.
    void groupRadios(QWidget* container)
    {
        QButtonGroup* group = nullptr;
        for (const CDialogTemplate::Built& b : built) {
            // WS_GROUP is read back from the stored style property, because built holds only the
            // kind, id and widget.
            const bool startsGroup = b.widget->property("tavelo_style").toUInt() & WS_GROUP;
            if (b.kind != DlgKind::RadioButton) {
                // A non-radio control with WS_GROUP closes the current group, so the next radio
                // button opens a fresh one.
                if (startsGroup)
                    group = nullptr;
                continue;
            }
            // For example, radios A (WS_GROUP) and B, then a check box with WS_GROUP, then radio
            // C: A and B share one exclusive group, and C starts another.
            if (startsGroup || !group) {
                // Each group is parented to the container, so it lives as long as the dialog's
                // widget.
                group = new QButtonGroup(container);
                group->setExclusive(true);
            }
            group->addButton(static_cast<QRadioButton*>(b.widget));
        }
    }
};

}  // namespace

std::vector<CDialogTemplate::Built> CDialogTemplate::Build(QWidget* container) const
{
    Builder b;
    // The top-level layout is installed on the container. A WS_CHILD template gets zero margins so
    // that the panel sits flush in its host.
    auto* layout = new QVBoxLayout(container);
    if (style & WS_CHILD)
        layout->setContentsMargins(0, 0, 0, 0);
    for (const DlgItem& item : items)
        b.add(layout, container, item);
    // Radio grouping and buddy pairing run only after every control exists, because both scan
    // built forward.
    b.groupRadios(container);
    b.buddyLabels();
    return b.built;
}
