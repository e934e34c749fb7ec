// The runner's core: reads the script, runs its commands in turn (at once
// outside a plug-in, from the host's idle hook and a timer while one runs),
// keeps the time limits and writes the report. What each command does is in
// the commands' files (ScenarioCommands.h).
#include "simhost/exe/ScenarioRunner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/AfxWin.h"
#include "framework/PromptSeam.h"
#include "simhost/HostControl.h"
#include "simhost/exe/DialogWindows.h"
#include "simhost/exe/Plugins.h"
#include "simhost/exe/ScenarioCommands.h"
#include "simhost/exe/ScenarioSession.h"
#include "simhost/exe/WinText.h"
#include "simhost/scenario/ScenarioScript.h"

namespace simhost {

namespace {

using scenario::Command;
using scenario::ScenarioError;

// How often the timer looks for the next step while a loop other than the
// host's (a modal dialog's) runs, in milliseconds.
constexpr UINT kStepTimerMs = 25;
// How long a command that needs the plug-in to have returned waits for it.
constexpr ULONGLONG kReturnWaitMs = 15000;
// How long a dialog may take to close after the last command.
constexpr ULONGLONG kEndGraceMs = 3000;
// The whole scenario's default time limit, in seconds (`timeout` changes it).
constexpr long long kDefaultTimeoutSeconds = 120;

class Runner;
Runner* g_runner = nullptr;

class Runner final : public ScenarioSession {
public:
    explicit Runner(const RunnerOptions& options) : ScenarioSession(options.startFolder), m_options(options) {}

    int Run();

    void Step() noexcept;
    void OnWindowCreated(HWND window) noexcept { menus.OnWindowCreated(window, *this); }

    void RunPlugin(const Command& command) override;
    void Wait(unsigned long long milliseconds) override;
    void QueueFollowingMenuChoices() override;

private:
    void ReadScript();
    void StartWatchdog() const;
    void ExecuteRecorded(const Command& command);
    void StopWithError(const std::string& message) noexcept;
    void Pump(ULONGLONG milliseconds);
    void Finish();
    double MillisecondsSinceStart() const;

    RunnerOptions m_options;
    scenario::Script m_script;

    size_t m_next = 0;                       // the next command to run
    std::vector<std::string> m_status;       // per command: "ok", "failed", "error", "" (not run)
    std::vector<double> m_startMilliseconds; // per command: when it started, since the run started
    std::vector<double> m_milliseconds;      // per command: how long it ran
    LARGE_INTEGER m_counterFrequency{};      // of QueryPerformanceCounter
    LARGE_INTEGER m_runStart{};              // the counter when the run started
    bool m_inPlugin = false;
    std::wstring m_pluginName;
    bool m_stopped = false; // a scenario error: no further commands
    bool m_endReported = false;
    ULONGLONG m_endSince = 0;        // when the steps ran out while the plug-in still ran
    ULONGLONG m_waitUntil = 0;       // `wait`: no step before this tick
    ULONGLONG m_returnWaitStart = 0; // a command waits for the plug-in to return
    HWINEVENTHOOK m_windowHook = nullptr;
};

// The windows created on the runner's thread: a popup menu's is a menu coming up.
void CALLBACK WindowCreated(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (g_runner && window && object == OBJID_WINDOW && child == CHILDID_SELF) g_runner->OnWindowCreated(window);
}

void CALLBACK StepTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_runner) g_runner->Step();
}

void Runner::StopWithError(const std::string& message) noexcept
{
    report.error = message;
    std::printf("%s\n", message.c_str());
    m_stopped = true;
    HostEndWait();
}

