#include "base/starter_tips.h"

#include "base/data_files.h"
#include "base/record_field.h"

namespace app {

namespace tp = travoken::tips;

const std::vector<std::string_view>& starterTips() {
    static const std::vector<std::string_view> tips = {
        "To copy a password without showing it, highlight the entry in the password list and "
        "press the password's copy button, or right-click the entry. The password goes to the "
        "clipboard marked as a secret, so clipboard managers keep it out of their history.",
        "A login name copied from a web page or an e-mail often brings stray spaces, tabs or line "
        "breaks along. Choose Edit, Filter Clipboard Contents before you paste it: the clipboard "
        "keeps only letters, digits, punctuation and single spaces.",
        "To print a user's list, choose File, Print and then by Service, by URL or by Name. The "
        "pages show in a preview first, where you can look them over before they go to the "
        "printer.",
        "To change a user's login password, choose File, Moravent User Setup, highlight the user "
        "and press Change. Travoken asks for the current password first; then type the new one "
        "twice and press OK.",
        "A user whose password is Pass Omitted opens the password list without a login prompt. "
        "Use it only on a computer that nobody else can reach.",
        "In the password list, type the first letter of a service to jump to it. The tabs sort "
        "the list by service, by URL or by login name.",
        "Press Add Your Own Tips in this window to write tips of your own. Everyone who uses "
        "Travoken from this folder sees them here.",
    };
    return tips;
}

void addStarterTips(rt::ThreadContext& context) {
    vtx::TableHandle& tips = table(context, DataFile::Tips);
    const vtx::Row kept = tips.buffer();
    int number = 0;
    for (const std::string_view tip : starterTips()) {
        clearRecord(context, DataFile::Tips);
        decimalField(context, DataFile::Tips, tp::kTipId).set(++number);
        tips.buffer().memos.at(tp::kTipDesc) = tip;
        static_cast<void>(tips.add());
    }
    tips.buffer() = kept;
}

}  // namespace app
