// Building a window's widgets from its description: frame, subwindow or dialog, menus,
// status bar and controls.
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
#include "platform/qt/memo_edit.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/spin_control.h"
#include "platform/qt/window_widget.h"
namespace rt::qt {

namespace {
// Pixels kept right of the widest control when a window grows to show it whole.
constexpr int kGrowMargin = 6;
}  // namespace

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
    // A window without a frame is a picture (the splash): it never takes the keyboard from the
    // window the user works in, while clicks still reach it.
    if (description.noFrame) {
        flags = Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
        root->setAttribute(Qt::WA_ShowWithoutActivating);
    }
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
                if (m_frame) {
                    m_frame->addToolBar(fromWindows1252(d.text))->addWidget(c.widget);
                } else {
                    // Above the client area, at its described height, across the window.
                    if (d.height != kSized) c.widget->setFixedHeight(m_units.toPixelsY(d.height));
                    static_cast<QVBoxLayout*>(m_root->layout())->insertWidget(0, c.widget);
                    m_toolBar = c.widget;
                }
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
            c.picture, [this] { m_system.beep(); }, entry);
        entry->setValidator(c.validator);
        connect(entry, &QLineEdit::textEdited, this,
                [this, index] { m_controls[index].dirty = true; });
        connect(entry, &QLineEdit::editingFinished, this,
                [this, index] { commit(m_controls[index]); });
    } else if (auto* text = dynamic_cast<MemoEdit*>(c.widget.data())) {
        text->onRefused = [this] { m_system.beep(); };
        connect(text, &QPlainTextEdit::textChanged, this, [this, index] {
            if (!m_filling) m_controls[index].dirty = true;
        });
    } else if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
        if (c.description.hotKey != 0) button->setShortcut(keySequenceOf(c.description.hotKey));
        connect(button, &QPushButton::clicked, this, [this, index] {
            commitFocused();
            const ControlDescription& d = m_controls[index].description;
            if (d.action != StandardAction::None)
                runAction(d.action);
            else
                post(EventKind::Accepted, d.field);
        });
    } else if (auto* sheet = qobject_cast<QTabWidget*>(c.widget)) {
        connect(sheet, &QTabWidget::currentChanged, this, [this, index](int page) {
            if (!m_filling) leaveHiddenTab(index);
            showTab(index);
            QtControl& s = m_controls[index];
            if (m_filling) return;
            if (s.binding >= 0) m_bindings[s.binding].write(std::to_string(page + 1));
            post(EventKind::TabChanging, s.description.field);
            post(EventKind::NewSelection, s.description.field);
        });
    } else if (auto* spin = qobject_cast<SpinControl*>(c.widget)) {
        spin->onTyped = [this, index] {
            m_controls[index].dirty = true;
            m_controls[index].refused.clear();
        };
        connect(spin, &QSpinBox::valueChanged, this, [this, index] {
            if (m_filling) return;
            m_controls[index].dirty = true;
            post(EventKind::NewSelection, m_controls[index].description.field);
        });
        connect(spin, &QSpinBox::editingFinished, this,
                [this, index] { commit(m_controls[index]); });
    } else if (auto* list = dynamic_cast<ListControl*>(c.widget.data())) {
        list->onScroll = [this, field](EventKind kind) { post(kind, field); };
        list->onHighlight = [this, index] { reportHighlight(m_controls[index]); };
        list->onDoubleClick = [this, field] { post(EventKind::Accepted, field); };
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
    // Text in this system's font may run wider than the described size allows (the described
    // font is not installed): the window then grows, so that every control shows whole.
    clientSize.setHeight(std::max(0, clientSize.height() - toolBarHeight()));
    const int usedRight = m_client->childrenRect().right() + 1;
    if (usedRight > clientSize.width()) clientSize.setWidth(usedRight + kGrowMargin);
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

}  // namespace rt::qt
