/*
 * Turns a finished run's collected records into the report text, the report file and the exit
 * status. ToJson builds an insertion-ordered JSON object. It adds the part section only when a
 * part was recorded and the suspend count only when it is known. Write stores that text.
 */
#include "simhost/scenario/ScenarioReport.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "simhost/scenario/ScenarioScript.h"

namespace scenario {

int ScenarioReport::ExitCode() const
{
    // A scenario error outranks failed checks: a run that stopped with an error reports 2 even if
    // checks also failed.
    if (!error.empty()) return 2;
    // A failure recorded without a failed check still makes the run fail.
    return checksFailed > 0 || !failures.empty() ? 1 : 0;
}

std::string ScenarioReport::ToJson() const
{
    // Keys in the order a reader looks for them.
    using json = nlohmann::ordered_json;
    json report;
    report["scenario"] = scenario;
    report["plugin"] = plugin;
    // The return value is written as eight hex digits, or as null when returned is false.
    report["return"] = returned ? json(FormatHex(returnValue)) : json(nullptr);
    json messageList = json::array();
    for (const auto& m : messages)
        messageList.push_back({{"text", m.text}, {"caption", m.caption}, {"answer", m.answer}});
    report["messages"] = messageList;
    json promptList = json::array();
    for (const auto& p : prompts)
        promptList.push_back({{"kind", p.kind},
                              {"caption", p.caption},
                              {"text", p.text},
                              {"answer", p.answer},
                              {"fileName", p.fileName},
                              {"folder", p.folder}});
    report["prompts"] = promptList;
    report["filesWritten"] = filesWritten;
    report["screenshots"] = screenshots;
    report["checks"] = {{"passed", checksPassed}, {"failed", checksFailed}};
    report["failures"] = failures;
    json commandList = json::array();
    for (const auto& c : commands)
        commandList.push_back({{"line", c.line},
                               {"command", c.command},
                               {"status", c.status},
                               {"startMs", c.startMilliseconds},
                               {"ms", c.milliseconds}});
    report["commands"] = commandList;
    // The default of -1 marks the count as unknown, so the key is left out rather than written as
    // -1.
    if (suspendCount >= 0) report["suspendCount"] = suspendCount;
    if (part.present) {
        json entities = json::array();
        for (const auto& e : part.entities) {
            json entity = {{"kind", e.kind},
                           {"level", e.level},
                           {"colour", e.colour},
                           {"id", e.id},
                           {"coordinates", e.coordinates}};
            // Only arcs carry a view, so the other kinds omit the key.
            if (e.kind == "arc") entity["view"] = e.view;
            entity["bits"] = FormatHex(e.bits);
            entities.push_back(entity);
        }
        json levels = json::array();
        for (const auto& l : part.levels)
            levels.push_back({{"level", l.number}, {"visible", l.visible}, {"name", l.name}});
        report["part"] = {{"name", part.name},
                          {"entities", entities},
                          {"levels", levels},
                          {"undoDepth", part.undoDepth},
                          {"hostCommands", part.hostCommands}};
    }
    report["error"] = error.empty() ? json(nullptr) : json(error);
    // result mirrors ExitCode: 0 is passed, 1 is failed and 2 is error.
    report["result"] = ExitCode() == 0 ? "passed" : (ExitCode() == 1 ? "failed" : "error");
    // Text from windows may hold bytes that are not UTF-8; replace them rather than fail.
    return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void ScenarioReport::Write(const std::string& path) const
{
    // Building the path from a u8string makes its bytes read as UTF-8 rather than in the system's
    // narrow code page.
    std::u8string name(path.begin(), path.end());
    std::filesystem::path file(name);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write the report " + path);
    out << ToJson();
    // Closing flushes the buffered text, so the second check catches a write that failed after the
    // file opened.
    out.close();
    if (!out) throw std::runtime_error("cannot write the report " + path);
}

} // namespace scenario
