// Shared by the fuzz targets: wxWidgets brought up once, and its assertions
// made fatal, so that a failed check inside the program's code or the
// toolkit counts as a finding with the input that caused it (the default
// handler would print a stack through addr2line and go on, slowly).
#pragma once

#include <wx/debug.h>
#include <wx/init.h>
#include <wx/string.h>
#include <wx/strconv.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// The input as text: UTF-8 where it is valid, else one character per byte.
inline wxString TextOf(const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    wxString text = wxString::FromUTF8(bytes, size);
    if (text.empty() && size > 0)
        text = wxString(bytes, wxConvISO8859_1, size);
    return text;
}

inline std::wstring WideOf(const std::string& bytes)
{
    return TextOf(bytes.data(), bytes.size()).ToStdWstring();
}

// The input cut at its first N - 1 zero bytes; the last part keeps any
// further ones.
template <size_t N>
void SplitAtZeros(const uint8_t* data, size_t size, std::string (&parts)[N])
{
    size_t part = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && part + 1 < N)
            ++part;
        else
            parts[part] += char(data[i]);
    }
}

}  // namespace zvx_fuzz
