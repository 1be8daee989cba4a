// Precompiled header of the libraries that run without a display.
#pragma once
#include <wx/wxprec.h>
#include <wx/string.h>
#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/thread.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <string>
#include <vector>
#include <map>
#include <memory>
