// Replaying page images onto a printer.
#include "platform/qt/page_printing.h"

#include <QFile>
#include <QPainter>
#include <QPicture>

#include "platform/qt/page_image.h"
#include "platform/qt/private_output_file.h"

namespace rt::qt {

namespace {

PrintResult cannotWrite(const QString& file) {
    return {PrintOutcome::Failed, "The file " + file.toStdString() + " cannot be written."};
}

// QPicture playback already scales the picture's coordinates from its resolution to the
// printer's (measured on Qt 6.4: a PDF at 1200 dpi and at screen resolution both come out at
// the sheet's size), so the painter is left unscaled. `file` names the PDF file the printer
// writes, empty for a printer.
PrintResult replay(QPrinter& printer, const std::vector<QPicture>& pages, const QString& file) {
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return file.isEmpty() ? PrintResult{PrintOutcome::Failed,
                                            "The printer " + printer.printerName().toStdString() +
                                                " cannot start printing."}
                              : cannotWrite(file);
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

}  // namespace

// A file the printer writes shows every password printed: it is written privately and takes
// its name only when it is complete (PrivateOutputFile).
PrintResult printPageImages(QPrinter& printer, const std::vector<std::string>& files) {
    std::vector<QPicture> pages;
    for (const std::string& file : files) {
        std::optional<QPicture> page = loadPageImage(QString::fromStdString(file));
        if (!page) return {PrintOutcome::Failed, "The page image " + file + " cannot be read."};
        pages.push_back(std::move(*page));
    }
    const QString file = printer.outputFileName();
    if (file.isEmpty()) return replay(printer, pages, file);

    PrivateOutputFile output(QFile::encodeName(file).toStdString());
    if (!output.create()) return cannotWrite(file);
    printer.setOutputFileName(QFile::decodeName(output.temporaryPath().c_str()));
    PrintResult result = replay(printer, pages, file);
    printer.setOutputFileName(file);
    if (result.outcome == PrintOutcome::Printed && !output.commit()) return cannotWrite(file);
    return result;
}

}  // namespace rt::qt
