// The plug-in frame under Wine: the version handshake, loading and unloading
// with the resource module, ResourceScope, the host event loop, m_main of
// both plug-ins driven through the host's idle hook, and an error in a
// plug-in's handler shown to the user.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ErrorReport.h"
#include "framework/Exceptions.h"
#include "framework/PromptSeam.h"
#include "plugin/EventLoop.h"
#include "plugin/PluginModule.h"
#include "plugin/ResourceScope.h"
#include "simhost/HostControl.h"
#include "tests/scenarios/plugin/ProbeIds.h"

namespace {

namespace fs = std::filesystem;

// --- the host's folder and the plug-ins -----------------------------------------

fs::path ExeFolder()
{
    // GetModuleFileNameW with a null module gives the path of the running test program; the
    // returned length leaves out the terminating null, so the wstring holds just the path, and
    // parent_path turns it into the program's folder.
    wchar_t buffer[MAX_PATH];
    DWORD length = ::GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return fs::path(std::wstring(buffer, length)).parent_path();
}

// KORVO_TEST_HOST_DIR is joined relative to the program's folder, and weakly_canonical folds any
// ".." steps away, so paths built from this result compare equal to canonicalised module paths, as
// in the resource module test.
fs::path HostFolder() { return fs::weakly_canonical(ExeFolder() / KORVO_TEST_HOST_DIR); }

// Makes folder the current directory for one scope. The plug-ins' relative
// resource paths ("chooks\Korvo\...") resolve against it; this program does
// not sit in the host's folder.
class CurrentDirectory {
public:
    // The old directory is stored in the member initialiser before the body changes it, so the
    // destructor can always put it back, even when a later ASSERT returns early from the enclosing
    // scope.
    explicit CurrentDirectory(const fs::path& folder) : m_saved(fs::current_path()) { fs::current_path(folder); }
    ~CurrentDirectory() { fs::current_path(m_saved); }

private:
    fs::path m_saved;
};

// The three fields together describe one plug-in as the tests find it on disk and on screen;
// resourceName may be null for a plug-in without a resource module.
struct Plugin {
    const wchar_t* name;         // file name of the plug-in in chooks
    const wchar_t* resourceName; // file name of its resource module in chooks\Korvo
    const wchar_t* caption;      // start of its dialog's title
};
const Plugin kRigwright{L"Rigwright.dll", L"RigwrightRes.dll", L"Korvo smk"};
const Plugin kRigdrop{L"Rigdrop.dll", L"RigdropRes.dll", L"Rigdrop"};
// The order matters: the PluginMain parameter indexes this array, kZOffsetEdit and
// kControlAfterZOffset in step, and 0 is named Rigwright, 1 Rigdrop.
const Plugin kPlugins[] = {kRigwright, kRigdrop};

using VersionFn = int (*)(int);
using MainFn = int (*)(void*);

// A plug-in loaded from the host's folder as the host loads it.
class LoadedPlugin {
public:
    // The current directory is the host's folder only while LoadLibraryW runs, because the
    // plug-in's attach code opens its resource module by a relative path; on failure m_module
    // stays null and callers check module().
    explicit LoadedPlugin(const Plugin& plugin)
    {
        CurrentDirectory here(HostFolder());
        m_module = ::LoadLibraryW((HostFolder() / L"chooks" / plugin.name).c_str());
    }
    ~LoadedPlugin()
    {
        // Unloading the plug-in runs its detach code, which the resource module test expects to
        // free the resource module as well.
        if (m_module) ::FreeLibrary(m_module);
    }
    // Copies are deleted so that each loaded module is freed exactly once.
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    HMODULE module() const { return m_module; }
    // Both accessors return null when the export is not found under its plain, undecorated name;
    // the tests assert on that before calling.
    VersionFn version() const { return Export<VersionFn>("m_version"); }
    MainFn main() const { return Export<MainFn>("m_main"); }

private:
    // An export by its plain name (void (*)() between: no cast warning).
    template <class Fn>
    Fn Export(const char* name) const
    {
        // GetProcAddress returns a generic function pointer; going through void (*)() first avoids
        // a warning on the cast to the typed pointer.
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(m_module, name)));
    }

    HMODULE m_module = nullptr;
};

