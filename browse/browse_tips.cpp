// The tip list is the engine with one order on the tip number: the thumb steps through the
// numbers, a typed digit goes to that tip (or the next one after it). The whole tip rides in
// each row, so that the buffer holds the highlighted tip as the list shows it; the number is
// kept in the row but not shown.
#include "browse/browse_engine.h"
#include "browse/tip_list.h"
#include "forms/update_tips.h"
#include "ui/browse_tips_window.h"

namespace browse {

namespace {

namespace tp = travoken::tips;

class TipBrowse final : public BrowseEngine {
public:
    explicit TipBrowse(rt::ThreadContext& context)
        : BrowseEngine(context, tipBrowseLayout(forms::UpdateTips)) {}
};

}  // namespace

BrowseLayout tipBrowseLayout(rt::Procedure form) {
    BrowseLayout layout;
    layout.file = app::DataFile::Tips;
    layout.description = ui::browseTipsWindow();
    layout.placementSection = "BrowseTips";
    layout.keepsFormat = false;
    useUpdateBrowseControls(layout);
    layout.orders = {{.key = tp::kKeyTipId, .stepField = tp::kTipId}};
    layout.columns = {{.number = tp::kTipDesc, .memo = true},
                      {.number = tp::kTipId, .shown = false}};
    layout.form = std::move(form);
    return layout;
}

rt::Task<void> BrowseTips(rt::ThreadContext& context) {
    TipBrowse list(context);
    co_await list.run();
}

}  // namespace browse
