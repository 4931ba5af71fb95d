// A Turkish character-type locale for the duration of a test: the C library then upper-cases
// 'i' to something other than 'I', as a program that takes its locale from the user's
// settings (Qt does) may find. When the system has no such locale, one is compiled with
// localedef into a temporary folder; without localedef or its sources, active() is false.
#pragma once

#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace vtx::test {

class TurkishLocale {
public:
    TurkishLocale() : m_saved(std::setlocale(LC_CTYPE, nullptr)) {
        if (take("tr_TR.UTF-8") || take("tr_TR.ISO-8859-9")) return;
        const std::string compiled = m_dir.file("tr_TR.ISO-8859-9");
        try {
            ChildProcess localedef("/usr/bin/localedef",
                                   {"-i", "tr_TR", "-f", "ISO-8859-9", compiled},
                                   m_dir.file("localedef.log"));
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            if (localedef.waitUntil(deadline) != 0) return;
        } catch (const std::exception&) {
            return;
        }
        ::setenv("LOCPATH", m_dir.path().c_str(), 1);
        m_locpathSet = true;
        take("tr_TR.ISO-8859-9");
    }

    ~TurkishLocale() {
        std::setlocale(LC_CTYPE, m_saved.c_str());
        if (m_locpathSet) ::unsetenv("LOCPATH");
    }

    TurkishLocale(const TurkishLocale&) = delete;
    TurkishLocale& operator=(const TurkishLocale&) = delete;

    // Whether the locale is in force and folds 'i' otherwise than ASCII does.
    bool active() const { return m_active; }

private:
    bool take(const char* name) {
        m_active = std::setlocale(LC_CTYPE, name) != nullptr && std::toupper('i') != 'I';
        return m_active;
    }

    std::string m_saved;
    TempDir m_dir;
    bool m_locpathSet = false;
    bool m_active = false;
};

}  // namespace vtx::test
