// The fields of a thread's record buffer as text, whatever their type: a STRING field's value
// without its padding, a packed decimal's number in digits. The lists read and write their
// columns and key fields through these, so that one list engine serves text and number keys.
#pragma once

#include <string>
#include <string_view>

#include "base/data_files.h"
#include "base/decimal_field.h"

namespace app {

// Whether field `number` (from 0, as the data dictionary numbers them) holds a number.
bool isNumberField(rt::ThreadContext& context, DataFile file, int number);

std::string fieldText(rt::ThreadContext& context, DataFile file, int number);
void setFieldText(rt::ThreadContext& context, DataFile file, int number, std::string_view text);

// A packed decimal field of the thread's buffer.
DecimalField decimalField(rt::ThreadContext& context, DataFile file, int number);

}  // namespace app
