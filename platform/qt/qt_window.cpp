// A window's life and its WindowPeer operations: looking controls up, showing values, and
// giving the window up when its widgets go.
#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/qt/built_in_icons.h"
#include "platform/qt/control_builder.h"
#include "platform/qt/control_values.h"
#include "platform/qt/edit_actions.h"
#include "platform/qt/font_style.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/image_control.h"
#include "platform/qt/input_validator.h"
#include "platform/qt/key_translation.h"
#include "platform/qt/list_control.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/window_widget.h"
#include "runtime/key_codes.h"

namespace rt::qt {

// Records all described controls before building any widget, then places, connects and shows the
// window. m_described keeps their number, so that controls created at run time can be told apart:
// they come after these in m_controls.
QtWindow::QtWindow(QtWindowSystem& system, const WindowDescription& description,
                   std::vector<Binding> bindings, QtWindow* owner, EventQueue& events)
    : m_system(system),
      m_events(events),
      m_owner(owner),
      m_label(description.label),
      m_bindings(std::move(bindings)),
      m_font(resolveFont(description.font, QApplication::font())),
      m_units(m_font),
      m_describedFont(description.font),
      m_described(description.controls.size()),
      m_alertKeys(description),
      m_resizable(description.resizable) {
    // Bindings are matched by order: the first bound control takes binding 0, the next bound one
    // binding 1, whatever unbound controls stand between. A bound control left over when the
    // bindings run out keeps -1.
    std::size_t nextBinding = 0;
    for (const ControlDescription& described : description.controls) {
        QtControl& added = m_controls.emplace_back(described);
        if (described.bound() && nextBinding < m_bindings.size())
            added.binding = static_cast<int>(nextBinding++);
        added.enabled = !(described.kind == ControlKind::MenuItem && described.disabled);
        // Parents are indices into the description. The climb ends at the first tab found, the
        // nearest one, or at the top with `tab` still -1.
        for (int up = described.parent; up >= 0 && added.tab < 0;
             up = description.controls[up].parent)
            if (description.controls[up].kind == ControlKind::Tab) added.tab = up;
    }
    if (description.kind == WindowKind::Frame)
        buildFrame(description);
    else
        buildWindow(description);
    buildControls(description);
    finishControls();
    const QSize clientSize = m_units.toPixels({0, 0, description.width, description.height}).size();
    placeWindow(description, clientSize);
    setWindowIcon(description.icon);
    // The described placement is the normal one until the window is shown in that state.
    m_normal = QRect(m_top->pos(), clientSize);

    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { post(EventKind::Timer); });
    setTimer(description.timer);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
    // Qt can delete the widgets before this object goes; widgetsGone() then gives the window up in
    // the destructor's place.
    connect(m_top.data(), &QObject::destroyed, this, [this] { widgetsGone(); });
    // The owner stays blocked until releaseOwner(), which both the destructor and widgetsGone()
    // call.
    if (m_owner) m_owner->block(true);
    m_system.opened(*this);
    // Posted before the window is shown, so it is ahead of anything that showing it may post.
    post(EventKind::OpenWindow);
    if (description.maximised)
        m_top->showMaximized();
    else
        m_top->show();
}

// Nothing is left to do when widgetsGone() ran first. Otherwise m_gone is set before the rest, so
// that a method called back meanwhile finds the window already given up, and the disconnect keeps
// the deletion of m_top from signalling this half-destroyed object.
QtWindow::~QtWindow() {
    if (m_gone) return;
    m_gone = true;
    releaseOwner();
    m_system.closed(*this);
    disconnect(m_top.data(), nullptr, this, nullptr);
    delete m_top.data();
}

// ---- Looking controls up --------------------------------------------------------------

int QtWindow::indexOf(int field) const {
    // 0 stands for "no field": controls without one and emptied run-time slots carry it, so it
    // must not match them.
    if (field == 0) return -1;
    for (int i = 0; i < static_cast<int>(m_controls.size()); ++i)
        if (m_controls[i].description.field == field) return i;
    return -1;
}