void Runner::Step() noexcept
{
    try {
        if (!m_inPlugin) return;
        // The timer gets through a menu loop only while the menu waits for the
        // user: the menu's choice is made then, and no command runs until the
        // loop ends.
        if (menus.InMenu()) return menus.OnMenuWaits();
        // A suspended dialog is hidden and disabled while the host prompts or
        // the plug-in works (a thumbnail capture lets messages through): a
        // user cannot act then, and the next command must not run in the
        // middle of the plug-in's command. The host's prompts are answered
        // through the prompt seam, not by steps.
        if (HostHasSuspendedWindow()) return;
        if (releaseShift) {
            BYTE keys[256];
            if (GetKeyboardState(keys)) {
                keys[VK_SHIFT] = keys[VK_LSHIFT] = 0;
                SetKeyboardState(keys);
            }
            releaseShift = false;
        }
        if (GetTickCount64() < m_waitUntil) return;
        if (m_stopped || m_next >= m_script.commands.size()) {
            // A dialog that is closing may need a few more messages: give it a moment.
            if (m_endSince == 0) m_endSince = GetTickCount64();
            if (!m_stopped && GetTickCount64() - m_endSince < kEndGraceMs) return;
            if (!m_endReported && !m_stopped) {
                m_endReported = true;
                m_current = nullptr;
                Fail("the scenario ended while the dialog of " + Narrow(m_pluginName) +
                     " is still open; the host ended the wait");
            }
            // Close modal dialogs of the plug-in, then end the host's wait.
            HWND dialog = CurrentDialog();
            if (dialog && ShownDialogs().size() > 1)
                PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            HostEndWait();
            return;
        }
        const Command& command = m_script.commands[m_next];
        if (FindCommand(command.name)->afterReturn) {
            if (m_returnWaitStart == 0) m_returnWaitStart = GetTickCount64();
            if (GetTickCount64() - m_returnWaitStart > kReturnWaitMs) {
                m_current = &command;
                Fail("expected " + Narrow(m_pluginName) +
                     " to return from m_main, but its dialog is still open after " +
                     std::to_string(kReturnWaitMs / 1000) + " s; the host ended the wait");
                m_returnWaitStart = 0;
                HostEndWait();
            }
            return;
        }
        m_returnWaitStart = 0;
        ++m_next;
        ExecuteRecorded(command);
    } catch (const ScenarioError& e) {
        StopWithError(e.what());
    } catch (const std::exception& e) {
        StopWithError("scenario " + Where() + ": " + e.what());
    } catch (...) {
        StopWithError("scenario " + Where() + ": an unknown error");
    }
}

void Runner::ExecuteRecorded(const Command& command)
{
    size_t index = static_cast<size_t>(&command - m_script.commands.data());
    const Command* previous = m_current;
    m_current = &command;
    m_commandFailed = false;
    m_status[index] = "running";
    const double start = MillisecondsSinceStart();
    m_startMilliseconds[index] = start;
    const auto recordTime = [&] { m_milliseconds[index] = MillisecondsSinceStart() - start; };
    try {
        FindCommand(command.name)->execute(*this, command);
    } catch (const ScenarioError&) {
        m_status[index] = "error";
        recordTime();
        throw;
    } catch (const std::exception& e) {
        m_status[index] = "error";
        recordTime();
        throw ScenarioError(command.file, command.line, e.what());
    }
    recordTime();
    m_status[index] = m_commandFailed ? "failed" : "ok";
    m_current = previous;
}

double Runner::MillisecondsSinceStart() const
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - m_runStart.QuadPart) * 1000.0 /
        static_cast<double>(m_counterFrequency.QuadPart);
}

void Runner::QueueFollowingMenuChoices()
{
    while (m_next < m_script.commands.size() && m_script.commands[m_next].name == "choose-menu") {
        const Command& choice = m_script.commands[m_next];
        ++m_next;
        ExecuteRecorded(choice);
    }
}

void Runner::Wait(unsigned long long milliseconds)
{
    if (m_inPlugin)
        m_waitUntil = GetTickCount64() + milliseconds;
    else
        Pump(milliseconds);
}

void Runner::Pump(ULONGLONG milliseconds)
{
    ULONGLONG end = GetTickCount64() + milliseconds;
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            if (!AfxPreTranslateDialogMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        ULONGLONG now = GetTickCount64();
        if (now >= end) return;
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 50)), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

