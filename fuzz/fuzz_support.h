// Shared by the fuzz targets: wxWidgets brought up once, and its assertions
// made fatal, so that a failed check inside the program's code or the
// toolkit counts as a finding with the input that caused it (the default
// handler would print a stack through addr2line and go on, slowly).
#pragma once

#include <wx/debug.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

namespace zvx_fuzz {

inline void FatalAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg)
{
    std::fprintf(stderr, "wx assertion failed: %s:%d in %s(): %s %s\n", file.utf8_str().data(), line,
                 func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
    std::abort();
}

// Call from LLVMFuzzerInitialize.
inline void InitWx()
{
    static wxInitializer init;
    if (!init.IsOk()) {
        std::fprintf(stderr, "wxWidgets did not initialise\n");
        std::abort();
    }
    wxSetAssertHandler(FatalAssert);
}

}  // namespace zvx_fuzz
