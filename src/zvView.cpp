#include "zvView.h"

wxIMPLEMENT_DYNAMIC_CLASS(zvView, wxView);
