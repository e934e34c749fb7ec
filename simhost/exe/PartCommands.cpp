// The commands on the host's current part (part-load, level-show, plane,
// machine-group, undo, check-entity ...) and the part section of the report.
#include <cmath>
#include <cstdio>

#include "hostapi/HostGraphics.h"
#include "simhost/HostPartControl.h"
#include "simhost/exe/ScenarioCommands.h"
#include "simhost/exe/ScenarioSession.h"
#include "simhost/exe/WinText.h"
#include "simhost/part/HostPart.h"

namespace simhost {

namespace {

using scenario::Command;

const char* KindName(std::uint32_t kind)
{
    switch (kind) {
    case P_ID: return "point";
    case L_ID: return "line";
    case A_ID: return "arc";
    default: return "unknown";
    }
}

std::vector<double> Coordinates(const Entity& e)
{
    if (e.kind == P_ID) return {e.a[0], e.a[1], e.a[2]};
    return {e.a[0], e.a[1], e.a[2], e.b[0], e.b[1], e.b[2]};
}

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
const Entity* EntityAt(ScenarioSession& session, const Command& c)
{
    const Part& part = CurrentPart();
    const auto index = static_cast<unsigned long long>(Integer(c, 0));
    if (index >= part.Size()) {
        session.Fail("expected an entity " + c.Arg(0) + ", but the part has " + std::to_string(part.Size()) + " entities");
        return nullptr;
    }
    return &part.At(static_cast<std::size_t>(index));
}

void MachineGroup(ScenarioSession& session, const Command& c)
{
    Part& part = CurrentPart();
    if (c.Arg(0) == "none") {
        part.SetCurrentGroupIndex(-1);
        return;
    }
    const bool block = c.Arg(0) == "block";
    const auto view = static_cast<short>(Integer(c, block ? 8 : 6));
    const ViewInfo* info = part.FindView(view);
    if (!info) return session.Fail("expected view " + std::to_string(view) + " for the machine group, but the part has no such view");
    op_group group;
    const std::wstring name = block ? L"Block stock" : L"Round stock";
    std::copy(name.begin(), name.end(), group.name);
    group.viewNo = view;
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
    part.Groups().push_back(group);
    part.SetCurrentGroupIndex(static_cast<int>(part.Groups().size()) - 1);
}

void CheckEntity(ScenarioSession& session, const Command& c)
{
    const Entity* e = EntityAt(session, c);
    if (!e) return;
    std::vector<double> wanted;
    for (size_t i = 3; i < c.args.size(); ++i) wanted.push_back(Real(c, i));
    std::vector<double> actual = Coordinates(*e);
    bool same = std::string(KindName(e->kind)) == c.Arg(1) && e->level == Integer(c, 2) && actual.size() == wanted.size();
    for (size_t i = 0; same && i < wanted.size(); ++i) same = std::fabs(actual[i] - wanted[i]) <= 1e-6;
    session.Check(same, "entity " + c.Arg(0) + " to be a " + c.Arg(1) + " on level " + c.Arg(2) + " at " + Numbers(wanted),
                  "it is a " + Describe(*e));
}

void NewPart(ScenarioSession&, const Command&)
{
    HostNewPart();
}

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
    MakeFolders(FolderOf(path));
    if (!CurrentPart().Save(CString(path.c_str())))
        session.Fail("expected to save the part to \"" + Narrow(path) + "\", but it could not be written");
}

void ShowLevel(ScenarioSession&, const Command& c)
{
    CurrentPart().SetLevelVisible(static_cast<int>(Integer(c, 0)), *scenario::ParseYesNo(c.Arg(1)));
}

void SetPlane(ScenarioSession& session, const Command& c)
{
    const int type = *scenario::ParsePlaneType(c.Arg(0));
    const auto view = static_cast<short>(Integer(c, 1));
    if (!CurrentPart().SetActivePlane(type, view))
        session.Fail("expected view " + c.Arg(1) + " to become the plane of type " + c.Arg(0) +
                     ", but the part has no such view");
    else if (c.args.size() == 5)
        CurrentPart().SetPlaneOrigin(type, p_3d{Real(c, 2), Real(c, 3), Real(c, 4)});
}

void UndoStep(ScenarioSession& session, const Command&)
{
    const Part& part = CurrentPart();
    const bool open = part.InTransaction();
    const std::size_t steps = part.UndoSteps();
    session.Check(DoUndo(), "an undo step to take back",
                  open ? "an undo transaction is open" : "there are " + std::to_string(steps) + " undo steps");
}

void ViewFit(ScenarioSession&, const Command&)
{
    fit();
}

void CheckEntities(ScenarioSession& session, const Command& c)
{
    const auto wanted = static_cast<unsigned long long>(Integer(c, 0));
    const std::size_t actual = CurrentPart().Size();
    session.Check(actual == wanted, "the part to hold " + c.Arg(0) + " entities", "it holds " + std::to_string(actual));
}

void CheckBits(ScenarioSession& session, const Command& c)
{
    if (const Entity* e = EntityAt(session, c)) {
        const auto mask = static_cast<std::uint32_t>(Integer(c, 1));
        const auto value = static_cast<std::uint32_t>(Integer(c, 2));
        session.Check((e->bits & mask) == value, "the bits " + Hex(mask) + " of entity " + c.Arg(0) + " to be " + Hex(value),
                      "its bits are " + Hex(e->bits));
    }
}

void CheckLevelVisible(ScenarioSession& session, const Command& c)
{
    const int level = static_cast<int>(Integer(c, 0));
    const bool wanted = *scenario::ParseYesNo(c.Arg(1));
    const bool actual = CurrentPart().IsLevelVisible(level);
    session.Check(actual == wanted, "level " + c.Arg(0) + (wanted ? " to be shown" : " to be hidden"),
                  actual ? "it is shown" : "it is hidden");
}

void CheckUndoDepth(ScenarioSession& session, const Command& c)
{
    const auto wanted = static_cast<unsigned long long>(Integer(c, 0));
    const std::size_t actual = CurrentPart().UndoSteps();
    session.Check(actual == wanted, c.Arg(0) + " undo steps", "there are " + std::to_string(actual));
}

void CheckPartName(ScenarioSession& session, const Command& c)
{
    const std::wstring actual(CurrentPart().name.GetString());
    const std::wstring wanted = Widen(c.Arg(0));
    const bool held = actual == wanted || (!wanted.empty() && _wcsicmp(actual.c_str(), session.Path(c.Arg(0)).c_str()) == 0);
    session.Check(held, "the part's name to be \"" + c.Arg(0) + "\"", "it is \"" + Narrow(actual) + "\"");
}

const CommandEntry kCommands[] = {
    {"part-new", NewPart},
    {"part-load", LoadPart},
    {"part-save", SavePart},
    {"level-show", ShowLevel},
    {"plane", SetPlane},
    {"machine-group", MachineGroup},
    {"undo", UndoStep},
    {"view-fit", ViewFit},
    {"check-entities", CheckEntities},
    {"check-entity", CheckEntity},
    {"check-bits", CheckBits},
    {"check-level-visible", CheckLevelVisible},
    {"check-undo-depth", CheckUndoDepth},
    {"check-part-name", CheckPartName},
};

} // namespace

std::span<const CommandEntry> PartCommands()
{
    return kCommands;
}

scenario::PartRecord DescribeCurrentPart()
{
    scenario::PartRecord record;
    const Part& part = CurrentPart();
    record.present = true;
    record.name = Narrow(part.name.GetString());
    for (const Entity& e : part.Entities()) {
        scenario::PartEntityRecord entity;
        entity.kind = KindName(e.kind);
        entity.level = e.level;
        entity.colour = e.colour;
        entity.id = e.id;
        entity.coordinates = Coordinates(e);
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
