#pragma once
// The host calls that the authoring dialog makes the same way in several
// handlers: its one way of clearing the selection, and the suspension of the
// dialog while the host prompts in the graphics window.
#include "hostapi/HostPart.h"
#include "hostapi/HostUi.h"

namespace rigwright {

// Entity kinds of every selection-bit call, and of geometry selection.
constexpr long kSelectionBitsMask = 0x19058F;
constexpr long kGeometryMask = 0x1F1FFF;
// The selection bit: what the host's transforms act on, and the colour in
// which the current component's geometry is shown.
constexpr short kSelectedBit = 4;
// Size of the axes symbol at a component's point (share of the view height).
constexpr double kAxesSize = 0.06;

// Clears the selection colour from every entity of the part.
inline void ClearSelection()
{
    set_clr_sel_bits_all(0, kSelectedBit, kSelectedBit, 129, kSelectionBitsMask, true, false);
}

// Suspends (disables and hides) the dialog while the host prompts, and
// resumes it however the prompt ends.
class SuspendedDialog {
public:
    explicit SuspendedDialog(CWnd* dialog) : m_dialog(dialog) { AfxSuspendThisWindow(dialog, 1, 6, nullptr); }
    ~SuspendedDialog() { AfxResumeThisWindow(m_dialog, 9); }
    SuspendedDialog(const SuspendedDialog&) = delete;
    SuspendedDialog& operator=(const SuspendedDialog&) = delete;

private:
    CWnd* m_dialog;
};

} // namespace rigwright
