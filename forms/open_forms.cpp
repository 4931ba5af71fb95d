#include "forms/open_forms.h"

#include <algorithm>
#include <memory>

#include "runtime/runtime.h"
#include "runtime/thread_context.h"

namespace forms {

OpenForms::Listing::Listing(rt::ThreadContext& context, Form form)
    : m_forms(openForms(context)), m_form(std::move(form)) {
    m_forms.m_forms.push_back(&m_form);
}

OpenForms::Listing::~Listing() {
    std::erase(m_forms.m_forms, &m_form);
}

std::vector<std::string> OpenForms::unsaved() const {
    std::vector<std::string> titles;
    for (const Form* form : m_forms)
        if (form->holdsChanges()) titles.push_back(form->title);
    return titles;
}

OpenForms& openForms(rt::ThreadContext& context) {
    return context.runtime().values().findOrMake<OpenForms>(
        [] { return std::make_unique<OpenForms>(); });
}

}  // namespace forms
