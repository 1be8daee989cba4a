// Precompiled header of the libraries that use windows.
#pragma once
#include "pch_base.h"
#include <wx/wx.h>
