// The commands on the host's current part (part-load, level-show, plane,
// machine-group, undo, grid, check-entity, check-axes ...) and the part
// section of the report.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "hostapi/HostGraphics.h"
#include "hostapi/HostPart.h"
#include "simhost/HostControl.h"
#include "simhost/HostPartControl.h"
#include "simhost/exe/ScenarioCommands.h"
#include "simhost/exe/ScenarioSession.h"
#include "simhost/exe/WinText.h"

namespace simhost {

namespace {

using scenario::Command;

// The name a scenario uses for an entity kind. check-entity compares it with its kind argument and
// the report lists it, so these strings are what scripts write.
const char* KindName(std::uint32_t kind)
{
    switch (kind) {
    case P_ID: return "point";
    case L_ID: return "line";
    case A_ID: return "arc";
    default: return "unknown";
    }
}

// The entity's numbers in report order. A point gives three values and a line gives six (both
// ends). Any other id gives the arc's centre, radius, start angle and sweep, which is also six
// values.
std::vector<double> Coordinates(const ent& e)
{
    switch (e.id) {
    case P_ID: return {e.u.pt.x, e.u.pt.y, e.u.pt.z};
    case L_ID: return {e.u.ln.p1.x, e.u.ln.p1.y, e.u.ln.p1.z, e.u.ln.p2.x, e.u.ln.p2.y, e.u.ln.p2.z};
    default: {
        const arc_3d& arc = e.u.arc;
        return {arc.centre.x, arc.centre.y, arc.centre.z, arc.radius, arc.startAngle, arc.sweep};
    }
    }
}

// Joins the values with single spaces. %.17g prints enough significant digits for a double to read
// back unchanged, so a failed check shows the exact value: for example, 0.1 prints as
// 0.10000000000000001.
std::string Numbers(const std::vector<double>& values)
{
    std::string text;
    for (double v : values) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        text += (text.empty() ? "" : " ") + std::string(buffer);
    }
    return text;
}

// Gives text such as "line on level 3 at 0 0 0 1 2 0", the wording failure messages use to say
// what an entity is.
std::string Describe(const ent& e)
{
    return std::string(KindName(e.id)) + " on level " + std::to_string(e.level) + " at " + Numbers(Coordinates(e));
}

std::string Hex(std::uint32_t value) { return scenario::FormatHex(value); }

long long Integer(const Command& c, size_t i) { return *scenario::ParseInteger(c.Arg(i)); }

double Real(const Command& c, size_t i) { return *scenario::ParseReal(c.Arg(i)); }

// One snapshot of the host's part counts (entities, levels, undo steps, host commands and whether
// an undo transaction is open).
HostPartCounts Counts()
{
    HostPartCounts counts;
    HostGetPartCounts(&counts);
    return counts;
}

// A text of the host's part (HostPartControl.h), asked for again with a
// buffer of its length when the first was too small.
template <class Get>
std::wstring HostText(Get get)
{
    // Worked example: a 300-character text returns 300 from the 256-slot call, so the buffer grows
    // to 301 and the second call fits it. The min keeps the result inside the buffer even if the
    // second length still exceeds it.
    std::vector<wchar_t> buffer(256);
    std::size_t length = get(buffer.data(), buffer.size());
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = get(buffer.data(), buffer.size());
    }
    return std::wstring(buffer.data(), std::min(length, buffer.size() - 1));
}

// The entity at the command's index, or a failure.
std::optional<ent> EntityAt(ScenarioSession& session, const Command& c)
{
    const std::size_t count = Counts().entities;
    // A negative index becomes a huge unsigned value here, so it fails the bound test below like
    // any index past the end.
    const auto index = static_cast<unsigned long long>(Integer(c, 0));
    ent e;
    if (index < count && HostGetEntity(static_cast<std::size_t>(index), &e)) return e;
    session.Fail("expected an entity " + c.Arg(0) + ", but the part has " + std::to_string(count) + " entities");
    return std::nullopt;
}

