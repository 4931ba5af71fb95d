// Report pages on Qt: page images drawn from a page's marks, shown by an image control at the
// sheet's proportions, and printed to a PDF file that the user names in a file dialog and that
// only its owner can read; a password list printed whole, every character of it in the PDF.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "platform/qt/image_control.h"
#include "platform/qt/page_printing.h"
#include "qt_test_support.h"
#include "runtime/page_queue.h"
#include "runtime/report.h"
#include "ui/password_list_report.h"

namespace rt::qt::test {
namespace {

constexpr int Picture = 1;

PageMark textMark(int x, int y, std::string text, Align align = Align::Left) {
    PageMark mark;
    mark.kind = MarkKind::Text;
    mark.rect = {x, y, 6000, 220};
    mark.text = std::move(text);
    mark.font = {"Arial", 10, 400, std::nullopt};
    mark.align = align;
    return mark;
}

PageMark shape(MarkKind kind, Rect rect) {
    PageMark mark;
    mark.kind = kind;
    mark.rect = rect;
    return mark;
}

PageDrawing page(std::string title) {
    PageDrawing drawn;
    drawn.marks = {textMark(1000, 1000, std::move(title)),
                   shape(MarkKind::Box, {1000, 1260, 6000, 460}),
                   shape(MarkKind::Line, {2500, 1260, 0, 460})};
    return drawn;
}

std::optional<QString> pdfText(const QString& pdf, const QStringList& options = {}) {
    QProcess run;
    run.start(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
    if (!run.waitForFinished(30000) || run.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(run.readAllStandardOutput());
}

QFileDialog* openFileDialog() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class PagePrintTest : public ::testing::Test {
protected:
    // Writes the pages' images into files of the folder, as the page queue does.
    std::vector<std::string> writePages(const std::vector<std::string>& titles) {
        std::vector<std::string> files;
        for (const std::string& title : titles) {
            const QString name = m_folder.filePath(QString::number(files.size() + 1) + ".pic");
            QFile file(name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            const std::string bytes = m_system.renderPage(page(title));
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
            files.push_back(name.toStdString());
        }
        return files;
    }

    Scheduler m_scheduler;
    QtWindowSystem m_system;
    QTemporaryDir m_folder;
};

TEST_F(PagePrintTest, APageImageIsAPictureOfTheWholeSheet) {
    const std::string bytes = m_system.renderPage(page("Passwords by Service"));
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QPicture picture;
    ASSERT_TRUE(picture.load(&buffer));
    EXPECT_EQ(picture.boundingRect(), QRect(0, 0, kPageWidth * picture.logicalDpiX() / 1000,
                                            kPageHeight * picture.logicalDpiY() / 1000));
}

// The image control tells a page's natural size at the sheet's proportions and draws it at any
// size; a file it cannot read shows nothing.
TEST_F(PagePrintTest, AnImageControlShowsAPageImageFile) {
    const std::vector<std::string> files = writePages({"First sheet"});
    QFile junk(m_folder.filePath("junk.pic"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("QPIC but nothing after it");
    junk.close();
    ControlDescription image = at(control(ControlKind::Image, Picture), 0, 0, 100, 120);
    image.horizontalScroll = image.verticalScroll = true;
    OpenWindow win(m_system, m_scheduler, window({image}));
    QtWindow& peer = win.peer();

    peer.setText(Picture, files[0]);
    const Size natural = peer.imageSize(Picture);
    ASSERT_GT(natural.width, 0);
    // Dialog units are not square: the sheet's proportions hold in pixels.
    const QSize pixels = peer.units().toPixels({0, 0, natural.width, natural.height}).size();
    EXPECT_NEAR(double(pixels.height()) / pixels.width(), 11000.0 / 8500.0, 0.02);
    auto& shown = *qobject_cast<ImageControl*>(peer.widget(Picture));
    EXPECT_TRUE(shown.showsPage());
    EXPECT_EQ(shown.shownSize(), shown.viewport()->size()) << "fitted to the control at first";
    peer.setImageSize(Picture, {natural.width * 2, natural.height * 2});
    EXPECT_EQ(shown.shownSize(),
              peer.units().toPixels({0, 0, natural.width * 2, natural.height * 2}).size());
    QApplication::processEvents();
    EXPECT_TRUE(shown.verticalScrollBar()->isVisible()) << "larger than the control: scrolls";
    shown.grab();  // draws it

    for (const QString& unreadable : {m_folder.filePath("missing.pic"), junk.fileName()}) {
        peer.setText(Picture, unreadable.toStdString());
        EXPECT_EQ(peer.imageSize(Picture), (Size{0, 0})) << unreadable.toStdString();
        EXPECT_FALSE(shown.showsPage());
        shown.grab();
    }
}

TEST_F(PagePrintTest, WithoutAPrinterThePagesGoToTheNamedPdfFileInOrder) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext missing: scripts/install-deps.sh installs it";
    const std::vector<std::string> files =
        writePages({"First sheet", "Second sheet", "Third sheet"});
    OpenWindow owner(m_system, m_scheduler, window({}));
    m_system.printer().setOutputFormat(QPrinter::PdfFormat);  // as Print Setup's file choice

    Reply<PrintResult> answer(m_scheduler);
    m_system.printPages(files, "Passwords by Service", &owner.peer(), answer);
    QFileDialog* dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->defaultSuffix(), "pdf");
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith("/Passwords by Service.pdf"));
    EXPECT_FALSE(owner.peer().client()->isEnabled()) << "the owner waits for the answer";
    EXPECT_FALSE(answer.isSet());
    const QString pdf = m_folder.filePath("report");  // the default suffix is added
    dialog->selectFile(pdf);
    static_cast<QDialog*>(dialog)->accept();  // as its Save button does
    ASSERT_TRUE(answer.isSet());
    const PrintResult result = answer.await_resume();
    EXPECT_EQ(result.outcome, PrintOutcome::Printed) << result.failure;
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.peer().client()->isEnabled(); }, 1000));

