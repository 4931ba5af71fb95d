#include "base/record_field.h"

#include "base/text_field.h"

namespace app {

namespace {

const vtx::FieldDeclaration& declared(rt::ThreadContext& context, DataFile file, int number) {
    return dataFiles(context).declaration(file).fields.at(static_cast<std::size_t>(number) + 1);
}

}  // namespace

bool isNumberField(rt::ThreadContext& context, DataFile file, int number) {
    return declared(context, file, number).typeCode ==
           static_cast<std::uint8_t>(vtx::FieldType::PackedDecimal);
}

DecimalField decimalField(rt::ThreadContext& context, DataFile file, int number) {
    return DecimalField(table(context, file).buffer(), declared(context, file, number));
}

std::string fieldText(rt::ThreadContext& context, DataFile file, int number) {
    if (isNumberField(context, file, number)) return decimalField(context, file, number).text();
    return textField(context, file, number).value();
}

void setFieldText(rt::ThreadContext& context, DataFile file, int number, std::string_view text) {
    if (isNumberField(context, file, number))
        decimalField(context, file, number).setText(text);
    else
        textField(context, file, number).set(text);
}

}  // namespace app