void MachineGroup(ScenarioSession& session, const Command& c)
{
    // "none" removes the machine group and reads no further arguments.
    if (c.Arg(0) == "none") {
        HostSetMachineGroup(nullptr);
        return;
    }
    const bool block = c.Arg(0) == "block";
    // The view number comes last: for a block it is argument 8, after three sizes, the origin and
    // the origin position. For round stock it is argument 6, after two sizes and the origin.
    const auto view = static_cast<short>(Integer(c, block ? 8 : 6));
    matrix_33 matrix;
    // The view's matrix must exist before anything is built; on failure the host's machine group
    // is left as it was.
    if (!get_view_matrix(view, matrix))
        return session.Fail("expected view " + std::to_string(view) +
                            " for the machine group, but the part has no such view");
    op_group group;
    const std::wstring name = block ? L"Block stock" : L"Round stock";
    std::copy(name.begin(), name.end(), group.name);
    group.viewNo = view;
    group.matrix = matrix;
    group.hasStock = true;
    group.stock.shape = block ? STOCK_BLOCK : STOCK_ROUND;
    group.stock.view = view;
    if (block) {
        // For a block, arguments 1 to 3 are the three sizes, 4 to 6 the origin and 7 the origin
        // position.
        for (int i = 0; i < 3; ++i) group.stock.size[i] = Real(c, 1 + i);
        group.stock.origin = p_3d{Real(c, 4), Real(c, 5), Real(c, 6)};
        group.stock.originPosition = static_cast<std::uint16_t>(Integer(c, 7));
    } else {
        // For round stock, arguments 1 and 2 are the two sizes and 3 to 5 the origin.
        group.stock.size[0] = Real(c, 1);
        group.stock.size[1] = Real(c, 2);
        group.stock.origin = p_3d{Real(c, 3), Real(c, 4), Real(c, 5)};
    }
    if (!HostSetMachineGroup(&group))
        session.Fail("expected the machine group to be added, but the host could not add it");
}

void CheckEntity(ScenarioSession& session, const Command& c)
{
    const std::optional<ent> e = EntityAt(session, c);
    if (!e) return;
    std::vector<double> wanted;
    // Every argument from the fourth on is a wanted coordinate, so a point takes three and a line
    // or arc takes six. A count that differs from the entity's fails the size test below.
    for (size_t i = 3; i < c.args.size(); ++i) wanted.push_back(Real(c, i));
    std::vector<double> actual = Coordinates(*e);
    bool same = std::string(KindName(e->id)) == c.Arg(1) && e->level == Integer(c, 2) && actual.size() == wanted.size();
    // Each coordinate may differ by at most 1e-6, so 1.0000005 matches 1 but 1.000002 does not.
    for (size_t i = 0; same && i < wanted.size(); ++i) same = std::fabs(actual[i] - wanted[i]) <= 1e-6;
    session.Check(same,
                  "entity " + c.Arg(0) + " to be a " + c.Arg(1) + " on level " + c.Arg(2) + " at " + Numbers(wanted),
                  "it is a " + Describe(*e));
}

void NewPart(ScenarioSession&, const Command&) { HostNewPart(); }

void LoadPart(ScenarioSession& session, const Command& c)
{
    std::wstring path = session.Path(c.Arg(0));
    char error[256] = {};
    if (!HostLoadPart(path.c_str(), error, sizeof error))
        session.Fail("expected to open the part file \"" + Narrow(path) + "\", but " + error);
}

void SavePart(ScenarioSession& session, const Command& c)
{
    std::wstring path = session.Path(c.Arg(0));
    // The path's folders are made first, so a save into a folder that does not exist yet can
    // succeed.
    MakeFolders(FolderOf(path));
    if (!HostSavePart(path.c_str()))
        session.Fail("expected to save the part to \"" + Narrow(path) + "\", but it could not be written");
}

void ShowLevel(ScenarioSession&, const Command& c)
{
    set_level_visible(static_cast<int>(Integer(c, 0)), *scenario::ParseYesNo(c.Arg(1)));
}

