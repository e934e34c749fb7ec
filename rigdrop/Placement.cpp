// Placing the chosen fixture into the current part: the merge of its part
// file and the moves of its components (see ModelessDialog.h).
#include "frame/host/HostUi.h"
#include "rigdrop/ModelessDialog.h"
#include "rigdrop/placement/PartName.h"

bool ModelessDialog::PlaceFixture()
{
    // The part file is the parts directory + "\" + partName + the host's part
    // suffix. A part name with a folder, a drive or a ".." in it, from a
    // damaged or foreign fixture file, would reach outside the parts
    // directory: refused, and nothing is merged.
    const CString partName = m_fixture.GetPartName();
    if (!IsPlainPartName(partName)) {
        const CString text = CString(L"The fixture ") + m_fixture.GetName() + L" names the part file \"" + partName +
                             L"\", which is not a plain file name in the parts folder. Nothing was placed.";
        message_box(text, L"Korvo Error", this);
        return false;
    }

    // NOT YET: the merge and the moves need host operations that the
    // simulated host does not export yet: mc_suffix (the part file's suffix
    // for GetPartFilePath), UndoTransStart/UndoTransCommit,
    // set_clr_sel_bits_all and set_clr_sel_bits_all_sm with sel_mask_type and
    // LevelMask, DoFileOpen, set_level_visible, translate_silent,
    // rebuild_graphics, the active plane (Planes.GetActivePlane,
    // GetShortViewNo, GetOriginInWorldCoordinates), Matrix33 with
    // RotateAboutAxis and GetViewNo, GroupsMachineGroup with its stock, and
    // view_to_view/view_to_world_pt for ComputeStockTarget (rigdrop/placement).
    // Until then a placeable fixture with a plain part name changes nothing.
    return true;
}

void ModelessDialog::StartDynamicTransform()
{
    if (m_startDynamicXform != 1) return;
    // NOT YET, as in PlaceFixture: selecting the merged geometry
    // (set_clr_sel_bits_all), then AfxSuspendThisWindow(this, 0, 6, nullptr),
    // run_FT_command with "DynamicXform" and AfxResumeThisWindow(this, 9).
    // run_FT_command is not exported by the simulated host yet.
}
