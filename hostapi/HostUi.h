#pragma once
// The host's user-interface operations that the plug-ins call: message boxes,
// suspending a dialog while the host prompts, and the host's main window.
#include "framework/AfxWin.h"
#include "hostapi/HostApi.h"

// Shows text in a message box with an OK button and returns when it is closed
// (IDOK). The owner may be null. Asks through the framework's prompt seam, so
// a scenario answers it and it is recorded. Failure: IDOK, nothing shown.
HOST_API int message_box(const wchar_t* text, const wchar_t* caption, CWnd* owner);

// Asks a yes/no/cancel question: 1 for Yes, 0 for No, -1 for Cancel (also
// when the box is closed otherwise). defaultButton picks the button that Enter
// presses: 1 Yes, 2 No, 3 Cancel (anything else: Yes). Through the prompt seam.
// Failure: -1, nothing shown.
HOST_API short message_box_yes_no_cancel(const wchar_t* text, const wchar_t* caption, short defaultButton, CWnd* owner);

// Suspends a dialog while the host runs an interactive operation: the dialog is
// disabled, and hidden as well when hide is nonzero. reason (6 from the
// plug-ins) and data are the host's; kept, not used. Returns TRUE when the
// window was suspended (FALSE for a null window or one without a window).
// Failure: FALSE, the window left as it was.
HOST_API BOOL AfxSuspendThisWindow(CWnd* window, int hide, int reason, void* data);
// Ends the suspension: enables the dialog and, when it was hidden, shows it
// with showCommand (9 = SW_RESTORE from the plug-ins). Returns TRUE when the
// window was resumed.
HOST_API BOOL AfxResumeThisWindow(CWnd* window, int showCommand);

// The host's main window (a temporary wrapper); null when it has none.
HOST_API CWnd* get_MainFrame();

// Lets the user choose a part file (prompt "open-part", starting in the folder
// given in path) and opens it as the current part (HostPart.h). Returns 1
// with the file's path left in path; 0 when cancelled or when the file cannot
// be opened (the user is told why). The third argument (false from the
// plug-ins) is the host's; not used. Failure: 0, the part unchanged.
HOST_API int OpenFile(CString& path, CWnd* owner, bool reserved);
