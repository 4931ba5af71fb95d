// Building a window's widgets from its description and turning user input into events.
#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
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

#include "platform/qt/control_builder.h"
#include "platform/qt/control_values.h"
#include "platform/qt/edit_actions.h"
#include "platform/qt/font_style.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/input_validator.h"
#include "platform/qt/key_translation.h"
#include "platform/qt/list_control.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/window_widget.h"
#include "runtime/key_codes.h"

namespace rt::qt {

namespace {}  // namespace

QtWindow::QtWindow(QtWindowSystem& system, const WindowDescription& description,
                   std::vector<Binding> bindings, QtWindow* owner, EventQueue& events)
    : m_system(system),
      m_events(events),
      m_owner(owner),
      m_label(description.label),
      m_bindings(std::move(bindings)),
      m_font(resolveFont(description.font, QApplication::font())),
      m_units(m_font),
      m_resizable(description.resizable) {
    std::size_t nextBinding = 0;
    for (const ControlDescription& described : description.controls) {
        QtControl& added = m_controls.emplace_back(described);
        if (described.bound() && nextBinding < m_bindings.size())
            added.binding = static_cast<int>(nextBinding++);
        added.enabled = !(described.kind == ControlKind::MenuItem && described.disabled);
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
    placeWindow(description,
                m_units.toPixels({0, 0, description.width, description.height}).size());

    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { post(EventKind::Timer); });
    setTimer(description.timer);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
    connect(m_top.data(), &QObject::destroyed, this, [this] { widgetsGone(); });
    if (m_owner) m_owner->block(true);
    m_system.opened(*this);
    post(EventKind::OpenWindow);
    if (description.maximised)
        m_top->showMaximized();
    else
        m_top->show();
}

QtWindow::~QtWindow() {
    if (m_gone) return;
    m_gone = true;
    releaseOwner();
    m_system.closed(*this);
    disconnect(m_top.data(), nullptr, this, nullptr);
    delete m_top.data();
}

// ---- Building -------------------------------------------------------------------------

void QtWindow::buildFrame(const WindowDescription& description) {
    m_frame = new FrameWindow();
    m_frame->setWindowTitle(fromWindows1252(description.title));
    m_frame->setFont(m_font);
    m_frame->onCloseRequest = [this] { requestClose(); };
    m_top = m_root = m_frame;
    m_client = m_frame->area().viewport();
    m_menuBar = m_frame->menuBar();
    if (!description.statusBar.empty())
        buildStatusBar(*m_frame->statusBar(), description.statusBar);
    m_frame->installEventFilter(this);
}

void QtWindow::buildWindow(const WindowDescription& description) {
    auto* root = new WindowWidget(nullptr);
    root->setWindowTitle(fromWindows1252(description.title));
    root->setFont(m_font);
    root->onCloseRequest = [this] { requestClose(); };
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const bool hasMenu =
        std::any_of(description.controls.begin(), description.controls.end(),
                    [](const ControlDescription& c) { return c.kind == ControlKind::MenuBar; });
    if (hasMenu) {
        m_menuBar = new QMenuBar(root);
        layout->setMenuBar(m_menuBar);
    }
    m_client = new QWidget(root);
    layout->addWidget(m_client, 1);
    if (!description.statusBar.empty()) {
        auto* bar = new QStatusBar(root);
        bar->setSizeGripEnabled(false);
        layout->addWidget(bar);
        buildStatusBar(*bar, description.statusBar);
    }
    m_root = root;

    Qt::WindowFlags flags = Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (description.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (description.maximiseBox)
        flags |= Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;
    if (description.noFrame) flags = Qt::FramelessWindowHint;
    QtWindow* frame = m_system.frameWindow();
    if (description.documentWindow && frame) {
        QMdiSubWindow* sub = frame->frame()->area().addSubWindow(root, flags | Qt::SubWindow);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(&frame->frame()->area(), &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow* activated) {
                    if (activated && activated == m_top) post(EventKind::GainFocus);
                });
        m_top = sub;
    } else {
        QWidget* above = m_owner && m_owner->m_top ? m_owner->m_top->window()
                         : frame                   ? frame->topWidget()
                                                   : nullptr;
        root->setParent(above, flags | Qt::Dialog);
        m_top = root;
    }
    m_top->installEventFilter(this);
    m_root->installEventFilter(this);
}

void QtWindow::buildStatusBar(QStatusBar& bar, const std::vector<int>& widths) {
    for (int width : widths) {
        auto* section = new QLabel(&bar);
        if (width < 0) {
            bar.addWidget(section, 1);
        } else {
            section->setFixedWidth(m_units.toPixelsX(width));
            bar.addWidget(section);
        }
        m_sections.push_back(section);
    }
}

void QtWindow::buildControls(const WindowDescription& description) {
    const std::vector<ControlDescription>& controls = description.controls;
    const ControlBuilder builder(m_font, description.font, m_units);
    std::vector<QMenu*> menus(controls.size(), nullptr);
    for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
        QtControl& c = m_controls[i];
        const ControlDescription& d = c.description;
        const int parent = d.parent;
        switch (d.kind) {
            case ControlKind::MenuBar:
                break;
            case ControlKind::Menu:
            case ControlKind::MenuItem:
                buildMenuEntry(i, m_menuBar, menus);
                break;
            case ControlKind::Tab:
                if (auto* sheet = parent >= 0 ? qobject_cast<QTabWidget*>(m_controls[parent].widget)
                                              : nullptr)
                    sheet->addTab(new QWidget(sheet), fromWindows1252(d.text));
                break;
            case ControlKind::ToolBar: {
                c.widget = builder.build(c, m_root);
                if (m_frame)
                    m_frame->addToolBar(fromWindows1252(d.text))->addWidget(c.widget);
                else
                    static_cast<QVBoxLayout*>(m_root->layout())->insertWidget(0, c.widget);
                break;
            }
            default: {
                const bool onToolBar = parent >= 0 && controls[parent].kind == ControlKind::ToolBar;
                c.widget =
                    builder.build(c, onToolBar ? m_controls[parent].widget.data() : m_client);
            }
        }
        connectControl(i);
    }
}