void SetPlane(ScenarioSession& session, const Command& c)
{
    const int type = *scenario::ParsePlaneType(c.Arg(0));
    const auto view = static_cast<short>(Integer(c, 1));
    if (!Planes.SetActivePlane(type, view))
        return session.Fail("expected view " + c.Arg(1) + " to become the plane of type " + c.Arg(0) +
                            ", but the part has no such view");
    // Five arguments means an origin follows the type and view. The active plane is copied, its
    // origin changed and the copy made active again; this comes after the view switch, so it
    // applies to the newly chosen plane.
    if (c.args.size() == 5) {
        Plane plane = Planes.GetActivePlane(type);
        plane.SetOrigin(p_3d{Real(c, 2), Real(c, 3), Real(c, 4)});
        Planes.SetActivePlane(type, plane);
    }
}

void UndoStep(ScenarioSession& session, const Command&)
{
    // The counts are read before the undo, so the failure message describes the state as it was
    // when the undo was tried.
    const HostPartCounts before = Counts();
    session.Check(DoUndo(), "an undo step to take back",
                  before.inTransaction ? "an undo transaction is open"
                                       : "there are " + std::to_string(before.undoSteps) + " undo steps");
}

void ViewFit(ScenarioSession&, const Command&) { fit(); }

void ShowGrid(ScenarioSession&, const Command& c)
{
    if (*scenario::ParseYesNo(c.Arg(0)))
        ShowGridOn(0);
    else
        ShowGridOff(0);
}

void CheckGrid(ScenarioSession& session, const Command& c)
{
    const bool wanted = *scenario::ParseYesNo(c.Arg(0));
    session.Check(sel_grid.display == wanted, wanted ? "the grid to be shown" : "the grid to be hidden",
                  sel_grid.display ? "it is shown" : "it is hidden");
}

void CheckEntities(ScenarioSession& session, const Command& c)
{
    // A negative wanted count becomes a huge unsigned value and never matches.
    const auto wanted = static_cast<unsigned long long>(Integer(c, 0));
    const std::size_t actual = Counts().entities;
    session.Check(actual == wanted, "the part to hold " + c.Arg(0) + " entities", "it holds " + std::to_string(actual));
}

void CheckBits(ScenarioSession& session, const Command& c)
{
    if (const std::optional<ent> e = EntityAt(session, c)) {
        const auto mask = static_cast<std::uint32_t>(Integer(c, 1));
        const auto value = static_cast<std::uint32_t>(Integer(c, 2));
        // Only the bits under the mask count: mask 0x3 with value 0x1 passes for bits 0x5 and
        // fails for bits 0x6.
        session.Check((e->sel & mask) == value,
                      "the bits " + Hex(mask) + " of entity " + c.Arg(0) + " to be " + Hex(value),
                      "its bits are " + Hex(e->sel));
    }
}

void CheckLevelVisible(ScenarioSession& session, const Command& c)
{
    const int level = static_cast<int>(Integer(c, 0));
    const bool wanted = *scenario::ParseYesNo(c.Arg(1));
    const bool actual = HostIsLevelVisible(level);
    session.Check(actual == wanted, "level " + c.Arg(0) + (wanted ? " to be shown" : " to be hidden"),
                  actual ? "it is shown" : "it is hidden");
}

void CheckUndoDepth(ScenarioSession& session, const Command& c)
{
    const auto wanted = static_cast<unsigned long long>(Integer(c, 0));
    const std::size_t actual = Counts().undoSteps;
    session.Check(actual == wanted, c.Arg(0) + " undo steps", "there are " + std::to_string(actual));
}

void CheckPartName(ScenarioSession& session, const Command& c)
{
    const std::wstring actual = HostText(HostGetPartName);
    const std::wstring wanted = Widen(c.Arg(0));
    // The name matches as written, or, when the wanted name is not empty, case-insensitively
    // against the argument as session.Path resolves it, so a script can name a part the host holds
    // under a full path.
    const bool held =
        actual == wanted || (!wanted.empty() && _wcsicmp(actual.c_str(), session.Path(c.Arg(0)).c_str()) == 0);
    session.Check(held, "the part's name to be \"" + c.Arg(0) + "\"", "it is \"" + Narrow(actual) + "\"");
}