// Throws for 0 as well as for an unknown field, so methods that take 0 as the window itself test
// for it before calling this.
QtControl& QtWindow::control(int field) {
    const int index = indexOf(field);
    if (index < 0)
        throw std::invalid_argument(m_label + " has no control " + std::to_string(field));
    return m_controls[index];
}

const QtControl& QtWindow::control(int field) const {
    return const_cast<QtWindow*>(this)->control(field);
}

// Climbs from the object towards the root, because the focus may lie in an inner widget, such as
// the line edit of a spin box, and the control is one of its ancestors. Answers 0 when no ancestor
// is a control.
int QtWindow::fieldOf(const QObject* object) const {
    for (; object && object != m_root; object = object->parent())
        for (const QtControl& c : m_controls)
            if (c.widget && c.widget == object) return c.description.field;
    return 0;
}

QWidget* QtWindow::widget(int field) const {
    return control(field).widget;
}

QAction* QtWindow::action(int field) const {
    return control(field).action;
}

ListControl& QtWindow::list(int field) {
    // The cast of a null widget fails too, so this throws once the widgets are gone instead of
    // answering something empty.
    auto* list = dynamic_cast<ListControl*>(control(field).widget.data());
    if (!list)
        throw std::invalid_argument(m_label + " control " + std::to_string(field) +
                                    " is not a list");
    return *list;
}

std::string QtWindow::statusText(int section) const {
    // Sections count from 1; a number outside them, or a window already gone, reads as empty text.
    if (m_gone || section < 1 || section > static_cast<int>(m_sections.size())) return {};
    return toWindows1252Lossy(m_sections[section - 1]->text());
}

void QtWindow::setStatusText(int section, const std::string& text) {
    if (m_gone || section < 1 || section > static_cast<int>(m_sections.size())) return;
    m_sections[section - 1]->setText(fromWindows1252(text));
}

void QtWindow::setRange(int field, int low, int high) {
    if (m_gone) return;
    QtControl& c = control(field);
    c.description.low = low;
    c.description.high = high;
    if (auto* spin = qobject_cast<QSpinBox*>(c.widget)) {
        // A spin box pulls its value into a new range: 50 under a range of 0 to 10 becomes 10. The
        // blocker keeps that from being signalled as if the user had changed it.
        const QSignalBlocker quiet(spin);
        spin->setRange(low, high);
    }
}

// The window's frame takes no part of the width: the client area keeps at least `width`.
void QtWindow::setMinimumWidth(int width) {
    if (m_gone) return;
    const int pixels = m_units.toPixelsX(width);
    m_client->setMinimumWidth(pixels);
    // The difference between the two widths is what surrounds the client area. With a top 410
    // wide, a client 400 wide and 300 pixels asked, the top's minimum becomes 310.
    m_top->setMinimumWidth(pixels + m_top->width() - m_client->width());
    if (m_top->width() < m_top->minimumWidth())
        m_top->resize(m_top->minimumWidth(), m_top->height());
}

// ---- Run-time controls and images ----------------------------------------------------

void QtWindow::createControl(const ControlDescription& described) {
    // Checked before m_gone, so a field already in use is refused even after the widgets went.
    if (described.field == 0 || indexOf(described.field) >= 0)
        throw std::invalid_argument(m_label + " cannot create control " +
                                    std::to_string(described.field) + ": the field is taken");
    if (m_gone) return;
    // Only slots behind the described controls are searched, for one that destroyControl()
    // emptied. Reusing it in place leaves the index of every other control unchanged, which
    // connections and the `tab` and parent links rely on.
    auto freeSlot = std::find_if(
        m_controls.begin() + static_cast<std::ptrdiff_t>(m_described), m_controls.end(),
        [](const QtControl& c) { return c.description.field == 0 && !c.widget; });
    const int index = static_cast<int>(freeSlot - m_controls.begin());
    ControlDescription placed = described;
    // A run-time control sits directly on the client area. Without a parent it belongs to no tab,
    // so onCurrentTab() is true for it.
    placed.parent = -1;
    if (freeSlot == m_controls.end())
        m_controls.emplace_back(placed);
    else
        *freeSlot = QtControl(placed);
    QtControl& c = m_controls[index];
    c.widget = ControlBuilder(m_font, m_describedFont, m_units).build(c, m_client);
    if (!c.widget) return;
    connectControl(index);
    for (int key : described.alertKeys)
        m_alertKeys.add(described.field, key);
    // An event filter sees only the object it is installed on, so the inner widgets need it too.
    c.widget->installEventFilter(this);
    for (QWidget* child : c.widget->findChildren<QWidget*>())
        child->installEventFilter(this);
    updateVisibility(c);
}

