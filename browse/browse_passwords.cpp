// BrowsePasswords: the password list's description and what it adds to the browse engine.
//
// The order follows the tab in front: "Ser&vice" (order 3) shows the entries of the current
// user (the Users buffer's name, picked at opening and by "Password &List for Different
// User"); "U&RL" (order 1) and "N&ame" (order 2) hold the user of the entry highlighted when
// their tab was chosen, so a change of user reaches them only through the Service tab.
// The thread's Users file stays on the current user's record, as the picker read it, so that
// the password form can read the user again before it adds an entry.
#include <algorithm>
#include <string>
#include <tuple>

#include "base/clipboard_entry.h"
#include "base/clipboard_filter.h"
#include "base/text_field.h"
#include "browse/browse_engine.h"
#include "browse/display_all.h"
#include "browse/password_list.h"
#include "browse/user_lists.h"
#include "forms/update_passwords.h"
#include "runtime/key_codes.h"
#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"
#include "ui/browse_passwords_window.h"
#include "vtx/driver.h"

namespace browse {

namespace {

namespace pw = travoken::passwords;
namespace us = travoken::users;
namespace field = ui::browse_passwords;
using app::DataFile;

// The window's popup after its first three items (the update buttons'), with separators
// after Delete, Copy Service and Filter Clipboard.
constexpr std::string_view kWindowPopupCopies =
    "|-|Copy &Name|Copy &Password|Copy &URL|Copy No&tes|Copy &More Notes|Copy &Service|-|"
    "&Filter Clipboard|-|Display &All";
// The buttons the popup's first nine items press.
constexpr int kPopupButtons[] = {field::Insert,    field::Change,        field::Delete,
                                 field::CopyName,  field::CopyPassword,  field::CopyUrl,
                                 field::CopyNotes, field::CopyMoreNotes, field::CopyService};
constexpr int kFilterClipboardItem = 10;
constexpr int kDisplayAllItem = 11;

// The smallest size the window keeps, and the margins of the list and the sheet that follow
// its size, in dialog units.
constexpr int kMinimumWidth = 200;
constexpr int kMinimumHeight = 100;
constexpr rt::Rect kListMargin{.width = 50, .height = 87};
constexpr rt::Rect kSheetMargin{.width = 9, .height = 61};

// What a copy button copies: a text field or a memo of the entry.
struct CopiedField {
    int button;
    int number;
    bool memo = false;
};
constexpr CopiedField kCopied[] = {{field::CopyName, pw::kName},
                                   {field::CopyPassword, pw::kPassword},
                                   {field::CopyUrl, pw::kUrl},
                                   {field::CopyNotes, pw::kNotes, true},
                                   {field::CopyMoreNotes, pw::kMoreNotes, true},
                                   {field::CopyService, pw::kService}};

SortOrder entryOrder(std::uint8_t key, int stepField, int locatorBlanks, std::string rangeName,
                     std::optional<FieldRef> follows = {}) {
    return {.key = key,
            .stepField = stepField,
            .locatorBlanks = locatorBlanks,
            .filter = "UPPER(P_:User) = UPPER(" + rangeName + ")",
            .range = Range{.field = pw::kUser, .name = rangeName, .follows = follows}};
}

class PasswordBrowse final : public BrowseEngine {
public:
    explicit PasswordBrowse(rt::ThreadContext& context, rt::Procedure form)
        : BrowseEngine(context, passwordBrowseLayout(std::move(form))) {}

private:
    std::vector<rt::Binding> bindings() override {
        return {rt::bind(context().program().clipboardText)};
    }

    // The user is picked once the window shows; a cancelled pick closes the list before it
    // shows any entry. A right click outside the list shows the window's popup.
    rt::Task<void> opened() override {
        const std::int32_t answer = co_await pickUser();
        if (answer == rt::CallCancelled) closeWindow();
        window().addAlertKey(rt::key::MouseRight);
        app::showClipboard(context(), window(), field::Clipboard);
    }

    // Tab 2 shows order 1, tab 3 order 2, any other order 3.
    int sortOrder() override {
        const std::string tab = window().contents(field::Sheet);
        if (tab == "2") return 1;
        if (tab == "3") return 2;
        return 3;
    }

    rt::Task<bool> handle(rt::Event event) override {
        if (closePending()) co_return false;
        if (event.field != field::Clipboard)
            app::showClipboard(context(), window(), field::Clipboard);
        if (event.kind == rt::EventKind::AlertKey && event.key == rt::key::MouseRight) {
            co_await windowPopup();
            co_return true;
        }
        if (event.kind == rt::EventKind::Sized) keepSizes();
        if (event.kind != rt::EventKind::Accepted) co_return false;
        if (event.field == field::Clipboard) {
            app::acceptClipboardEntry(context());
            co_return true;
        }
        if (event.field == field::DifferentUser) {
            co_await changeUser();
            co_return true;
        }
        const auto copied = std::ranges::find(kCopied, event.field, &CopiedField::button);
        if (copied == std::end(kCopied)) co_return false;
        co_await copy(*copied);
        co_return true;
    }

    void handled(rt::Event event) override {
        if (event.field != field::Clipboard)
            app::showClipboard(context(), window(), field::Clipboard);
    }

