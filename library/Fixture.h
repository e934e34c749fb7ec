#pragma once
// A workholding fixture as stored in one fixture file.
#include <cstdint>
#include <vector>

#include "framework/CString.h"
#include "library/Component.h"

class CArchive;

class Fixture {
public:
    using ComponentList = std::vector<Component>;
    using Position = ComponentList::const_iterator;

    // Loads or stores the whole fixture. A read that runs out of data raises
    // the archive's end-of-file error and keeps what was read before it.
    void Serialize(CArchive& ar);

    CString GetName() const { return name; }
    CString GetPartName() const { return partName; }

    // The component list. Components are addressed by exact name; lookups
    // scan from the front and the first match wins.
    Position FindComponent(const CString& componentName) const;
    bool AddComponent(const Component& component);
    bool GetComponent(const CString& componentName, Component& out) const;
    bool UpdateComponent(const Component& component);
    void RemoveComponent(const CString& componentName);
    bool RenameComponent(const CString& oldName, const CString& newName);
    void ClearComponents();
    CString NewComponentName() const;

    // Walking, front to back.
    const ComponentList& Components() const { return components; }
    Position begin() const { return components.begin(); }
    Position end() const { return components.end(); }

    friend bool operator==(const Fixture&, const Fixture&) = default;

    std::int32_t reserved = 0;
    double zOffset = 0.0;
    bool zOffsetLocked = false;
    CString name;
    CString partName;
    double rangeMin = 0.0;
    double rangeMax = 0.0;

private:
    ComponentList components;
};
