#pragma once
// One component of a fixture: whole levels of the fixture's part, a point
// and a placement code.
#include <cstdint>
#include <vector>

#include "framework/CString.h"

class CArchive;

class Component {
public:
    Component() = default;
    explicit Component(CString componentName) : name(std::move(componentName)) {}

    // Appends the level unless the list already holds it.
    void AddLevel(std::int32_t level);

    // Loads or stores one component entry of the fixture file. z is not stored.
    void Serialize(CArchive& ar);

    friend bool operator==(const Component&, const Component&) = default;

    CString name;
    std::vector<std::int32_t> levels;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::int32_t placement = 5;
};
