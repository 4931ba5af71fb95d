// Each field is an entry or a memo followed by its prompt, whose number is the field's plus 1.
// The fields are read-only: the window shows an entry and stores nothing, so typing would only
// mislead, and Enter anywhere, in the notes as well, presses "&Ok". The window's text is navy;
// the "&Ok" button keeps the default text colour.
#include "ui/display_all_window.h"

#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = display_all;

rt::WindowDescription displayAllWindow() {
    rt::WindowDescription window =
        documentWindow("DISPLAYALL$WINDOW", "Display All Information", 356, 213);
    window.icon = kFolderIcon;
    window.font.colour = kNavy;
    window.maximiseBox = true;
    window.resizable = true;

    rt::Font okFont = sansSerif(8);
    okFont.colour = kBlack;

    DescriptionBuilder b(window);
    b.add(Button, field::Ok, "&Ok").at(158, 194, 43, 15).font(okFont).makeDefault();
    b.add(Entry, field::User).at(51, 7).bind("P_:User", 30).picture("@s30").readOnly();
    b.add(Prompt, field::User + 1, "User:").at(27, 10);
    b.add(Entry, field::Service).at(51, 24).bind("P_:Service", 30).picture("@s30").readOnly();
    b.add(Prompt, field::Service + 1, "&Service:").at(19, 26);
    b.add(Entry, field::Url).at(208, 24).bind("P_:URL", 90).picture("@s90").readOnly();
    b.add(Prompt, field::Url + 1, "&URL:").at(188, 26);
    b.add(Entry, field::Name).at(51, 42).bind("P_:Name", 30).picture("@s30").readOnly();
    b.add(Prompt, field::Name + 1, "&Name:").at(23, 44);
    b.add(Entry, field::Password).at(51, 58).bind("P_:Password", 30).picture("@s30").readOnly();
    b.add(Prompt, field::Password + 1, "&Password:").at(11, 60);
    b.add(Text, field::Notes).at(51, 74, 301, 56).bind("P_:Notes", 10000).readOnly();
    b.add(Prompt, field::Notes + 1, "&Notes:").at(22, 74);
    b.add(Text, field::MoreNotes).at(51, 133, 301, 56).bind("P_:MoreNotes", 5000).readOnly();
    b.add(Prompt, field::MoreNotes + 1, "&More Notes:").at(5, 133);
    return window;
}

}  // namespace ui