void Runner::RunPlugin(const Command& command)
{
    std::wstring name = Widen(command.Arg(0));
    Plugin plugin;
    try {
        plugin = LoadPlugin(name);
    } catch (const std::exception& e) {
        throw ScenarioError(command.file, command.line, e.what());
    }
    report.plugin = command.Arg(0);
    report.returned = false;
    m_pluginName = name;
    m_inPlugin = true;
    m_endReported = false;
    m_endSince = 0;
    HostSetIdleHook([](void* runner) { static_cast<Runner*>(runner)->Step(); }, this);
    UINT_PTR timer = SetTimer(nullptr, 0, kStepTimerMs, StepTimer);
    int result = 0;
    try {
        result = plugin.main(nullptr);
    } catch (...) {
        KillTimer(nullptr, timer);
        HostSetIdleHook(nullptr, nullptr);
        m_inPlugin = false;
        throw std::runtime_error("m_main of " + command.Arg(0) + " let an exception escape");
    }
    KillTimer(nullptr, timer);
    HostSetIdleHook(nullptr, nullptr);
    m_inPlugin = false;
    m_returnWaitStart = 0;
    report.returned = true;
    report.returnValue = static_cast<unsigned>(result);
    // A window the plug-in left behind would take the next run's commands.
    for (HWND dialog : ShownDialogs())
        Fail("expected " + command.Arg(0) + " to close its dialogs when m_main returned, but " +
             Quote(WindowText(dialog)) + " is still shown");
}

void Runner::Finish()
{
    m_current = nullptr;
    for (const auto& answer : answers.Remaining())
        Fail("expected a " + std::string(scenario::AnswerKindName(answer.kind)) +
             (answer.tag.empty() ? "" : " " + answer.tag) + " prompt to take the answer " +
             Quote(scenario::DescribeAnswer(answer)) + " queued at " + answer.where + ", but none asked");
    menus.FailUnused(*this);
    report.filesWritten = watch.Changes();
    report.suspendCount = HostSuspendCount();
    report.part = DescribeCurrentPart();
    for (size_t i = 0; i < m_script.commands.size(); ++i) {
        const Command& c = m_script.commands[i];
        std::string status = m_status.size() > i && !m_status[i].empty() ? m_status[i] : "not run";
        report.commands.push_back({c.line, c.source, status,
                                   m_startMilliseconds.size() > i ? m_startMilliseconds[i] : 0.0,
                                   m_milliseconds.size() > i ? m_milliseconds[i] : 0.0});
    }
    commonDocuments.Restore();
}

// Reads and parses the whole script: a mistake anywhere stops it before anything runs.
void Runner::ReadScript()
{
    std::wstring scenarioPath = ToWindowsPath(m_options.scenarioPath, m_options.startFolder);
    std::ifstream in(std::filesystem::path(scenarioPath), std::ios::binary);
    if (!in) throw ScenarioError(report.scenario, 0, "cannot read the scenario file " + Narrow(scenarioPath));
    std::stringstream content;
    content << in.rdbuf();
    auto lookup = [&](const std::string& name) -> std::optional<std::string> {
        if (auto it = m_options.variables.find(name); it != m_options.variables.end()) return it->second;
        if (name == "SCENARIO_DIR") return Narrow(FolderOf(scenarioPath));
        if (name == "HOST_DIR") return Narrow(m_options.hostFolder);
        if (name == "START_DIR") return Narrow(m_options.startFolder);
        std::wstring wide = Widen(name);
        DWORD length = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
        if (length == 0) return std::nullopt;
        std::vector<wchar_t> value(length);
        GetEnvironmentVariableW(wide.c_str(), value.data(), length);
        return Narrow(value.data());
    };
    m_script = scenario::ParseScript(content.str(), report.scenario, lookup);
    m_status.assign(m_script.commands.size(), std::string());
    m_startMilliseconds.assign(m_script.commands.size(), 0.0);
    m_milliseconds.assign(m_script.commands.size(), 0.0);
}