void QtWindow::destroyControl(int field) {
    const int index = indexOf(field);
    // indexOf() answers -1 for an unknown field, so this one comparison refuses both unknown
    // fields and described controls.
    if (index < static_cast<int>(m_described))
        throw std::invalid_argument(m_label + " has no run-time control " + std::to_string(field));
    QtControl& c = m_controls[index];
    // Otherwise a new control given the same field would pass for the focused one, and select()
    // would post no event for it.
    if (m_focus == field) m_focus = 0;
    delete c.widget.data();
    // The slot is emptied, not erased, so later controls keep their indices and createControl()
    // can use it again.
    c = QtControl(ControlDescription{});
}

ImageControl& QtWindow::image(int field) const {
    auto* shown = qobject_cast<ImageControl*>(control(field).widget);
    if (!shown)
        throw std::invalid_argument(m_label + " control " + std::to_string(field) +
                                    " is not an image");
    return *shown;
}

Size QtWindow::imageSize(int field) const {
    const QtControl& c = control(field);
    // Tested before image() is called, which throws when the widget is missing.
    if (m_gone || !c.widget) return {};
    const QSize natural = image(field).naturalSize();
    if (natural.isEmpty()) return {};
    const Rect units = m_units.toUnits(QRect(QPoint(), natural));
    return {units.width, units.height};
}

void QtWindow::setImageSize(int field, Size size) {
    const QtControl& c = control(field);
    if (m_gone || !c.widget) return;
    // Both sides must be positive; {100, 0} is passed on as an invalid QSize, not converted.
    image(field).setShownSize(size.width > 0 && size.height > 0
                                  ? m_units.toPixels({0, 0, size.width, size.height}).size()
                                  : QSize());
}

void QtWindow::setScrollBars(int field, bool horizontal, bool vertical) {
    const QtControl& c = control(field);
    if (m_gone || !c.widget) return;
    image(field).setScrollBars(horizontal, vertical);
}

void QtWindow::setWindowIcon(const std::string& name) {
    const QIcon icon = builtInIcon(name);
    if (icon.isNull()) return;
    m_root->setWindowIcon(icon);
    m_top->setWindowIcon(icon);
}

void QtWindow::showStatusMessage(const std::string& message) {
    if (m_gone) return;
    if (!m_sections.empty()) {
        // A window's own first section takes the message; a window without sections hands it to
        // the frame. The test against `this` ends the recursion when the frame has no sections
        // either.
        m_sections.front()->setText(fromWindows1252(message));
    } else if (QtWindow* frame = m_system.frameWindow(); frame && frame != this) {
        frame->showStatusMessage(message);
    }
}

// ---- Showing values ---------------------------------------------------------------------

void QtWindow::show(QtControl& c, const std::string& value) {
    // Showing a value ends a refusal, so contents() answers from the control again. m_filling
    // marks the change as the program's own; it is lowered afterwards, not restored, so this must
    // not be called inside a stretch that still needs it raised.
    c.refused.clear();
    m_filling = true;
    showValue(c, value);
    m_filling = false;
}

// A tab's parent is its sheet. Null when the tab has no parent or the sheet's widget is gone,
// which onCurrentTab() takes as "nothing hides the control".
QTabWidget* QtWindow::sheetOf(int tab) const {
    const int sheet = m_controls[tab].description.parent;
    return sheet >= 0 ? qobject_cast<QTabWidget*>(m_controls[sheet].widget) : nullptr;
}