    const std::optional<QString> text = pdfText(pdf + ".pdf");
    ASSERT_TRUE(text);
    const QStringList sheets = text->split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), 3) << text->toStdString();
    EXPECT_EQ(sheets[0].trimmed(), "First sheet");
    EXPECT_EQ(sheets[1].trimmed(), "Second sheet");
    EXPECT_EQ(sheets[2].trimmed(), "Third sheet");
    // The text starts an inch from the sheet's left edge: 72 points, the page printed full size.
    const std::optional<QString> boxes = pdfText(pdf + ".pdf", {QStringLiteral("-bbox")});
    ASSERT_TRUE(boxes);
    const QRegularExpressionMatch first =
        QRegularExpression(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>First<)re").match(*boxes);
    ASSERT_TRUE(first.hasMatch()) << boxes->toStdString();
    EXPECT_NEAR(first.captured(1).toDouble(), 72.0, 4.0);
    EXPECT_NEAR(first.captured(2).toDouble(), 72.0, 6.0);
}

// A printed list is a backup on paper: an entry's whole password, its whole URL and every line
// of its notes reach the PDF, and every page says whose list it is. Each column is read back on
// its own, its wrapped lines put together again.
TEST_F(PagePrintTest, APrintedListHoldsEveryCharacterAndTheUsersNameOnEveryPage) {
    const std::string password = "Zq7#mK2$vL9@wP4!xR8%tN3&yB6*cD";
    const std::string url =
        "https://accounts.example.org/sign-in/continue?service=mail&session="
        "A1b2C3d4E5f6G7h8I9j0K1L";
    ASSERT_EQ(password.size(), 30u);
    ASSERT_EQ(url.size(), 90u);
    std::string user = "Alice Example", service, address, name, secret, notes;
    PageQueue pages;
    Report report(m_system, ui::passwordListReport(ui::ReportOrder::Service),
                  {bind(user), bind(service), bind(address), bind(name), bind(secret), bind(notes)},
                  pages);
    for (int i = 0; i < 20; ++i) {
        service = "Service " + std::to_string(i);
        address = i == 0 ? url : "example.org";
        name = "login" + std::to_string(i);
        secret = i == 0 ? password : "pw";
        notes = i == 0 ? "First note line\r\nSecond: PIN 4821\r\nThird line ends here" : "";
        ASSERT_TRUE(report.print(ui::password_list_report::Detail));
    }
    ASSERT_TRUE(report.endPage());
    ASSERT_GE(pages.size(), 2u) << "the grown row and nineteen more fill more than a page";

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_folder.filePath("list.pdf");
    printer.setOutputFileName(pdf);
    ASSERT_EQ(printPageImages(printer, pages.files()).outcome, PrintOutcome::Printed);

    const std::optional<QString> text = pdfText(pdf);
    ASSERT_TRUE(text);
    const QStringList sheets = text->split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(static_cast<std::size_t>(sheets.size()), pages.size());
    for (const QString& sheet : sheets) {
        EXPECT_TRUE(sheet.contains("User:")) << sheet.toStdString();
        EXPECT_TRUE(sheet.contains("Alice Example")) << sheet.toStdString();
    }
    // A column between its rules, in points (a report's thousandths of an inch x 0.072).
    auto column = [&](int left, int right) {
        const QStringList crop = {
            "-r", "72",  "-x", QString::number(left * 72 / 1000 + 2),
            "-y", "0",   "-W", QString::number((right - left) * 72 / 1000 - 4),
            "-H", "792", "-l", "1"};
        QString seen = pdfText(pdf, crop).value_or("");
        seen.remove(QRegularExpression("\\s"));
        return seen.toStdString();
    };
    const std::string urls = column(2500, 4000);
    const std::string fourth = column(5500, 7000);
    EXPECT_NE(urls.find(url), std::string::npos) << urls;
    EXPECT_NE(fourth.find(password), std::string::npos) << fourth;
    for (const char* line : {"Firstnoteline", "Second:PIN4821", "Thirdlineendshere"})
        EXPECT_NE(fourth.find(line), std::string::npos) << line << " in " << fourth;
}

