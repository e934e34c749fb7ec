#pragma once
// A component record built in one call, for tests of the fixture records and
// their files.
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/CString.h"
#include "library/Component.h"

inline Component MakeComponent(const CString& name, std::vector<std::int32_t> levels, double x, double y,
                               std::int32_t placement)
{
    Component component{name};
    component.levels = std::move(levels);
    component.x = x;
    component.y = y;
    component.placement = placement;
    return component;
}
