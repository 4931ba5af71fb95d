// How a filter reaches the values of the names it uses. A filter looks each name up once,
// when its text is set, and keeps the value source it got; evaluating it then reads every
// source again, so it always sees the record buffer and the variables as they are now.
//
// Names are matched without regard to case ("P_:User" finds the field declared "P_:USER").
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "vtx/declaration.h"
#include "vtx/row.h"

namespace rt {

// A name's value at the moment of the call; the view stays valid until its holder changes.
using FilterValue = std::function<std::string_view()>;

// The value source of a name, none when the scope does not hold the name.
using NameScope = std::function<std::optional<FilterValue>(std::string_view name)>;

// The text fields (fixed, zero-terminated and length-prefixed strings and groups, not arrays)
// and the text memos of a record buffer, by their declared names. Numbers, arrays and blobs
// are not found. The declaration and the buffer must outlive the scope; a buffer whose image
// is shorter than the declaration's record gives the bytes it has.
NameScope recordScope(const vtx::Declaration& declaration, const vtx::Row& buffer);

// Looks a name up in first, then in then; either may be empty.
NameScope chainScopes(NameScope first, NameScope then);

}  // namespace rt
