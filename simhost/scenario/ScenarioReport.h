#pragma once
// The JSON report of one scenario run: what ran, what was asked and answered,
// which files were written, and how the checks went.
#include <cstdint>
#include <string>
#include <vector>

namespace scenario {

struct MessageRecord {
    std::string text;
    std::string caption;
    std::string answer; // "ok", "yes", ... or "cancel (unexpected)"
};

struct PromptRecord {
    std::string kind; // "open-file", "save-file", "folder", "prompt"
    std::string caption;
    std::string text;
    std::string answer;   // the path or text given, or "cancel"
    std::string fileName; // file prompts: the file name proposed
    std::string folder;   // file and folder prompts: the folder they start in
};

struct CommandRecord {
    int line = 0;
    std::string command;          // the line as written
    std::string status;           // "ok", "failed", "not run"
    double startMilliseconds = 0; // when it started, counted from the start of the run
    double milliseconds = 0;      // how long it ran (`run`: the plug-in's whole run)
};

// One entity of the host's current part, as the report shows it.
struct PartEntityRecord {
    std::string kind; // "point", "line", "arc"
    int level = 0;
    int colour = 0;
    std::uint32_t id = 0;            // the entity's number in the part
    std::vector<double> coordinates; // point: x y z; line: x1 y1 z1 x2 y2 z2; arc: cx cy cz radius start sweep
    int view = 0;                    // arcs: the view whose XY plane holds the arc; 0 otherwise
    std::uint32_t bits = 0;          // the selection bits
};

struct PartLevelRecord {
    int number = 0;
    bool visible = true;
    std::string name;
};

// The host's current part at the end of the run.
struct PartRecord {
    bool present = false;                   // false: the report has no part section
    std::string name;                       // the current part's file name
    std::vector<PartEntityRecord> entities; // in database order
    std::vector<PartLevelRecord> levels;    // by number
    std::size_t undoDepth = 0;              // undo steps that can be taken back
    std::vector<std::string> hostCommands;  // commands started with run_FT_command, in order
};

class ScenarioReport {
public:
    std::string scenario;
    std::string plugin;
    bool returned = false;    // m_main returned
    unsigned returnValue = 0; // what m_main returned
    std::vector<MessageRecord> messages;
    std::vector<PromptRecord> prompts;
    std::vector<std::string> filesWritten;
    std::vector<std::string> screenshots;
    std::vector<CommandRecord> commands;
    std::vector<std::string> failures;
    int checksPassed = 0;
    int checksFailed = 0;
    std::string error;     // a scenario error that stopped the run, else empty
    int suspendCount = -1; // the host's suspend/resume calls, when known
    PartRecord part;       // the current part, when the host has one

    void Pass() { ++checksPassed; }
    // Records a failed check (or another failure) with its message.
    void Fail(const std::string& message)
    {
        ++checksFailed;
        failures.push_back(message);
    }

    // 0: every check held; 1: a check failed; 2: a scenario error.
    int ExitCode() const;
    // The report as JSON text (UTF-8, indented).
    std::string ToJson() const;
    // Writes ToJson() to path; throws std::runtime_error when it cannot.
    void Write(const std::string& path) const;
};

} // namespace scenario
