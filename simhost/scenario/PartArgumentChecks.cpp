/*
 * Form checks for the plane, machine-group, entity, bits and axes commands' arguments, each
 * returning a complaint or an empty string. A quoted argument is never taken as a number or
 * keyword, so "1" in quotes fails where 1 passes. Several checks also enforce exact counts
 * themselves, because the right count depends on a keyword among the arguments.
 */
#include "simhost/scenario/ArgumentChecks.h"

#include <cstdint>

#include "simhost/scenario/ScenarioNumbers.h"

namespace scenario {

std::string LevelYesNo(const Command& c)
{
    // The level must fit a 32-bit int, because ParseInteger accepts values well beyond it; for
    // example 3000000000 is rejected here.
    auto level = c.args[0].quoted ? std::nullopt : ParseInteger(c.Arg(0));
    if (!level || *level < INT32_MIN || *level > INT32_MAX) return "expected a level number, not " + c.Arg(0);
    if (c.args[1].quoted || !ParseYesNo(c.Arg(1))) return "expected yes or no, not " + c.Arg(1);
    return {};
}

std::string PlaneArgs(const Command& c)
{
    if (!ParsePlaneType(c.Arg(0)) || c.args[0].quoted)
        return "expected a plane type (0 to 3, gview, tplane, cplane or wcs), not " + c.Arg(0);
    if (auto e = ViewArg(c, 1); !e.empty()) return e;
    // Two arguments give only type and view, and five add an origin; RealArgs is then asked for 0
    // or 3 numbers starting at index 2.
    if (c.args.size() != 2 && c.args.size() != 5) return "plane takes TYPE VIEW and, optionally, the origin OX OY OZ";
    return RealArgs(c, 2, c.args.size() - 2);
}

std::string MachineGroupArgs(const Command& c)
{
    const std::string& shape = c.Arg(0);
    // Each shape fixes its own exact count: none takes 1 argument, block 9 and round 7.
    if (!c.args[0].quoted && shape == "none") {
        if (c.args.size() != 1) return "machine-group none takes nothing more";
        return {};
    }
    if (!c.args[0].quoted && shape == "block") {
        if (c.args.size() != 9) return "usage: machine-group block SX SY SZ OX OY OZ ORIGINCODE VIEW";
        if (auto e = RealArgs(c, 1, 6); !e.empty()) return e;
        auto code = c.args[7].quoted ? std::nullopt : ParseInteger(c.Arg(7));
        if (!code || *code < 0 || *code > 65535) return "expected an origin position code (0 to 8), not " + c.Arg(7);
        return ViewArg(c, 8);
    }
    if (!c.args[0].quoted && shape == "round") {
        if (c.args.size() != 7) return "usage: machine-group round DIAMETER LENGTH OX OY OZ VIEW";
        if (auto e = RealArgs(c, 1, 5); !e.empty()) return e;
        return ViewArg(c, 6);
    }
    return "expected block, round or none, not " + shape;
}

std::string EntityIndex(const Command& c)
{
    auto index = c.args[0].quoted ? std::nullopt : ParseInteger(c.Arg(0));
    if (!index || *index < 0) return "expected an entity index (0 or more), not " + c.Arg(0);
    return {};
}

std::string CountArg(const Command& c)
{
    auto count = c.args[0].quoted ? std::nullopt : ParseInteger(c.Arg(0));
    if (!count || *count < 0) return "expected a count (0 or more), not " + c.Arg(0);
    return {};
}

std::string EntityArgs(const Command& c)
{
    if (auto e = EntityIndex(c); !e.empty()) return e;
    const std::string& kind = c.Arg(1);
    size_t values = 0;
    if (!c.args[1].quoted && kind == "point")
        values = 3;
    else if (!c.args[1].quoted && (kind == "line" || kind == "arc"))
        values = 6;
    else
        return "expected point, line or arc, not " + kind;
    // The level is checked before the count, so a bad level gets its own message; a line with only
    // INDEX KIND skips this check and fails the count check below.
    if (c.args.size() > 2) {
        if (auto level = c.args[2].quoted ? std::nullopt : ParseInteger(c.Arg(2));
            !level || *level < INT32_MIN || *level > INT32_MAX)
            return "expected a level number, not " + c.Arg(2);
    }
    if (c.args.size() != 3 + values)
        return "check-entity INDEX " + kind + " LEVEL takes " + std::to_string(values) + " numbers (" +
            (kind == "point"      ? "X Y Z"
                 : kind == "line" ? "X1 Y1 Z1 X2 Y2 Z2"
                                  : "CX CY CZ RADIUS START SWEEP") +
            ")";
    return RealArgs(c, 3, values);
}

std::string BitsArgs(const Command& c)
{
    if (auto e = EntityIndex(c); !e.empty()) return e;
    for (size_t i = 1; i <= 2; ++i) {
        auto value = c.args[i].quoted ? std::nullopt : ParseInteger(c.Arg(i));
        // 0xFFFFFFFF is the largest unsigned 32-bit value, so 0x100000000 fails; ParseInteger
        // reads both the decimal and the 0x forms.
        if (!value || *value < 0 || *value > 0xFFFFFFFFLL)
            return "expected a bit value (decimal or 0x hexadecimal, 32 bits), not " + c.Arg(i);
    }
    return {};
}

std::string AxesArgs(const Command& c)
{
    if (auto e = CountArg(c); !e.empty()) return e;
    if (c.args.size() != 1 && c.args.size() != 4) return "check-axes takes a COUNT, then X Y Z or nothing";
    return RealArgs(c, 1, 3);
}

} // namespace scenario
