// simhost.exe: the simulated host's program. Opens the host's main window,
// loads plug-ins from chooks\ below its own folder and runs them, for a person
// (--run PLUGIN) or driven by a scenario (--scenario FILE [--report OUT.json]).
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "framework/AfxImages.h"
#include "framework/AfxWin.h"
#include "framework/ErrorReport.h"
#include "framework/PromptSeam.h"
#include "simhost/HostControl.h"
#include "simhost/exe/GraphicsWindow.h"
#include "simhost/exe/Plugins.h"
#include "simhost/exe/ScenarioRunner.h"
#include "simhost/exe/WinText.h"

namespace {

// One name is used both to register the class and to create the window, so the two must stay the
// same.
constexpr const wchar_t* kMainWindowClass = L"KorvoSimulatedHost";
constexpr const wchar_t* kMainWindowTitle = L"Simulated host";

// Printed alone on --help with exit code 0, and after an error message on every argument error
// with exit code 2.
const char* kUsage = "usage: simhost --scenario FILE [--report OUT.json] [--set NAME=VALUE ...]\n"
                     "       simhost --run PLUGIN\n"
                     "Runs a plug-in from chooks\\ below simhost.exe's folder (Rigwright, Rigdrop):\n"
                     "driven by a scenario script (exit code 0 when every check held, 1 when a check\n"
                     "failed, 2 on a scenario error), or for a person to use.\n";

// WM_PAINT covers the whole client area with the gradient. Returning 1 from WM_ERASEBKGND tells
// Windows the background is already erased, so the class brush is never painted only to be painted
// over again.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        // The host's graphics area: a plain gradient from top to bottom.
        TRIVERTEX vertices[2] = {{client.left, client.top, 0xf000, 0xf000, 0xff00, 0},
                                 {client.right, client.bottom, 0x9000, 0xa000, 0xc800, 0}};
        // Vertex 0 is the upper-left and vertex 1 the lower-right corner of the one rectangle.
        // TRIVERTEX colours have 16 bits per channel.
        GRADIENT_RECT gradient{0, 1};
        GradientFill(dc, vertices, 2, &gradient, 1, GRADIENT_FILL_RECT_V);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Returns null when the window cannot be made; the caller reads GetLastError for the message. The
// window is 1024 by 768 at the screen's top-left and is shown and painted at once.
HWND CreateMainWindow(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The Win32 convention: a system colour index plus one stands for that colour's brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = kMainWindowClass;
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, kMainWindowClass, kMainWindowTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                  1024, 768, nullptr, nullptr, instance, nullptr);
    if (window) {
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
    return window;
}

// GetModuleFileNameW truncates and returns the buffer size when the path does not fit, so only a
// length below the size is complete. A longer path doubles the buffer (260, then 520, ...) until
// it fits.
std::wstring ExeFolder()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) return simhost::FolderOf(std::wstring(path.data(), length));
        path.resize(path.size() * 2);
    }
}

// Asked with a zero-length buffer, GetCurrentDirectoryW returns the size needed including the
// terminator; the extra element only adds slack.
std::wstring CurrentFolder()
{
    DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> buffer(length + 1);
    GetCurrentDirectoryW(length + 1, buffer.data());
    return buffer.data();
}

