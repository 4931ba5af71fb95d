// The list and the sheet around it take the window's size less fixed margins (the procedure
// keeps them so when the window is resized); a vertical banner fills the margin right of the
// list. The buttons, the copy group and the clipboard entry stand below the sheet.
#include "ui/browse_passwords_window.h"

#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = browse_passwords;

rt::WindowDescription browsePasswordsWindow() {
    rt::WindowDescription window =
        documentWindow("BROWSEPASSWORDS$QUICKWINDOW", "Passwords", 383, 191);
    window.timer = 100;

    DescriptionBuilder b(window);
    b.add(List, field::List)
        .at(8, 20, 333, 104)
        .format("80L(2)|M~Service~@s30@80L(2)|M~URL~@s90@80L(2)|M~Name~@s30@80L(2)|M~Notes~@s255@")
        .pageLoaded();
    const int sheet = b.add(Sheet, field::Sheet).at(4, 4, 374, 130).index();
    b.add(sheet, Tab, 0, "Ser&vice");
    b.add(sheet, Tab, 0, "U&RL");
    b.add(sheet, Tab, 0, "N&ame");

    b.add(Button, field::DifferentUser, "Password &List for Different User").at(4, 137, 130, 14);
    b.add(Button, field::Insert, "&Insert").at(186, 137, 45, 14);
    b.add(Button, field::Change, "&Change").at(235, 137, 45, 14).makeDefault();
    b.add(Button, field::Delete, "&Delete").at(284, 137, 45, 14);
    b.add(Button, field::Close, "Cl&ose").at(333, 137, 45, 14);

    const int group =
        b.add(Group, field::CopyGroup, "Copy Into Clipboard").at(4, 154, 374, 21).boxed().index();
    b.add(group, Button, field::CopyName, "&Name")
        .at(10, 161, 55, 11)
        .message("Copy Name onto Clipboard");
    b.add(group, Button, field::CopyPassword, "&Password").at(70, 161, 55, 11);
    b.add(group, Button, field::CopyUrl, "&URL").at(130, 161, 55, 11);
    b.add(group, Button, field::CopyNotes, "No&tes").at(190, 161, 55, 11);
    b.add(group, Button, field::CopyMoreNotes, "&More Notes").at(250, 161, 55, 11);
    b.add(group, Button, field::CopyService, "&Service").at(310, 161, 55, 11);

    b.add(Entry, field::Clipboard)
        .at(84, 177, 167, 10)
        .bind("ClipboardText", 90)
        .picture("@s90")
        .textColour(kBlue);
    b.add(Prompt, field::ClipboardPrompt, "Clipboard Contents:").at(8, 178).textColour(kNavy);

    rt::Font bannerFont = arial(8, kBoldWeight);
    bannerFont.colour = kCyan;
    b.add(String, field::Banner, "Travoken").at(349, 22, 14, 100).font(bannerFont).vertical();
    return window;
}

}  // namespace ui
