#include <gtest/gtest.h>

#include "library/LibrarySettings.h"
