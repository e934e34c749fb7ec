#pragma once
// The one road by which the framework's prompts (message boxes, file dialogs,
// folder pickers) reach the user. When an answerer is installed (the simulated
// host installs one while a scenario runs), it answers and the prompt is
// recorded; otherwise the real dialog is shown to a person. The host routes
// its own message boxes and prompts through here as well.
#include <functional>
#include <optional>
#include <vector>

#include "framework/FrameworkApi.h"
#include "framework/CString.h"

enum class PromptKind {
    MessageBox,   // text + caption + MB_xxx buttons; answered with an IDxxx button
    OpenFile,     // file to open
    SaveFile,     // file to save
    ChooseFolder, // folder
    Custom,       // a prompt of the host's own (point, geometry, part ...): text + caption, answered with text
};

struct PromptRequest {
    PromptKind kind = PromptKind::MessageBox;
    CString text;          // message text, or the prompt shown in a custom prompt
    CString caption;       // window title
    UINT buttons = MB_OK;  // MessageBox: MB_xxx flags
    CString initialFolder; // file and folder prompts
    CString fileName;      // file prompts: proposed file name
    CString filter;        // file prompts: "Text|*.txt|All|*.*|" as the framework writes filters
    CString defaultExt;    // file prompts: extension added to a name without one
    DWORD flags = 0;       // file prompts: OFN_xxx flags for the real dialog
    CString tag;           // Custom: the host's name of the prompt
    HWND owner = nullptr;
};

struct PromptAnswer {
    bool accepted = false; // file and folder prompts: chosen (true) or cancelled
    int button = IDCANCEL; // MessageBox: IDOK, IDYES, IDNO, IDCANCEL ...
    CString text;          // the chosen path, or a custom prompt's answer
    bool answered = false; // true when an answerer gave the answer (Custom prompts have no real dialog)
};

// Returns the answer; std::nullopt means "not mine, show the real prompt".
using PromptAnswerer = std::function<std::optional<PromptAnswer>(const PromptRequest&)>;

struct PromptRecord {
    PromptRequest request;
    PromptAnswer answer;
};

// Installs an answerer (empty to remove it); returns the previous one.
FRAMEWORK_API PromptAnswerer AfxSetPromptAnswerer(PromptAnswerer answerer);
// Asks: the answerer if one is installed and answers, else the real dialog.
FRAMEWORK_API PromptAnswer AfxPrompt(const PromptRequest& request);
// The prompts answered by an answerer, oldest first.
FRAMEWORK_API std::vector<PromptRecord> AfxGetPromptRecords();
FRAMEWORK_API void AfxClearPromptRecords();
// Shows the real dialog of a request (what AfxPrompt does without an answerer).
FRAMEWORK_API PromptAnswer AfxShowRealPrompt(const PromptRequest& request);
