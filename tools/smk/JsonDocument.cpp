#include "tools/smk/JsonDocument.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "tools/smk/JsonSyntaxError.h"
#include "tools/smk/JsonTokens.h"
#include "tools/smk/SmkError.h"

namespace {

using nlohmann::json;

// Builds the document from the parser's events and keeps one set of keys per
// open object, so that a repeated key costs one lookup. (The parser's
// callback interface hands over each finished object again, which made a
// long array quadratic.)
class DocumentBuilder {
public:
    DocumentBuilder(std::string_view text, const JsonStringTable& strings) : m_text(text), m_strings(strings) {}

    json& Document() { return m_document; }
    const std::string& Error() const { return m_error; }

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    // The parser hands on numbers without a minus sign as unsigned, so the
    // integer 0 here is the number -0, which has lost its sign; as a double
    // field's value it means -0.0 (integer fields take -0.0 as 0).
    bool number_integer(json::number_integer_t value) { return value == 0 ? Add(-0.0) : Add(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Add(value); }
    bool number_float(json::number_float_t value, const std::string&) { return Add(value); }
    bool string(std::string& value) { return Add(std::move(value)); }
    bool binary(json::binary_t&) { return false; } // JSON text has none

    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& name)
    {
        if (!m_keysSeen.back().insert(name).second) {
            m_error = "the key " + ShortJsonString(m_strings.Value(name)) + " appears twice in one object";
            return false;
        }
        m_key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e)
    {
        m_error = DescribeJsonSyntaxError(m_text, position, token, e.what());
        return false;
    }

private:
    // Places the value in the open array, under the last key, or as the document.
    bool Add(json value)
    {
        Place(std::move(value));
        return true;
    }

    json& Place(json value)
    {
        if (m_open.empty()) return m_document = std::move(value);
        json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return parent.back();
        }
        return parent[m_key] = std::move(value);
    }

    bool Open(json container)
    {
        const bool isObject = container.is_object();
        m_open.push_back(&Place(std::move(container)));
        if (isObject) m_keysSeen.emplace_back();
        return true;
    }

    bool Close()
    {
        if (m_open.back()->is_object()) m_keysSeen.pop_back();
        m_open.pop_back();
        return true;
    }

    std::string_view m_text;
    const JsonStringTable& m_strings;
    json m_document;
    std::vector<json*> m_open;                               // the arrays and objects not yet closed, innermost last
    std::vector<std::unordered_set<std::string>> m_keysSeen; // one per open object
    std::string m_key;
    std::string m_error;
};

} // namespace

json ParseJsonDocument(std::string_view text, const JsonStringTable& strings)
{
    DocumentBuilder builder(text, strings);
    if (!json::sax_parse(text, &builder)) throw SmkError(builder.Error());
    return std::move(builder.Document());
}
