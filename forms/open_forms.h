// OpenForms: the record forms whose windows are open anywhere in the program, so that an Exit
// the user asks for can first tell them what it would throw away. One per program; each form
// is listed from the moment its window opens until it closes.
//
//   RecordForm::run  -- OpenForms::Listing (its window open) --> unsaved() from the frame
//
// A form holds changes when its record differs from what it was as the window opened, the
// text of the control being typed into included.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rt {
class ThreadContext;
}

namespace forms {

class OpenForms {
public:
    struct Form {
        std::string title;
        std::function<bool()> holdsChanges;
    };

    // Lists a form for as long as it lives.
    class Listing {
    public:
        Listing(rt::ThreadContext& context, Form form);
        ~Listing();
        Listing(const Listing&) = delete;
        Listing& operator=(const Listing&) = delete;

    private:
        OpenForms& m_forms;
        Form m_form;
    };

    // The titles of the open forms that hold changes, in the order they opened.
    std::vector<std::string> unsaved() const;

private:
    std::vector<const Form*> m_forms;
};

OpenForms& openForms(rt::ThreadContext& context);

}  // namespace forms
