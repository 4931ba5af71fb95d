// Three tabs: the entries on "&General", each memo on a tab of its own. A paste button's number
// is its field's plus 1, a copy button's plus 2. The clipboard entry comes before its prompt in
// tab order.
#include "ui/update_passwords_window.h"

#include <string>

#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = update_passwords;

namespace {

// The paste and copy buttons of `target`, at their x positions on line y, each saying what it
// does in the status bar and in its tooltip. Tab passes them by, from field to field.
void addPasteAndCopy(DescriptionBuilder& b, int tab, int target, int pasteX, int copyX, int y,
                     const std::string& what) {
    b.add(tab, Button, target + 1, "<")
        .at(pasteX, y, 13, 10)
        .message("Paste " + what)
        .tooltip("Paste " + what)
        .skip();
    b.add(tab, Button, target + 2, ">")
        .at(copyX, y, 13, 10)
        .message("Copy " + what)
        .tooltip("Copy " + what)
        .skip();
}

}  // namespace

rt::WindowDescription updatePasswordsWindow() {
    rt::WindowDescription window =
        documentWindow("UPDATEPASSWORDS$QUICKWINDOW", "Update the Passwords File", 358, 139);
    window.helpId = "UpdatePasswords";
    window.statusBar = {-1};

    DescriptionBuilder b(window);
    const int sheet = b.add(Sheet, field::Sheet).at(4, 9, 350, 107).index();

    const int general = b.add(sheet, Tab, 0, "&General").index();
    b.add(general, Prompt, field::ServicePrompt, "&Service:").at(8, 25);
    b.add(general, Entry, field::Service)
        .at(84, 25, 124, 10)
        .bind("P_:Service", 30)
        .picture("@s30")
        .required();
    addPasteAndCopy(b, general, field::Service, 208, 221, 25, "Service");
    b.add(general, Prompt, field::UrlPrompt, "&URL:").at(8, 38);
    b.add(general, Entry, field::Url).at(84, 38, 233, 10).bind("P_:URL", 90).picture("@s90");
    addPasteAndCopy(b, general, field::Url, 318, 332, 38, "URL");
    b.add(general, Prompt, field::NamePrompt, "&Name:").at(8, 52);
    b.add(general, Entry, field::Name)
        .at(84, 52, 124, 10)
        .bind("P_:Name", 30)
        .picture("@s30")
        .required();
    addPasteAndCopy(b, general, field::Name, 208, 221, 52, "Name");
    b.add(general, Prompt, field::PasswordPrompt, "&Password:").at(8, 66);
    b.add(general, Entry, field::Password)
        .at(84, 66, 124, 10)
        .bind("P_:Password", 30)
        .picture("@s30")
        .password();
    addPasteAndCopy(b, general, field::Password, 208, 221, 66, "Password");
    b.add(general, Prompt, field::ConfirmPrompt, "&Confirm Password:").at(8, 81);
    b.add(general, Entry, field::ConfirmPassword)
        .at(84, 81, 124, 10)
        .bind("P_:ConfirmPassword", 30)
        .picture("@s30")
        .password();

    const int notes = b.add(sheet, Tab, 0, "&Notes").index();
    b.add(notes, Prompt, field::NotesPrompt, "&Notes:").at(8, 25);
    b.add(notes, Text, field::Notes).at(35, 25, 291, 66).bind("P_:Notes", 10000);
    addPasteAndCopy(b, notes, field::Notes, 327, 340, 25, "Notes");

    const int moreNotes = b.add(sheet, Tab, 0, "&More Notes").index();
    b.add(moreNotes, Prompt, field::MoreNotesPrompt, "&More Notes:").at(8, 25);
    b.add(moreNotes, Text, field::MoreNotes).at(51, 25, 276, 66).bind("P_:MoreNotes", 5000);
    addPasteAndCopy(b, moreNotes, field::MoreNotes, 326, 339, 25, "More Notes");

    b.add(Entry, field::Clipboard)
        .at(84, 97, 167, 12)
        .bind("ClipboardText", 90)
        .picture("@s90")
        .textColour(kBlue);
    b.add(Prompt, field::ClipboardPrompt, "Clipboard Contents:").at(8, 97).textColour(kNavy);
    b.add(Button, field::Ok, "&OK").at(260, 121, 45, 14).makeDefault();
    b.add(Button, field::Cancel, "Cancel").at(308, 121, 45, 14);
    return window;
}

}  // namespace ui
