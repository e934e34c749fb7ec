// The fixture file format: the fixture entry and the component entries, in
// the framework archive's little-endian values and strings.
#include <algorithm>

#include "framework/CArchive.h"
#include "library/Fixture.h"

namespace {

constexpr std::int32_t kFormatVersion = 1;

// The smallest component entry: a narrow empty name, placement, x, y and a
// level count. Used only to bound how much room a stated count may reserve.
constexpr std::uint64_t kSmallestComponentEntry = 1 + 4 + 8 + 8 + 8;

} // namespace

void Component::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << name << placement << x << y << static_cast<std::uint64_t>(levels.size());
        ar.Write(levels.data(), static_cast<unsigned>(levels.size() * sizeof(std::int32_t)));
        return;
    }

    levels.clear();
    std::uint64_t levelCount = 0;
    ar >> name >> placement >> x >> y >> levelCount;
    ar.EnsureRemaining(levelCount, sizeof(std::int32_t));
    levels.resize(static_cast<std::size_t>(levelCount));
    ar.ReadExact(levels.data(), levels.size() * sizeof(std::int32_t));
}

void Fixture::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        std::uint8_t locked = zOffsetLocked ? 1 : 0;
        ar << kFormatVersion << name << partName << reserved << zOffset << locked << rangeMin << rangeMax
           << static_cast<std::uint64_t>(components.size());
        for (Component& component : components) component.Serialize(ar);
        return;
    }

    ClearComponents();
    std::int32_t version = 0; // any value is read the same way
    std::uint8_t locked = 0;
    std::uint64_t count = 0;
    ar >> version >> name >> partName >> reserved >> zOffset >> locked;
    zOffsetLocked = locked != 0;
    ar >> rangeMin >> rangeMax >> count;

    // A count larger than the data can hold is not trusted for reserving;
    // the components are read one by one until the data runs out.
    components.reserve(static_cast<std::size_t>(std::min(count, ar.GetRemaining() / kSmallestComponentEntry)));
    for (std::uint64_t i = 0; i < count; ++i) {
        Component component;
        component.Serialize(ar);
        components.push_back(std::move(component));
    }
}
