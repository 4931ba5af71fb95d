// Opening windows, the services of the platform and running procedures from the event loop.
#include "platform/qt/qt_window_system.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <algorithm>

#include "platform/qt/fatal_box.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/message_box_dialog.h"
#include "platform/qt/page_image.h"
#include "platform/qt/page_printing.h"
#include "platform/qt/page_text.h"
#include "platform/qt/popup_menu_widget.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"

namespace rt::qt {

namespace {

// The MIME type by which clipboard managers recognise a password.
const QString kPasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

}  // namespace

QtWindowSystem::QtWindowSystem() = default;

QtWindowSystem::~QtWindowSystem() {
    setWaitCursor(false);
}

void QtWindowSystem::drive(Scheduler& scheduler) {
    m_scheduler = &scheduler;
    scheduler.onReady([this] { queueRun(); });
    if (!scheduler.idle()) queueRun();
}

void QtWindowSystem::queueRun() {
    if (m_runQueued) return;
    m_runQueued = true;
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            m_runQueued = false;
            runReady();
        },
        Qt::QueuedConnection);
}

void QtWindowSystem::runReady() {
    try {
        m_scheduler->runReady();
    } catch (...) {
        if (!m_failure) throw;
        m_failure(std::current_exception());
    }
}

std::unique_ptr<WindowPeer> QtWindowSystem::open(const WindowDescription& description,
                                                 std::vector<Binding> bindings, WindowPeer* owner,
                                                 EventQueue& events) {
    return std::make_unique<QtWindow>(*this, description, std::move(bindings),
                                      static_cast<QtWindow*>(owner), events);
}

void QtWindowSystem::opened(QtWindow& window) {
    m_windows.push_back(&window);
}

void QtWindowSystem::closed(QtWindow& window) {
    std::erase(m_windows, &window);
}

QtWindow* QtWindowSystem::frameWindow() const {
    auto found = std::find_if(m_windows.begin(), m_windows.end(),
                              [](const QtWindow* w) { return w->isFrame(); });
    return found == m_windows.end() ? nullptr : *found;
}

QtWindow* QtWindowSystem::find(std::string_view label) const {
    auto found = std::find_if(m_windows.rbegin(), m_windows.rend(),
                              [label](const QtWindow* w) { return w->label() == label; });
    return found == m_windows.rend() ? nullptr : *found;
}

// The box blocks its procedure's window only, so the other document windows stay usable. It
// belongs to the frame: a child of the blocked window would be disabled with it.
void QtWindowSystem::showMessage(const MessageBox& box, WindowPeer* owner, Reply<int> answer) {
    auto* window = dynamic_cast<QtWindow*>(owner);
    if (window && window->gone()) window = nullptr;
    QtWindow* frame = frameWindow();
    QMessageBox* shown = showMessageBox(box, frame ? frame->topWidget() : nullptr,
                                        [answer](int value) mutable { answer.set(value); });
    if (window) window->blockWhileOpen(shown);
    // A box waits for the user: no wait cursor over it, whoever wants one meanwhile.
    ++m_openBoxes;
    showWaitCursor();
    QObject::connect(shown, &QObject::destroyed, &m_context, [this] {
        --m_openBoxes;
        showWaitCursor();
    });
}

void QtWindowSystem::showPopup(const PopupMenu& menu, Reply<int> answer) {
    showPopupMenu(menu, QCursor::pos(),
                  [menu, answer](int number) mutable { answer.set(menu.choose(number)); });
}

// Characters of the clipboard that Windows-1252 lacks cannot reach a variable; they are left
// out rather than replaced.
std::string QtWindowSystem::clipboardText() const {
    return toWindows1252Lossy(QGuiApplication::clipboard()->text());
}

void QtWindowSystem::halt(const std::string& text) {
    showHaltBox(text);
}

