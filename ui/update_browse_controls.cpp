// The sheet fills the window above the Close button; the list fills the tab's page above the
// three update buttons, which stand right-aligned under it.
#include "ui/update_browse_controls.h"

#include <utility>

#include "ui/description_builder.h"

namespace ui {

using enum rt::ControlKind;
namespace field = update_browse;

void addUpdateBrowseControls(rt::WindowDescription& window, std::string listFormat) {
    const int w = window.width;
    const int h = window.height;
    DescriptionBuilder b(window);
    b.add(List, field::List).at(8, 20, w - 16, h - 61).format(std::move(listFormat)).pageLoaded();
    b.add(Button, field::Insert, "&Insert").at(w - 151, h - 37, 45, 14);
    b.add(Button, field::Change, "&Change").at(w - 102, h - 37, 45, 14).makeDefault();
    b.add(Button, field::Delete, "&Delete").at(w - 53, h - 37, 45, 14);
    b.add(Button, field::Close, "Cl&ose").at(w - 49, h - 17, 45, 14);
    const int sheet = b.add(Sheet, field::Sheet).at(4, 4, w - 8, h - 23).index();
    b.add(sheet, Tab, 0);
}

}  // namespace ui