    // Runs the user picker on this thread; the chosen user is left in the Users buffer.
    rt::Task<std::int32_t> pickUser() {
        rt::Program& program = context().program();
        program.callRequest = rt::CallSelect;
        co_await SelectUsers(context());
        const std::int32_t answer = program.callResponse;
        program.callResponse = rt::CallCancelled;
        co_return answer;
    }

    // A cancelled pick keeps the list's user: the record as the list had it, and the Users
    // file back on that record, where the password form reads the user again before an add.
    rt::Task<void> changeUser() {
        getHighlighted();
        vtx::TableHandle& users = app::table(context(), DataFile::Users);
        const vtx::Row kept = users.buffer();
        std::string position;
        const bool positioned = users.recordPosition(position) == vtx::kOk;
        const std::int32_t answer = co_await pickUser();
        if (answer != rt::CallCompleted) {
            // A user gone meanwhile leaves the file on no record (record 0 is none), and the
            // form then refuses the add.
            std::ignore =
                positioned ? users.regetByRecordPosition(position) : users.getByRecordNumber(0);
            users.buffer() = kept;
        }
        updateBrowseDisplay();
    }

    // The highlighted entry's field goes to the clipboard as it is in the file now; a password
    // goes as a secret, which clipboard managers keep out of their history. An empty list has
    // no entry to copy: the clipboard is emptied, as for a blank field.
    rt::Task<void> copy(CopiedField copied) {
        if (pageEmpty()) {
            app::copyToClipboard(context(), "");
            co_return;
        }
        const bool current = co_await highlightedForAction();
        if (!current) co_return;
        const vtx::Row& entry = app::table(context(), DataFile::Passwords).buffer();
        const std::string text =
            copied.memo ? entry.memos.at(copied.number)
                        : app::textField(context(), DataFile::Passwords, copied.number).value();
        const auto content = copied.button == field::CopyPassword ? rt::ClipboardContent::Secret
                                                                  : rt::ClipboardContent::Plain;
        app::copyToClipboard(context(), text, content);
    }

    // Change and Delete are offered as their buttons are (not for an empty list).
    rt::Task<void> windowPopup() {
        const std::string items = std::string(updateItems()) + std::string(kWindowPopupCopies);
        const int item = co_await context().popup(items);
        if (item >= 1 && item <= static_cast<int>(std::size(kPopupButtons))) {
            window().post(rt::EventKind::Accepted, kPopupButtons[item - 1]);
        } else if (item == kFilterClipboardItem) {
            app::FilterClipboard(context());
            window().display(field::Clipboard);
        } else if (item == kDisplayAllItem) {
            const bool current = co_await highlightedForAction();
            if (current) co_await app::DisplayAll(context());
        }
    }

    // The window keeps a minimum size; the list and the sheet follow its size, everything
    // else keeps its place.
    void keepSizes() {
        rt::Rect frame = window().geometry(0);
        if (frame.width < kMinimumWidth || frame.height < kMinimumHeight) {
            frame.width = std::max(frame.width, kMinimumWidth);
            frame.height = std::max(frame.height, kMinimumHeight);
            window().setGeometry(0, frame);
        }
        fitTo(field::List, frame, kListMargin);
        fitTo(field::Sheet, frame, kSheetMargin);
    }

    void fitTo(int control, const rt::Rect& frame, const rt::Rect& margin) {
        rt::Rect rect = window().geometry(control);
        const int width = frame.width - margin.width;
        const int height = frame.height - margin.height;
        if (rect.width == width && rect.height == height) return;
        const bool wasHidden = window().hidden(control);
        if (!wasHidden) window().hide(control);
        rect.width = width;
        rect.height = height;
        window().setGeometry(control, rect);
        window().unhide(control);
    }
};

}  // namespace

BrowseLayout passwordBrowseLayout(rt::Procedure form) {
    BrowseLayout layout{.file = DataFile::Passwords, .otherFiles = {DataFile::Users}};
    layout.description = ui::browsePasswordsWindow();
    layout.placementSection = "BrowsePasswords";
    layout.list = field::List;
    layout.insert = field::Insert;
    layout.change = field::Change;
    layout.remove = field::Delete;
    layout.close = field::Close;
    layout.sheet = field::Sheet;
    layout.orders = {
        entryOrder(pw::kKeyUrl, pw::kUrl, pw::kName, "BRW1::Sort1:Save:P_:User"),
        entryOrder(pw::kKeyName, pw::kName, pw::kService, "BRW1::Sort2:Save:P_:User"),
        entryOrder(pw::kKeyService, pw::kService, pw::kName, "BRW1::Sort3:Reset:U_:Name",
                   FieldRef{DataFile::Users, us::kName}),
    };
    layout.columns = {{.number = pw::kService},
                      {.number = pw::kUrl},
                      {.number = pw::kName},
                      {.number = pw::kNotes, .memo = true}};
    layout.form = std::move(form);
    return layout;
}

rt::Task<void> BrowsePasswords(rt::ThreadContext& context) {
    PasswordBrowse list(context, forms::UpdatePasswords);
    co_await list.run();
}

}  // namespace browse
