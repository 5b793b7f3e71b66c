// The program's menus (128: no plot window open, 129: with plot windows, 354: the reduced 129, 348: the plot window's right-click menu), its accelerator tables
// (128, 129 and 354, one for each menu) and toolbars (273 to 277 the standard toolbar's five variants, 269, 270, 271 and 566 the
// plot-type toolbars, 266 the layout toolbar), by resource id. Texts stand as the menus show them.
#include "shell/TaveloResources.h"

#include <algorithm>

#include "framework/AfxFrameResources.h"

using rc::MENUITEM;
using rc::POPUP;
using rc::SEPARATOR;

namespace {

// Returns a single Help popup. Both main menus append it last.
std::vector<MenuItemDef> helpMenu()
{
    return {POPUP("&Help", {
        MENUITEM(32995, "&Help Topics...\tF1"),
        MENUITEM(33007, "&Startup Help..."),
        SEPARATOR(),
        MENUITEM(57664, "&About Tavelo..."),
    })};
}

// Returns a single Setup popup, shared by the menus for no window and for plot windows so both
// show the same entries.
std::vector<MenuItemDef> setupMenu()
{
    return {POPUP("&Setup", {
        MENUITEM(32827, "&Load..."),
        MENUITEM(33009, "&Store...\tCtrl+Alt+S"),
        SEPARATOR(),
        MENUITEM(33008, "&Folder..."),
        MENUITEM(33073, "&Options..."),
        MENUITEM(33064, "S&hortcuts..."),
        SEPARATOR(),
        MENUITEM(33279, "Loa&d Sound Card..."),
        MENUITEM(33280, "&Restore Setups..."),
        MENUITEM(33112, "Export..."),
        MENUITEM(33167, "Import..."),
        SEPARATOR(),
        MENUITEM(33029, "Full menu/toolbars"),
    })};
}

// Builds menu 128's bar: File, Measurement, Setup, Help. Its File > Open carries 57601 where the
// plot window menu's carries 32875. The Ctrl+O fix in RegisterTaveloResources matches this
// difference.
std::vector<MenuItemDef> noWindowMenu()
{
    std::vector<MenuItemDef> menu = {
        POPUP("&File", {
            MENUITEM(33098, "&New"),
            MENUITEM(57600, "&New Group\tCtrl+N"),
            MENUITEM(57601, "&Open...\tCtrl+O"),
            SEPARATOR(),
            MENUITEM(32782, "&Convert Measurement(s)..."),
            SEPARATOR(),
            MENUITEM(57606, "P&rint Setup..."),
            SEPARATOR(),
            MENUITEM(57616, "Recent File"),
            SEPARATOR(),
            MENUITEM(57665, "E&xit"),
        }),
        POPUP("&Measurement", {
            MENUITEM(32791, "&Start\tF2"),
            MENUITEM(32801, "&Cancel\tESC"),
            SEPARATOR(),
            MENUITEM(33158, "&Settings...\tF7"),
            MENUITEM(32781, "S&ound Card Settings...\tF8"),
            MENUITEM(32882, "&Hardware Calibration..."),
        }),
    };
    // The order of appending is the order on the menu bar: Setup comes before Help.
    for (auto& m : setupMenu())
        menu.push_back(m);
    for (auto& m : helpMenu())
        menu.push_back(m);
    return menu;
}

// Builds menu 129's bar: File, Edit, Measurement, Plot, Calculate, then Setup, Toolbars, Window
// and Help. Text after a tab is only the shortcut shown beside an item; the keys that act are
// those in accelerators(). For example, "Ctrl+M" shown at 33004 matches {"Ctrl+M", 33004} there.
std::vector<MenuItemDef> plotWindowMenu()
{
    std::vector<MenuItemDef> menu = {
        POPUP("&File", {
            MENUITEM(33098, "&New"),
            MENUITEM(57600, "&New Group\tCtrl+N"),
            MENUITEM(32875, "&Open...\tCtrl+O"),
            MENUITEM(57602, "&Close"),
            SEPARATOR(),
            MENUITEM(57604, "&Save As...\tCtrl+S"),
            POPUP("Sav&e", {
                MENUITEM(33004, "&Measurement with Filename <_ActiveMeas_>\tCtrl+M"),
                MENUITEM(33005, "&Measurement As System Correction\tCtrl+Alt+C"),
                MENUITEM(33120, "Curve(s) as &Tolerance Reference(s)\tT"),
            }),
            POPUP("Advanced Sav&e", {
                MENUITEM(33266, "Frequency Domain Ref. Measurement\tCtrl+Alt+R"),
            }),
            MENUITEM(33121, "&Save All Unsaved..."),
            SEPARATOR(),
            MENUITEM(32782, "&Convert Measurement(s)..."),
            MENUITEM(32847, "Export &Plot...\tCtrl+A"),
            MENUITEM(33002, "&Export Data...\tCtrl+E"),
            POPUP("Report", {
                MENUITEM(33272, "&Create\tShift+Ctrl+R"),
                MENUITEM(33274, "&Settings..."),
            }),
            SEPARATOR(),
            MENUITEM(57607, "&Print\tCtrl+P"),
            MENUITEM(57609, "Print Pre&view..."),
            MENUITEM(33099, "Print &All"),
            MENUITEM(33100, "Print Preview &All..."),
            MENUITEM(57606, "P&rint Setup..."),
            SEPARATOR(),
            MENUITEM(32899, "&White Background"),
            SEPARATOR(),
            MENUITEM(57616, "Recent File"),
            SEPARATOR(),
            MENUITEM(57665, "E&xit"),
        }),
        POPUP("&Edit", {
            MENUITEM(57634, "&Copy Plot\tCtrl+C"),
            MENUITEM(33097, "&Copy &Data \tShift+Ctrl+C"),
            SEPARATOR(),
            MENUITEM(33275, "Copy Plot &Options..."),
            MENUITEM(33170, "Copy Data &Options..."),
            SEPARATOR(),
            MENUITEM(33075, "&Advanced Export...\tAlt+A"),
        }),
        POPUP("&Measurement", {
            MENUITEM(32791, "&Start\tF2"),
            MENUITEM(32801, "&Cancel\tESC"),
            MENUITEM(32982, "&Test Levels \tF3"),
            SEPARATOR(),
            MENUITEM(33158, "&Settings...\tF7"),
            MENUITEM(32781, "S&ound Card Settings...\tF8"),
            MENUITEM(33240, "System &Delay...\t"),
            MENUITEM(32882, "&Hardware Calibration..."),
            MENUITEM(32789, "Saving De&faults...\tCtrl+D"),
            MENUITEM(32814, "&Tasks...\tCtrl+T"),
            SEPARATOR(),
            MENUITEM(32891, "&Information..."),
            MENUITEM(33076, "&Listen"),
            MENUITEM(33147, "&Export Stimulus..."),
            POPUP("&Clear Memory", {
                MENUITEM(32901, "&Delete Unplotted Measurements"),
                MENUITEM(33163, "Active Measurement...\tAlt+X"),
            }),
            POPUP("Wizard", {
                MENUITEM(33153, "&Start\tCtrl+Shift+W"),
                MENUITEM(33102, "&Editor...\tCtrl+Alt+W"),
                MENUITEM(33283, "&Convert All Wizards to HTML..."),
            }),
        }),
        POPUP("&Plot", {
            POPUP("&Type Settings", {
                MENUITEM(32898, "&Active Plot...\tF5"),
                SEPARATOR(),
                MENUITEM(32872, "&Time Data..."),
                MENUITEM(32902, "&Energy-time Curve"),
                MENUITEM(32903, "S&chroeder Curve..."),
                MENUITEM(32904, "&Step Response..."),
                MENUITEM(32833, "&General Frequency Domain...\tCtrl+F"),
                MENUITEM(32836, "&Frequency Response/Spectrum..."),
                MENUITEM(32862, "&Phase Response/Function..."),
                MENUITEM(32905, "&Group Delay..."),
                MENUITEM(32866, "&Waterfall..."),
                MENUITEM(32994, "&Levels..."),
                MENUITEM(32996, "&Room Ac. Parameters..."),
                MENUITEM(33151, "A&irborne Sound Insulation..."),
                MENUITEM(33268, "Impact...\tShift+Ctrl+I"),
                MENUITEM(33150, "      &Harmonic Distortion..."),
                SEPARATOR(),
                MENUITEM(33160, "&Time Window...\tCtrl+W"),
            }),
            MENUITEM(32845, "&Plot Type/Routing/Test..."),
            SEPARATOR(),
            MENUITEM(32851, "&Overlay On\tAlt+3"),
            MENUITEM(32997, "&Solo Curve\tAlt+1"),
            MENUITEM(33036, "O&verlay Settings...\tAlt+4"),
            MENUITEM(33101, "&Add Curve(s)...\tAlt+2"),
            MENUITEM(32843, "Add &Curve(s)"),
            MENUITEM(32961, "&Erase Curves...\tCtrl+X"),
            SEPARATOR(),
            MENUITEM(33146, "&Refresh..."),
            MENUITEM(33079, "A&uto-Refresh..."),
            SEPARATOR(),
            POPUP("&Layout", {
                MENUITEM(32802, "&Edit...\tF6"),
                MENUITEM(32828, "Ad&vanced..."),
                MENUITEM(32885, "Cu&rve Styles and Colors...\tCtrl+Shift+Y"),
                SEPARATOR(),
                MENUITEM(32969, "&Legend"),
                MENUITEM(32970, "&Gridlines"),
                MENUITEM(32985, "&Title"),
                MENUITEM(32986, "&Footer"),
                MENUITEM(32987, "&Axis Title"),
                MENUITEM(33038, "&Cursor"),
                MENUITEM(33159, "C&ursor Value"),
                MENUITEM(33271, "&Marker"),
                MENUITEM(33267, "Background Color"),
                MENUITEM(33148, "&3D"),
                MENUITEM(33111, "&Start/Stop Animation\tCtrl+Shift+M"),
                MENUITEM(33049, "&Text Refreshing...\tAlt+R"),
            }),
            POPUP("A&xis Range", {
                MENUITEM(33131, "Increase Upper\tAlt + ArrowUp"),
                MENUITEM(33132, "Decrease Upper\tAlt + ArrowDown"),
                MENUITEM(33133, "Increase Right\tAlt + ArrowRight"),
                MENUITEM(33134, "Decrease Right\tAlt + ArrowLeft"),
                MENUITEM(33135, "Increase Left\tCtrl + ArrowRight"),
                MENUITEM(33136, "Decrease Left\tCtrl + ArrowLeft"),
                MENUITEM(33140, "Increase Lower\tCtrl + ArrowDown"),
                MENUITEM(33141, "Decrease Lower\tCtrl + ArrowUp"),
                SEPARATOR(),
                MENUITEM(33137, "Autoscale Right\tShift + ArrowRight"),
                MENUITEM(33143, "Autoscale Left\tShift + ArrowLeft"),
                MENUITEM(33139, "Autoscale Upper\tShift + ArrowUp"),
                MENUITEM(33142, "Autoscale Lower\tShift + ArrowDown"),
                MENUITEM(33138, "Autoscale All\tShift + Ctrl + ArrowRight"),
            }),
        }),
        POPUP("&Calculate", {
            MENUITEM(33126, "&ISO 3382"),
            MENUITEM(33125, "&Reverb Times (RT-60)"),
            MENUITEM(33124, "&Speech"),
            MENUITEM(33127, "S&tage"),
            MENUITEM(33128, "St&rength"),
            MENUITEM(33129, "Sp&aciousness"),
            MENUITEM(33130, "&User Defined"),
            SEPARATOR(),
            MENUITEM(32854, "&Last Choice Again\tAlt+L"),
            SEPARATOR(),
            MENUITEM(32858, "&Calculation Options..."),
            MENUITEM(33122, "S&peech Settings..."),
            MENUITEM(33152, "Strength Settings..."),
            MENUITEM(32859, "&User Defined Settings..."),
        }),
    };
    // Setup sits after Calculate and before Toolbars, Window and Help.
    for (auto& m : setupMenu())
        menu.push_back(m);
    // reducedPlotWindowMenu finds this popup by its exact text "&Toolbars". Renaming it here
    // without changing that lookup would leave every bar listed in the reduced menu.
    menu.push_back(POPUP("&Toolbars", {
        MENUITEM(59392, "&Standard"),
        MENUITEM(33014, "&Layout"),
        MENUITEM(32977, "&Active Plot Type"),
        MENUITEM(59435, "&Plot"),
        MENUITEM(59440, "&Time Window"),
        MENUITEM(59441, "M&easurement Selection"),
        MENUITEM(59437, "&Setups"),
        MENUITEM(59436, "&Measurement Panel"),
        MENUITEM(59438, "&List of Curves"),
        MENUITEM(59439, "&3D Plot Toolbar"),
        SEPARATOR(),
        MENUITEM(32803, "&Volume and Input Level(s) \tCtrl+L"),
        MENUITEM(33276, "Advanced/Customization..."),
    }));
    // New Window shares command 57600 with File > New Group, and both Ctrl+N and Shift+Ctrl+N map
    // to 57600 in accelerators().
    menu.push_back(POPUP("&Window", {
        MENUITEM(57600, "&New Window\tShift+Ctrl+N"),
        MENUITEM(32831, "L&oad Post-processing...."),
        MENUITEM(33012, "S&ave Post-process&ing Setup..."),
        SEPARATOR(),
        MENUITEM(57650, "&Cascade"),
        MENUITEM(57651, "&Tile"),
        MENUITEM(57649, "&Arrange Icons"),
    }));
    for (auto& m : helpMenu())
        menu.push_back(m);
    return menu;
}

// The plot window's right-click menu: its first submenu is what opens; each entry sends the
// command of the same text in the main menus.
std::vector<MenuItemDef> plotPopupMenu()
{
    // A single top-level popup, "Plot", holds every entry. Shortcuts here are padded into the
    // texts with spaces rather than placed after a tab. 32899, White Background, appears under
    // both File and Print.
    return {POPUP("Plot", {
        MENUITEM(32961, "&Erase Curves...     Ctrl+X"),
        MENUITEM(33101, "&Add Curve(s)...      Alt+2"),
        MENUITEM(32997, "&Solo Curve              Alt+1"),
        MENUITEM(32851, "&Overlay                   Alt+3"),
        MENUITEM(32969, "&Legend         Ctrl+Shift+L"),
        MENUITEM(32898, "&Active Plot...           F5"),
        MENUITEM(32802, "&Edit...                      F6"),
        SEPARATOR(),
        POPUP("Axis range", {
            MENUITEM(33138, "Autoscale All"),
            SEPARATOR(),
            MENUITEM(33133, "Increase right"),
            MENUITEM(33134, "Decrease right"),
            MENUITEM(33137, "Autoscale right"),
            SEPARATOR(),
            MENUITEM(33135, "Increase left"),
            MENUITEM(33136, "Decrease left"),
            MENUITEM(33143, "Autoscale left"),
            SEPARATOR(),
            MENUITEM(33131, "Increase upper"),
            MENUITEM(33132, "Decrease upper"),
            MENUITEM(33139, "Autoscale upper"),
            SEPARATOR(),
            MENUITEM(33140, "Increase lower"),
            MENUITEM(33141, "Decrease lower"),
            MENUITEM(33142, "Autoscale lower"),
        }),
        POPUP("Layout", {
            MENUITEM(33038, "Cursor"),
            MENUITEM(33159, "Cursor Value"),
            MENUITEM(32970, "Gridlines"),
            MENUITEM(33148, "3D"),
            MENUITEM(32985, "Title"),
            MENUITEM(32986, "Footer"),
            MENUITEM(32987, "Axis Title"),
            MENUITEM(33049, "Text Refreshing..."),
            SEPARATOR(),
            MENUITEM(32802, "Edit..."),
            MENUITEM(33111, "Start/stop Animation"),
            MENUITEM(32885, "Curve Styles and Colors..."),
            MENUITEM(32828, "Advanced..."),
        }),
        POPUP("File", {
            MENUITEM(32875, "Open..."),
            MENUITEM(57604, "Save As..."),
            MENUITEM(33121, "Save All Unsaved..."),
            POPUP("Advanced Save", {
                MENUITEM(33266, "Frequency Domain Ref. Measurement"),
            }),
            SEPARATOR(),
            MENUITEM(33002, "Export Data..."),
            MENUITEM(32847, "Export Plot..."),
            SEPARATOR(),
            MENUITEM(32899, "White Background"),
        }),
        POPUP("Print", {
            MENUITEM(32899, "White Background"),
            SEPARATOR(),
            MENUITEM(57607, "Print"),
            MENUITEM(57609, "Print Preview..."),
            MENUITEM(33099, "Print All..."),
            MENUITEM(33100, "Print Preview All..."),
        }),
        POPUP("Edit", {
            MENUITEM(57634, "Copy Plot"),
            MENUITEM(33097, "Copy Data"),
            MENUITEM(33170, "Copy Data Options..."),
        }),
    })};
}

// Pairs key strings with command ids. One list serves menus 128, 129 and 354; only 128's copy is
// changed afterwards.
std::vector<AccelDef> accelerators()
{
    // Ctrl+G (32793), Ctrl+Shift+D (33261), Ctrl+Shift+S (33262) and Ctrl+Shift+Alt+3 (33169) have
    // no item in any menu built here.
    std::vector<AccelDef> a = {
        {"F1", 32995}, {"F2", 32791}, {"Esc", 32801}, {"F3", 32982}, {"F5", 32898}, {"F6", 32802}, {"F7", 33158},
        {"F8", 32781},
        // The shortcut keys of the setups: F9 to F12 and the same with Alt. The hardware
        // calibration has no key, so its menu item shows none.
        {"F9", 34067}, {"F10", 34068}, {"F11", 34069}, {"F12", 33071},
        {"Alt+F9", 33066}, {"Alt+F10", 33067}, {"Alt+F11", 33068}, {"Alt+F12", 33069},
        {"Ctrl+G", 32793}, {"Ctrl+N", 57600}, {"Shift+Ctrl+N", 57600}, {"Ctrl+O", 32875}, {"Ctrl+S", 57604},
        {"Ctrl+P", 57607}, {"Ctrl+C", 57634}, {"Ctrl+D", 32789}, {"Ctrl+T", 32814}, {"Ctrl+L", 32803},
        {"Ctrl+M", 33004}, {"Ctrl+Alt+C", 33005}, {"Ctrl+Alt+R", 33266}, {"Ctrl+Alt+S", 33009},
        {"Ctrl+Alt+W", 33102}, {"Ctrl+Shift+W", 33153}, {"Ctrl+F", 32833}, {"Ctrl+X", 32961},
        {"Shift+Ctrl+R", 33272}, {"Shift+Ctrl+I", 33268}, {"Ctrl+Shift+Y", 32885}, {"Ctrl+Shift+M", 33111},
        {"Alt+1", 32997}, {"Alt+2", 33101}, {"Alt+3", 32851}, {"Alt+4", 33036}, {"Alt+R", 33049}, {"Alt+X", 33163},
        {"Ctrl+A", 32847}, {"Ctrl+E", 33002}, {"Alt+A", 33075}, {"Shift+Ctrl+C", 33097}, {"Ctrl+W", 33160},
        {"Alt+L", 32854}, {"Ctrl+Shift+L", 32969},
        {"Ctrl+Shift+D", 33261}, {"Ctrl+Shift+S", 33262}, {"Ctrl+Shift+Alt+3", 33169},
        {"Alt+Up", 33131}, {"Alt+Down", 33132}, {"Alt+Right", 33133}, {"Alt+Left", 33134},
        {"Ctrl+Right", 33135}, {"Ctrl+Left", 33136}, {"Shift+Right", 33137}, {"Shift+Ctrl+Right", 33138},
        {"Shift+Up", 33139}, {"Ctrl+Down", 33140}, {"Ctrl+Up", 33141}, {"Shift+Down", 33142}, {"Shift+Left", 33143},
    };
    // The measurement panel's buttons: Ctrl+1..9, Ctrl+0 toggle, with Alt assign.
    for (int i = 0; i < 10; ++i) {
        // (i + 1) % 10 gives the digits 1 to 9 and then 0. So Ctrl+1 maps to 33213 and Ctrl+0 to
        // 33222, while Ctrl+Alt+1 maps to 33230 and Ctrl+Alt+0 to 33239. This adds 20 entries in
        // all.
        const CString digit = CString::Formatted("%d", (i + 1) % 10);
        a.push_back({"Ctrl+" + digit, static_cast<unsigned>(33213 + i)});
        a.push_back({"Ctrl+Alt+" + digit, static_cast<unsigned>(33230 + i)});
    }
    return a;
}

// The reduced menu: the plot windows' menu without the Toolbars items of the bars that the
// reduced mode hides.
std::vector<MenuItemDef> reducedPlotWindowMenu()
{
    // Starts from the full plot window menu, so the two stay identical apart from the Toolbars
    // popup.
    std::vector<MenuItemDef> menu = plotWindowMenu();
    // The eight bars left out of the reduced menu. Standard, Measurement Panel, Volume and Input
    // Level(s) and Advanced/Customization... stay. The separator stays as long as its id is none
    // of these.
    static const unsigned hidden[] = {33014, 32977, 59435, 59437, 59438, 59439, 59440, 59441};
    for (MenuItemDef& popup : menu) {
        // Only top-level popups are examined, and only the one whose text equals "&Toolbars" is
        // filtered.
        if (popup.text != "&Toolbars")
            continue;
        std::vector<MenuItemDef> kept;
        for (const MenuItemDef& item : popup.items)
            if (std::find(std::begin(hidden), std::end(hidden), item.id) == std::end(hidden))
                kept.push_back(item);
        // Keeps the remaining items in their original order.
        popup.items = std::move(kept);
    }
    return menu;
}

}  // namespace

