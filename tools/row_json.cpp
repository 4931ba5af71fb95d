// Formatting decoded row values as JSON.
#include "tools/row_json.h"

#include <cstdio>

#include "tools/field_value.h"

namespace vtx::tool {

namespace {

// Escapes a UTF-8 text as a JSON string.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += ch;
        } else if (b < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + '"';
}

std::string json(const FieldValue& value) {
    return value.kind == FieldValue::Kind::Number ? value.text : jsonString(value.text);
}

std::string fieldJson(const FieldDescriptor& field, std::string_view image) {
    const std::vector<FieldValue> values = decodeField(field, image);
    if (values.empty()) return "null";
    if (field.elementCount <= 1) return json(values.front());
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        list.append(i != 0 ? "," : "").append(json(values[i]));
    return list + ']';
}

}  // namespace

std::string rowToJson(const TableDescriptors& descriptors, std::uint32_t record, const Row& row) {
    std::string line = "{\"record\":" + std::to_string(record);
    for (const FieldDescriptor& field : descriptors.fields) {
        if (field.type() == FieldType::Group) continue;
        const std::string name = field.name.value_or("FIELD" + std::to_string(field.number));
        line += ',' + jsonString(name) + ':' + fieldJson(field, row.image);
    }
    for (std::size_t m = 0; m < descriptors.memos.size() && m < row.memos.size(); ++m) {
        const MemoDescriptor& memo = descriptors.memos[m];
        const std::string name = memo.name.value_or("MEMO" + std::to_string(m));
        line += ',' + jsonString(name) + ':' + json(decodeMemo(memo, row.memos[m]));
    }
    return line + '}';
}

}  // namespace vtx::tool
