#include "programs/Nordavell/engine/nordavell_convertor.h"
#include <gtest/gtest.h>
