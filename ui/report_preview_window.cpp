// Opens maximised at the window system's default size. Bound in order: the seven zoom flags of
// the "&Zoom" menu's check items, then the page, across and down spins of the tool bar.
#include "ui/report_preview_window.h"

#include "runtime/key_codes.h"
#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = report_preview;

namespace {

// One check item of the zoom menu: its number, its caption and the variable that holds its check
// mark.
struct ZoomItem {
    int field;
    const char* text;
    const char* flag;
};

// Table order is menu order. A new zoom level needs a number of its own in the header and a flag
// variable of its own, because each row is bound separately.
constexpr ZoomItem kZoomItems[] = {
    {field::NoZoom, "No &Zoom", "Zoom:NoZoom"},
    {field::PageWidth, "Page &Width", "Zoom:PageWidth"},
    {field::Zoom50, "&50 Percent", "Zoom:50"},
    {field::Zoom75, "&75 Percent", "Zoom:75"},
    {field::Zoom100, "&100 Percent", "Zoom:100"},
    {field::Zoom200, "&200 Percent", "Zoom:200"},
    {field::Zoom300, "&300 Percent", "Zoom:300"},
};

}  // namespace

rt::WindowDescription reportPreviewWindow() {
    rt::WindowDescription window;
    window.label = "REPORTPREVIEW$PREVIEW:WINDOW";
    window.title = "Report Preview";
    window.font = sansSerif(10);
    window.icon = kPrinterIcon;
    window.documentWindow = true;
    window.systemMenu = true;
    window.maximiseBox = true;
    window.resizable = true;
    window.maximised = true;
    window.statusBar = {-1, 90, 70};
    window.alertKeys = {rt::key::PageDown, rt::key::PageUp};

    DescriptionBuilder b(window);
    const int bar = b.add(MenuBar, 0).index();
    // Unlike the main frame's top menus, the three here have numbers, so code can address a whole
    // menu.
    const int file = b.add(bar, Menu, field::FileMenu, "&File").index();
    b.add(file, MenuItem, field::Print, "&Print").message("Print the report");
    b.separator(file);
    b.add(file, MenuItem, field::Exit, "E&xit").message("Exit without printing the report");

    const int view = b.add(bar, Menu, field::ViewMenu, "&View").index();
    b.add(view, MenuItem, field::NextPages, "&Next Page(s)")
        .message("View the next page or pages of the report");
    // Starts disabled, so it stays out of reach until the window's code enables it.
    b.add(view, MenuItem, field::PreviousPages, "&Previous Page(s)").disabled();
    b.separator(view);
    b.add(view, MenuItem, field::JumpToPage, "&Jump to a page")
        .message("Jump to a specific page of the report");
    b.separator(view);
    b.add(view, MenuItem, field::ChangeDisplay, "&Change Display")
        .message("Change the number of pages displayed");

    const int zoom = b.add(bar, Menu, field::ZoomMenu, "&Zoom").index();
    // Seven items and two separators come out: "No &Zoom", a line, "Page &Width", a line, then the
    // five percentages together. Nothing here ties the flags to each other, so code that sets one
    // has to clear the rest.
    for (const ZoomItem& item : kZoomItems) {
        b.add(zoom, MenuItem, item.field, item.text).bind(item.flag).check();
        // The struct member and the namespace alias share a name without clashing: before "::" the
        // compiler looks only for namespaces and types.
        if (item.field == field::NoZoom || item.field == field::PageWidth) b.separator(zoom);
    }

    const int tools = b.add(ToolBar, 0).at(0, 0, 341, 18).index();
    // The button has number 17 although the menu's "&Print" is 2, so a handler for printing must
    // answer to both. The same holds for the exit button, 18 and 3.
    b.add(tools, Button, field::PrintButton)
        .at(3, 2, 14, 14)
        .icon(kPrinterIcon)
        .tooltip("Print this report");
    b.add(tools, Button, field::ExitButton)
        .at(19, 2, 14, 14)
        .icon(kCrossIcon)
        .tooltip("Exit without printing the report");
    // Starts 4 units after the exit button ends at 33, against 2 between the first two buttons,
    // which sets it apart as a group.
    b.add(tools, Button, field::ZoomButton)
        .at(37, 2, 14, 14)
        .icon(kZoomInIcon)
        .tooltip("Zoom in on a page of the report");
    b.add(tools, Prompt, 0, "&Page:").at(60, 4);
    // The procedure narrows the page spin to the report's page count.
    b.add(tools, Spin, field::PageSpin)
        .at(85, 3, 33, 12)
        .bind("CurrentPage")
        .picture("@n4")
        .range(1, 9999);
    b.add(tools, Prompt, 0, "&Across:").at(123, 4);
    // Bound to the same variable, with the same range, as the "Across" spin of the display dialog;
    // change the limits in both places. The upper limit of 10 still fits two digits.
    b.add(tools, Spin, field::AcrossSpin)
        .at(152, 3, 20, 12)
        .bind("ThumbnailsAcross")
        .picture("@N2")
        .range(1, 10)
        .message("Select the number of thumbnails in a row");
    b.add(tools, Prompt, 0, "&Down:").at(177, 4);
    // Likewise shared with the dialog's "Down" spin. Together the two limits allow a grid of at
    // most 10 by 10, or 100 thumbnails.
    b.add(tools, Spin, field::DownSpin)
        .at(202, 3, 20, 12)
        .bind("ThumbnailsDown")
        .picture("@n2")
        .range(1, 10)
        .message("Select the number of thumbnails in a column");
    return window;
}

}  // namespace ui