void QtWindow::buildMenuEntry(int index, QMenuBar* bar, std::vector<QMenu*>& menus) {
    QtControl& c = m_controls[index];
    const ControlDescription& d = c.description;
    QMenu* parentMenu = d.parent >= 0 ? menus[d.parent] : nullptr;
    const QString text = fromWindows1252(d.text);
    if (d.kind == ControlKind::Menu) {
        QMenu* menu = parentMenu ? parentMenu->addMenu(text) : bar ? bar->addMenu(text) : nullptr;
        if (!menu) return;
        menus[index] = menu;
        c.action = menu->menuAction();
        if (d.action == StandardAction::WindowList)
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowList(*menu); });
    } else if (d.separator) {
        if (parentMenu) c.action = parentMenu->addSeparator();
        return;
    } else if (parentMenu) {
        c.action = parentMenu->addAction(text);
        if (d.action == StandardAction::WindowList) {
            c.action->setVisible(false);
            connect(parentMenu, &QMenu::aboutToShow, this,
                    [this, parentMenu] { fillWindowList(*parentMenu); });
        }
    } else if (bar) {
        c.action = bar->addAction(text);
    }
    if (!c.action) return;
    c.action->setEnabled(c.enabled);
    if (d.hotKey != 0) c.action->setShortcut(keySequenceOf(d.hotKey));
    if (d.check) c.action->setCheckable(true);
    connect(c.action, &QAction::hovered, this,
            [this, index] { showStatusMessage(m_controls[index].description.message); });
    if (d.kind == ControlKind::Menu) return;
    connect(c.action, &QAction::triggered, this, [this, index](bool checked) {
        QtControl& item = m_controls[index];
        if (item.description.check && item.binding >= 0)
            m_bindings[item.binding].write(checked ? "1" : "0");
        if (item.description.action != StandardAction::None)
            runAction(item.description.action);
        else
            post(EventKind::Accepted, item.description.field);
    });
}

