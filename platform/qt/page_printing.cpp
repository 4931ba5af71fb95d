// Replaying page images onto a printer.
#include "platform/qt/page_printing.h"

#include <QPainter>
#include <QPicture>

#include "platform/qt/page_image.h"

namespace rt::qt {

// QPicture playback already scales the picture's coordinates from its resolution to the
// printer's (measured on Qt 6.4: a PDF at 1200 dpi and at screen resolution both come out at
// the sheet's size), so the painter is left unscaled.
PrintResult printPageImages(QPrinter& printer, const std::vector<std::string>& files) {
    std::vector<QPicture> pages;
    for (const std::string& file : files) {
        std::optional<QPicture> page = loadPageImage(QString::fromStdString(file));
        if (!page) return {PrintOutcome::Failed, "The page image " + file + " cannot be read."};
        pages.push_back(std::move(*page));
    }
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString file = printer.outputFileName();
        return {PrintOutcome::Failed,
                file.isEmpty() ? "The printer " + printer.printerName().toStdString() +
                                     " cannot start printing."
                               : "The file " + file.toStdString() + " cannot be written."};
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return {PrintOutcome::Failed, "The printer cannot start a new page."};
        }
        painter.drawPicture(0, 0, pages[i]);
    }
    if (!painter.end()) return {PrintOutcome::Failed, "The printer cannot finish the job."};
    return {PrintOutcome::Printed, {}};
}

}  // namespace rt::qt