// A scenario that hangs ends the program rather than the test run.
void Runner::StartWatchdog() const
{
    long long timeoutSeconds = kDefaultTimeoutSeconds;
    for (const auto& c : m_script.commands)
        if (c.name == "timeout") timeoutSeconds = *scenario::ParseInteger(c.Arg(0));
    std::string reportPath = Narrow(m_options.reportPath);
    std::string scenarioName = report.scenario;
    std::thread([timeoutSeconds, reportPath, scenarioName]() {
        Sleep(static_cast<DWORD>(timeoutSeconds * 1000));
        scenario::ScenarioReport timedOut;
        timedOut.scenario = scenarioName;
        timedOut.error = "scenario " + scenarioName + ": it did not finish within " + std::to_string(timeoutSeconds) +
            " s (change the limit with `timeout SECONDS`)";
        std::printf("%s\n", timedOut.error.c_str());
        std::fflush(stdout);
        try {
            if (!reportPath.empty()) timedOut.Write(reportPath);
        } catch (...) {
        }
        ExitProcess(2);
    }).detach();
}

int Runner::Run()
{
    QueryPerformanceFrequency(&m_counterFrequency);
    QueryPerformanceCounter(&m_runStart);
    report.scenario = Narrow(m_options.scenarioPath);
    if (CommonDocumentsRedirect::RestoreLeftBehind())
        std::printf(
            "simhost: an interrupted run had left Common Documents redirected; the setting before it is back\n");
    std::optional<ScopedPromptAnswerer> answerer;
    try {
        if (std::string problem = CheckCommandHandlers(); !problem.empty())
            throw std::logic_error("simhost.exe does not match the scenario language: " + problem);
        ReadScript();
        StartWatchdog();

        g_runner = this;
        answerer.emplace([this](const PromptRequest& request) { return AnswerPrompt(*this, request); });
        // Only window creations, not every message: under Wine a hook costs a
        // trip to the wine server for each call that could reach it.
        m_windowHook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, WindowCreated,
                                       GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);

        while (!m_stopped && m_next < m_script.commands.size()) {
            const Command& command = m_script.commands[m_next];
            ++m_next;
            ExecuteRecorded(command);
        }
    } catch (const ScenarioError& e) {
        report.error = e.what();
        std::printf("%s\n", e.what());
    } catch (const std::exception& e) {
        report.error = "scenario " + Where() + ": " + e.what();
        std::printf("%s\n", report.error.c_str());
    } catch (...) {
        report.error = "scenario " + Where() + ": an unknown error";
        std::printf("%s\n", report.error.c_str());
    }
    try {
        Finish();
    } catch (const std::exception& e) {
        if (report.error.empty()) report.error = std::string("scenario: ") + e.what();
    }
    if (m_windowHook) UnhookWinEvent(m_windowHook);
    m_windowHook = nullptr;
    answerer.reset();
    g_runner = nullptr;

    std::printf("scenario %s: %d check%s passed, %d failed%s\n", report.scenario.c_str(), report.checksPassed,
                report.checksPassed == 1 ? "" : "s", report.checksFailed,
                report.error.empty() ? "" : ", stopped by an error");
    if (!m_options.reportPath.empty()) {
        try {
            std::wstring reportPath = ToWindowsPath(m_options.reportPath, m_options.startFolder);
            MakeFolders(FolderOf(reportPath));
            report.Write(Narrow(reportPath));
        } catch (const std::exception& e) {
            std::printf("simhost: %s\n", e.what());
            std::fflush(stdout);
            return 2;
        }
    }
    std::fflush(stdout);
    return report.ExitCode();
}

} // namespace

int RunScenario(const RunnerOptions& options)
{
    try {
        Runner runner(options);
        return runner.Run();
    } catch (const std::exception& e) {
        std::printf("simhost: %s\n", e.what());
    } catch (...) {
        std::printf("simhost: an unknown error\n");
    }
    std::fflush(stdout);
    return 2;
}

} // namespace simhost
