#pragma once
// The JSON report of one scenario run: what ran, what was asked and answered,
// which files were written, and how the checks went.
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
    std::string answer; // the path or text given, or "cancel"
};

struct CommandRecord {
    int line = 0;
    std::string command; // the line as written
    std::string status;  // "ok", "failed", "not run"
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
    std::string error; // a scenario error that stopped the run, else empty
    int suspendCount = -1; // the host's suspend/resume calls, when known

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
