// SessionEnd: the ways the system asks the program to end, as one call on the event loop.
//
// SIGTERM and SIGHUP are caught by a handler that only writes a byte into a pipe, the one
// thing it can safely do; a socket notifier reads the pipe on the event loop and calls onEnd.
// The session manager's commit request calls onEnd too and is accepted as it comes: it is
// never cancelled and asks the user nothing, since the procedures save what they hold as
// they close.
//
// Invariants: at most one SessionEnd exists at a time (signal handlers belong to the whole
// process); its destructor puts the handlers it replaced back before the pipe closes. When no
// pipe can be made the signals keep the handlers they had.
#pragma once

#include <signal.h>

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace rt::qt {

class SessionEnd : public QObject {
public:
    // Requires a QGuiApplication.
    explicit SessionEnd(std::function<void()> onEnd);
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;
    ~SessionEnd() override;

private:
    void catchSignals();
    void readSignals();

    std::function<void()> m_onEnd;
    int m_pipe[2] = {-1, -1};  // read end, write end
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previousTerminate {};
    struct sigaction m_previousHangUp {};
};

}  // namespace rt::qt
