#include "browse/browse_layout.h"

#include "ui/update_browse_controls.h"

namespace browse {

void useUpdateBrowseControls(BrowseLayout& layout) {
    namespace field = ui::update_browse;
    layout.list = field::List;
    layout.insert = field::Insert;
    layout.change = field::Change;
    layout.remove = field::Delete;
    layout.close = field::Close;
    layout.sheet = field::Sheet;
}

}  // namespace browse