void QtWindow::connectControl(int index) {
    QtControl& c = m_controls[index];
    const int field = c.description.field;
    if (!c.widget) return;
    if (auto* entry = qobject_cast<QLineEdit*>(c.widget)) {
        c.validator = new InputValidator(
            c.picture, [this, field] { post(EventKind::Rejected, field); }, entry);
        entry->setValidator(c.validator);
        connect(entry, &QLineEdit::textEdited, this,
                [this, index] { m_controls[index].dirty = true; });
        connect(entry, &QLineEdit::editingFinished, this,
                [this, index] { commit(m_controls[index]); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(c.widget)) {
        connect(text, &QPlainTextEdit::textChanged, this,
                [this, index] { textEdited(m_controls[index]); });
    } else if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
        if (c.description.hotKey != 0) button->setShortcut(keySequenceOf(c.description.hotKey));
        connect(button, &QPushButton::clicked, this, [this, index] {
            const ControlDescription& d = m_controls[index].description;
            if (d.action != StandardAction::None)
                runAction(d.action);
            else
                post(EventKind::Accepted, d.field);
        });
    } else if (auto* sheet = qobject_cast<QTabWidget*>(c.widget)) {
        connect(sheet, &QTabWidget::currentChanged, this, [this, index](int page) {
            showTab(index);
            QtControl& s = m_controls[index];
            if (m_filling) return;
            if (s.binding >= 0) m_bindings[s.binding].write(std::to_string(page + 1));
            post(EventKind::TabChanging, s.description.field);
            post(EventKind::NewSelection, s.description.field);
        });
    } else if (auto* spin = qobject_cast<QSpinBox*>(c.widget)) {
        connect(spin, &QSpinBox::valueChanged, this, [this, index] {
            if (m_filling) return;
            m_controls[index].dirty = true;
            post(EventKind::NewSelection, m_controls[index].description.field);
        });
        connect(spin, &QSpinBox::editingFinished, this,
                [this, index] { commit(m_controls[index]); });
    } else if (auto* list = dynamic_cast<ListControl*>(c.widget.data())) {
        list->onScroll = [this, field](EventKind kind) { post(kind, field); };
        list->onHighlight = [this, index, list] {
            QtControl& l = m_controls[index];
            if (l.binding >= 0) m_bindings[l.binding].write(std::to_string(list->selectedLine()));
            post(EventKind::NewSelection, l.description.field);
        };
        list->onDoubleClick = [this, field] {
            m_system.setKeyCode(key::MouseLeftDouble);
            post(EventKind::Accepted, field);
        };
    }
}

void QtWindow::finishControls() {
    const int count = static_cast<int>(m_controls.size());
    for (int i = 0; i < count; ++i) {
        QtControl& c = m_controls[i];
        const ControlDescription& d = c.description;
        auto* prompt = d.kind == ControlKind::Prompt ? qobject_cast<QLabel*>(c.widget) : nullptr;
        if (prompt && i + 1 < count && m_controls[i + 1].widget) {
            // With a buddy the '&' becomes a hot key and no longer takes room.
            prompt->setBuddy(m_controls[i + 1].widget);
            if (d.width == kSized) prompt->resize(prompt->sizeHint().width(), prompt->height());
        }
        if (d.kind == ControlKind::String && d.vertical && !d.bound()) show(c, d.text);
        if (d.kind == ControlKind::ToolBar && d.height == kSized && c.widget) {
            int bottom = 0;
            for (QWidget* child : c.widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                bottom = std::max(bottom, child->geometry().bottom() + 1);
            c.widget->setFixedHeight(bottom + 2);
        }
    }
    // Sheets, groups and panels are backgrounds: the controls that lie on them stay visible
    // whatever their place in the description (an outer container ends lowest).
    for (auto c = m_controls.rbegin(); c != m_controls.rend(); ++c) {
        const ControlKind kind = c->description.kind;
        if (c->widget && (kind == ControlKind::Sheet || kind == ControlKind::Group ||
                          kind == ControlKind::Panel))
            c->widget->lower();
    }
    display(0);
    for (QtControl& c : m_controls)
        updateVisibility(c);
    for (QWidget* child : m_root->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void QtWindow::placeWindow(const WindowDescription& description, QSize clientSize) {
    if (m_frame) {
        const int extra = m_frame->menuBar()->sizeHint().height() +
                          (m_sections.empty() ? 0 : m_frame->statusBar()->sizeHint().height());
        m_frame->resize(clientSize.width(), clientSize.height() + extra);
        return;
    }
    m_client->setMinimumSize(clientSize);
    m_root->adjustSize();
    m_top->adjustSize();
    if (description.resizable) {
        m_client->setMinimumSize(0, 0);
    } else {
        m_top->setFixedSize(m_top->size());
    }
    if (!description.centred) return;
    QRect area;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_top))
        area = sub->mdiArea()->viewport()->rect();
    else if (QWidget* parent = m_top->parentWidget())
        area = parent->window()->geometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    QRect placed = m_top->frameGeometry();
    placed.moveCenter(area.center());
    m_top->move(placed.topLeft());
}

// ---- Looking controls up --------------------------------------------------------------

int QtWindow::indexOf(int field) const {
    if (field == 0) return -1;
    for (int i = 0; i < static_cast<int>(m_controls.size()); ++i)
        if (m_controls[i].description.field == field) return i;
    return -1;
}

QtControl& QtWindow::control(int field) {
    const int index = indexOf(field);
    if (index < 0)
        throw std::invalid_argument(m_label + " has no control " + std::to_string(field));
    return m_controls[index];
}

const QtControl& QtWindow::control(int field) const {
    return const_cast<QtWindow*>(this)->control(field);
}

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
    auto* list = dynamic_cast<ListControl*>(control(field).widget.data());
    if (!list)
        throw std::invalid_argument(m_label + " control " + std::to_string(field) +
                                    " is not a list");
    return *list;
}

QString QtWindow::statusText(int section) const {
    if (m_gone || section < 1 || section > static_cast<int>(m_sections.size())) return {};
    return m_sections[section - 1]->text();
}

void QtWindow::showStatusMessage(const std::string& message) {
    if (m_gone) return;
    if (!m_sections.empty()) {
        m_sections.front()->setText(fromWindows1252(message));
    } else if (QtWindow* frame = m_system.frameWindow(); frame && frame != this) {
        frame->showStatusMessage(message);
    }
}

// ---- Showing values ---------------------------------------------------------------------

void QtWindow::show(QtControl& c, const std::string& value) {
    m_filling = true;
    showValue(c, value);
    m_filling = false;
}

bool QtWindow::onCurrentTab(const QtControl& c) const {
    if (c.tab < 0) return true;
    const int sheet = m_controls[c.tab].description.parent;
    auto* tabs = sheet >= 0 ? qobject_cast<QTabWidget*>(m_controls[sheet].widget) : nullptr;
    if (!tabs) return true;
    int page = 0;
    for (int i = sheet + 1; i < c.tab; ++i)
        if (m_controls[i].description.kind == ControlKind::Tab &&
            m_controls[i].description.parent == sheet)
            ++page;
    return tabs->currentIndex() == page;
}

void QtWindow::updateVisibility(QtControl& c) {
    if (c.widget && c.description.kind != ControlKind::ToolBar)
        c.widget->setVisible(!c.hidden && onCurrentTab(c));
    else if (c.action)
        c.action->setVisible(!c.hidden && !(c.description.kind == ControlKind::MenuItem &&
                                            c.description.action == StandardAction::WindowList));
}

void QtWindow::showTab(int sheetIndex) {
    for (QtControl& c : m_controls)
        if (c.tab >= 0 && m_controls[c.tab].description.parent == sheetIndex) updateVisibility(c);
}

// ---- WindowPeer -------------------------------------------------------------------------

void QtWindow::display(int field) {
    if (field != 0) {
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
    show(c, value);
}

std::string QtWindow::contents(int field) const {
    const QtControl& c = control(field);
    return m_gone ? std::string() : toWindows1252Lossy(controlText(c));
}

void QtWindow::update(int field) {
    QtControl& c = control(field);
    if (m_gone || c.binding < 0) return;
    const QString text = controlText(c);
    const std::optional<std::string> value =
        c.description.kind == ControlKind::Entry ? c.picture.read(text) : toWindows1252(text);
    if (value) m_bindings[c.binding].write(*value);
}

void QtWindow::select(int field) {
    int index = indexOf(field);
    if (index < 0) control(field);  // throws
    if (m_controls[index].description.kind == ControlKind::Prompt &&
        index + 1 < static_cast<int>(m_controls.size()))
        ++index;
    QtControl& target = m_controls[index];
    if (m_gone) return;
    if (target.widget) target.widget->setFocus(Qt::OtherFocusReason);
    if (target.description.field == m_focus) return;
    m_focus = target.description.field;
    post(EventKind::Selected, m_focus);
    showStatusMessage(target.description.message);
}

void QtWindow::setEnabled(int field, bool enabled) {
    QtControl& c = control(field);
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

Rect QtWindow::geometry(int field) const {
    if (field == 0) {
        if (m_gone) return {};
        return m_units.toUnits(QRect(m_top->pos(), m_client->size()));
    }
    const QtControl& c = control(field);
    return m_gone || !c.widget ? Rect{} : m_units.toUnits(c.widget->geometry());
}

void QtWindow::setGeometry(int field, Rect rect) {
    if (field == 0) {
        if (m_gone) return;
        const QRect pixels = m_units.toPixels(rect);
        const QSize size = pixels.size() + (m_top->size() - m_client->size());
        const bool fixed = m_top->minimumSize() == m_top->maximumSize();
        m_top->move(pixels.topLeft());
        if (fixed)
            m_top->setFixedSize(size);
        else
            m_top->resize(size);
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
    m_timer.start(hundredths * 10);
}

bool QtWindow::isMaximised() const {
    return !m_gone && m_top->isMaximized();
}

void QtWindow::setMaximised(bool maximised) {
    if (m_gone) return;
    if (maximised)
        m_top->showMaximized();
    else if (m_top->isMaximized())
        m_top->showNormal();
}

bool QtWindow::isMinimised() const {
    return !m_gone && m_top->isMinimized();
}

void QtWindow::addAlertKey(int field, int key) {
    if (field != 0) control(field);  // throws for an unknown field
    m_alertKeys.insert({field, key});
}

// ---- Input ------------------------------------------------------------------------------

void QtWindow::post(EventKind kind, int field, int key) {
    if (!m_gone) m_events.push({kind, field, key});
}

void QtWindow::requestClose() {
    if (m_modalChildren == 0) post(EventKind::CloseWindow);
}

void QtWindow::focusChanged(QWidget* now) {
    if (m_gone || !now) return;
    const int field = fieldOf(now);
    if (field == 0 || field == m_focus) return;
    m_focus = field;
    post(EventKind::Selected, field);
    showStatusMessage(control(field).description.message);
}

void QtWindow::textEdited(QtControl& c) {
    if (m_filling) return;
    auto* edit = qobject_cast<QPlainTextEdit*>(c.widget);
    const QString text = edit->toPlainText();
    const std::optional<std::string> bytes = toWindows1252(text);
    const bool fits = bytes && (c.description.size <= 0 ||
                                bytes->size() <= static_cast<std::size_t>(c.description.size));
    if (fits) {
        c.accepted = text;
        c.dirty = true;
        return;
    }
    // Refused: the text goes back to what it was, with the cursor where the edit began.
    const int position = edit->textCursor().position();
    m_filling = true;
    edit->setPlainText(c.accepted);
    m_filling = false;
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(std::min(position, static_cast<int>(c.accepted.size())));
    edit->setTextCursor(cursor);
    post(EventKind::Rejected, c.description.field);
}

void QtWindow::commit(QtControl& c) {
    if (m_gone || !c.dirty) return;
    c.dirty = false;
    if (c.binding >= 0) {
        const QString text = controlText(c);
        const std::optional<std::string> value =
            c.description.kind == ControlKind::Entry ? c.picture.read(text) : toWindows1252(text);
        if (!value) {
            post(EventKind::Rejected, c.description.field);
            return;
        }
        m_bindings[c.binding].write(*value);
    }
    post(EventKind::Accepted, c.description.field);
}

bool QtWindow::pressDefault() {
    auto isDefault = [](const QtControl& c) {
        return c.description.isDefault && c.enabled && !c.hidden;
    };
    auto button = std::find_if(m_controls.begin(), m_controls.end(), isDefault);
    if (button == m_controls.end()) return false;
    const int focused = indexOf(m_focus);
    if (focused >= 0) commit(m_controls[focused]);
    post(EventKind::Accepted, button->description.field);
    return true;
}

void QtWindow::runAction(StandardAction action) {
    QtWindow* frameWindow = m_system.frameWindow();
    switch (action) {
        case StandardAction::Close:
            requestClose();
            break;
        case StandardAction::Cut:
        case StandardAction::Copy:
        case StandardAction::Paste:
            editFocusedControl(action);
            break;
        case StandardAction::Tile:
        case StandardAction::Cascade:
        case StandardAction::ArrangeIcons:
            if (frameWindow) frameWindow->frame()->arrange(action);
            break;
        case StandardAction::PrintSetup:
            m_system.showPrintSetup();
            break;
        case StandardAction::WindowList:
        case StandardAction::None:
            break;
    }
}

void QtWindow::fillWindowList(QMenu& menu) {
    if (QtWindow* frameWindow = m_system.frameWindow()) frameWindow->frame()->listWindows(menu);
}

bool QtWindow::handleKey(QObject* watched, const QKeyEvent& key) {
    const int code = keyCodeOf(key);
    if (code == 0) return false;
    m_system.setKeyCode(code);
    const int field = fieldOf(watched);
    if (m_alertKeys.contains({field, code}) || m_alertKeys.contains({0, code})) {
        post(EventKind::AlertKey, field, code);
        return true;
    }
    if (field != 0) {
        const QtControl& c = control(field);
        const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (c.description.kind == ControlKind::List && c.description.pageLoaded && plain &&
            reportedByPageLoadedList(code)) {
            post(EventKind::AlertKey, field, code);
            return true;
        }
        if (c.description.kind == ControlKind::Text && !c.description.readOnly) return false;
    }
    return code == key::Enter && pressDefault();
}

bool QtWindow::handleMouse(QObject* watched, const QMouseEvent& mouse) {
    int code = 0;
    if (mouse.type() == QEvent::MouseButtonPress && mouse.button() == Qt::RightButton)
        code = key::MouseRight;
    if (mouse.type() == QEvent::MouseButtonDblClick && mouse.button() == Qt::LeftButton)
        code = key::MouseLeftDouble;
    if (code == 0) return false;
    m_system.setKeyCode(code);
    const int field = fieldOf(watched);
    if (!m_alertKeys.contains({field, code}) && !m_alertKeys.contains({0, code})) return false;
    post(EventKind::AlertKey, field, code);
    return code == key::MouseLeftDouble;
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_gone) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
            return handleKey(watched, static_cast<const QKeyEvent&>(*event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return handleMouse(watched, static_cast<const QMouseEvent&>(*event));
        case QEvent::FocusOut:
            if (const int field = fieldOf(watched); field != 0) commit(control(field));
            return false;
        case QEvent::Show:
            if (watched == m_root) m_shown = true;
            return false;
        case QEvent::Resize:
            if (watched == m_root && m_shown) post(EventKind::Sized);
            return false;
        case QEvent::WindowActivate:
            if (watched == m_top && m_top->isWindow()) post(EventKind::GainFocus);
            return false;
        default:
            return false;
    }
}

// ---- Ownership --------------------------------------------------------------------------

void QtWindow::block(bool blocked) {
    m_modalChildren += blocked ? 1 : -1;
    if (m_gone || (blocked ? m_modalChildren != 1 : m_modalChildren != 0)) return;
    if (m_frame) {
        m_menuBar->setEnabled(!blocked);
    } else {
        m_root->setEnabled(!blocked);
    }
}

void QtWindow::releaseOwner() {
    if (m_owner) m_owner->block(false);
    m_owner = nullptr;
}

void QtWindow::widgetsGone() {
    if (m_gone) return;
    m_gone = true;
    m_timer.stop();
    releaseOwner();
    m_system.closed(*this);
    m_events.windowGone();
}

}  // namespace rt::qt
