/*
 * Writes a StoredFixture as JSON text in one fixed layout. Top-level keys sit at two spaces, each
 * component object at four and its keys at six. Strings go through JsonString, doubles through
 * JsonDouble and integers through std::to_string. The version comes from the stored record; every
 * other top-level value comes from its fixture.
 */
#include "tools/smk/FixtureJson.h"

#include "tools/smk/JsonTokens.h"

namespace {

// Puts all levels on one line: {3, -1} becomes "[3, -1]" and no levels become "[]".
std::string Levels(const std::vector<std::int32_t>& levels)
{
    std::string out = "[";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i > 0) out += ", ";
        out += std::to_string(levels[i]);
    }
    return out + "]";
}

std::string ComponentToJson(const Component& component)
{
    return "    {\n"
           "      \"name\": " +
        JsonString(component.name) +
        ",\n"
        "      \"placement\": " +
        std::to_string(component.placement) +
        ",\n"
        "      \"x\": " +
        JsonDouble(component.x) +
        ",\n"
        "      \"y\": " +
        JsonDouble(component.y) +
        ",\n"
        "      \"levels\": " +
        Levels(component.levels) +
        "\n"
        "    }";
}

} // namespace

std::string FixtureToJson(const StoredFixture& stored)
{
    const Fixture& fixture = stored.fixture;
    std::string out = "{\n"
                      "  \"version\": " +
        std::to_string(stored.version) +
        ",\n"
        "  \"name\": " +
        JsonString(fixture.name) +
        ",\n"
        "  \"partName\": " +
        JsonString(fixture.partName) +
        ",\n"
        "  \"reserved\": " +
        std::to_string(fixture.reserved) +
        ",\n"
        "  \"zOffset\": " +
        JsonDouble(fixture.zOffset) +
        ",\n"
        "  \"zOffsetLocked\": " +
        (fixture.zOffsetLocked ? "true" : "false") +
        ",\n"
        "  \"rangeMin\": " +
        JsonDouble(fixture.rangeMin) +
        ",\n"
        "  \"rangeMax\": " +
        JsonDouble(fixture.rangeMax) +
        ",\n"
        "  \"components\": [";
    const auto& components = stored.components;
    for (std::size_t i = 0; i < components.size(); ++i) {
        // Each component except the first is preceded by a comma, so no trailing comma appears.
        out += i == 0 ? "\n" : ",\n";
        out += ComponentToJson(components[i]);
    }
    // With no components the array closes as "[]" on the key's line; otherwise the closing bracket
    // gets its own line at two spaces.
    out += components.empty() ? "]\n" : "\n  ]\n";
    return out + "}\n";
}