// The page number is the count of tabs of the same sheet described before this one. With a sheet
// at index 3 and its tabs at 4, 7 and 9, the tab at 9 is page 2. Tabs must therefore follow their
// sheet in m_controls, in page order.
int QtWindow::pageOf(int tab) const {
    const int sheet = m_controls[tab].description.parent;
    int page = 0;
    for (int i = sheet + 1; i < tab; ++i)
        if (m_controls[i].description.kind == ControlKind::Tab &&
            m_controls[i].description.parent == sheet)
            ++page;
    return page;
}

bool QtWindow::onCurrentTab(const QtControl& c) const {
    QTabWidget* tabs = c.tab >= 0 ? sheetOf(c.tab) : nullptr;
    return !tabs || tabs->currentIndex() == pageOf(c.tab);
}

// The procedure, not the user, changes the tab: no events, but the sheet's variable follows.
// The focus that Qt moves off the tab going behind is not reported either: the caller gives
// it to the control at once.
void QtWindow::bringTabForward(const QtControl& c) {
    if (onCurrentTab(c)) return;
    const int page = pageOf(c.tab);
    m_filling = true;
    sheetOf(c.tab)->setCurrentIndex(page);
    m_filling = false;
    QtControl& sheet = m_controls[m_controls[c.tab].description.parent];
    // Pages count from 0 but the sheet's variable from 1: page 2 is written as "3".
    if (sheet.binding >= 0) m_bindings[sheet.binding].write(std::to_string(page + 1));
}

// A control shows only when it is not hidden and its tab is in front, so bringing a tab forward
// does not reveal what the procedure hid. A tool bar's widget is left alone here.
void QtWindow::updateVisibility(QtControl& c) {
    if (c.widget && c.description.kind != ControlKind::ToolBar)
        c.widget->setVisible(!c.hidden && onCurrentTab(c));
    else if (c.action)
        c.action->setVisible(!c.hidden);
}

void QtWindow::showTab(int sheetIndex) {
    for (QtControl& c : m_controls)
        if (c.tab >= 0 && m_controls[c.tab].description.parent == sheetIndex) updateVisibility(c);
}

// The focus goes to the sheet, so the control's text is taken (as it is whenever a control loses
// the focus) before the tab change is reported, and the caret does not stay in a hidden control.
// A text control would keep the focus while hidden: Qt moves the focus off a widget it hides
// only to where Tab would, and Tab types into a text control.
void QtWindow::leaveHiddenTab(int sheetIndex) {
    // With no focus, or with the focus outside this window's controls, fieldOf() answers 0 and
    // indexOf() turns that into -1.
    const int focused = indexOf(fieldOf(QApplication::focusWidget()));
    if (focused < 0) return;
    const int tab = m_controls[focused].tab;
    if (tab >= 0 && m_controls[tab].description.parent == sheetIndex)
        m_controls[sheetIndex].widget->setFocus(Qt::OtherFocusReason);
}

// ---- WindowPeer -------------------------------------------------------------------------

void QtWindow::display(int field) {
    if (field != 0) {
        // The lookup comes before the m_gone test, here and in most methods below, so an unknown
        // field throws even after the widgets went.
        QtControl& c = control(field);
        if (!m_gone && c.binding >= 0) show(c, m_bindings[c.binding].read());
        return;
    }
    if (m_gone) return;
    for (QtControl& c : m_controls)
        if (c.binding >= 0) show(c, m_bindings[c.binding].read());
}

void QtWindow::change(int field, const std::string& value) {
    QtControl& c = control(field);
    if (m_gone) return;
    if (c.binding >= 0) m_bindings[c.binding].write(value);
    // Shows the value passed in, not the variable read back, so a control without a binding shows
    // it too.
    show(c, value);
}

// Characters without a Windows-1252 byte are dropped here, whereas update() refuses the whole text
// because of one.
std::string QtWindow::contents(int field) const {
    const QtControl& c = control(field);
    if (m_gone) return {};
    return toWindows1252Lossy(c.refused.isEmpty() ? controlText(c) : c.refused);
}

