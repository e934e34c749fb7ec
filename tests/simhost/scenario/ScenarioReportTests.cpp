/*
 * Tests ScenarioReport, the result of one scenario run: public fields collect the plug-in's
 * return, the message boxes, prompts, files written, timed commands and part contents, while Pass
 * and Fail count checks and keep the failure texts. ToJson turns it into JSON, which these tests
 * parse back to read single keys, and Write stores that text in a file or throws. ExitCode sums up
 * the run as 0, 1 or 2, matching the "result" text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "simhost/scenario/ScenarioReport.h"

using namespace scenario;
using nlohmann::json;

TEST(ScenarioReport, HoldsEveryFieldOfARun)
{
    ScenarioReport report;
    report.scenario = "ok-closes.scn";
    report.plugin = "Rigdrop";
    report.returned = true;
    // The return value is written as hex text, "0x80000000".
    report.returnValue = 0x80000000u;
    report.messages.push_back({"Open file error!", "Korvo Error", "ok"});
    report.prompts.push_back({"save-file", "Save As", "", "C:\\lib\\vice.smk", "vice", "C:\\lib"});
    report.filesWritten = {"C:\\lib\\vice.smk"};
    report.commands.push_back({3, "click 1", "ok", 40.25, 12.5});
    report.Pass();
    report.Pass();
    // Two passes and one failure give the counts 2 and 1 and the "failed" result, since no error
    // is set.
    report.Fail("scenario a.scn:4: expected x, but y");
    report.suspendCount = 2;

    json j = json::parse(report.ToJson());
    EXPECT_EQ(j["scenario"], "ok-closes.scn");
    EXPECT_EQ(j["plugin"], "Rigdrop");
    EXPECT_EQ(j["return"], "0x80000000");
    EXPECT_EQ(j["messages"][0]["text"], "Open file error!");
    EXPECT_EQ(j["messages"][0]["caption"], "Korvo Error");
    EXPECT_EQ(j["messages"][0]["answer"], "ok");
    EXPECT_EQ(j["prompts"][0]["kind"], "save-file");
    EXPECT_EQ(j["prompts"][0]["answer"], "C:\\lib\\vice.smk");
    EXPECT_EQ(j["prompts"][0]["fileName"], "vice");
    EXPECT_EQ(j["prompts"][0]["folder"], "C:\\lib");
    EXPECT_EQ(j["filesWritten"][0], "C:\\lib\\vice.smk");
    EXPECT_EQ(j["checks"]["passed"], 2);
    EXPECT_EQ(j["checks"]["failed"], 1);
    EXPECT_EQ(j["failures"][0], "scenario a.scn:4: expected x, but y");
    EXPECT_EQ(j["commands"][0]["line"], 3);
    EXPECT_EQ(j["commands"][0]["command"], "click 1");
    EXPECT_EQ(j["commands"][0]["startMs"], 40.25);
    EXPECT_EQ(j["commands"][0]["ms"], 12.5);
    EXPECT_EQ(j["suspendCount"], 2);
    EXPECT_EQ(j["result"], "failed");
    // The error key is present but null while no error is set.
    EXPECT_TRUE(j["error"].is_null());
}

TEST(ScenarioReport, ExitCodeFollowsChecksAndErrors)
{
    ScenarioReport report;
    // A report with no checks exits 0; a failed check gives 1, and an error gives 2 whatever the
    // checks did.
    EXPECT_EQ(report.ExitCode(), 0);
    report.Pass();
    EXPECT_EQ(report.ExitCode(), 0);
    report.Fail("expected ...");
    EXPECT_EQ(report.ExitCode(), 1);
    report.error = "scenario a.scn:1: unknown command x";
    EXPECT_EQ(report.ExitCode(), 2);
    EXPECT_EQ(json::parse(report.ToJson())["result"], "error");
}

TEST(ScenarioReport, ReturnIsNullUntilThePlugInReturned)
{
    ScenarioReport report;
    // Until returned is set, "return" is null; lists with no entries come out as empty arrays, not
    // null.
    EXPECT_TRUE(json::parse(report.ToJson())["return"].is_null());
    EXPECT_EQ(json::parse(report.ToJson())["messages"], json::array());
}

TEST(ScenarioReport, ReplacesBytesThatAreNotUtf8)
{
    ScenarioReport report;
    report.messages.push_back({"bad \xff byte", "c", "ok"});
    json j = json::parse(report.ToJson());
    EXPECT_EQ(j["messages"][0]["text"], "bad \xEF\xBF\xBD byte"); // U+FFFD in place of the byte
}

TEST(ScenarioReport, WritesTheFile)
{
    auto path = std::filesystem::temp_directory_path() / "korvo-scenario-report-test.json";
    ScenarioReport report;
    report.plugin = "Rigwright";
    auto text = path.u8string();
    // Write takes a std::string, so the UTF-8 path is copied into one byte by byte.
    report.Write(std::string(text.begin(), text.end()));
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    in.close();
    EXPECT_EQ(json::parse(content.str())["plugin"], "Rigwright");
    std::filesystem::remove(path);
}

TEST(ScenarioReport, WriteFailsInAMissingFolder)
{
    // The folder is never created, so the write must fail.
    auto path = std::filesystem::temp_directory_path() / "korvo-no-such-folder-4711" / "r.json";
    ScenarioReport report;
    auto text = path.u8string();
    const std::string where(text.begin(), text.end());
    try {
        report.Write(where);
        FAIL() << "wrote into a missing folder";
    } catch (const std::runtime_error& e) {
        // The exception's text names the path that could not be written.
        EXPECT_EQ(std::string(e.what()), "cannot write the report " + where);
    }
}

TEST(ScenarioReport, HasNoPartSectionWithoutAPart)
{
    ScenarioReport report;
    json j = json::parse(report.ToJson());
    // With part.present left false, the report has no "part" key at all.
    EXPECT_FALSE(j.contains("part"));
}

TEST(ScenarioReport, ShowsThePartsEntitiesLevelsAndUndoDepth)
{
    ScenarioReport report;
    report.part.present = true;
    report.part.name = "C:\\parts\\workpiece.kpart";
    // The fields are kind, level, colour, id, six coordinates, view and bits; a view of 0 is left
    // out of the JSON, while 8 is kept.
    report.part.entities.push_back({"line", 1, 3, 9, {10, -20, 0, 170, -20, 0}, 0, 0x401});
    report.part.entities.push_back({"arc", 5, 7, 10, {25, 25, 0, 6, 0, 360}, 8, 0x5});
    report.part.levels.push_back({1, true, "Workpiece"});
    // A level may have an empty name and be hidden.
    report.part.levels.push_back({10, false, ""});
    report.part.undoDepth = 2;
    report.part.hostCommands = {"Mastercam DynamicXform"};

    json j = json::parse(report.ToJson());
    const json& part = j["part"];
    EXPECT_EQ(part["name"], "C:\\parts\\workpiece.kpart");
    ASSERT_EQ(part["entities"].size(), 2u);
    EXPECT_EQ(part["entities"][0]["kind"], "line");
    EXPECT_EQ(part["entities"][0]["level"], 1);
    EXPECT_EQ(part["entities"][0]["colour"], 3);
    EXPECT_EQ(part["entities"][0]["id"], 9);
    EXPECT_EQ(part["entities"][0]["coordinates"], json({10.0, -20.0, 0.0, 170.0, -20.0, 0.0}));
    // Bits are written as eight zero-padded hex digits.
    EXPECT_EQ(part["entities"][0]["bits"], "0x00000401");
    EXPECT_FALSE(part["entities"][0].contains("view"));
    EXPECT_EQ(part["entities"][1]["view"], 8);
    EXPECT_EQ(part["entities"][1]["bits"], "0x00000005");
    EXPECT_EQ(part["levels"][1]["level"], 10);
    EXPECT_EQ(part["levels"][1]["visible"], false);
    EXPECT_EQ(part["levels"][0]["name"], "Workpiece");
    EXPECT_EQ(part["undoDepth"], 2);
    EXPECT_EQ(part["hostCommands"][0], "Mastercam DynamicXform");
}
