// placeholder while the cases are written
#include <gtest/gtest.h>
#include "commands/zvKeyStroke.h"
TEST(KeyStroke, Placeholder) { EXPECT_EQ(FormatKeyStroke(false, true, false, false, 'X'), wxString("Ctrl+X")); }
