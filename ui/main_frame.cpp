// The frame: default position, 400 by 220, a four-part status bar and a timer it ignores. Its
// menus carry no number except the "&Print" submenu; the commands carry -1 to -16. The Window
// menu also lists the open document windows.
#include "ui/main_frame.h"

#include "runtime/key_codes.h"
#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
using rt::StandardAction;
namespace field = main_frame;

rt::WindowDescription mainAppFrame() {
    rt::WindowDescription window;
    window.label = "MAIN$APPFRAME";
    window.kind = rt::WindowKind::Frame;
    window.title = "Travoken";
    window.width = 400;
    window.height = 220;
    window.font = sansSerif(8);
    window.icon = kFrameIcon;
    window.systemMenu = true;
    window.maximiseBox = true;
    window.resizable = true;
    // Counted in hundredths of a second, so 100 is one tick a second.
    window.timer = 100;
    window.statusBar = {-1, 80, 120, 45};

    DescriptionBuilder b(window);
    // index() copies the number out before the temporary editor is gone. Each menu below does the
    // same, and the number then serves as the parent of its items.
    const int bar = b.add(MenuBar, 0).index();

    // Menus must be added before their items, since an item names its parent by index. Counting
    // from an empty list, the bar is 0, this menu 1 and "&Passwords" 2.
    const int file = b.add(bar, Menu, 0, "&File").index();
    b.add(file, MenuItem, field::Passwords, "&Passwords")
        .message("Browse Passwords")
        .hotKey(rt::key::CtrlP);
    b.separator(file);
    b.add(file, MenuItem, field::UserSetup, "Moravent &User Setup").message("Browse Users");
    // Print setup carries a standard action as well as its number, while the commands without one,
    // such as "&Passwords", are known by their number alone.
    b.add(file, MenuItem, field::PrintSetup, "Print &Setup ...")
        .message("Setup printer")
        .action(StandardAction::PrintSetup);
    // A menu inside a menu: its parent is the File menu, and the three print orders hang under it.
    // It lands at index 6 and they take 7 to 9.
    const int print = b.add(file, Menu, field::PrintMenu, "&Print").message("Print Report").index();
    b.add(print, MenuItem, field::PrintByService, "by Service").message("Print ordered by Service");
    b.add(print, MenuItem, field::PrintByUrl, "by URL").message("Print ordered by URL");
    b.add(print, MenuItem, field::PrintByName, "by Name").message("Print ordered by Name");
    // Passing the File menu again returns to the outer level, so this line and "E&xit" follow the
    // submenu instead of joining it.
    b.separator(file);
    b.add(file, MenuItem, field::Exit, "E&xit")
        .message("Exit this application")
        .action(StandardAction::Close);

    const int edit = b.add(bar, Menu, 0, "&Edit").index();
    b.add(edit, MenuItem, field::Cut, "Cu&t")
        .message("Remove item to Windows Clipboard")
        .action(StandardAction::Cut);
    b.add(edit, MenuItem, field::Copy, "&Copy")
        .message("Copy item to Windows Clipboard")
        .action(StandardAction::Copy);
    b.add(edit, MenuItem, field::Paste, "&Paste")
        .message("Paste contents of Windows Clipboard")
        .action(StandardAction::Paste);
    b.separator(edit);
    b.add(edit, MenuItem, field::FilterClipboard, "Filter Clipboard Contents")
        .message("Remove excess spaces and non-alphanumeric characters");

    // The setters return the editor itself, so index() at the end of the chain is still this
    // menu's. The window list action belongs to the menu, not to one of its items.
    const int windows = b.add(bar, Menu, 0, "&Window")
                            .message("Create and Arrange windows")
                            .action(StandardAction::WindowList)
                            .index();
    b.add(windows, MenuItem, field::Tile, "T&ile")
        .message("Make all open windows visible")
        .action(StandardAction::Tile);
    b.add(windows, MenuItem, field::Cascade, "&Cascade")
        .message("Stack all open windows")
        .action(StandardAction::Cascade);
    b.add(windows, MenuItem, field::ArrangeIcons, "&Arrange Icons")
        .message("Align all window icons")
        .action(StandardAction::ArrangeIcons);

    const int help = b.add(bar, Menu, 0, "&Help").message("Windows Help").index();
    b.add(help, MenuItem, field::Tips, "&Tips").message("Tips and Information About this Program");
    return window;
}

}  // namespace ui
