/*
 * Builds a StoredFixture from JSON text, strictly: every key must be known, each required key
 * present, and each value of the right type and range. Otherwise SmkError names the place, such as
 * components[2].levels[0]. Strings are set aside in a JsonStringTable before parsing, and Reader
 * maps each parsed string back through it to a CString. Reader holds only a reference to that
 * table, so it must not outlive the local in FixtureFromJson.
 */
#include "tools/smk/FixtureFromJson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/smk/JsonDocument.h"
#include "tools/smk/JsonStrings.h"
#include "tools/smk/JsonTokens.h"
#include "tools/smk/SmkError.h"

namespace {

using nlohmann::json;

// Only "version" is optional in the document, as passed to CheckKeys; every component key is
// required.
const std::vector<std::string_view> kFixtureKeys = {"version",       "name",     "partName", "reserved",  "zOffset",
                                                    "zOffsetLocked", "rangeMin", "rangeMax", "components"};
const std::vector<std::string_view> kComponentKeys = {"name", "placement", "x", "y", "levels"};

class Reader {
public:
    explicit Reader(const JsonStringTable& strings) : m_strings(strings) {}

    StoredFixture ReadFixture(const json& document) const
    {
        if (!document.is_object()) throw SmkError("the document must be a JSON object, not " + Describe(document));
        // Keys are checked before any operator[] below, because operator[] on a const json needs
        // the key to exist.
        CheckKeys(document, kFixtureKeys, "", "version");

        StoredFixture stored;
        Fixture& fixture = stored.fixture;
        // A document without version leaves stored.version at its default.
        if (document.contains("version")) stored.version = Int32(document["version"], "version");
        fixture.name = String(document["name"], "name");
        fixture.partName = String(document["partName"], "partName");
        fixture.reserved = Int32(document["reserved"], "reserved");
        fixture.zOffset = Double(document["zOffset"], "zOffset");
        fixture.zOffsetLocked = Bool(document["zOffsetLocked"], "zOffsetLocked");
        fixture.rangeMin = Double(document["rangeMin"], "rangeMin");
        fixture.rangeMax = Double(document["rangeMax"], "rangeMax");

        const json& components = document["components"];
        if (!components.is_array()) throw SmkError("components: must be an array, not " + Describe(components));
        // The index goes into each location, so a message points at one component.
        for (std::size_t i = 0; i < components.size(); ++i) {
            stored.components.push_back(ReadComponent(components[i], "components[" + std::to_string(i) + "]"));
        }
        return stored;
    }

private:
    Component ReadComponent(const json& object, const std::string& where) const
    {
        if (!object.is_object()) throw SmkError(where + ": must be an object, not " + Describe(object));
        CheckKeys(object, kComponentKeys, where, "");

        Component component;
        component.name = String(object["name"], where + ".name");
        component.placement = Int32(object["placement"], where + ".placement");
        component.x = Double(object["x"], where + ".x");
        component.y = Double(object["y"], where + ".y");
        const json& levels = object["levels"];
        if (!levels.is_array()) throw SmkError(where + ".levels: must be an array, not " + Describe(levels));
        for (std::size_t i = 0; i < levels.size(); ++i)
            component.levels.push_back(Int32(levels[i], where + ".levels[" + std::to_string(i) + "]"));
        return component;
    }

    // where: the object's own key, empty for the document.
    void CheckKeys(const json& object, const std::vector<std::string_view>& keys, const std::string& where,
                   std::string_view optionalKey) const
    {
        const std::string prefix = where.empty() ? "" : where + ": ";
        // Unknown keys are looked for before missing ones, and the first of either stops the read.
        for (const auto& [key, value] : object.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                throw SmkError(prefix + "unknown key " + Quoted(key));
        }
        for (std::string_view key : keys) {
            if (key != optionalKey && !object.contains(key))
                throw SmkError(prefix + "missing key \"" + std::string(key) + "\"");
        }
    }

    CString String(const json& value, const std::string& where) const
    {
        if (!value.is_string()) throw SmkError(where + ": must be a string, not " + Describe(value));
        return m_strings.Value(value.get_ref<const std::string&>());
    }

    std::int32_t Int32(const json& value, const std::string& where) const
    {
        constexpr auto low = std::numeric_limits<std::int32_t>::min();
        constexpr auto high = std::numeric_limits<std::int32_t>::max();
        bool fits = false;
        if (value.is_number_unsigned()) {
            // An unsigned value fits only up to 2147483647; for example, 3000000000 is refused.
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high);
        } else if (value.is_number_integer()) {
            auto number = value.get<std::int64_t>();
            fits = number >= low && number <= high;
        } else if (value.is_number_float() && value.get<double>() == 0.0 && std::signbit(value.get<double>())) {
            return 0; // the number -0, handed on as -0.0
        }
        if (!fits)
            throw SmkError(where + ": must be an integer from " + std::to_string(low) + " to " + std::to_string(high) +
                           ", not " + Describe(value));
        // Both integer kinds read back through int64, which holds every value that passed.
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }

    double Double(const json& value, const std::string& where) const
    {
        // Any JSON number, integer or not, is taken as a double.
        if (value.is_number()) return value.get<double>();
        if (value.is_string()) {
            // The strings listed in the error below stand for the values that JSON numbers cannot
            // hold.
            if (auto special = DoubleFromJsonString(value.get_ref<const std::string&>())) return *special;
        }
        throw SmkError(where + ": must be a number, \"NaN\", \"Infinity\" or \"-Infinity\", not " + Describe(value));
    }

    bool Bool(const json& value, const std::string& where) const
    {
        if (!value.is_boolean()) throw SmkError(where + ": must be true or false, not " + Describe(value));
        return value.get<bool>();
    }

    // A string as JSON, cut short when it is long, for messages.
    std::string Quoted(const std::string& parsed) const { return ShortJsonString(m_strings.Value(parsed)); }

    std::string Describe(const json& value) const
    {
        switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case json::value_t::string: return "the string " + Quoted(value.get_ref<const std::string&>());
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        // Numbers are shown as the parser holds them, for example 2.5 or 3000000000.
        default: return value.dump(); // a number
        }
    }

    const JsonStringTable& m_strings;
};

} // namespace

StoredFixture FixtureFromJson(std::string_view text)
{
    JsonStringTable strings;
    // The text is set aside in strings first, and the table is handed to the parser too; Reader
    // then reads from that same table.
    json document = ParseJsonDocument(strings.SetAside(text), strings);
    return Reader(strings).ReadFixture(document);
}