// Every prompt is answered (OK/cancel) and recorded; no box waits for a person.
class QuietEnvironment : public ::testing::Environment {
public:
    // The answerer is created in SetUp and not at static initialisation, so it is in place for
    // every test and gone before gtest shuts down.
    void SetUp() override
    {
        m_answerer.emplace([](const PromptRequest& request) -> std::optional<PromptAnswer> {
            PromptAnswer answer;
            // For example, a box with MB_OK (0 & MB_YESNOCANCEL is 0) gets IDOK, and one with
            // MB_OKCANCEL (1 & MB_YESNOCANCEL is 1) gets IDCANCEL.
            answer.button = request.buttons & MB_YESNOCANCEL ? IDCANCEL : IDOK;
            return answer;
        });
    }
    void TearDown() override { m_answerer.reset(); }

private:
    // Held in an optional so that its lifetime follows SetUp and TearDown instead of the global
    // object's.
    std::optional<ScopedPromptAnswerer> m_answerer;
};
// gtest takes ownership of the environment; the pointer is kept only so that registration runs
// during static initialisation.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QuietEnvironment);

// =============================================================================
// Version handshake and exports

TEST(PluginEntry, AcceptsHostVersions2100To2199)
{
    struct Case {
        int given;
        int answer;
    };
    // Inside 2100 to 2199 the host version is echoed back; anything else gets 2100, for example
    // 2200 gives 2100 and INT_MIN gives 2100.
    const Case cases[] = {{0, 2100},    {2099, 2100}, {2100, 2100},    {2101, 2101},   {2199, 2199},
                          {2200, 2100}, {-1, 2100},   {INT_MIN, 2100}, {INT_MAX, 2100}};
    for (const Plugin& plugin : kPlugins) {
        LoadedPlugin loaded(plugin);
        // An ASSERT inside the loop ends the whole test, so a plug-in that fails to load does not
        // go on to call null function pointers.
        ASSERT_NE(loaded.module(), nullptr) << "cannot load " << fs::path(plugin.name).string();
        VersionFn version = loaded.version();
        ASSERT_NE(version, nullptr) << "m_version is not exported under its plain name";
        ASSERT_NE(loaded.main(), nullptr) << "m_main is not exported under its plain name";
        for (const Case& c : cases)
            EXPECT_EQ(version(c.given), c.answer) << fs::path(plugin.name).string() << " m_version(" << c.given << ")";
    }
}

TEST(PluginEntry, LoadsItsResourceModuleAndFreesItWhenUnloaded)
{
    for (const Plugin& plugin : kPlugins) {
        // Precondition: no earlier test in this process left the resource module loaded, otherwise
        // the load below proves nothing.
        ASSERT_EQ(::GetModuleHandleW(plugin.resourceName), nullptr);
        {
            LoadedPlugin loaded(plugin);
            ASSERT_NE(loaded.module(), nullptr);
            // GetModuleHandleW by bare file name only finds modules that are already loaded; it
            // never loads one.
            HMODULE resources = ::GetModuleHandleW(plugin.resourceName);
            ASSERT_NE(resources, nullptr) << "the resource module was not loaded";
            wchar_t path[MAX_PATH];
            DWORD length = ::GetModuleFileNameW(resources, path, MAX_PATH);
            // The loaded path is canonicalised so that it compares against HostFolder's canonical
            // form and not against how the plug-in spelled it.
            EXPECT_EQ(fs::weakly_canonical(fs::path(std::wstring(path, length))),
                      HostFolder() / L"chooks" / L"Korvo" / plugin.resourceName);
            // The dialog template is there.
            EXPECT_NE(::FindResourceW(resources, MAKEINTRESOURCEW(29000), MAKEINTRESOURCEW(5)), nullptr);
        }
        // Leaving the inner scope destroyed LoadedPlugin; its FreeLibrary must have taken the
        // resource module down with the plug-in.
        EXPECT_EQ(::GetModuleHandleW(plugin.resourceName), nullptr) << "the resource module was not freed";
    }
}

