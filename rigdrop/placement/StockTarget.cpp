#include "rigdrop/placement/StockTarget.h"

#include <cmath>

namespace {

constexpr double kHalf = 0.5;

// The reference point on a block stock for an origin position code, in the
// stock's own axes: 0 the origin itself; 1 to 4 the corners of the bottom
// face, 5 to 8 those of the top face; anything above 8 the origin lifted to
// the top face.
StockPoint BlockReference(const StockCopy& stock)
{
    const double halfX = stock.sx / 2;
    const double halfY = stock.sy / 2;
    switch (stock.originPosition) {
    case 0: return {stock.ox, stock.oy, stock.oz};
    case 1: return {stock.ox + halfX, stock.oy - halfY, stock.oz};
    case 2: return {stock.ox - halfX, stock.oy - halfY, stock.oz};
    case 3: return {stock.ox - halfX, stock.oy + halfY, stock.oz};
    case 4: return {stock.ox + halfX, stock.oy + halfY, stock.oz};
    case 5: return {stock.ox + halfX, stock.oy - halfY, stock.oz + stock.sz};
    case 6: return {stock.ox - halfX, stock.oy - halfY, stock.oz + stock.sz};
    case 7: return {stock.ox - halfX, stock.oy + halfY, stock.oz + stock.sz};
    case 8: return {stock.ox + halfX, stock.oy + halfY, stock.oz + stock.sz};
    default: return {stock.ox, stock.oy, stock.oz + stock.sz};
    }
}

StockPoint BlockTarget(const StockCopy& stock, const Component& component, short placementView, int rotation,
                       double zOffset, const ViewConversions& views)
{
    // A quarter or three-quarter turn swaps the stock's extents in the view.
    const bool swapped = rotation == 1 || rotation == 3;
    const double hx = (swapped ? stock.sy : stock.sx) * kHalf;
    const double hy = (swapped ? stock.sx : stock.sy) * kHalf;

    const StockPoint p = views.viewToView(BlockReference(stock), stock.view, placementView);
    StockPoint r = p;
    // Placement codes 1 to 4 lie on the top face, 5 to 9 on the bottom face.
    switch (component.placement) {
    case 1: r.y += hy; break;
    case 2: r.x += hx; break;
    case 3: r.x -= hx; break;
    case 4: r.y -= hy; break;
    case 5: r.z -= stock.sz; break;
    case 6:
        r.y += hy;
        r.z -= stock.sz;
        break;
    case 7:
        r.x -= hx;
        r.z -= stock.sz;
        break;
    case 8:
        r.x += hx;
        r.z -= stock.sz;
        break;
    case 9:
        r.y -= hy;
        r.z -= stock.sz;
        break;
    default: break;
    }
    const bool bottomSide = component.placement >= 5;
    r.z += bottomSide ? -zOffset : zOffset;
    return views.viewToWorld(r, placementView);
}

StockPoint RoundTarget(const StockCopy& stock, const Component& component, short placementView, double zOffset,
                       const ViewConversions& views)
{
    const StockPoint p = views.viewToView({stock.ox, stock.oy, stock.oz}, stock.view, placementView);

    // The component's point gives the direction from the stock's axis.
    StockPoint direction;
    const double length = std::sqrt(component.x * component.x + component.y * component.y + component.z * component.z);
    if (length != 0.0) direction = {component.x / length, component.y / length, component.z / length};

    const double radius = stock.sx * kHalf;
    StockPoint r{p.x + direction.x * radius, p.y + direction.y * radius, p.z + direction.z * radius};
    if (component.placement > 4) {
        r.z -= zOffset;
    } else {
        r.z += stock.sy + zOffset;
    }
    return views.viewToWorld(r, placementView);
}

} // namespace

StockPoint ComputeStockTarget(const StockCopy& stock, const Component& component, short placementView, int rotation,
                              double zOffset, const ViewConversions& views)
{
    if (stock.shape == 1) return RoundTarget(stock, component, placementView, zOffset, views);
    return BlockTarget(stock, component, placementView, rotation, zOffset, views);
}