// The temporary axes the graphics window draws: how many, and where the last one is.
void CheckAxes(ScenarioSession& session, const Command& c)
{
    const int wanted = static_cast<int>(*scenario::ParseInteger(c.Arg(0)));
    const int count = HostTempAxesCount();
    // When only a count is given, or the count is already wrong, just the count is checked. The
    // last axes' position is read only when the count matches and three coordinates follow.
    if (count != wanted || c.args.size() == 1) {
        session.Check(count == wanted, std::to_string(wanted) + " temporary axes drawn",
                      std::to_string(count) + " are drawn");
        return;
    }
    p_3d origin;
    HostTempAxesAt(count - 1, &origin, nullptr);
    const p_3d at{Real(c, 1), Real(c, 2), Real(c, 3)};
    // Uses the same 1e-6 tolerance on each axis as check-entity.
    const bool same =
        std::fabs(origin.x - at.x) <= 1e-6 && std::fabs(origin.y - at.y) <= 1e-6 && std::fabs(origin.z - at.z) <= 1e-6;
    char actual[128];
    std::snprintf(actual, sizeof actual, "the last is at (%g, %g, %g)", origin.x, origin.y, origin.z);
    session.Check(same,
                  std::to_string(wanted) + " temporary axes drawn, the last at (" + c.Arg(1) + ", " + c.Arg(2) + ", " +
                      c.Arg(3) + ")",
                  actual);
}

// The part topic's commands. None sets afterReturn, so none of them waits for a running plug-in to
// return.
const CommandEntry kCommands[] = {
    {"part-new", NewPart},
    {"part-load", LoadPart},
    {"part-save", SavePart},
    {"level-show", ShowLevel},
    {"plane", SetPlane},
    {"machine-group", MachineGroup},
    {"undo", UndoStep},
    {"view-fit", ViewFit},
    {"grid", ShowGrid},
    {"check-grid", CheckGrid},
    {"check-entities", CheckEntities},
    {"check-entity", CheckEntity},
    {"check-bits", CheckBits},
    {"check-level-visible", CheckLevelVisible},
    {"check-undo-depth", CheckUndoDepth},
    {"check-part-name", CheckPartName},
    {"check-axes", CheckAxes},
};

} // namespace

std::span<const CommandEntry> PartCommands() { return kCommands; }

scenario::PartRecord DescribeCurrentPart()
{
    scenario::PartRecord record;
    const HostPartCounts counts = Counts();
    // The record is marked present whatever the part holds.
    record.present = true;
    record.name = Narrow(HostText(HostGetPartName));
    // Each list stops at the first item the host will not give, so the report may hold fewer
    // entries than the counts say.
    for (std::size_t i = 0; i < counts.entities; ++i) {
        ent e;
        if (!HostGetEntity(i, &e)) break;
        scenario::PartEntityRecord entity;
        entity.kind = KindName(e.id);
        entity.level = e.level;
        entity.colour = e.color;
        entity.id = e.ent_idn;
        entity.coordinates = Coordinates(e);
        // Only arcs carry a view; every other kind records 0.
        entity.view = e.id == A_ID ? e.u.arc.view : 0;
        entity.bits = e.sel;
        record.entities.push_back(entity);
    }
    for (std::size_t i = 0; i < counts.levels; ++i) {
        HostLevelRecord level;
        if (!HostGetLevel(i, &level)) break;
        const std::wstring name =
            HostText([i](wchar_t* buffer, std::size_t size) { return HostGetLevelName(i, buffer, size); });
        record.levels.push_back({level.number, level.visible, Narrow(name)});
    }
    record.undoDepth = counts.undoSteps;
    for (std::size_t i = 0; i < counts.commands; ++i)
        record.hostCommands.push_back(
            Narrow(HostText([i](wchar_t* buffer, std::size_t size) { return HostGetCommand(i, buffer, size); })));
    return record;
}

} // namespace simhost
