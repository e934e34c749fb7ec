#include <gtest/gtest.h>

#include "library/Fixture.h"
