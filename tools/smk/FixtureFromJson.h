#pragma once
// Reads the JSON form of a fixture file (see FixtureJson.h) back into a
// record, for `smk pack`.
#include <string_view>

#include "tools/smk/StoredFixture.h"

// The key "version" may be left out (it is then 1); every other key must be
// there, with a value of its type, and no other key may be. Integers must fit
// 32 bits; doubles are numbers or one of the strings that FixtureToJson writes
// for values that JSON numbers cannot hold. Raises SmkError with one line
// that names the key, such as "components[1].levels[0]: must be an integer
// from -2147483648 to 2147483647, not 1.5" (components counted from 0).
StoredFixture FixtureFromJson(std::string_view text);
