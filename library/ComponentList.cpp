/*
 * Keeps a fixture's components addressable by exact name: every lookup goes through FindComponent,
 * a front-to-back scan, so adding, renaming and naming new components first check that the name is
 * free.
 */
#include <algorithm>

#include "library/Fixture.h"

void Component::AddLevel(std::int32_t level)
{
    // Adding a level twice leaves one copy, kept at its first position.
    if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
}

Fixture::Position Fixture::FindComponent(const CString& componentName) const
{
    return std::find_if(components.begin(), components.end(),
                        [&](const Component& component) { return component.name == componentName; });
}

bool Fixture::AddComponent(const Component& component)
{
    if (FindComponent(component.name) != components.end()) return false;
    components.push_back(component);
    return true;
}

bool Fixture::GetComponent(const CString& componentName, Component& out) const
{
    auto found = FindComponent(componentName);
    if (found == components.end()) return false;
    out = *found;
    return true;
}

bool Fixture::UpdateComponent(const Component& component)
{
    auto found = FindComponent(component.name);
    if (found == components.end()) return false;
    // The const iterator from FindComponent becomes an index so that the element can be
    // overwritten.
    components[static_cast<std::size_t>(found - components.begin())] = component;
    return true;
}

void Fixture::RemoveComponent(const CString& componentName)
{
    auto found = FindComponent(componentName);
    if (found != components.end()) components.erase(found);
}

bool Fixture::RenameComponent(const CString& oldName, const CString& newName)
{
    CString trimmed = newName;
    trimmed.Trim();
    // The new name is compared and stored trimmed, so " Clamp " clashes with an existing "Clamp".
    if (trimmed.IsEmpty() || trimmed == oldName || FindComponent(trimmed) != components.end()) return false;

    auto found = FindComponent(oldName);
    if (found != components.end()) components[static_cast<std::size_t>(found - components.begin())].name = trimmed;
    return true;
}

void Fixture::ClearComponents() { components.clear(); }

CString Fixture::NewComponentName() const
{
    CString candidate;
    // Counts up from 1 and returns the first free name: with Component 1 and Component 3 present
    // it gives Component 2.
    for (int i = 1;; ++i) {
        candidate.Format(WIDE("Component %i"), i);
        if (FindComponent(candidate) == components.end()) return candidate;
    }
}
