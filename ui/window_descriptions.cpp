// The descriptions are built on first use and never change afterwards, so threads may share
// them without locks.
#include "ui/window_descriptions.h"

#include "ui/about_window.h"
#include "ui/browse_passwords_window.h"
#include "ui/browse_tips_window.h"
#include "ui/browse_users_window.h"
#include "ui/confirm_password_window.h"
#include "ui/display_all_window.h"
#include "ui/jump_to_page_window.h"
#include "ui/main_frame.h"
#include "ui/password_list_report.h"
#include "ui/report_preview_window.h"
#include "ui/report_progress_window.h"
#include "ui/select_display_window.h"
#include "ui/select_users_window.h"
#include "ui/splash_window.h"
#include "ui/update_passwords_window.h"
#include "ui/update_tips_window.h"
#include "ui/update_users_window.h"
#include "ui/upgrade_progress_window.h"

namespace ui {

namespace {

// Calls each window's builder once and gathers the results by value. A new window must be added
// here, or describe() will not find its label.
std::vector<rt::WindowDescription> buildAll() {
    std::vector<rt::WindowDescription> all = {
        mainAppFrame(),          splashWindow(),          aboutWindow(),
        confirmPasswordWindow(), displayAllWindow(),      upgradeProgressWindow(),
        browsePasswordsWindow(), browseUsersWindow(),     selectUsersWindow(),
        browseTipsWindow(),      updatePasswordsWindow(), updateUsersWindow(),
        updateTipsWindow(),      reportPreviewWindow(),   jumpToPageWindow(),
        selectDisplayWindow(),
    };
    // Each order adds two entries, the report and its own progress window, so both must carry
    // labels that differ from one order to the next for describe() to tell them apart.
    for (ReportOrder order : kReportOrders) {
        all.push_back(passwordListReport(order));
        all.push_back(reportProgressWindow(order));
    }
    return all;
}

}  // namespace

const std::vector<rt::WindowDescription>& windowDescriptions() {
    // The language runs this initialiser once even when several threads arrive together; the
    // others wait. If buildAll() throws, the next call tries again.
    static const std::vector<rt::WindowDescription> all = buildAll();
    return all;
}

// Searches in list order and compares whole labels, case included; with duplicates the first wins.
// The pointer leads into the static list, so callers must not delete it.
const rt::WindowDescription* describe(std::string_view label) {
    for (const rt::WindowDescription& description : windowDescriptions())
        if (description.label == label) return &description;
    return nullptr;
}

}  // namespace ui
