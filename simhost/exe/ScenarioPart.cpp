/*
 * Runs the scenario commands that act on the host's current part and builds the part section of
 * the report. ExecutePartCommand matches the command name, reads its arguments through the
 * Integer, Real and parse helpers, and acts on CurrentPart() or the host's part calls. Mismatches
 * go to the context's check and fail callbacks instead of being thrown. DescribeCurrentPart copies
 * entities, levels, undo depth and host commands into a record, using the same kind words and
 * coordinate lists that the checks compare against.
 */
#include "simhost/exe/ScenarioPart.h"

#include <cmath>
#include <cstdio>

#include "hostapi/HostGraphics.h"
#include "simhost/HostPartControl.h"
#include "simhost/exe/WinText.h"
#include "simhost/part/HostPart.h"

namespace simhost {

namespace {

using scenario::Command;

// Maps an entity kind to the word that scripts and the report use; any other kind gives "unknown",
// so check-entity naming point, line or arc never matches it.
const char* KindName(std::uint32_t kind)
{
    switch (kind) {
    case P_ID: return "point";
    case L_ID: return "line";
    case A_ID: return "arc";
    default: return "unknown";
    }
}

// A point yields the three coordinates of a; every other kind yields six, a then b, so
// check-entity must give three or six numbers to match.
std::vector<double> Coordinates(const Entity& e)
{
    if (e.kind == P_ID) return {e.a[0], e.a[1], e.a[2]};
    return {e.a[0], e.a[1], e.a[2], e.b[0], e.b[1], e.b[2]};
}

// Joins the values with single spaces, each printed with %.17g so its text reads back as the same
// double; an empty list gives an empty string, and {1, 0.5} gives "1 0.5".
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

// For example "line on level 2 at 0 0 0 1 1 0", the actual side of check-entity's message.
std::string Describe(const Entity& e)
{
    return std::string(KindName(e.kind)) + " on level " + std::to_string(e.level) + " at " + Numbers(Coordinates(e));
}

std::string Hex(std::uint32_t value)
{
    return scenario::FormatHex(value);
}

long long Integer(const Command& c, size_t i)
{
    return *scenario::ParseInteger(c.Arg(i));
}

double Real(const Command& c, size_t i)
{
    return *scenario::ParseReal(c.Arg(i));
}

// The entity at the command's index, or a failure.
const Entity* EntityAt(const Command& c, const PartCommandContext& context)
{
    const Part& part = CurrentPart();
    // The cast to unsigned turns a negative argument into a huge index, so it fails the size test
    // below instead of reaching before the first entity.
    const auto index = static_cast<unsigned long long>(Integer(c, 0));
    if (index >= part.Size()) {
        // Callers get nullptr and skip their own check, so this failure is the only result counted
        // for the command.
        context.fail("expected an entity " + c.Arg(0) + ", but the part has " + std::to_string(part.Size()) + " entities");
        return nullptr;
    }
    return &part.At(static_cast<std::size_t>(index));
}

// "none" clears the current group. "block" reads three sizes, an origin at 4 to 6, an origin
// position at 7 and the view at 8. Any other first word makes round stock from two sizes, an
// origin at 3 to 5 and the view at 6.
void MachineGroup(const Command& c, const PartCommandContext& context)
{
    Part& part = CurrentPart();
    if (c.Arg(0) == "none") {
        part.SetCurrentGroupIndex(-1);
        return;
    }
    const bool block = c.Arg(0) == "block";
    const auto view = static_cast<short>(Integer(c, block ? 8 : 6));
    const ViewInfo* info = part.FindView(view);
    // A missing view fails before anything is added, so the groups and the current index stay as
    // they were.
    if (!info) return context.fail("expected view " + std::to_string(view) + " for the machine group, but the part has no such view");
    op_group group;
    const std::wstring name = block ? L"Block stock" : L"Round stock";
    std::copy(name.begin(), name.end(), group.name);
    group.viewNo = view;
    // The group takes the view's matrix, so its stock lies in that view's frame.
    group.matrix = info->matrix;
    group.hasStock = true;
    group.stock.shape = block ? STOCK_BLOCK : STOCK_ROUND;
    group.stock.view = view;
    if (block) {
        for (int i = 0; i < 3; ++i) group.stock.size[i] = Real(c, 1 + i);
        group.stock.origin = p_3d{Real(c, 4), Real(c, 5), Real(c, 6)};
        group.stock.originPosition = static_cast<std::uint16_t>(Integer(c, 7));
    } else {
        group.stock.size[0] = Real(c, 1);
        group.stock.size[1] = Real(c, 2);
        group.stock.origin = p_3d{Real(c, 3), Real(c, 4), Real(c, 5)};
    }
    // The new group is appended and made current as the last index, e.g. three groups give index
    // 2.
    part.Groups().push_back(group);
    part.SetCurrentGroupIndex(static_cast<int>(part.Groups().size()) - 1);
}

void CheckEntity(const Command& c, const PartCommandContext& context)
{
    const Entity* e = EntityAt(c, context);
    if (!e) return;
    std::vector<double> wanted;
    // Coordinates start at argument 3, after the index, the kind word and the level.
    for (size_t i = 3; i < c.args.size(); ++i) wanted.push_back(Real(c, i));
    std::vector<double> actual = Coordinates(*e);
    // The kind, the level and the count of numbers must all match before any coordinate is
    // compared.
    bool same = std::string(KindName(e->kind)) == c.Arg(1) && e->level == Integer(c, 2) && actual.size() == wanted.size();
    // Each coordinate may differ by at most 1e-6; the loop stops at the first one outside that.
    for (size_t i = 0; same && i < wanted.size(); ++i) same = std::fabs(actual[i] - wanted[i]) <= 1e-6;
    context.check(same, "entity " + c.Arg(0) + " to be a " + c.Arg(1) + " on level " + c.Arg(2) + " at " + Numbers(wanted),
                  "it is a " + Describe(*e));
}

} // namespace

// True means the name was one of the part's commands, whether or not its check held; false lets
// the caller try other handlers.
bool ExecutePartCommand(const Command& c, const PartCommandContext& context)
{
    const std::string& n = c.name;
    if (n == "part-new") {
        HostNewPart();
    } else if (n == "part-load") {
        std::wstring path = context.path(c.Arg(0));
        // Zeroed so that the message ends with an empty reason if the host writes none.
        char error[256] = {};
        if (!HostLoadPart(path.c_str(), error, sizeof error))
            context.fail("expected to open the part file \"" + Narrow(path) + "\", but " + error);
    } else if (n == "part-save") {
        std::wstring path = context.path(c.Arg(0));
        // The folder is created first so that a save into a new folder can be written.
        MakeFolders(FolderOf(path));
        if (!CurrentPart().Save(CString(path.c_str())))
            context.fail("expected to save the part to \"" + Narrow(path) + "\", but it could not be written");
    } else if (n == "view-fit") {
        fit();
    } else if (n == "level-show") {
        CurrentPart().SetLevelVisible(static_cast<int>(Integer(c, 0)), *scenario::ParseYesNo(c.Arg(1)));
    } else if (n == "plane") {
        const int type = *scenario::ParsePlaneType(c.Arg(0));
        const auto view = static_cast<short>(Integer(c, 1));
        if (!CurrentPart().SetActivePlane(type, view))
            context.fail("expected view " + c.Arg(1) + " to become the plane of type " + c.Arg(0) +
                         ", but the part has no such view");
        else if (c.args.size() == 5)
            CurrentPart().SetPlaneOrigin(type, p_3d{Real(c, 2), Real(c, 3), Real(c, 4)});
    } else if (n == "machine-group") {
        MachineGroup(c, context);
    } else if (n == "undo") {
        const Part& part = CurrentPart();
        // The transaction state and the step count are read before DoUndo, so a failure message
        // shows the state that stopped the undo.
        const bool open = part.InTransaction();
        const std::size_t steps = part.UndoSteps();
        context.check(DoUndo(), "an undo step to take back",
                      open ? "an undo transaction is open" : "there are " + std::to_string(steps) + " undo steps");
    } else if (n == "check-entities") {
        const auto wanted = static_cast<unsigned long long>(Integer(c, 0));
        const std::size_t actual = CurrentPart().Size();
        context.check(actual == wanted, "the part to hold " + c.Arg(0) + " entities", "it holds " + std::to_string(actual));
    } else if (n == "check-entity") {
        CheckEntity(c, context);
    } else if (n == "check-bits") {
        // A missing entity has already failed in EntityAt, so no check is counted here.
        if (const Entity* e = EntityAt(c, context)) {
            const auto mask = static_cast<std::uint32_t>(Integer(c, 1));
            const auto value = static_cast<std::uint32_t>(Integer(c, 2));
            // Only the masked bits are compared: with mask 0x6 and value 0x2, bits 0x3 pass and
            // bits 0x6 fail.
            context.check((e->bits & mask) == value,
                          "the bits " + Hex(mask) + " of entity " + c.Arg(0) + " to be " + Hex(value),
                          "its bits are " + Hex(e->bits));
        }
    } else if (n == "check-level-visible") {
        const int level = static_cast<int>(Integer(c, 0));
        const bool wanted = *scenario::ParseYesNo(c.Arg(1));
        const bool actual = CurrentPart().IsLevelVisible(level);
        context.check(actual == wanted, "level " + c.Arg(0) + (wanted ? " to be shown" : " to be hidden"),
                      actual ? "it is shown" : "it is hidden");
    } else if (n == "check-undo-depth") {
        const auto wanted = static_cast<unsigned long long>(Integer(c, 0));
        const std::size_t actual = CurrentPart().UndoSteps();
        context.check(actual == wanted, c.Arg(0) + " undo steps", "there are " + std::to_string(actual));
    } else if (n == "check-part-name") {
        const std::wstring actual(CurrentPart().name.GetString());
        const std::wstring wanted = Widen(c.Arg(0));
        // The name holds when it equals the argument as written or, for a non-empty argument, its
        // Windows path ignoring case, so a part stored under a full path still matches a relative
        // path in the script.
        const bool held = actual == wanted || (!wanted.empty() && _wcsicmp(actual.c_str(), context.path(c.Arg(0)).c_str()) == 0);
        context.check(held, "the part's name to be \"" + c.Arg(0) + "\"", "it is \"" + Narrow(actual) + "\"");
    } else {
        // Names that are not part commands fall through here with nothing done.
        return false;
    }
    return true;
}

scenario::PartRecord DescribeCurrentPart()
{
    scenario::PartRecord record;
    const Part& part = CurrentPart();
    // The record is always marked present, even for a part with no entities.
    record.present = true;
    record.name = Narrow(part.name.GetString());
    for (const Entity& e : part.Entities()) {
        scenario::PartEntityRecord entity;
        entity.kind = KindName(e.kind);
        entity.level = e.level;
        entity.colour = e.colour;
        entity.id = e.id;
        entity.coordinates = Coordinates(e);
        // Only arcs carry their view into the record; every other kind reports 0.
        entity.view = e.kind == A_ID ? e.view : 0;
        entity.bits = e.bits;
        record.entities.push_back(entity);
    }
    for (const auto& [number, info] : part.Levels())
        record.levels.push_back({number, info.visible, Narrow(info.name.GetString())});
    record.undoDepth = part.UndoSteps();
    for (const auto& command : part.commands)
        record.hostCommands.push_back(Narrow(command.application.GetString()) + " " + Narrow(command.command.GetString()));
    return record;
}

} // namespace simhost
