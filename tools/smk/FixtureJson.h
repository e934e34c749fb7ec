#pragma once
// The JSON form of a fixture file, as `smk dump` prints it and `smk pack`
// reads it: one object with the keys version, name, partName, reserved,
// zOffset, zOffsetLocked, rangeMin, rangeMax and components, in that order;
// each component an object with name, placement, x, y and levels.
#include <string>

#include "tools/smk/StoredFixture.h"

// The whole document, indented by two spaces, ending in a line break.
std::string FixtureToJson(const StoredFixture& stored);
