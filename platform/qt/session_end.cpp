// Catching the termination signals through a self-pipe, and the session manager's commit.
#include "platform/qt/session_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QtGlobal>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <utility>

namespace rt::qt {

namespace {

// The pipe's write end while a SessionEnd exists, -1 otherwise; read by the signal handler.
volatile sig_atomic_t g_signalPipe = -1;

// Async-signal-safe: one write, errno as it was. A full pipe already holds a wake-up.
void onSignal(int number) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = write(g_signalPipe, &byte, 1);
    errno = savedErrno;
}

}  // namespace

SessionEnd::SessionEnd(std::function<void()> onEnd) : m_onEnd(std::move(onEnd)) {
    assert(g_signalPipe < 0 && "one SessionEnd at a time");
    catchSignals();
    connect(
        qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { m_onEnd(); },
        Qt::DirectConnection);
}

SessionEnd::~SessionEnd() {
    if (!m_notifier) return;
    sigaction(SIGTERM, &m_previousTerminate, nullptr);
    sigaction(SIGHUP, &m_previousHangUp, nullptr);
    g_signalPipe = -1;
    m_notifier.reset();
    close(m_pipe[0]);
    close(m_pipe[1]);
}

void SessionEnd::catchSignals() {
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Travoken cannot catch SIGTERM and SIGHUP: %s", std::strerror(errno));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readSignals(); });
    g_signalPipe = m_pipe[1];

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &m_previousTerminate);
    sigaction(SIGHUP, &action, &m_previousHangUp);
}

void SessionEnd::readSignals() {
    char bytes[16];
    while (read(m_pipe[0], bytes, sizeof bytes) > 0) {
    }
    m_onEnd();
}

}  // namespace rt::qt