void QtWindow::update(int field) {
    QtControl& c = control(field);
    if (m_gone || c.binding < 0) return;
    const QString text = controlText(c);
    // Only entries are read through their picture. A refused text leaves the variable as it was:
    // "Ω" has no Windows-1252 byte, so typing it writes nothing.
    const std::optional<std::string> value =
        c.description.kind == ControlKind::Entry ? c.picture.read(text) : toWindows1252(text);
    if (value) m_bindings[c.binding].write(*value);
}

void QtWindow::select(int field) {
    int index = indexOf(field);
    if (index < 0) control(field);  // throws
    // Selecting a prompt means the control after it: a prompt at index 4 leads to index 5. A
    // prompt that comes last is itself the target.
    if (m_controls[index].description.kind == ControlKind::Prompt &&
        index + 1 < static_cast<int>(m_controls.size()))
        ++index;
    QtControl& target = m_controls[index];
    if (m_gone) return;
    bringTabForward(target);
    if (target.widget) target.widget->setFocus(Qt::OtherFocusReason);
    // The widget has received the focus by now even if m_focus already named the control; only the
    // event and the status message are limited to a real change.
    if (target.description.field == m_focus) return;
    m_focus = target.description.field;
    post(EventKind::Selected, m_focus);
    showStatusMessage(target.description.message);
}

void QtWindow::setEnabled(int field, bool enabled) {
    QtControl& c = control(field);
    // Recorded before the m_gone test, so enabled() still answers what was asked last once the
    // widgets are gone.
    c.enabled = enabled;
    if (m_gone) return;
    if (c.widget) c.widget->setEnabled(enabled);
    if (c.action) c.action->setEnabled(enabled);
}

bool QtWindow::enabled(int field) const {
    return control(field).enabled;
}

void QtWindow::setHidden(int field, bool hidden) {
    QtControl& c = control(field);
    c.hidden = hidden;
    if (!m_gone) updateVisibility(c);
}

bool QtWindow::hidden(int field) const {
    return control(field).hidden;
}

void QtWindow::setText(int field, const std::string& text) {
    if (field == 0) {
        if (!m_gone) m_root->setWindowTitle(fromWindows1252(text));
        return;
    }
    QtControl& c = control(field);
    if (m_gone) return;
    m_filling = true;
    setCaption(c, fromWindows1252(text));
    m_filling = false;
}

// A window's place: a document window's frame within the frame's client area; a window of its
// own by its client area on the screen. The window manager's frame is left out of the latter
// because its size is known only once the window is shown: a place that counted it would come
// back shifted by the title bar whenever the window is placed before that.
QPoint QtWindow::place() const {
    return m_top->isWindow() ? m_top->geometry().topLeft() : m_top->pos();
}

Rect QtWindow::geometry(int field) const {
    if (field == 0) {
        if (m_gone) return {};
        return m_units.toUnits(QRect(place(), clientAreaSize()));
    }
    const QtControl& c = control(field);
    return m_gone || !c.widget ? Rect{} : m_units.toUnits(c.widget->geometry());
}

void QtWindow::setGeometry(int field, Rect rect) {
    if (field == 0) {
        if (m_gone) return;
        const QRect pixels = m_units.toPixels(rect);
        // The rectangle describes the client area, so what surrounds it is added. With a top of
        // 410 by 330 around a client area of 400 by 300, 10 by 30 is added to the size asked.
        const QSize size = pixels.size() + (m_top->size() - clientAreaSize());
        // Equal minimum and maximum mean a fixed size, which would hold the window at its old size
        // unless it is moved along first.
        if (m_top->minimumSize() == m_top->maximumSize()) m_top->setFixedSize(size);
        // Each branch sets the position that place() reads: geometry() for a window of its own,
        // pos() for a document window. A rectangle read and set again thus leaves the window where
        // it was.
        if (m_top->isWindow()) {
            m_top->setGeometry(QRect(pixels.topLeft(), size));
        } else {
            m_top->move(pixels.topLeft());
            m_top->resize(size);
        }
        return;
    }
    QtControl& c = control(field);
    if (!m_gone && c.widget) c.widget->setGeometry(m_units.toPixels(rect));
}

