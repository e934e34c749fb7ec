#pragma once
// The one road by which the framework's prompts (message boxes, file dialogs,
// folder pickers) reach the user. When an answerer is installed (the simulated
// host installs one while a scenario runs), it answers and the prompt is
// recorded; otherwise the real dialog is shown to a person. The host routes
// its own message boxes and prompts through here as well.
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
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

struct PromptRecord {
    PromptRequest request;
    PromptAnswer answer;
};

// An answerer: a plain function and the context it was installed with, so
// that nothing of the caller's C++ runtime crosses into the framework's DLL.
// It fills the answer and returns true, or returns false for "not mine, show
// the real prompt".
struct PromptAnswerer {
    bool (*answer)(void* context, const PromptRequest& request, PromptAnswer& answer) noexcept = nullptr;
    void* context = nullptr;
};

// Installs an answerer (an empty one removes it); returns the previous one.
FRAMEWORK_API PromptAnswerer AfxSetPromptAnswerer(PromptAnswerer answerer);
// Asks: the answerer if one is installed and answers, else the real dialog.
FRAMEWORK_API PromptAnswer AfxPrompt(const PromptRequest& request);
// The index-th prompt answered by an answerer, oldest first; false past the last.
FRAMEWORK_API bool AfxGetPromptRecord(std::size_t index, PromptRecord& record);
FRAMEWORK_API void AfxClearPromptRecords();
// Shows the real dialog of a request (what AfxPrompt does without an answerer).
FRAMEWORK_API PromptAnswer AfxShowRealPrompt(const PromptRequest& request);

// The prompts answered by an answerer, oldest first, collected in the
// caller's module.
inline std::vector<PromptRecord> AfxGetPromptRecords()
{
    std::vector<PromptRecord> records;
    for (PromptRecord record; AfxGetPromptRecord(records.size(), record);) records.push_back(record);
    return records;
}

// Installs a callable of the caller's module (a lambda, a std::function) as
// the answerer while it lives, and puts the previous answerer back when it
// goes. The callable stays in the caller's module: the DLL holds only a plain
// function and this object's address.
class ScopedPromptAnswerer {
public:
    // Returns the answer; std::nullopt means "not mine, show the real prompt".
    using Function = std::function<std::optional<PromptAnswer>(const PromptRequest&)>;

    explicit ScopedPromptAnswerer(Function function)
        : m_function(std::move(function)), m_previous(AfxSetPromptAnswerer({&Answer, this}))
    {
    }
    ~ScopedPromptAnswerer() { AfxSetPromptAnswerer(m_previous); }
    ScopedPromptAnswerer(const ScopedPromptAnswerer&) = delete;
    ScopedPromptAnswerer& operator=(const ScopedPromptAnswerer&) = delete;

private:
    static bool Answer(void* context, const PromptRequest& request, PromptAnswer& answer) noexcept
    {
        try {
            std::optional<PromptAnswer> given = static_cast<ScopedPromptAnswerer*>(context)->m_function(request);
            if (!given) return false;
            answer = std::move(*given);
        } catch (...) {
            // Nothing thrown may reach the framework's DLL; a failed answer
            // cancels the prompt rather than leave a real dialog waiting.
            answer = PromptAnswer{};
        }
        return true;
    }

    Function m_function;
    PromptAnswerer m_previous;
};
