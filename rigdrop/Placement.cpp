// Placing the chosen fixture into the current part: the merge of its part
// file and the moves of its components (see ModelessDialog.h).
#include <algorithm>

#include "hostapi/HostPart.h"
#include "hostapi/HostUi.h"
#include "library/LibrarySettings.h"
#include "rigdrop/ModelessDialog.h"
#include "rigdrop/placement/PartName.h"
#include "rigdrop/placement/StockTarget.h"
#include "rigdrop/placement/ZOffset.h"

namespace {

// Every selection-bit call of the merge works on these entity kinds.
constexpr long kEntityMask = 0x19058F;
// Bit 4: the selection that translations move. Bit 1024: the entities that
// were in the part before the merge.
constexpr short kSelected = 4;
constexpr short kBeforeMerge = 1024;
constexpr short kEveryEntity = 1;
constexpr int kActivePlane = 3;
constexpr int kRotationAxis = 2;
constexpr double kQuarterTurn = 90.0;

// Closes the merge's undo transaction however the placing ends, so that the
// host is never left inside one: committed as one undo step, or ended without
// one when nothing was merged.
class UndoTransaction {
public:
    UndoTransaction() { UndoTransStart(); }
    ~UndoTransaction()
    {
        if (m_keep)
            UndoTransCommit();
        else
            UndoTransTerminate();
    }
    UndoTransaction(const UndoTransaction&) = delete;
    UndoTransaction& operator=(const UndoTransaction&) = delete;
    void EndWithoutUndoStep() { m_keep = false; }

private:
    bool m_keep = true;
};

// The dialog is suspended while the host's interactive command runs, and
// resumed however the command ends.
class SuspendedWindow {
public:
    explicit SuspendedWindow(CWnd* window) : m_window(window) { AfxSuspendThisWindow(window, 0, 6, nullptr); }
    ~SuspendedWindow() { AfxResumeThisWindow(m_window, 9); }
    SuspendedWindow(const SuspendedWindow&) = delete;
    SuspendedWindow& operator=(const SuspendedWindow&) = delete;

private:
    CWnd* m_window;
};

StockPoint FromHost(const p_3d& point) { return {point.x, point.y, point.z}; }
p_3d ToHost(const StockPoint& point) { return {point.x, point.y, point.z}; }

const ViewConversions kHostViews{
    [](const StockPoint& point, short fromView, short toView) {
        p_3d converted;
        view_to_view(ToHost(point), fromView, toView, converted);
        return FromHost(converted);
    },
    [](const StockPoint& point, short view) { return FromHost(view_to_world_pt(ToHost(point), view)); },
};

} // namespace

bool HasUsableStock(const op_group* group)
{
    return group && group->stock.shape <= 1 && group->stock.size[0] != 0.0 && group->stock.size[1] != 0.0;
}

std::optional<StockCopy> CopyUsableStock(const op_group* group)
{
    if (!HasUsableStock(group)) return std::nullopt;
    const StockInfo& stock = group->stock;
    StockCopy copy;
    copy.shape = stock.shape;
    copy.sx = stock.size[0];
    copy.sy = stock.size[1];
    copy.sz = stock.size[2];
    copy.ox = stock.origin.x;
    copy.oy = stock.origin.y;
    copy.oz = stock.origin.z;
    copy.originPosition = stock.originPosition;
    copy.view = stock.view;
    return copy;
}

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

    // The Z offset in use: the fixture's, or what the user typed instead.
    const CString zOffsetRefusal = NonFiniteZOffsetMessage(m_fixture.GetName(), m_zOffset.GetValue());
    if (!zOffsetRefusal.IsEmpty()) {
        message_box(zOffsetRefusal, L"Korvo Error", this);
        return false;
    }

    const CString path = GetPartFilePath(partName, CString(mc_suffix));
    bool merged = false;
    {
        UndoTransaction transaction; // the merge and every move are one undo step
        set_clr_sel_bits_all(kBeforeMerge, kSelected, kSelected, kEveryEntity, kEntityMask, false, false);
        merged = DoFileOpen(path, true, false, 2, true, nullptr, nullptr);
        if (merged)
            PlaceComponents();
        else
            transaction.EndWithoutUndoStep(); // missing or unreadable: nothing to undo
    }
    if (!merged) {
        message_box(CString(L"The part file ") + path + L" could not be merged; nothing was placed.", L"Korvo Error",
                    this);
        return false;
    }
    return true;
}

void ModelessDialog::PlaceComponents()
{
    const op_group* group = m_useMachineGroup ? GroupsMachineGroup(nullptr) : nullptr;
    const std::optional<StockCopy> usableStock = CopyUsableStock(group);
    const bool onStock = usableStock.has_value();
    const StockCopy stock = usableStock.value_or(StockCopy{});
    const Plane activePlane = Planes.GetActivePlane(kActivePlane);
    const int rotation = std::max(m_rotation, 0);

    for (const Component& component : m_fixture) {
        short view = onStock ? group->viewNo : activePlane.GetShortViewNo(true);
        if (rotation > 0) {
            Matrix33 orientation(onStock ? group->matrix : activePlane.GetViewMatrix());
            orientation.RotateAboutAxis(kRotationAxis, rotation * kQuarterTurn);
            view = orientation.GetViewNo(true);
        }

        for (std::int32_t level : component.levels) set_level_visible(level, true);

        p_3d source;
        p_3d target = activePlane.GetOriginInWorldCoordinates();
        if (onStock) {
            source = {component.x, component.y, component.z};
            target = ToHost(ComputeStockTarget(stock, component, view, rotation, m_zOffset.GetValue(), kHostViews));
        }

        SelectComponentLevels(component);
        // Only the merged geometry moves: what was in the part before loses the selection.
        set_clr_sel_bits_all(0, kSelected, 0, kBeforeMerge, kEntityMask, false, false);
        bool moved = false;
        translate_silent(nullptr, true, 0, source, target, 1, view, &moved);
        set_clr_sel_bits_all(0, 12, 12, kSelected, kEntityMask, false, false);
    }
    rebuild_graphics();
}

void ModelessDialog::SelectComponentLevels(const Component& component)
{
    sel_mask_type mask;
    mask.Clear();
    mask.useLevels = true;
    for (std::int32_t level : component.levels) mask.levelMask.Add(level);
    // A component without levels selects nothing, and so moves nothing.
    if (mask.levelMask.GetSize() > 0) set_clr_sel_bits_all_sm(kSelected, 0, 0, kEveryEntity, mask, false, false);
}

void ModelessDialog::StartDynamicTransform()
{
    if (m_startDynamicXform != 1) return;
    // The selection becomes the merged geometry, and nothing that was in the part before.
    set_clr_sel_bits_all(kSelected, 0, 0, kEveryEntity, kEntityMask, false, false);
    set_clr_sel_bits_all(0, kSelected, 0, kBeforeMerge, kEntityMask, false, false);
    SuspendedWindow suspended(this);
    run_FT_command(L"Mastercam", L"DynamicXform");
}