// Exit codes: 0 on success or after --help, 2 for bad arguments, a failed main window or a plug-in
// that throws, otherwise whatever RunScenario returns.
int Main()
{
    int argc = 0;
    // argv[0] is the program's own path and is skipped; the strings are copied into args before
    // LocalFree releases the array.
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::wstring> args(argv + 1, argv + argc);
    LocalFree(argv);

    simhost::RunnerOptions options;
    std::wstring plugin;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        // An option in last place has no value and so falls through to the unknown-argument
        // branch: "simhost --report" ends with "unknown argument --report" and exit code 2. A
        // repeated option keeps its last value.
        bool hasValue = i + 1 < args.size();
        if (arg == L"--scenario" && hasValue) {
            options.scenarioPath = args[++i];
        } else if (arg == L"--report" && hasValue) {
            options.reportPath = args[++i];
        } else if (arg == L"--run" && hasValue) {
            plugin = args[++i];
        } else if (arg == L"--set" && hasValue) {
            std::string assignment = simhost::Narrow(args[++i]);
            // Only the first '=' splits: "A=b=c" gives A = "b=c" and "A=" gives an empty value,
            // while "A" or "=x" ends with exit code 2.
            size_t equals = assignment.find('=');
            if (equals == std::string::npos || equals == 0) {
                std::printf("simhost: --set takes NAME=VALUE, not %s\n%s", assignment.c_str(), kUsage);
                return 2;
            }
            std::string value = assignment.substr(equals + 1);
            // Paths of the Linux side given to the program under Wine.
            if (!value.empty() && value[0] == '/')
                value = simhost::Narrow(simhost::ToWindowsPath(simhost::Widen(value), L""));
            // A name given twice keeps its last value.
            options.variables[assignment.substr(0, equals)] = value;
        } else if (arg == L"--help" || arg == L"-h") {
            std::printf("%s", kUsage);
            return 0;
        } else {
            std::printf("simhost: unknown argument %s\n%s", simhost::Narrow(arg).c_str(), kUsage);
            return 2;
        }
    }
    // Exactly one of --scenario and --run is needed: both, or neither, prints the usage and exits
    // with 2.
    if (options.scenarioPath.empty() == plugin.empty()) {
        std::printf("%s", kUsage);
        return 2;
    }

    // Plug-ins find their resource modules by paths relative to the host's folder.
    options.startFolder = CurrentFolder();
    // startFolder must be read before SetCurrentDirectoryW below, or it would just equal
    // hostFolder. The directory change's result is not checked.
    options.hostFolder = ExeFolder();
    SetCurrentDirectoryW(options.hostFolder.c_str());

    // The common control classes are registered before any window is created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    AfxEnsureGdiplus();

    // Errors that the framework reports become message boxes of the prompt
    // seam, so that a scenario sees, answers and records them.
    AfxScopedErrorReporter errorsAsPrompts([](const CString& text, const CString& caption) {
        // The request asks for a message box with an OK button and an error icon, carrying the
        // framework's text and caption.
        PromptRequest request;
        request.kind = PromptKind::MessageBox;
        request.text = text;
        request.caption = caption;
        request.buttons = MB_OK | MB_ICONERROR;
        AfxPrompt(request);
    });

    HWND mainWindow = CreateMainWindow(GetModuleHandleW(nullptr));
    if (!mainWindow) {
        std::printf("simhost: cannot create the main window: %s\n",
                    simhost::Narrow(simhost::SystemMessage(GetLastError())).c_str());
        return 2;
    }
    // The main window is registered with the host for the run and cleared again below before it is
    // destroyed.
    HostSetMainWindow(mainWindow);
    // The graphics window fills the top-left of the main window's client area.
    if (!simhost::CreateGraphicsWindow(mainWindow, 0, 0))
        std::printf("simhost: cannot create the graphics window: %s\n",
                    simhost::Narrow(simhost::SystemMessage(GetLastError())).c_str());

    // Under --run the code stays 0 whatever the plug-in returns; its result is only printed, e.g.
    // 1 as 0x00000001. A thrown exception gives 2.
    int code = 0;
    if (!options.scenarioPath.empty()) {
        code = simhost::RunScenario(options);
    } else {
        try {
            simhost::Plugin loaded = simhost::LoadPlugin(plugin);
            int result = loaded.main(nullptr);
            std::printf("simhost: %s returned 0x%08X\n", simhost::Narrow(plugin).c_str(),
                        static_cast<unsigned>(result));
        } catch (const std::exception& e) {
            std::printf("simhost: %s\n", e.what());
            code = 2;
        }
    }
    HostSetMainWindow(nullptr);
    DestroyWindow(mainWindow);
    // printf output is buffered; flushing before returning writes it out whichever way Main ends.
    std::fflush(stdout);
    return code;
}

} // namespace

// Anything that escapes Main is printed and ends the program with exit code 2.
int wmain()
{
    try {
        return Main();
    } catch (const std::exception& e) {
        std::printf("simhost: %s\n", e.what());
    } catch (...) {
        std::printf("simhost: an unknown error\n");
    }
    std::fflush(stdout);
    return 2;
}
