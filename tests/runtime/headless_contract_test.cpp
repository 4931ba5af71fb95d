// The window systems' common contract on the headless window system: its script plays the user,
// and time passes only when the test says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "tests/runtime/window_system_contract.h"

namespace rt::contract {
namespace {

using headless::HeadlessWindow;

class HeadlessDriver : public WindowSystemDriver {
public:
    WindowSystem& system() override { return m_system; }
    WindowPeer* find(std::string_view label) override { return m_system.find(label); }
    void drive(Scheduler& scheduler) override { m_scheduler = &scheduler; }
    void settle() override {
        if (m_scheduler) m_scheduler->runReady();
    }
    void wait(int hundredths) override { m_system.advance(hundredths); }
    void show(WindowPeer&) override {}
    bool takesInput(WindowPeer& window) override {
        return !as(window).blocked() && !as(window).destroyed();
    }

    // Input the script refuses is input the user cannot give: it changes nothing, as on
    // screen, so the answers are not needed.
    void type(WindowPeer& window, int field, const std::string& text) override {
        static_cast<void>(as(window).type(field, text));
    }
    void pressKey(WindowPeer& window, int field, int key) override {
        static_cast<void>(as(window).pressKey(field, key));
    }
    void clickMouse(WindowPeer& window, int field, int button, int item) override {
        static_cast<void>(as(window).clickMouse(field, button, item));
    }
    void closeBox(WindowPeer& window) override { static_cast<void>(as(window).closeBox()); }
    void resize(WindowPeer& window, int width, int height) override {
        static_cast<void>(as(window).resize(width, height));
    }
    void answerMessage(int button) override { m_system.answerMessage(button); }

private:
    static HeadlessWindow& as(WindowPeer& window) { return static_cast<HeadlessWindow&>(window); }

    headless::HeadlessWindowSystem m_system;
    Scheduler* m_scheduler = nullptr;
};

// Values are kept as given: the headless window has no pictures to show them through.
const Backend kHeadless{"Headless", {.showsThroughPictures = false, .unitSlack = 0}, [] {
                            return std::make_unique<HeadlessDriver>();
                        }};

INSTANTIATE_TEST_SUITE_P(Headless, WindowSystemContract, testing::Values(&kHeadless), backendName);

}  // namespace
}  // namespace rt::contract
