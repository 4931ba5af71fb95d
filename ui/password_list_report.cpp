// A page header with the user's name, the title and the ruled column captions, a detail band of
// four ruled columns whose last holds the password above the notes, and a footer with the page
// number. The twins differ only in the title and in how low "Notes" and the notes stand. Every
// value prints whole (a paper copy is a backup): the password through @s30, its field's size,
// and a row grows to hold its wrapped values and all of its notes.
//
//   band         at (x, y)      width x height
//   page header  (1000, 1000)   6000 x 719
//   detail       flows in the page area (1000, 1720), 6000 x 7281;  6000 x 458 each
//   page footer  (1000, 9000)   6000 x 219
#include "ui/password_list_report.h"

#include "ui/description_builder.h"
#include "ui/window_styles.h"

namespace ui {

using enum rt::ControlKind;
namespace field = password_list_report;

namespace {

// The three vertical rules between the columns, 460 long from `top`.
void addColumnRules(DescriptionBuilder& b, int band, int top) {
    for (int x : {1500, 3000, 4500})
        b.add(band, Line, 0).at(x, top, 0, 460);
}

}  // namespace

const char* passwordListTitle(ReportOrder order) {
    switch (order) {
        case ReportOrder::Service:
            return "Passwords by Service";
        case ReportOrder::Url:
            return "Passwords by URL";
        case ReportOrder::Name:
            return "Passwords by Name";
    }
    return "";
}

rt::WindowDescription passwordListReport(ReportOrder order) {
    const bool service = order == ReportOrder::Service;
    rt::WindowDescription report;
    report.label = reportLabel(order, "REPORT");
    report.kind = rt::WindowKind::Report;
    report.x = 1000;
    report.y = 1720;
    report.width = 6000;
    report.height = 7281;
    report.font = arial(10);

    DescriptionBuilder b(report);
    const int header = b.add(PageHeader, 0).at(1000, 1000, 6000, 719).index();
    b.add(header, String, 0, passwordListTitle(order))
        .at(0, 20, 6000, 220)
        .align(rt::Align::Centred)
        .font({"", 0, kBoldWeight, {}});
    // Whose list it is, left of the centred title on every page.
    b.add(header, String, 0, "User:").at(0, 20, 450, 220);
    b.add(header, String, 0).at(450, 20, 1550, 220).bind("U_:Name", 30);
    b.add(header, Box, 0).at(0, 260, 6000, 460);
    addColumnRules(b, header, 260);
    b.add(header, String, 0, "Service").at(50, 310, 1400, 170).transparent();
    b.add(header, String, 0, "URL").at(1550, 310, 1400, 170).transparent();
    b.add(header, String, 0, "Name").at(3050, 310, 1400, 170).transparent();
    b.add(header, String, 0, "Password").at(4550, 310, 1400, 170).transparent();
    b.add(header, String, 0, "Notes").at(4552, service ? 500 : 490, 1400, 170).transparent();

    const int detail = b.add(Detail, field::Detail).at(0, 0, 6000, 458).index();
    addColumnRules(b, detail, 0);
    b.add(detail, String, field::Service)
        .at(50, 50, 1400, 170)
        .bind("P_:Service", 30)
        .picture("@s30");
    b.add(detail, String, field::Url).at(1550, 50, 1400, 170).bind("P_:URL", 90).picture("@s90");
    b.add(detail, String, field::Name).at(3050, 50, 1400, 170).bind("P_:Name", 30).picture("@s30");
    b.add(detail, String, field::Password)
        .at(4550, 50, 1400, 170)
        .bind("P_:Password", 30)
        .picture("@s30");
    b.add(detail, Text, field::Notes)
        .at(4552, service ? 250 : 229, 1400, 170)
        .bind("P_:Notes", 10000);
    b.add(detail, Line, 0).at(50, 460, 5900, 0);

    const int footer = b.add(PageFooter, 0).at(1000, 9000, 6000, 219).index();
    b.add(footer, String, field::PageNumber)
        .at(5250, 30, 700, 135)
        .picture("@pPage <<<#p")
        .font(arial(8, kNormalWeight))
        .pageNumber();
    return report;
}

}  // namespace ui
