#include "shell/about.h"

#include <filesystem>

#include "base/data_files.h"
#include "base/decimal_field.h"
#include "base/file_use.h"
#include "base/procedure_call.h"
#include "base/text_field.h"
#include "base/window_steps.h"
#include "browse/tip_list.h"
#include "runtime/ini_file.h"
#include "runtime/thread_context.h"
#include "runtime/user_ini_path.h"
#include "runtime/window.h"
#include "runtime/window_place.h"
#include "shell/tip_ring.h"
#include "ui/about_window.h"

namespace app {

namespace {

namespace field = ui::about;
constexpr const char* kPlacementSection = "About";
constexpr const char* kTipSection = "TipOfDay";
constexpr const char* kShowTip = "ShowTip";

}  // namespace

rt::Task<void> About(rt::ThreadContext& context) {
    const std::filesystem::path iniFile = rt::userIniPath();
    {
        rt::IniFile ini(iniFile);
        ini.load();
        if (DecimalField::numberIn(ini.value(kTipSection, kShowTip, "1")) == 0) co_return;
    }
    ProcedureCall call(context);
    FileUse use(context, {DataFile::Tips});
    const bool filesOpen = co_await use.open();
    if (!filesOpen) co_return;
    clearRecord(context, DataFile::Tips);
    vtx::Row& tip = table(context, DataFile::Tips).buffer();

    rt::Window window(context, ui::aboutWindow(), {memoBinding(tip, travoken::tips::kTipDesc)});
    rt::RestoreWindowPlace(window, iniFile, kPlacementSection);
    TipRing ring(context, iniFile);
    ring.start();
    auto enablePaging = [&] {
        window.enable(field::Previous, !ring.atFirst());
        window.enable(field::Next, !ring.atEnd());
    };
    enablePaging();

    while (rt::Event ev = co_await window.accept()) {
        if (ev.kind == rt::EventKind::CloseWindow || ev.kind == rt::EventKind::CloseDown) break;
        if (commonWindowStep(context, window, ev, field::Ok)) continue;
        if (ev.kind != rt::EventKind::Accepted) continue;
        switch (ev.field) {
            case field::Ok:
                window.post(rt::EventKind::CloseWindow);
                break;
            case field::Next:
            case field::Previous:
                if (ev.field == field::Next)
                    ring.next();
                else
                    ring.previous();
                enablePaging();
                window.display();
                break;
            case field::AddTips:
                co_await browse::BrowseTips(context);
                ring.resume();
                refresh(window);
                break;
            default:
                break;
        }
    }

    use.release();
    if (window.isOpen()) rt::SaveWindowPlace(window, iniFile, kPlacementSection);
    window.close();
    call.respond(rt::CallCompleted);
    rt::IniFile ini(iniFile);
    ini.load();
    if (ini.setValue(kTipSection, kShowTip, "1")) ini.save();
}

}  // namespace app
