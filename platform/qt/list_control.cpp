// The list box: columns from the format string, rows, highlight and the page-loaded mode.
#include "platform/qt/list_control.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>

#include "platform/qt/qt_text.h"
#include "runtime/column_format.h"

namespace rt::qt {

namespace {

// Decimal columns are lined up by their right edge, not by the decimal point.
Qt::Alignment alignmentOf(ColumnAlignment alignment) {
    switch (alignment) {
        case ColumnAlignment::Right:
        case ColumnAlignment::Decimal:
            return Qt::AlignRight | Qt::AlignVCenter;
        case ColumnAlignment::Centred:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case ColumnAlignment::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// Builds the view and a scroll bar of the control's own beside it. Outside page-loaded mode that
// bar stays hidden and the view scrolls itself; in page-loaded mode the view's bar is switched off
// and this one only produces events. The callbacks may be left empty, as each is tested before it
// is called.
ListControl::ListControl(const DialogUnits& units, bool pageLoaded, QWidget* parent)
    : QWidget(parent),
      m_units(units),
      m_pageLoaded(pageLoaded),
      m_view(new QTreeWidget(this)),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)),
      m_delegate(new ColumnDelegate(m_view)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_scrollBar);
    setFocusProxy(m_view);

    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setItemDelegate(m_delegate);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->header()->setStretchLastSection(false);

    m_scrollBar->setRange(0, 100);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(10);
    m_scrollBar->setVisible(false);
    if (m_pageLoaded) {
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Both objects need the filter: key presses arrive at the view, wheel events at its
        // viewport.
        m_view->installEventFilter(this);
        m_view->viewport()->installEventFilter(this);
        connect(m_scrollBar, &QScrollBar::actionTriggered, this,
                [this](int action) { scrollAction(action); });
        // A drag moves the bar's own value, so thumb() already gives the dropped position when
        // ScrollDrag arrives, while m_thumb still holds the last setThumb().
        connect(m_scrollBar, &QScrollBar::sliderReleased, this, [this] {
            if (onScroll) onScroll(EventKind::ScrollDrag);
        });
    }
    connect(m_view, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_settingRows && onHighlight) onHighlight();
    });
    connect(m_view, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (onDoubleClick) onDoubleClick();
    });
}

// The format is parsed before anything is changed, so a bad one returns false and leaves the
// columns as they were. Rows already in the list keep the texts made with the former pictures
// until the next setRows().
bool ListControl::setFormat(const std::string& format) {
    ParseResult<std::vector<ListColumn>> parsed = parseColumnFormat(format);
    if (!parsed.ok()) return false;
    const std::vector<ListColumn>& columns = parsed.value();
    m_format = format;
    m_columns = columns;
    m_pictures.clear();
    m_alignments.clear();
    std::vector<ColumnLook> looks;
    QStringList headers;
    bool anyHeader = false;
    // m_pictures and m_alignments are filled in step, one entry a column, since setRows() reads
    // both with the same index.
    for (const ListColumn& column : columns) {
        m_pictures.emplace_back(column.picture ? column.picture->source : std::string());
        m_alignments.push_back(alignmentOf(column.alignment));
        looks.push_back({m_units.toPixelsX(column.indent.value_or(0)), column.rightLine});
        headers << fromWindows1252(column.header.value_or(std::string()));
        anyHeader = anyHeader || column.header.has_value();
    }
    m_delegate->setColumns(std::move(looks));
    m_delegate->setRowHeight(rowHeight());
    m_view->setColumnCount(static_cast<int>(columns.size()));
    m_view->setHeaderLabels(headers);
    // One column with a header is enough to show the header row; columns without one are blank
    // there.
    m_view->setHeaderHidden(!anyHeader);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        m_view->header()->setSectionResizeMode(
            i, columns[i].resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        m_view->header()->resizeSection(i, m_units.toPixelsX(columns[i].width));
        m_view->headerItem()->setTextAlignment(i, m_alignments[i]);
    }
    return true;
}

// Gives back the very string that was set unless a column's pixel width has changed; only then is
// a new string built, with new widths for the changed columns alone.
std::string ListControl::format() const {
    std::vector<ListColumn> columns = m_columns;
    bool resized = false;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const int pixels = m_view->header()->sectionSize(i);
        // A width the user left alone keeps its units, whatever rounding to pixels did.
        if (pixels == m_units.toPixelsX(columns[i].width)) continue;
        columns[i].width = m_units.toUnitsX(pixels);
        resized = true;
    }
    return resized ? formatColumnFormat(columns) : m_format;
}

void ListControl::setRows(const std::vector<Row>& rows) {
    const int line = selectedLine();
    // Clearing the view can change its current item, which must not reach onHighlight as if the
    // user had moved.
    m_settingRows = true;
    m_view->clear();
    m_delegate->setRowHeight(rowHeight());
    for (const Row& row : rows) {
        auto* item = new QTreeWidgetItem(m_view);
        // A row shorter than the columns leaves its last cells blank; values beyond the last
        // column are ignored.
        for (std::size_t i = 0; i < row.size() && i < m_pictures.size(); ++i) {
            const int column = static_cast<int>(i);
            // Trailing blanks pad a field; shown, they would only make the cell elide.
            QString text = m_pictures[i].show(row[i]);
            while (text.endsWith(' '))
                text.chop(1);
            item->setText(column, text);
            item->setTextAlignment(column, m_alignments[i]);
        }
    }
    m_settingRows = false;
    setSelectedLine(std::min(line, rowCount()));
}

