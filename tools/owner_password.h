// The owner password of enciphered data files, for one run of the tool. It comes from the
// first of: the --password option, the environment variable VTX_OWNER_PASSWORD, a prompt on
// the terminal. The prompt is asked only when a file does not open without it, at most
// once, and only when neither of the others gave a password. A file stored plain opens
// whatever password was given. There is no default, and the password is never printed.
//
// What is typed is UTF-8; the file's key is made from its Windows-1252 bytes.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vtx::tool {

inline constexpr const char* kPasswordVariable = "VTX_OWNER_PASSWORD";

class OwnerPassword {
public:
    // Returns what was typed, or none when there is no terminal to ask.
    using Prompt = std::function<std::optional<std::string>()>;

    // given: from the option or the environment; empty or none: not given.
    OwnerPassword(std::optional<std::string> given, Prompt prompt);

    // The Windows-1252 bytes to open files with; empty: none.
    const std::string& bytes() const { return m_bytes; }
    // Why the password cannot be used (a character outside Windows-1252); empty when it can.
    const std::string& fault() const { return m_fault; }

    // After a file did not open with bytes(): asks for a password when that is still
    // possible. True when there is a new one to try.
    bool askAgain();
    // The file turned out to be stored plain: no password from here on.
    void forget() { m_bytes.clear(); }

private:
    void take(const std::string& utf8);

    Prompt m_prompt;
    bool m_mayAsk;
    std::string m_bytes;
    std::string m_fault;
};

// Asks "Owner password: " on the terminal, reading the answer without echo; none when
// standard input is no terminal or ends.
std::optional<std::string> promptOnTerminal();

}  // namespace vtx::tool
