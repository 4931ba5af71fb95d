#include "shell/tip_ring.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/data_files.h"
#include "base/record_field.h"
#include "runtime/ini_file.h"
#include "runtime/picture.h"
#include "runtime/picture_format.h"
#include "vtx/driver.h"

namespace app {

namespace {

constexpr const char* kSection = "TipOfDay";
constexpr std::uint8_t kKey = travoken::tips::kKeyTipId;

// A tip number as the INI file keeps it: in ten digit positions, left-justified.
std::string iniNumber(std::int64_t number) {
    static const rt::Picture picture = rt::parsePicture("@N_10").value();
    const std::string shown = rt::formatNumber(picture, number);
    return shown.substr(std::min(shown.find_first_not_of(' '), shown.size()));
}

}  // namespace

vtx::TableHandle& TipRing::tips() {
    return table(m_context, DataFile::Tips);
}

DecimalField TipRing::number() {
    return decimalField(m_context, DataFile::Tips, travoken::tips::kTipId);
}

void TipRing::start() {
    rt::IniFile ini(m_iniFile);
    ini.load();
    const std::int64_t first = DecimalField::numberIn(ini.value(kSection, "FirstTip", "1"));
    vtx::ErrorCode error = vtx::kOk;
    if (first > 1) {
        number().set(first);
        error = tips().startAtKeyValue(kKey);
        m_atFirst = false;
    } else {
        error = tips().startOfKey(kKey);
        m_atFirst = true;
    }
    if (error == vtx::kOk) error = tips().next();
    if (error != vtx::kOk) {
        error = tips().startOfKey(kKey);
        if (error == vtx::kOk) error = tips().next();
        m_atFirst = true;
    }
    m_atEnd = error != vtx::kOk;
    remember();
}

void TipRing::next() {
    if (readRound(true) != vtx::kOk) {
        m_atFirst = true;
        return;
    }
    m_atFirst = false;
    remember();
}

void TipRing::previous() {
    if (readRound(false) != vtx::kOk) {
        m_atFirst = true;
        return;
    }
    m_atEnd = false;
    remember();
}

void TipRing::resume() {
    if (tips().startAtKeyValue(kKey) == vtx::kOk) static_cast<void>(tips().next());
}

vtx::ErrorCode TipRing::readRound(bool forward) {
    vtx::ErrorCode error = forward ? tips().next() : tips().previous();
    if (error != vtx::kRecordNotAvailable) return error;
    error = tips().startOfKey(kKey);
    if (error != vtx::kOk) return error;
    return forward ? tips().next() : tips().previous();
}

void TipRing::remember() {
    rt::IniFile ini(m_iniFile);
    ini.load();
    if (ini.setValue(kSection, "FirstTip", iniNumber(number().value() + 1))) ini.save();
}

}  // namespace app