void QtWindow::setTimer(int hundredths) {
    if (m_gone || hundredths <= 0) {
        m_timer.stop();
        return;
    }
    // QTimer counts milliseconds: 50 hundredths become 500.
    m_timer.start(hundredths * 10);
}

bool QtWindow::isMaximised() const {
    return !m_gone && m_top->isMaximized();
}

void QtWindow::setMaximised(bool maximised) {
    if (m_gone) return;
    // showNormal() is called only on a maximised window, because it would also restore a minimised
    // one.
    if (maximised)
        m_top->showMaximized();
    else if (m_top->isMaximized())
        m_top->showNormal();
}

bool QtWindow::isMinimised() const {
    return !m_gone && m_top->isMinimized();
}

// Answers the remembered place, so the normal rectangle is available while the window is maximised
// or minimised.
Rect QtWindow::normalRect() const {
    return m_gone ? Rect{} : m_units.toUnits(m_normal);
}

// Called on every move or resize of the window and of its client area, whichever comes last:
// a layout sizes the client area after the window has been resized.
void QtWindow::rememberNormalPlace() {
    // A maximised or minimised size must not overwrite the place the window returns to.
    if (m_top->isMaximized() || m_top->isMinimized()) return;
    m_normal = QRect(place(), clientAreaSize());
}

int QtWindow::toolBarHeight() const {
    return m_toolBar ? m_toolBar->height() : 0;
}

QSize QtWindow::clientAreaSize() const {
    // The tool bar counts as part of the client area: a client widget 380 high under a bar of 20
    // gives 400. geometry() and setGeometry() both measure this way.
    return m_client->size() + QSize(0, toolBarHeight());
}

void QtWindow::addAlertKey(int field, int key) {
    if (field != 0) control(field);  // throws for an unknown field
    m_alertKeys.add(field, key);
}

// ---- Ownership --------------------------------------------------------------------------

// Unblocked, a window comes forward again: the box or window that blocked it stood over it,
// and the user goes on here, not in whichever window was activated meanwhile.
void QtWindow::block(bool blocked) {
    // Blocks are counted, and only the first block and the last release act. Two boxes take the
    // count to 1, which disables, and 2; closing them takes it to 1, which does nothing, and 0,
    // which enables again. The count is kept even when the window is gone.
    m_modalChildren += blocked ? 1 : -1;
    if (m_gone || (blocked ? m_modalChildren != 1 : m_modalChildren != 0)) return;
    // Qt disables a widget's children with it, so a blocked frame loses only its menu bar and the
    // document windows inside it stay enabled.
    if (m_frame) {
        m_menuBar->setEnabled(!blocked);
        return;
    }
    m_root->setEnabled(!blocked);
    if (blocked) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_top.data())) {
        sub->mdiArea()->setActiveSubWindow(sub);
    } else {
        m_top->raise();
        m_top->activateWindow();
    }
}

void QtWindow::blockWhileOpen(QWidget* box) {
    block(true);
    // With `this` as context, the connection ends with the window, so a box that outlives it calls
    // nothing.
    connect(box, &QObject::destroyed, this, [this] { block(false); });
}

void QtWindow::releaseOwner() {
    if (m_owner) m_owner->block(false);
    // Cleared so that a second call cannot release the same block twice and upset the owner's
    // count.
    m_owner = nullptr;
}

// Runs when Qt destroyed the widgets first. The object lives on with m_gone set: its methods
// answer empty values or do nothing, and the destructor later skips its work. The owner is
// released and the system told before the event queue learns that the window is gone.
void QtWindow::widgetsGone() {
    if (m_gone) return;
    m_gone = true;
    m_timer.stop();
    releaseOwner();
    m_system.closed(*this);
    m_events.windowGone();
}

}  // namespace rt::qt