int ListControl::rowCount() const {
    return m_view->topLevelItemCount();
}

int ListControl::selectedLine() const {
    QTreeWidgetItem* current = m_view->currentItem();
    return current ? m_view->indexOfTopLevelItem(current) + 1 : 0;
}

// A line outside 1 to rowCount() removes the highlight. The change is not reported, so a caller
// may set the line from within onHighlight without being called again.
void ListControl::setSelectedLine(int line) {
    m_settingRows = true;
    if (line >= 1 && line <= rowCount()) {
        m_view->setCurrentItem(m_view->topLevelItem(line - 1));
    } else {
        m_view->setCurrentItem(nullptr);
    }
    m_settingRows = false;
}

// itemAt() expects viewport coordinates, so the header and the scroll bar count as no row.
int ListControl::lineAt(QPoint global) const {
    const QPoint point = m_view->viewport()->mapFromGlobal(global);
    if (!m_view->viewport()->rect().contains(point)) return 0;
    QTreeWidgetItem* item = m_view->itemAt(point);
    return item ? m_view->indexOfTopLevelItem(item) + 1 : 0;
}

// Counts whole rows only: a viewport 95 pixels high with rows of 20 gives 4. The lower bound of 1
// holds even before the view has a useful height.
int ListControl::visibleRows() const {
    return std::max(1, m_view->viewport()->height() / rowHeight());
}

void ListControl::setScrollBarShown(bool shown) {
    if (m_pageLoaded) m_scrollBar->setVisible(shown);
}

bool ListControl::scrollBarShown() const {
    // isHidden() tells what was asked for the bar itself; isVisible() would also be false while
    // the window around it is not yet shown.
    return !m_scrollBar->isHidden();
}

// setValue() does not emit actionTriggered, so placing the thumb from the program raises no scroll
// event.
void ListControl::setThumb(int position) {
    m_thumb = std::clamp(position, 0, 100);
    m_scrollBar->setValue(m_thumb);
}

void ListControl::scrollAction(int action) {
    EventKind kind = EventKind::None;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            kind = EventKind::ScrollDown;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            kind = EventKind::ScrollUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            kind = EventKind::PageDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            kind = EventKind::PageUp;
            break;
        case QAbstractSlider::SliderToMinimum:
            kind = EventKind::ScrollTop;
            break;
        case QAbstractSlider::SliderToMaximum:
            kind = EventKind::ScrollBottom;
            break;
        default:
            return;  // a drag moves the thumb; its release is reported
    }
    // actionTriggered comes after the slider position has moved but before the value follows it.
    // Putting the position back here cancels the step: with the thumb at 40, an arrow click makes
    // it 41, and this returns it to 40. It comes before onScroll, so a setThumb() made in the
    // callback stands.
    m_scrollBar->setSliderPosition(m_thumb);
    if (onScroll) onScroll(kind);
}

EventKind ListControl::scrollEventOf(const QKeyEvent& key) const {
    const bool ctrl = key.modifiers().testFlag(Qt::ControlModifier);
    const int line = selectedLine();
    switch (key.key()) {
        case Qt::Key_PageUp:
            return EventKind::PageUp;
        case Qt::Key_PageDown:
            return EventKind::PageDown;
        case Qt::Key_Home:
            return ctrl ? EventKind::ScrollTop : EventKind::None;
        case Qt::Key_End:
            return ctrl ? EventKind::ScrollBottom : EventKind::None;
        case Qt::Key_Up:
            return line <= 1 ? EventKind::ScrollUp : EventKind::None;
        case Qt::Key_Down:
            return line >= rowCount() ? EventKind::ScrollDown : EventKind::None;
        default:
            return EventKind::None;
    }
}

// Returning true keeps the event from the view, which would otherwise move within the page as
// well. False lets the view handle the key itself.
bool ListControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == m_view) {
        const EventKind kind = scrollEventOf(static_cast<const QKeyEvent&>(*event));
        if (kind == EventKind::None) return false;
        if (onScroll) onScroll(kind);
        return true;
    }
    if (event->type() == QEvent::Wheel && watched == m_view->viewport()) {
        // Only the sign counts: a delta of 120 and one of 360 each report a single event. A purely
        // sideways turn has 0 here and is swallowed unreported.
        const int delta = static_cast<const QWheelEvent&>(*event).angleDelta().y();
        if (delta != 0 && onScroll)
            onScroll(delta > 0 ? EventKind::ScrollUp : EventKind::ScrollDown);
        return true;
    }
    return false;
}

// The delegate's row height and visibleRows() both come from here, so the number of rows that fit
// agrees with the rows drawn. setRows() asks again each time, which picks up a changed font.
int ListControl::rowHeight() const {
    return QFontMetrics(m_view->font()).height() + 4;
}

}  // namespace rt::qt
