// ListPeer: one list control of an open window as the platform implements it: its rows, its
// column format, the highlighted line and, in page-loaded mode, its own scroll bar.
//
// A row holds one Windows-1252 text per column, shown through the column's picture; missing
// values are blank. Lines count from 1; 0 means no line is highlighted, which is always the
// case for an empty list. Setting the rows keeps the highlighted line where it was, or on the
// last row when the list got shorter. Only the user's moves of the highlight post NewSelection;
// the procedure's own setSelectedLine() posts nothing.
//
// A page-loaded list never scrolls by itself: its scroll bar (range 0 to 100) shows the thumb
// the procedure set, and scrolling is reported as scroll events. A list that scrolls itself
// ignores setScrollBarShown().
#pragma once

#include <string>
#include <vector>

namespace rt {

class ListPeer {
public:
    using Row = std::vector<std::string>;

    virtual ~ListPeer() = default;

    // Replaces the rows.
    virtual void setRows(const std::vector<Row>& rows) = 0;
    virtual int rowCount() const = 0;
    // The number of rows that fit the list's height, the size of a page: at least 1 while the
    // window is open.
    virtual int visibleRows() const = 0;

    // The highlighted line, 1-based; 0 when none is.
    virtual int selectedLine() const = 0;
    // A line outside 1..rowCount() clears the highlight.
    virtual void setSelectedLine(int line) = 0;

    // The column format string with each column's width as it is now on screen, in dialog
    // units: the user may have dragged the edge of a resizable column. A procedure that saves
    // it and sets it again next time keeps the user's widths. Untouched, it is the string set.
    virtual std::string format() const = 0;
    // Sets the columns from a column format string; a malformed one answers false and leaves
    // the columns as they were.
    virtual bool setFormat(const std::string& format) = 0;

    virtual void setScrollBarShown(bool shown) = 0;
    virtual bool scrollBarShown() const = 0;
    // The thumb position, 0 to 100: the one set (clamped to that range), or where the user
    // dragged it.
    virtual int thumb() const = 0;
    virtual void setThumb(int position) = 0;
};

// Whether a key pressed without Ctrl or Alt in a page-loaded list is reported as AlertKey even
// when it is not an alert key: those whose virtual-key code is 48 or above. That is every typed
// character but the space (their key code is the character, runtime/key_codes.h) and the named
// keys from 30h up, such as F1.
inline bool reportedByPageLoadedList(int keyCode) {
    constexpr int kNamed = 0x100;
    return (keyCode > ' ' && keyCode < kNamed) || (keyCode >= kNamed + '0' && keyCode < 2 * kNamed);
}

}  // namespace rt
