// Text on report pages, measured on a QPicture, the device page images are drawn on.
#include "platform/qt/page_text.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPicture>
#include <QTextLayout>
#include <cmath>

#include "platform/qt/font_style.h"
#include "platform/qt/qt_text.h"

namespace rt::qt {

namespace {

constexpr double kThousandthsPerInch = 1000.0;

}  // namespace

QFont pageFont(const Font& font, const QPaintDevice& device) {
    QFont resolved = resolveFont(font, QApplication::font());
    const double points = font.points > 0 ? font.points : resolved.pointSizeF();
    resolved.setPointSizeF(points * kThousandthsPerInch / device.logicalDpiY());
    return resolved;
}

// Windows-1252 has one character per byte, so the layout's positions are the text's offsets.
std::vector<std::string> breakPageLines(const std::string& text, const Font& font, int width) {
    QPicture device;
    QTextLayout layout(fromWindows1252(text), pageFont(font, device), &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::string> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.push_back(text.substr(static_cast<std::size_t>(line.textStart()),
                                    static_cast<std::size_t>(line.textLength())));
    }
    layout.endLayout();
    if (lines.empty()) lines.emplace_back();
    return lines;
}

int pageLineHeight(const Font& font) {
    QPicture device;
    return static_cast<int>(
        std::ceil(QFontMetricsF(pageFont(font, device), &device).lineSpacing()));
}

}  // namespace rt::qt