TEST_F(PagePrintTest, ADismissedFileChoiceCancelsAndAnUnreadablePageFails) {
    m_system.printer().setOutputFormat(QPrinter::PdfFormat);
    Reply<PrintResult> dismissed(m_scheduler);
    m_system.printPages(writePages({"Only sheet"}), "Report", nullptr, dismissed);
    QFileDialog* dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    ASSERT_TRUE(dismissed.isSet());
    EXPECT_EQ(dismissed.await_resume().outcome, PrintOutcome::Cancelled);
    QApplication::processEvents();

    Reply<PrintResult> failed(m_scheduler);
    m_system.printPages({m_folder.filePath("missing.pic").toStdString()}, "Report", nullptr,
                        failed);
    dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(m_folder.filePath("report.pdf"));
    static_cast<QDialog*>(dialog)->accept();  // as its Save button does
    ASSERT_TRUE(failed.isSet());
    const PrintResult result = failed.await_resume();
    EXPECT_EQ(result.outcome, PrintOutcome::Failed);
    EXPECT_NE(result.failure.find("missing.pic"), std::string::npos) << result.failure;
    EXPECT_FALSE(QFile::exists(m_folder.filePath("report.pdf")));

    // A file that cannot be written: the printer does not start.
    QPrinter unwritable;
    unwritable.setOutputFormat(QPrinter::PdfFormat);
    unwritable.setOutputFileName(m_folder.filePath("no folder/report.pdf"));
    const PrintResult refused = printPageImages(unwritable, writePages({"Only sheet"}));
    EXPECT_EQ(refused.outcome, PrintOutcome::Failed);
    EXPECT_NE(refused.failure.find("cannot be written"), std::string::npos) << refused.failure;
}

// A PDF shows every password printed: it is readable by its owner alone from its first byte,
// whatever the umask, and a file of its name is replaced, never written into, so that whoever
// could read the old file, or has it open, never sees the new one.
TEST_F(PagePrintTest, APdfFileIsReadableByItsOwnerAloneFromItsFirstByte) {
    const mode_t umaskBefore = ::umask(022);
    struct Case {
        const char* name;
        const char* before;  // the file's contents before the print; none when null
    };
    const Case cases[] = {{"a new file", nullptr}, {"a file of that name, readable by all", "old"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = m_folder.filePath(QString(c.name) + ".pdf").toStdString();
        std::ifstream openBefore;
        if (c.before) {
            std::ofstream(pdf) << c.before;
            ::chmod(pdf.c_str(), 0644);
            openBefore.open(pdf);
        }
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        const PrintResult result = printPageImages(printer, writePages({"Only sheet"}));
        EXPECT_EQ(result.outcome, PrintOutcome::Printed) << result.failure;
        EXPECT_EQ(printer.outputFileName().toStdString(), pdf) << "the printer keeps its file";

        struct stat written {};
        EXPECT_EQ(::stat(pdf.c_str(), &written), 0);
        EXPECT_EQ(written.st_mode & 0777, 0600u);
        EXPECT_EQ(pdfText(QString::fromStdString(pdf)).value_or("").trimmed(), "Only sheet");
        if (c.before) {
            std::string seen;
            std::getline(openBefore, seen);
            EXPECT_EQ(seen, c.before) << "the old file is left to who has it open";
        }
    }
    ::umask(umaskBefore);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Hidden | QDir::Files).filter(".travoken-"),
              QStringList{})
        << "no temporary file left";
}

// Print setup chooses the printer of every later print, and blocks no window meanwhile.
TEST_F(PagePrintTest, PrintSetupActsOnTheProgramsPrinter) {
    m_system.showPrintSetup();
    QPrintDialog* setup = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<QPrintDialog*>(top); candidate && candidate->isVisible())
            setup = candidate;
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->printer(), &m_system.printer());
    EXPECT_EQ(setup->windowModality(), Qt::NonModal);
    auto* buttons = setup->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), "&OK") << "it prints nothing";
    setup->reject();
}

}  // namespace
}  // namespace rt::qt::test
