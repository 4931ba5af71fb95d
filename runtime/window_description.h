// WindowDescription: the platform-neutral description of a window, dialog, application frame
// or printed report that the window system (or the report engine) instantiates.
//
// Invariants: controls are one flat list in description order, depth first: the menu bar and
// its menus, then the tool bar, then the window's controls; a sheet is followed by its first
// tab and that tab's controls, then the next tab, and so on. `parent` is the index of the
// containing control (menu, tab, group, tool bar, report band) in that list, -1 at the top.
// A field number is unique within its window, 0 for controls the code never names. Variables
// are bound, in list order, to the controls that name a `variable`.
//
// Units: dialog units of the window font for windows; thousandths of an inch for reports.
// A negative width or height (kSized) means the window system sizes the control by its kind:
// prompts, strings and buttons to their text, entries to their picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

inline constexpr int kSized = -1;

enum class ControlKind {
    MenuBar,
    Menu,
    MenuItem,  // a separator is a MenuItem with `separator` set
    ToolBar,
    Prompt,
    Entry,
    Text,
    Button,
    List,
    String,
    Sheet,
    Tab,
    Group,
    Spin,
    Progress,
    Image,
    Panel,
    // Report drawing and bands.
    Box,
    Line,
    PageHeader,
    Detail,
    PageFooter,
};

enum class WindowKind { Frame, Window, Report };

enum class Align { Left, Centred, Right };

// Built-in behaviour of a menu item or button that needs no code. WindowList belongs to a
// menu: it lists the open document windows after the menu's own items.
enum class StandardAction {
    None,
    PrintSetup,
    Close,
    Cut,
    Copy,
    Paste,
    WindowList,
    Tile,
    Cascade,
    ArrangeIcons,
};

// The mouse cursor over a control.
enum class Cursor { Arrow, ZoomIn };

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

// Every part is optional; an absent part is inherited from the window (or the report).
struct Font {
    std::string name;  // "MS Sans Serif"
    int points = 0;
    int weight = 0;  // 400 normal, 700 bold
    std::optional<Rgb> colour;

    bool operator==(const Font&) const = default;
};

struct ControlDescription {
    ControlKind kind = ControlKind::String;
    int field = 0;
    std::string text;  // caption, header, image file name or literal text
    std::string icon;  // button: icon file shown on the button (tool-bar buttons show no text)
    int parent = -1;
    int x = 0, y = 0, width = kSized, height = kSized;

    Font font;
    std::optional<Rgb> background;

    // The procedure variable the control shows and edits ("P_:Service"), empty for none, and
    // its size in characters (strings and memos) where input is limited to it.
    std::string variable;
    int size = 0;
    std::string picture;  // "@s30"; empty shows the variable as text
    std::string format;   // list column format string

    std::string message;  // status bar's first section while focused or highlighted
    std::string tooltip;
    int hotKey = 0;              // key code (runtime/key_codes.h) that triggers the control
    std::vector<int> alertKeys;  // key codes reported as AlertKey on this control
    StandardAction action = StandardAction::None;

    bool required = false;     // entry: the accept-all pass stops here while blank
    bool password = false;     // entry: shown as asterisks
    bool isDefault = false;    // button: the one Enter presses
    bool skip = false;         // left out of the Tab order; still reached by the mouse
    bool readOnly = false;     // entry, text: scrolls and copies, takes no typing
    bool boxed = false;        // group: frame and caption
    bool transparent = false;  // string: background not painted
    bool check = false;        // menu item: ticked while its flag is non-zero
    bool disabled = false;     // menu item: greyed until enabled
    bool separator = false;    // menu item: a line, no command
    bool vertical = false;     // string: text runs top to bottom
    bool pageNumber = false;   // report string: prints the number of the page through its picture
    bool pageLoaded = false;   // list: shows one page of rows; scrolling posts scroll events
    Align align = Align::Left;

    Cursor cursor = Cursor::Arrow;
    bool horizontalScroll = false;  // image: scroll bars
    bool verticalScroll = false;

    // Spin: range and step.
    int low = 0, high = 0, step = 1;

    bool bound() const { return !variable.empty(); }
};

struct WindowDescription {
    std::string label;  // "UPDATEPASSWORDS$QUICKWINDOW"
    WindowKind kind = WindowKind::Window;
    std::string title;
    // Windows are placed by the window system (or centred); x and y matter for reports
    // only, where x, y, width and height give the area into which detail bands flow.
    int x = 0, y = 0, width = 0, height = 0;
    Font font;
    std::string icon;    // "VIZUVE.ICO"
    std::string helpId;  // "UpdatePasswords"

    bool documentWindow = false;  // opens inside the frame; otherwise a dialog above it
    bool centred = false;
    bool systemMenu = false;
    bool maximiseBox = false;
    bool resizable = false;
    bool dialogFrame = false;
    bool noFrame = false;
    bool maximised = false;

    int timer = 0;  // hundredths of a second between timer events; 0 = none
    // Widths of the status bar's sections in dialog units, -1 for the rest of the bar;
    // empty = no status bar.
    std::vector<int> statusBar;
    std::vector<int> alertKeys;  // key codes reported as AlertKey in every control of the window
    std::vector<ControlDescription> controls;
};

}  // namespace rt
