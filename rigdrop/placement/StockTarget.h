#pragma once
// Where a fixture component lands on the stock of the current machine group:
// plain arithmetic over numbers, with the host's view conversions passed in,
// so that it is the same in the plug-in and in the tests.
#include <cstdint>
#include <functional>

#include "library/Component.h"

struct StockPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const StockPoint&, const StockPoint&) = default;
};

// The stock values of a machine group, copied out of the group as one block.
struct StockCopy {
    unsigned int shape = 0; // 0: block stock; 1: round stock
    double sx = 0.0;        // block: extent along X; round: diameter
    double sy = 0.0;        // block: extent along Y; round: height added for top-side components
    double sz = 0.0;        // block: extent along Z
    double ox = 0.0;        // the stock's reference point
    double oy = 0.0;
    double oz = 0.0;
    std::uint16_t originPosition = 0; // block: which corner or centre the reference point is (0 to 8)
    short view = 0;                   // the view in which origin and sizes are given
};

// The host's view conversions (view_to_view and view_to_world_pt).
struct ViewConversions {
    std::function<StockPoint(const StockPoint& point, short fromView, short toView)> viewToView;
    std::function<StockPoint(const StockPoint& point, short view)> viewToWorld;
};

// The target point, in world coordinates, of a component with the given
// placement view. rotation: quarter turns of the placement view (0 to 3);
// zOffset: lifts top-side components above, and lowers bottom-side components
// below, their targets.
StockPoint ComputeStockTarget(const StockCopy& stock, const Component& component, short placementView, int rotation,
                              double zOffset, const ViewConversions& views);
