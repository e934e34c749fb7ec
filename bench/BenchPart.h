#pragma once
// The part the host benchmarks work on: count entities, entity i on level
// i % levels + 1, lines, arcs and points in the ratio 6:3:1, laid out on a
// grid 1000 wide and moved along X by shift.
#include <cstddef>

#include "simhost/part/PartModel.h"

inline Part MakeBenchPart(std::size_t count, int levels, double shift = 0.0)
{
    Part part;
    part.Reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int level = static_cast<int>(i % static_cast<std::size_t>(levels)) + 1;
        const double x = static_cast<double>(i % 1000) + shift;
        const double y = static_cast<double>(i / 1000);
        switch (i % 10) {
        case 0: part.AddPoint(level, 1, {x, y, 0}); break;
        case 1:
        case 2:
        case 3: part.AddArc(level, 2, arc_3d{{x, y, 0}, 0.4, 0, 270, VIEW_TOP}); break;
        default: part.AddLine(level, 3, {x, y, 0}, {x + 0.5, y + 0.5, 1}); break;
        }
    }
    return part;
}
