// A headless window system that also keeps every text a procedure sets on a window, in order,
// so that a test sees texts the window shows only until the same step replaces them or closes
// the window. Otherwise it is the headless window system: the test plays the user through the
// headless windows as usual.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_window_system.h"
#include "runtime/window_peer.h"

namespace app::test {

class RecordingWindowSystem : public rt::headless::HeadlessWindowSystem {
public:
    std::unique_ptr<rt::WindowPeer> open(const rt::WindowDescription& description,
                                         std::vector<rt::Binding> bindings, rt::WindowPeer* owner,
                                         rt::EventQueue& events) override {
        if (auto* recorder = dynamic_cast<Recorder*>(owner)) owner = recorder->peer();
        std::unique_ptr<rt::WindowPeer> peer =
            HeadlessWindowSystem::open(description, std::move(bindings), owner, events);
        return std::make_unique<Recorder>(std::move(peer), m_texts[description.label]);
    }

    // The texts set on a field of the windows with this label (field 0: the title), oldest
    // first.
    std::vector<std::string> texts(const std::string& label, int field) const {
        const auto window = m_texts.find(label);
        if (window == m_texts.end()) return {};
        const auto found = window->second.find(field);
        return found == window->second.end() ? std::vector<std::string>() : found->second;
    }

private:
    using Texts = std::map<int, std::vector<std::string>>;

    // Passes every call on to the headless window, noting the texts set.
    class Recorder : public rt::WindowPeer {
    public:
        Recorder(std::unique_ptr<rt::WindowPeer> peer, Texts& texts)
            : m_peer(std::move(peer)), m_texts(texts) {}

        void setText(int field, const std::string& text) override {
            m_texts[field].push_back(text);
            m_peer->setText(field, text);
        }

        void display(int field) override { m_peer->display(field); }
        void change(int field, const std::string& value) override { m_peer->change(field, value); }
        std::string contents(int field) const override { return m_peer->contents(field); }
        void update(int field) override { m_peer->update(field); }
        void select(int field) override { m_peer->select(field); }
        int focus() const override { return m_peer->focus(); }
        void setEnabled(int field, bool on) override { m_peer->setEnabled(field, on); }
        bool enabled(int field) const override { return m_peer->enabled(field); }
        void setHidden(int field, bool on) override { m_peer->setHidden(field, on); }
        bool hidden(int field) const override { return m_peer->hidden(field); }
        rt::Rect geometry(int field) const override { return m_peer->geometry(field); }
        void setGeometry(int field, rt::Rect rect) override { m_peer->setGeometry(field, rect); }
        void setTimer(int hundredths) override { m_peer->setTimer(hundredths); }
        void addAlertKey(int field, int key) override { m_peer->addAlertKey(field, key); }
        rt::ListPeer& list(int field) override { return m_peer->list(field); }
        void createControl(const rt::ControlDescription& c) override { m_peer->createControl(c); }
        void destroyControl(int field) override { m_peer->destroyControl(field); }
        rt::Size imageSize(int field) const override { return m_peer->imageSize(field); }
        void setImageSize(int field, rt::Size size) override { m_peer->setImageSize(field, size); }
        void setScrollBars(int field, bool horizontal, bool vertical) override {
            m_peer->setScrollBars(field, horizontal, vertical);
        }
        void setStatusText(int section, const std::string& text) override {
            m_peer->setStatusText(section, text);
        }
        std::string statusText(int section) const override { return m_peer->statusText(section); }
        void setRange(int field, int low, int high) override { m_peer->setRange(field, low, high); }
        void setMinimumWidth(int width) override { m_peer->setMinimumWidth(width); }
        rt::Rect rect() const override { return m_peer->rect(); }
        void setRect(const rt::Rect& rect) override { m_peer->setRect(rect); }
        rt::Rect normalRect() const override { return m_peer->normalRect(); }
        bool isMaximised() const override { return m_peer->isMaximised(); }
        void setMaximised(bool on) override { m_peer->setMaximised(on); }
        bool isMinimised() const override { return m_peer->isMinimised(); }
        bool isResizable() const override { return m_peer->isResizable(); }

        rt::WindowPeer* peer() const { return m_peer.get(); }

    private:
        std::unique_ptr<rt::WindowPeer> m_peer;
        Texts& m_texts;
    };

    std::map<std::string, Texts> m_texts;
};

}  // namespace app::test
