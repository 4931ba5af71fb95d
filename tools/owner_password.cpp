// Where the owner password comes from, and the prompt without echo.
#include "tools/owner_password.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "text/windows1252.h"

namespace vtx::tool {

OwnerPassword::OwnerPassword(std::optional<std::string> given, Prompt prompt)
    : m_prompt(std::move(prompt)), m_mayAsk(!given || given->empty()) {
    if (given) take(*given);
}

void OwnerPassword::take(const std::string& utf8) {
    const txt::Windows1252Text converted = txt::windows1252FromUtf8(utf8);
    m_bytes = converted.ok() ? converted.bytes : std::string();
    m_fault =
        converted.ok() ? std::string() : "the owner password: " + txt::describeFault(converted);
}

bool OwnerPassword::askAgain() {
    if (!m_mayAsk || !m_prompt) return false;
    m_mayAsk = false;
    const std::optional<std::string> typed = m_prompt();
    if (!typed || typed->empty()) return false;
    take(*typed);
    return true;
}

std::optional<std::string> promptOnTerminal() {
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return std::nullopt;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::cerr << "Owner password: " << std::flush;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::string typed;
    const bool read = static_cast<bool>(std::getline(std::cin, typed));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << '\n';
    if (!read) return std::nullopt;
    return typed;
}

}  // namespace vtx::tool
