// Home and tool folders, and the environment handed to children.
#include "common/UserFolders.h"

#include "common/Process.h"

#include <wx/strconv.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace qrl_util {

namespace {

// An environment value; none for an unset variable.
wxString EnvText(const char* value)
{
    return value ? OutputBytesToText(value) : wxString();
}

wxString HomeWithoutSlash()
{
    wxString home = EnvText(std::getenv("HOME"));
    if (home.EndsWith("/"))
        home.RemoveLast();
    return home;
}

} // namespace

wxString GetUserFolder(int kind)
{
    wxString home = HomeWithoutSlash();
    if (home.empty() || kind < 0)
        return home;
    const char* folder = ".qrl/zvx";
    if (kind == 0)
        folder = ".qrl/mrx";
    else if (kind == 2)
        folder = ".qrl/krx";
    else if (kind == 3)
        folder = ".qrl/vlx";
    return home + "/" + folder;
}

wxString GetHomeFolder(int /*kind*/, bool /*flag*/, bool separator)
{
    wxString home = HomeWithoutSlash();
    if (separator && !home.empty())
        home += "/";
    return home;
}

wxString GetCompareToolFolder(bool separator)
{
    const wxString joined = HomeWithoutSlash() + "/.qrl/mrx";
    wxString folder;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == wxString::npos)
            end = joined.size();
        if (end > start)
            folder += "/" + joined.Mid(start, end - start);
        start = end + 1;
    }
    if (separator)
        folder += "/";
    return folder;
}

wxString GetEnv(const wchar_t* name)
{
    if (!name || !*name)
        return wxString();
    const std::string key = TextToSystemBytes(wxString(name));
    std::string value;
    if (GetChildEnvironment(key, value))
        return EnvText(value.c_str());
    return EnvText(std::getenv(key.c_str()));
}

size_t GetEnvInto(const wchar_t* name, wchar_t* buffer, size_t capacity)
{
    if (!name || !*name || !buffer || capacity == 0)
        return 0;
    const wxString value = GetEnv(name);
    if (value.empty())
        return 0;
    const std::wstring wide = value.ToStdWstring();
    const size_t count = std::min(wide.size(), capacity - 1);
    std::wmemcpy(buffer, wide.data(), count);
    buffer[count] = L'\0';
    return count;
}

bool SetEnv(const wchar_t* name, const wchar_t* value)
{
    if (!name || !*name || !value || std::wcschr(name, L'='))
        return false;
    SetChildEnvironment(TextToSystemBytes(wxString(name)), TextToSystemBytes(wxString(value)));
    return true;
}

} // namespace qrl_util
