// Value rules of this group of settings rows.
#include "Generated/zvConfig.h"

void zvConfig::ApplyLoadRulesWindowFind()
{
}

void zvConfig::PrepareSaveWindowFind()
{
}
