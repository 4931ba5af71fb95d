// BrowseLayout: what a list window tells the browse engine about itself. Every list (the
// password list, the user list, the user picker, the tip list) is this description plus the
// few hooks of BrowseEngine it needs; the engine does the rest.
//
// Field numbers count from 0 as the data dictionary numbers a file's fields; key numbers as
// the declaration lists its keys. An order's step field is text or a number: a number key's
// thumb steps evenly from the first record's number to the last's, and its locator reads the
// typed character as a number (a digit gives its value). A page row holds the columns' values in
// column order, then the current order's range field, then the record position.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "runtime/key_codes.h"
#include "runtime/thread_context.h"
#include "runtime/window_description.h"

namespace browse {

struct FieldRef {
    app::DataFile file = app::DataFile::Users;
    int field = 0;
};

// The limit an order's filter puts on one field of the record: only rows whose field matches
// the range value pass.
struct Range {
    int field = 0;       // the record's field that the filter tests
    std::string name{};  // the name the filter text gives the range value
    // Where the value comes from: without `follows` it is taken from the highlighted record
    // when the order is chosen and held while it stays chosen; with it, it follows that field
    // of another file's buffer (the current user) at every check.
    std::optional<FieldRef> follows{};
};

struct SortOrder {
    std::uint8_t key = 0;
    int stepField = 0;  // the key's first field after the range: the locator's and the thumb's
    std::optional<int> locatorBlanks{};  // the key's next field, blanked when locating
    std::string filter{};                // names the range value; empty for none
    std::optional<Range> range{};
};

// A column of the page row: a text field or a whole memo. A column that is not shown is kept
// in the row only (an order's key field that no shown column holds).
struct Column {
    int number = 0;
    bool memo = false;
    bool shown = true;
};

struct BrowseLayout {
    app::DataFile file = app::DataFile::Users;
    std::vector<app::DataFile> otherFiles{};  // opened with the list; their fields filter names
    rt::WindowDescription description{};
    std::string placementSection{};  // the procedure's name
    bool keepsFormat = true;         // the column widths kept under "?Browse:1"
    int list = 0;
    // Buttons; 0 when the window has none.
    int insert = 0;
    int change = 0;
    int remove = 0;
    int close = 0;
    int sheet = 0;  // its events may choose another order
    std::vector<int> alertKeys = {rt::key::MouseLeftDouble, rt::key::Insert, rt::key::Delete,
                                  rt::key::CtrlEnter};
    std::vector<SortOrder> orders{};  // order n is orders[n - 1]
    std::vector<Column> columns{};
    rt::Procedure form{};  // the record form that inserts, changes and deletes
};

// The list, update buttons, Close and sheet of a window laid out by
// ui::addUpdateBrowseControls (the user and tip lists).
void useUpdateBrowseControls(BrowseLayout& layout);

}  // namespace browse
