#include "tests/browse/user_list.h"

#include "base/procedure_call.h"
#include "base/text_field.h"
#include "browse/user_lists.h"
#include "data/data_dictionary.h"
#include "runtime/program.h"
#include "vtx/driver.h"

namespace browse::test {

namespace {

namespace us = travoken::users;

// Inserts, changes or deletes the record in the buffer, as a record form would.
rt::Task<void> ScriptedForm(rt::ThreadContext& context, FormScript* form) {
    app::ProcedureCall call(context);
    form->requests.push_back(call.request());
    if (!form->completes) co_return;
    vtx::TableHandle& users = app::table(context, app::DataFile::Users);
    if (call.request() != rt::CallDelete)
        app::textField(context, app::DataFile::Users, us::kName).set(form->name);
    vtx::ErrorCode error = vtx::kOk;
    switch (call.request()) {
        case rt::CallInsert:
            error = users.add();
            break;
        case rt::CallChange:
            error = users.put();
            break;
        default:
            error = users.removeRow();
            break;
    }
    if (error == vtx::kOk) call.respond(rt::CallCompleted);
}

class UserList : public BrowseEngine {
public:
    UserList(rt::ThreadContext& context, FormScript* form)
        : BrowseEngine(context, userBrowseLayout([form](rt::ThreadContext& c) {
                           return ScriptedForm(c, form);
                       })) {}
};

}  // namespace

rt::Task<void> RunUserList(rt::ThreadContext& context, FormScript* form) {
    UserList list(context, form);
    co_await list.run();
}

}  // namespace browse::test