TEST(PluginEntry, DoesNotLoadWithoutItsResourceModule)
{
    // Records are cleared first so that the final check sees only prompts raised by these failed
    // loads.
    AfxClearPromptRecords();
    for (const Plugin& plugin : kPlugins) {
        // The plug-in alone in a folder without chooks\Korvo, which is also
        // the current directory.
        fs::path folder = fs::temp_directory_path() / (L"korvo-frame-" + std::to_wstring(::GetCurrentProcessId()));
        // A folder left from an earlier run is removed before the copy, since copy_file fails when
        // the target already exists.
        fs::remove_all(folder);
        fs::create_directories(folder / L"chooks");
        fs::copy_file(HostFolder() / L"chooks" / plugin.name, folder / L"chooks" / plugin.name);
        HMODULE module;
        {
            // With the bare folder as current directory, the plug-in's relative resource path
            // points at a chooks\Korvo that does not exist.
            CurrentDirectory here(folder);
            module = ::LoadLibraryW((folder / L"chooks" / plugin.name).c_str());
        }
        EXPECT_EQ(module, nullptr) << fs::path(plugin.name).string() << " loaded without its resource module";
        // A module that loaded anyway is freed so that later iterations and tests start without
        // it.
        if (module) ::FreeLibrary(module);
        EXPECT_EQ(::GetModuleHandleW(plugin.name), nullptr);
        EXPECT_EQ(::GetModuleHandleW(plugin.resourceName), nullptr);
        // The error_code overload keeps a failed cleanup from throwing out of the test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    EXPECT_TRUE(AfxGetPromptRecords().empty()) << "a plug-in that does not load shows nothing";
}

// =============================================================================
// ResourceScope, on this program's own copy of the frame

const korvo::PluginTraits kTestTraits{L"chooks\\Korvo\\RigdropRes.dll", false};

class ResourceScopeTest : public ::testing::Test {
protected:
    // The program's own handle is made current first, so each test can tell whether the frame
    // changed the resource handle and whether it put it back.
    void SetUp() override
    {
        m_exe = ::GetModuleHandleW(nullptr);
        AfxSetResourceHandle(m_exe);
        CurrentDirectory here(HostFolder());
        // The frame is linked into this program, so it is attached with the program's handle; the
        // current directory lets kTestTraits' relative path find RigdropRes.dll in the host's
        // folder.
        ASSERT_TRUE(korvo::PluginProcessAttach(m_exe, kTestTraits));
        m_resources = korvo::PluginResourceModule();
        ASSERT_NE(m_resources, nullptr);
        // If the resource module were the program itself, every scope test below would pass
        // without switching anything.
        ASSERT_NE(m_resources, m_exe);
    }
    void TearDown() override
    {
        // Some tests detach themselves; a second detach here is allowed, as the first test shows.
        korvo::PluginProcessDetach();
        AfxSetResourceHandle(m_exe);
    }

    HINSTANCE m_exe = nullptr;
    HINSTANCE m_resources = nullptr;
};

TEST_F(ResourceScopeTest, AttachKeepsTheModuleInTheExtensionRecordAndDetachFreesIt)
{
    EXPECT_EQ(korvo::PluginExtensionModule().hResource, m_resources);
    EXPECT_TRUE(korvo::PluginExtensionModule().bInitialized);
    korvo::PluginProcessDetach();
    EXPECT_EQ(korvo::PluginResourceModule(), nullptr);
    EXPECT_FALSE(korvo::PluginExtensionModule().bInitialized);
    // Detach must free the module, not only clear the record.
    EXPECT_EQ(::GetModuleHandleW(L"RigdropRes.dll"), nullptr);
    korvo::PluginProcessDetach(); // a second detach is harmless
}

TEST_F(ResourceScopeTest, MakesTheResourceModuleCurrentAndRestores)
{
    {
        korvo::ResourceScope scope;
        // Both the module state's current handle and AfxGetResourceHandle must show the resource
        // module.
        EXPECT_EQ(AfxGetModuleState()->m_hCurrentResourceHandle, m_resources);
        EXPECT_EQ(AfxGetResourceHandle(), m_resources);
    }
    EXPECT_EQ(AfxGetResourceHandle(), m_exe);
}

TEST_F(ResourceScopeTest, ChangesAndRestoresNothingWhenAlreadyCurrent)
{
    AfxSetResourceHandle(m_resources);
    // Any other loaded module serves as a marker handle; only its identity matters.
    HINSTANCE other = ::GetModuleHandleW(L"KorvoFramework.dll");
    {
        korvo::ResourceScope scope;
        EXPECT_EQ(AfxGetResourceHandle(), m_resources);
        // Someone changes the handle inside the scope: nothing was
        // remembered, so the scope's end leaves it alone.
        AfxSetResourceHandle(other);
    }
    // Had the scope remembered m_resources, it would have overwritten the marker on exit.
    EXPECT_EQ(AfxGetResourceHandle(), other);
}

TEST_F(ResourceScopeTest, NestedScopesRestoreTheOuterHandle)
{
    {
        korvo::ResourceScope outer;
        {
            korvo::ResourceScope inner;
            EXPECT_EQ(AfxGetResourceHandle(), m_resources);
        }
        EXPECT_EQ(AfxGetResourceHandle(), m_resources);
        // The host's event processing changed the handle; a new scope puts
        // the module back and its end restores the host's choice.
        HINSTANCE other = ::GetModuleHandleW(L"KorvoFramework.dll");
        // Restoring goes to whatever was current when the scope started, here the host's handle,
        // not to the outer scope's saved value.
        AfxSetResourceHandle(other);
        {
            korvo::ResourceScope inner;
            EXPECT_EQ(AfxGetResourceHandle(), m_resources);
        }
        EXPECT_EQ(AfxGetResourceHandle(), other);
    }
    // The outer scope alone restores the program's handle; the inner scopes found the module
    // already current.
    EXPECT_EQ(AfxGetResourceHandle(), m_exe);
}

TEST_F(ResourceScopeTest, RestoresWhenAnExceptionLeavesTheScope)
{
    // During unwinding the inner scope is destroyed first and restores nothing; the outer one then
    // puts back the program's handle.
    try {
        korvo::ResourceScope outer;
        korvo::ResourceScope inner;
        throw std::runtime_error("handler failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(AfxGetResourceHandle(), m_exe);
}

TEST(ResourceScope, DoesNothingWithoutAResourceModule)
{
    // This test sits outside the fixture and relies on every fixture TearDown having detached, so
    // no resource module is set.
    ASSERT_EQ(korvo::PluginResourceModule(), nullptr);
    HINSTANCE before = AfxGetResourceHandle();
    {
        korvo::ResourceScope scope;
        EXPECT_EQ(AfxGetResourceHandle(), before);
    }
    EXPECT_EQ(AfxGetResourceHandle(), before);
}

// =============================================================================
// The host event loop

// Runs steps from the host's idle hook, one a call; a step returns false to be
// tried again at the next call. Ends the host's wait when the steps take too
// long, so that a broken loop fails instead of hanging.
class Script {
public:
    using Step = std::function<bool()>;

    // The captureless lambda converts to the plain function pointer the host expects; this is
    // passed as its context, which is why copying is deleted.
    explicit Script(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        HostSetIdleHook([](void* script) { static_cast<Script*>(script)->Idle(); }, this);
    }
    // The hook is cleared on destruction so the host never calls into a destroyed Script.
    ~Script() { HostSetIdleHook(nullptr, nullptr); }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    bool finished() const { return m_next == m_steps.size(); }
    bool timedOut() const { return m_timedOut; }
    size_t stepsDone() const { return m_next; }

private:
    void Idle()
    {
        // Calls are counted even after all steps are done; the host's wait is ended only once, on
        // the first call past the limit.
        if (++m_calls > kMaxCalls) {
            if (!m_timedOut) HostEndWait();
            m_timedOut = true;
            return;
        }
        // A step that returns false leaves m_next unchanged and is retried on the next idle call;
        // once all steps ran, further calls do nothing.
        if (m_next < m_steps.size() && m_steps[m_next]()) ++m_next;
    }

    static constexpr int kMaxCalls = 1000; // about 10 s of idle waits
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_calls = 0;
    bool m_timedOut = false;
};

// The returned step posts the done message with code and always reports success, so the script
// moves on at once.
Script::Step Post(int code)
{
    return [code] {
        korvo::PostDialogDone(code);
        return true;
    };
}

TEST(HostEventLoop, EndsWithTheCodeOfTheDoneMessage)
{
    struct Case {
        const char* name;
        std::vector<Script::Step> steps;
        int result;
        size_t stepsDone;
    };
    // Only some done codes end the loop: the cases show that codes 3 and 0 leave it waiting, and
    // that a host-ended wait counts as IDCANCEL.
    Case cases[] = {
        {"OK", {Post(IDOK)}, IDOK, 1},
        {"Cancel", {Post(IDCANCEL)}, IDCANCEL, 1},
        {"host ends the wait",
         {[] {
             HostEndWait();
             return true;
         }},
         IDCANCEL,
         1},
        {"code 3, then OK", {Post(3), Post(IDOK)}, IDOK, 2},
        {"code 3, then Cancel", {Post(3), Post(0), Post(IDCANCEL)}, IDCANCEL, 3},
        {"another thread message, then OK",
         {[] { return ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP + 1, 1, 0) != FALSE; }, Post(IDOK)},
         IDOK,
         2},
    };
    // Cases are taken by reference because their steps are moved into each Script.
    for (Case& c : cases) {
        // A new Script per case registers a fresh hook, and its destructor clears it before the
        // next case.
        Script script(std::move(c.steps));
        EXPECT_EQ(korvo::RunHostEventLoop(), c.result) << c.name;
        EXPECT_FALSE(script.timedOut()) << c.name;
        EXPECT_EQ(script.stepsDone(), c.stepsDone) << c.name;
    }
}

TEST(HostEventLoop, GetEventHandsTheDoneMessageBackAsKind512)
{
    Script script({Post(7)});
    MCEvent event;
    bool picked = true;
    // The call returns 0 once the posted done message arrives, reports it as kind 512 with the
    // posted code in event.code, and sets picked to false.
    EXPECT_EQ(get_event(nullptr, &event, 512, 0, 0, &picked), 0);
    EXPECT_EQ(event.kind, 512);
    EXPECT_EQ(event.code, 7);
    EXPECT_FALSE(picked);
}

TEST(HostEventLoop, EndWaitBeforeTheCallEndsTheNextWait)
{
    // An end-wait requested while nothing waits is remembered and ends the next wait, which then
    // returns nonzero.
    HostEndWait();
    MCEvent event;
    bool picked = false;
    EXPECT_NE(get_event(nullptr, &event, 512, 0, 0, &picked), 0);
    // Consumed: the next wait waits again.
    Script script({Post(IDOK)});
    // The script posts IDOK on the first idle call, so this wait ends normally with that code.
    EXPECT_EQ(get_event(nullptr, &event, 512, 0, 0, &picked), 0);
    EXPECT_EQ(event.code, IDOK);
}

TEST(HostEventLoop, IdleHookRunsWhileNothingArrives)
{
    int calls = 0;
    // The hook counts its calls and ends the wait on the fifth; calls being 5 afterwards shows the
    // idle hook was not called again once the wait ended.
    HostSetIdleHook(
        [](void* calls) {
            if (++*static_cast<int*>(calls) == 5) HostEndWait();
        },
        &calls);
    MCEvent event;
    bool picked = false;
    EXPECT_NE(get_event(nullptr, &event, 512, 0, 0, &picked), 0);
    // The hook points at a local, so it is cleared before the local goes away.
    HostSetIdleHook(nullptr, nullptr);
    EXPECT_EQ(calls, 5);
}

// =============================================================================
// m_main of both plug-ins

struct FindDialog {
    const wchar_t* caption;
    HWND found = nullptr;
};

// The plug-in's dialog: a visible top-level dialog of this thread whose title
// starts with the plug-in's name.
HWND PluginDialog(const Plugin& plugin)
{
    // The callback returns FALSE at the first match to stop enumeration; when nothing matches,
    // found stays null. Class names and titles longer than the buffers are cut, which starts_with
    // tolerates.
    FindDialog find{plugin.caption};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* find = reinterpret_cast<FindDialog*>(lParam);
            wchar_t className[32] = {}, title[128] = {};
            ::GetClassNameW(hWnd, className, 32);
            ::GetWindowTextW(hWnd, title, 128);
            if (std::wstring(className) == L"#32770" && ::IsWindowVisible(hWnd) &&
                std::wstring(title).starts_with(find->caption)) {
                find->found = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// The keys are posted, not sent, so they go through the message loop that m_main is running, as
// real keystrokes would.
void PostKey(HWND hWnd, WPARAM key)
{
    ::PostMessageW(hWnd, WM_KEYDOWN, key, 1);
    ::PostMessageW(hWnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// Runs m_main of plugin with the steps; each step gets the dialog's window
// (it waits until the dialog is shown).
struct MainRun {
    int result = 0;
    bool timedOut = false;
    size_t stepsDone = 0;
    HWND dialog = nullptr;
};

// Each step is wrapped so that it returns false until the plug-in's dialog exists; the script then
// retries it at the next idle call, and the last dialog seen is kept in run.
MainRun RunMain(const Plugin& plugin, std::vector<std::function<bool(HWND)>> steps)
{
    MainRun run;
    std::vector<Script::Step> scriptSteps;
    for (auto& step : steps) {
        // plugin and run are captured by reference; both outlive the Script, which is destroyed
        // inside this function.
        scriptSteps.push_back([&plugin, &run, step = std::move(step)] {
            HWND dialog = PluginDialog(plugin);
            if (!dialog) return false;
            run.dialog = dialog;
            return step(dialog);
        });
    }
    LoadedPlugin loaded(plugin);
    // ADD_FAILURE does not abort, so the default MainRun is returned and the caller's checks fail
    // on it.
    if (!loaded.module() || !loaded.main()) {
        ADD_FAILURE() << "cannot load " << fs::path(plugin.name).string();
        return run;
    }
    HINSTANCE before = AfxGetResourceHandle();
    {
        // The Script's scope closes before LoadedPlugin is destroyed, so the idle hook is cleared
        // before the plug-in is unloaded.
        Script script(std::move(scriptSteps));
        run.result = loaded.main()(nullptr);
        run.timedOut = script.timedOut();
        run.stepsDone = script.stepsDone();
    }
    // m_main must leave the resource handle as it found it, whatever way the dialog ended.
    EXPECT_EQ(AfxGetResourceHandle(), before) << "m_main left its resource module current";
    return run;
}

std::function<bool(HWND)> Click(int id)
{
    // BM_CLICK is sent synchronously, so the button's handler has run when the step returns.
    return [id](HWND dialog) {
        ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
        return true;
    };
}

std::function<bool(HWND)> FocusOn(int id)
{
    return [id](HWND dialog) {
        ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, id)), 1);
        return ::GetFocus() == ::GetDlgItem(dialog, id);
    };
}

std::function<bool(HWND)> PressEnter()
{
    return [](HWND) {
        // The key goes to whatever has the focus at the moment the step runs.
        PostKey(::GetFocus(), VK_RETURN);
        return true;
    };
}

// Every m_main test expects this one value, however the dialog was closed.
constexpr int kMainResult = static_cast<int>(0x80000000u);
constexpr int kZOffsetEdit[] = {18051, 18012}; // Rigwright, Rigdrop
// The next control in the tab order: Rigwright's Z-offset lock, Rigdrop's OK.
constexpr int kControlAfterZOffset[] = {18052, IDOK};

class PluginMain : public ::testing::TestWithParam<int> {
protected:
    const Plugin& plugin() const { return kPlugins[GetParam()]; }
    int zOffsetEdit() const { return kZOffsetEdit[GetParam()]; }
    int controlAfterZOffset() const { return kControlAfterZOffset[GetParam()]; }
    // Each test starts with no recorded prompts, and TearDown checks that the dialog did not
    // outlive m_main.
    void SetUp() override { AfxClearPromptRecords(); }
    void TearDown() override { EXPECT_EQ(PluginDialog(plugin()), nullptr) << "the dialog outlived m_main"; }
};

TEST_P(PluginMain, ReturnsAfterOk)
{
    MainRun run = RunMain(plugin(), {Click(IDOK)});
    EXPECT_EQ(run.result, kMainResult);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.stepsDone, 1u);
    EXPECT_FALSE(::IsWindow(run.dialog)) << "the dialog's window was not destroyed";
}

TEST_P(PluginMain, ReturnsAfterCancelAndEscape)
{
    // Both ways of dismissing are tried in turn; Escape is posted to the OK button, not to the
    // dialog itself.
    for (auto step : {Click(IDCANCEL), std::function<bool(HWND)>([](HWND dialog) {
                          PostKey(::GetDlgItem(dialog, IDOK), VK_ESCAPE);
                          return true;
                      })}) {
        MainRun run = RunMain(plugin(), {step});
        EXPECT_EQ(run.result, kMainResult);
        EXPECT_FALSE(run.timedOut);
        EXPECT_FALSE(::IsWindow(run.dialog));
    }
}

TEST_P(PluginMain, ReturnsWhenTheHostEndsTheWait)
{
    MainRun run = RunMain(plugin(), {[](HWND) {
                              HostEndWait();
                              return true;
                          }});
    EXPECT_EQ(run.result, kMainResult);
    EXPECT_FALSE(run.timedOut);
    EXPECT_FALSE(::IsWindow(run.dialog));
}

// The dialog must still be visible after the code-3 done message, and only the later IDOK ends
// m_main.
TEST_P(PluginMain, DoneCode3DoesNotEndTheLoop)
{
    bool openAfterCode3 = false;
    MainRun run = RunMain(plugin(),
                          {[](HWND) {
                               korvo::PostDialogDone(3);
                               return true;
                           },
                           [&openAfterCode3](HWND dialog) {
                               openAfterCode3 = ::IsWindowVisible(dialog) != FALSE;
                               return true;
                           },
                           [](HWND) {
                               korvo::PostDialogDone(IDOK);
                               return true;
                           }});
    EXPECT_TRUE(openAfterCode3);
    EXPECT_EQ(run.stepsDone, 3u);
    EXPECT_EQ(run.result, kMainResult);
    EXPECT_FALSE(run.timedOut);
}

TEST_P(PluginMain, EnterInTheEditMovesTheFocusAndEnterOnOkCloses)
{
    int edit = zOffsetEdit();
    bool focusMovedOn = false;
    // Enter in the Z-offset edit must move the focus to the next control and keep the dialog open;
    // Enter on OK then closes it, so all five steps run.
    MainRun run = RunMain(plugin(),
                          {FocusOn(edit), PressEnter(),
                           [this, &focusMovedOn](HWND dialog) {
                               // The dialog is still open; the focus went on to the next control.
                               focusMovedOn = ::GetFocus() == ::GetDlgItem(dialog, controlAfterZOffset());
                               return true;
                           },
                           FocusOn(IDOK), PressEnter()});
    EXPECT_TRUE(focusMovedOn);
    EXPECT_EQ(run.stepsDone, 5u);
    EXPECT_EQ(run.result, kMainResult);
    EXPECT_FALSE(run.timedOut);
}

// The host wants its dialogs to stay above its main window: the dialog is
// owned by the main window when the host has one, and by nothing otherwise.
TEST_P(PluginMain, TheDialogIsOwnedByTheHostsMainWindow)
{
    // A visible static window stands in for the host's main window; it is unregistered before it
    // is destroyed.
    HWND main = ::CreateWindowExW(0, L"STATIC", L"host main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    HostSetMainWindow(main);
    HWND owner = nullptr;
    MainRun run = RunMain(plugin(), {[&owner](HWND dialog) {
                                         owner = ::GetWindow(dialog, GW_OWNER);
                                         return true;
                                     },
                                     Click(IDCANCEL)});
    HostSetMainWindow(nullptr);
    ::DestroyWindow(main);
    EXPECT_EQ(run.stepsDone, 2u);
    EXPECT_EQ(owner, main);

    // owner is preset to main so a null result can only come from the query in the step.
    owner = main;
    run = RunMain(plugin(), {[&owner](HWND dialog) {
                                 owner = ::GetWindow(dialog, GW_OWNER);
                                 return true;
                             },
                             Click(IDCANCEL)});
    EXPECT_EQ(run.stepsDone, 2u);
    EXPECT_EQ(owner, nullptr) << "without a main window the dialog has no owner";
}

INSTANTIATE_TEST_SUITE_P(BothPlugins, PluginMain, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("Rigwright") : std::string("Rigdrop");
                         });

// =============================================================================
// An error in a plug-in's handler, on the scenario tests' probe plug-in, whose
// error button throws a damaged-file error from a framework message handler

const Plugin kProbe{L"ScenarioProbe.dll", nullptr, L"Scenario probe"};

// The probe plug-in has no resource module; clicking its error button must raise exactly one
// prompt while the dialog stays open.
TEST(PluginError, AnErrorInAHandlerIsShownAndTheDialogGoesOn)
{
    AfxClearPromptRecords();
    bool openAfterError = false;
    MainRun run = RunMain(kProbe,
                          {Click(IDC_PROBE_ERROR),
                           [&openAfterError](HWND dialog) {
                               openAfterError = ::IsWindowVisible(dialog) != FALSE;
                               return true;
                           },
                           Click(IDOK)});
    EXPECT_TRUE(openAfterError);
    EXPECT_EQ(run.stepsDone, 3u);
    EXPECT_EQ(run.result, kMainResult);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(PluginDialog(kProbe), nullptr) << "the dialog outlived m_main";
    std::vector<PromptRecord> prompts = AfxGetPromptRecords();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(std::wstring(prompts[0].request.caption.GetString()), L"Korvo Error");
    const std::wstring text = prompts[0].request.text.GetString();
    // The expected text is built by describing an archive end-of-file exception on the same path
    // with the same function, so a change to the wording does not break the test.
    const CArchiveException thrown(CArchiveException::endOfFile, CString(L"C:\\Korvo\\probe.smk"), 12);
    // fs::path converts the wide text to a narrow string for gtest's failure message.
    EXPECT_EQ(text, std::wstring(AfxDescribeException(thrown).GetString())) << "text: " << fs::path(text).string();
    EXPECT_NE(text.find(L"C:\\Korvo\\probe.smk"), std::wstring::npos) << "text: " << fs::path(text).string();
}

} // namespace
