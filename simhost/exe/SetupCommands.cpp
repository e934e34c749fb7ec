// The set-up commands and those that wait or change files: library-folder,
// watch-folder, timeout, run, expect-return, end-wait, wait, delete-file.
#include <cstdint>
#include <filesystem>

#include "simhost/HostControl.h"
#include "simhost/exe/ScenarioCommands.h"
#include "simhost/exe/ScenarioSession.h"
#include "simhost/exe/WinText.h"

namespace simhost {

namespace {

using scenario::Command;
using scenario::ScenarioError;

void LibraryFolder(ScenarioSession& session, const Command& c)
{
    session.commonDocuments.Redirect(session.Path(c.Arg(0)));
}

void WatchFolder(ScenarioSession& session, const Command& c)
{
    std::wstring folder = session.Path(c.Arg(0));
    // Made when missing, so that the run can write into it.
    if (!MakeFolders(folder)) throw ScenarioError(c.file, c.line, "cannot make the folder " + Narrow(folder));
    session.watch.Watch(std::filesystem::path(folder));
}

void Timeout(ScenarioSession&, const Command&)
{
    // The runner reads every timeout line before the run starts: the
    // watchdog limits the whole run.
}

void Run(ScenarioSession& session, const Command& c) { session.RunPlugin(c); }

void ExpectReturn(ScenarioSession& session, const Command& c)
{
    uint32_t expected = *scenario::ParseHex(c.Arg(0));
    if (!session.report.returned)
        session.Fail("expected m_main to return " + scenario::FormatHex(expected) + ", but no plug-in has returned");
    else
        session.Check(session.report.returnValue == expected, "m_main to return " + scenario::FormatHex(expected),
                      "it returned " + scenario::FormatHex(session.report.returnValue));
}

void EndWait(ScenarioSession&, const Command&) { HostEndWait(); }

void Wait(ScenarioSession& session, const Command& c)
{
    session.Wait(static_cast<unsigned long long>(*scenario::ParseInteger(c.Arg(0))));
}

void RemoveFile(ScenarioSession& session, const Command& c)
{
    std::wstring path = session.Path(c.Arg(0));
    if (!DeleteFileW(path.c_str()))
        session.Fail("expected to delete " + Quote(path) + ", but it could not be deleted (error " +
                     std::to_string(GetLastError()) + ")");
}

const CommandEntry kCommands[] = {
    {"library-folder", LibraryFolder},
    {"watch-folder", WatchFolder},
    {"timeout", Timeout},
    {"run", Run, true},
    {"expect-return", ExpectReturn, true},
    {"end-wait", EndWait},
    {"wait", Wait},
    {"delete-file", RemoveFile},
};

} // namespace

std::span<const CommandEntry> SetupCommands() { return kCommands; }

} // namespace simhost
