// The language table read from wordfiles. Only the least that the document
// model asks exists yet: no languages are loaded.
#pragma once

#include <wx/string.h>

#include <cstdint>

class zvLangSyntax {
public:
    static bool IsValidLanguage(int32_t /*language*/) { return false; }
    static bool IsMarkdownLanguage(int32_t /*language*/) { return false; }
    static wxString GetLanguageName(int32_t /*language*/) { return wxString(); }
    static int32_t FindLanguage(const wxString& /*name*/) { return -1; }
    static int32_t DetectLanguageForPath(const wxString& /*path*/) { return -1; }
    static void LoadWordfiles() {}
};