// Registers four menus, three accelerator tables, ten toolbars and the button icons.
// plotWindowMenu is built twice, once directly and once inside reducedPlotWindowMenu.
void RegisterTaveloResources()
{
    AfxRegisterMenu(128, noWindowMenu());
    AfxRegisterMenu(129, plotWindowMenu());
    AfxRegisterMenu(354, reducedPlotWindowMenu());
    AfxRegisterMenu(348, plotPopupMenu());
    // Ctrl+O opens what File > Open shows: the application's open dialog while no plot window is
    // open (menu 128), the document's Open with one (menu 129).
    std::vector<AccelDef> frameKeys = accelerators();
    // Only this copy for menu 128 is changed: Ctrl+O goes to 57601, the id that menu 128's File >
    // Open carries.
    for (AccelDef& a : frameKeys)
        if (a.key == "Ctrl+O")
            a.id = 57601;
    AfxRegisterAccelerators(128, frameKeys);
    // A fresh list, so 129 keeps Ctrl+O on 32875, matching its own File > Open.
    AfxRegisterAccelerators(129, accelerators());
    // The reduced menu keeps every key of the full one: it only leaves bars out of the menu.
    AfxRegisterAccelerators(354, accelerators());
    // The standard toolbar: the fourth variant is the one in use, the fifth the reduced menu's.
    const std::vector<unsigned> standard = {57600, 32875, 57604, 0, 57634, 33099, 0, 32791, 32801, 32982, 32803, 0,
                                            33158, 32781, 0, 32851, 32997, 33101, 32961, 32806, 0, 33125};
    // 11 entries taken from the 22 of the standard list.
    const std::vector<unsigned> reduced = {32875, 57604, 0, 32791, 32801, 32803, 0, 33158, 0, 32851, 32961};
    // The double braces make a list of one variant holding the standard list. Ids 273 to 276 get
    // the same contents.
    AfxRegisterToolbar(273, {standard});
    AfxRegisterToolbar(274, {standard});
    AfxRegisterToolbar(275, {standard});
    AfxRegisterToolbar(276, {standard});
    AfxRegisterToolbar(277, {reduced});
    // Each plot-type toolbar begins with a command from Plot > Type Settings: 32872 Time Data,
    // 32836 Frequency Response, 32862 Phase Response, 32866 Waterfall. 270 and 271 share 32924,
    // 32925 and 33104, and 566 shares 33104 with them.
    AfxRegisterToolbar(269, {{32872, 0, 33048, 33053, 0, 33050, 33051, 33052}});
    AfxRegisterToolbar(270, {{32836, 0, 32913, 32924, 0, 32925, 33104, 32926, 0, 32927, 32928, 32991}});
    AfxRegisterToolbar(271, {{32862, 0, 32924, 32925, 33104, 0, 32905}});
    AfxRegisterToolbar(566, {{32866, 0, 33104, 0, 33111, 33040}});
    // Every nonzero id on the ten toolbars registered here has an entry in the icon table below. A
    // button added to a toolbar needs an entry there as well to keep that true.
    AfxRegisterToolbar(266, {{32969, 32970, 32985, 32986, 32987, 0, 33038, 33159, 33271, 0, 33267, 32885}});
    // The buttons' pictures: standard actions by their icon-theme names, the measurement's own
    // commands by the program's icons (res/icons).
    AfxRegisterButtonIcons({
        {57600, "window-new"}, {32875, "document-open"}, {57604, "document-save-as"}, {57634, "edit-copy"},
        {33099, "document-print"}, {32791, "media-record"}, {32801, "media-playback-stop"},
        {32982, "test-levels"}, {32803, "audio-volume-high"}, {33158, "measurement-settings"},
        {32781, "audio-card"}, {32851, "overlay"}, {32997, "solo"}, {33101, "add-curve"},
        {32961, "erase-curves"}, {32806, "delete-previous"}, {33125, "reverb-time"},
        // time
        {32872, "impulse-response"}, {33048, "x-axis"}, {33053, "y-axis"}, {33050, "filter-up"},
        {33051, "filter-down"}, {33052, "filter"},
        // frequency and phase
        {32836, "frequency-response"}, {32913, "smoothing"}, {32924, "log-axis"}, {32925, "divide"},
        {33104, "reference"}, {32926, "update-reference"}, {32927, "audio-input-microphone"},
        {32928, "guidelines"}, {32991, "invert"}, {32862, "phase-response"}, {32905, "group-delay"},
        // waterfall
        {32866, "waterfall"}, {33111, "media-playback-start"}, {33040, "view-3d"},
        // layout
        {32969, "legend"}, {32970, "grid"}, {32985, "title"}, {32986, "footer"}, {32987, "axis-titles"},
        {33038, "cursor"}, {33159, "cursor-value"}, {33271, "marker"}, {33267, "background"},
        {32885, "curve-styles"},
    });
}