// An empty text leaves the clipboard empty rather than holding an empty text. A secret carries
// the hint that KDE's Klipper and other clipboard managers read to keep it out of their history.
void QtWindowSystem::setClipboardText(const std::string& text, rt::ClipboardContent content) {
    if (text.empty()) {
        QGuiApplication::clipboard()->clear();
        return;
    }
    auto* data = new QMimeData;
    data->setText(fromWindows1252(text));
    if (content == rt::ClipboardContent::Secret)
        data->setData(kPasswordManagerHint, QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool QtWindowSystem::clipboardTextIncomplete() const {
    return !toWindows1252(QGuiApplication::clipboard()->text());
}

bool QtWindowSystem::clipboardHoldsSecret() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->data(kPasswordManagerHint) == "secret";
}

void QtWindowSystem::setWaitCursor(bool waiting) {
    m_waitCursor = waiting;
    showWaitCursor();
}

void QtWindowSystem::showWaitCursor() {
    const bool show = m_waitCursor && m_openBoxes == 0;
    if (show == m_cursorShown) return;
    m_cursorShown = show;
    if (show)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void QtWindowSystem::beep() {
    ++m_beeps;
    QApplication::beep();
}

QPrinter& QtWindowSystem::printer() {
    // At the printer's own resolution: page images are drawings, replayed as sharp as it prints.
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

std::string QtWindowSystem::renderPage(const PageDrawing& page) {
    const QByteArray bytes = drawPageImage(page);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::vector<std::string> QtWindowSystem::breakLines(const std::string& text, const Font& font,
                                                    int width) {
    return breakPageLines(text, font, width);
}

int QtWindowSystem::lineHeight(const Font& font) {
    return pageLineHeight(font);
}

// Without a printer, or when print setup chose a PDF file, the user first names the file: the
// dialog answers later, as a message box does, and blocks only the owner's window meanwhile.
void QtWindowSystem::printPages(const std::vector<std::string>& files, const std::string& title,
                                WindowPeer* owner, Reply<PrintResult> answer) {
    QPrinter& target = printer();
    target.setDocName(fromWindows1252(title));
    const bool toFile =
        QPrinterInfo::availablePrinters().isEmpty() || target.outputFormat() == QPrinter::PdfFormat;
    if (!toFile) {
        answer.set(printPageImages(target, files));
        return;
    }
    QtWindow* frame = frameWindow();
    const QString folder = m_pdfFolder.isEmpty() ? QDir::homePath() : m_pdfFolder;
    auto* dialog =
        new QFileDialog(frame ? frame->topWidget() : nullptr, QStringLiteral("Print to PDF File"),
                        QDir(folder).filePath(fromWindows1252(title) + ".pdf"),
                        QStringLiteral("PDF files (*.pdf)"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    QObject::connect(dialog, &QDialog::finished, &m_context,
                     [this, dialog, files, answer](int result) mutable {
                         const QStringList chosen = dialog->selectedFiles();
                         if (result != QDialog::Accepted || chosen.isEmpty()) {
                             answer.set({PrintOutcome::Cancelled, {}});
                             return;
                         }
                         m_pdfFolder = QFileInfo(chosen.front()).absolutePath();
                         QPrinter& pdf = printer();
                         pdf.setOutputFormat(QPrinter::PdfFormat);
                         pdf.setOutputFileName(chosen.front());
                         answer.set(printPageImages(pdf, files));
                     });
    auto* window = dynamic_cast<QtWindow*>(owner);
    if (window && !window->gone()) window->blockWhileOpen(dialog);
    dialog->show();
}

// The printer for the whole program: a real printer, or Qt's "Print to File (PDF)". The dialog
// answers by itself and blocks no window.
void QtWindowSystem::showPrintSetup() {
    QtWindow* frame = frameWindow();
    auto* dialog = new QPrintDialog(&printer(), frame ? frame->topWidget() : nullptr);
    dialog->setWindowTitle(QStringLiteral("Print Setup"));
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog keeps the choice for later prints: its button does not print now.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("&OK"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
}

}  // namespace rt::qt
