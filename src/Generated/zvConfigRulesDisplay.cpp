// Value rules of this group of settings rows.
#include "Generated/zvConfig.h"

void zvConfig::ApplyLoadRulesDisplay()
{
}

void zvConfig::PrepareSaveDisplay()
{
}
