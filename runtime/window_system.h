// WindowSystem: what procedures need of the platform beyond a single window.
//
// A window opened with an owner is modal to that owner only: it blocks the owner's input
// while it is open; every other window stays usable. Message boxes and popup menus answer
// through a Reply that the procedure awaits (ThreadContext::message, ::popup), so waiting for
// the answer blocks no other procedure.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/binding.h"
#include "runtime/message_box.h"
#include "runtime/page_drawing.h"
#include "runtime/popup_menu.h"
#include "runtime/print_result.h"
#include "runtime/reply.h"
#include "runtime/window_description.h"
#include "runtime/window_peer.h"

namespace rt {

class EventQueue;

enum class ClipboardContent { Plain, Secret };

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Builds and shows a window; its first event is OpenWindow. `owner` may be null.
    virtual std::unique_ptr<WindowPeer> open(const WindowDescription& description,
                                             std::vector<Binding> bindings, WindowPeer* owner,
                                             EventQueue& events) = 0;

    // Shows a message box; `answer` is set to the value of the button pressed. While it is
    // open it blocks the input of `owner` (the asking procedure's window; may be null) and
    // of no other window.
    virtual void showMessage(const MessageBox& box, WindowPeer* owner, Reply<int> answer) = 0;
    // Shows a popup menu at the mouse position; `answer` is set to the chosen item's number,
    // or 0 when the menu is dismissed.
    virtual void showPopup(const PopupMenu& menu, Reply<int> answer) = 0;

    // The clipboard holds plain text. A secret (a password the program copied) is marked so
    // that clipboard managers leave it out of their history; an empty text empties the
    // clipboard.
    virtual std::string clipboardText() const = 0;
    virtual void setClipboardText(const std::string& text,
                                  ClipboardContent content = ClipboardContent::Plain) = 0;
    // True when the clipboard's text is marked as a secret, by this program or another.
    virtual bool clipboardHoldsSecret() const = 0;
    // True when clipboardText() is not the clipboard's whole text: another program put a
    // character there that Windows-1252 lacks, and clipboardText() leaves it out.
    virtual bool clipboardTextIncomplete() const = 0;

    // A report page as a page image: the bytes of a file that an image control loads (a page
    // shows at its natural size of kPageWidth x kPageHeight) and that printPages() prints.
    virtual std::string renderPage(const PageDrawing& page) = 0;
    // How text sets on a report page, exactly as renderPage() draws it, in thousandths of an
    // inch: the lines that `text` (one paragraph, no line ends) takes at `width` in `font`,
    // broken after the last blank that fits, or within a word longer than a line; at least
    // one line, and the lines joined again give the text.
    virtual std::vector<std::string> breakLines(const std::string& text, const Font& font,
                                                int width) = 0;
    // The distance from a line's top to the next line's in `font`.
    virtual int lineHeight(const Font& font) = 0;
    // Prints page image files, in order, as one job named `title` on the program's printer (the
    // one Print Setup chose). When the machine has no printer, or Print Setup chose a PDF file,
    // the pages go to a PDF file whose name the user picks first; dismissing that choice answers
    // Cancelled. While it runs it blocks the input of `owner` (may be null).
    virtual void printPages(const std::vector<std::string>& files, const std::string& title,
                            WindowPeer* owner, Reply<PrintResult> answer) = 0;

    // Shows the halt box ("Halt", the text, OK, the stop icon); the program ends with exit
    // status 1 once it is answered.
    virtual void halt(const std::string& text) = 0;

    // The wait cursor covers the program's windows while it is wanted, but never while a
    // message box waits for the user.
    virtual void setWaitCursor(bool waiting) = 0;
    virtual void beep() = 0;

    // The last key code the user produced, by a key or by a mouse click on a window
    // (runtime/key_codes.h); procedures may clear it.
    virtual int keyCode() const = 0;
    virtual void setKeyCode(int key) = 0;
};

}  // namespace rt
