#include "common/PathString.h"

#include "common/CharCase.h"

#include <cwctype>
#include <string>

namespace qrl_util {

namespace {

const size_t kCanonicalMax = 4096;

bool IsSep(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

bool StartsNoCase(const wchar_t* text, const wchar_t* lowPrefix)
{
    for (; *lowPrefix; ++text, ++lowPrefix)
        if (!*text || static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*text))) != *lowPrefix)
            return false;
    return true;
}

bool IsHostChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'-' || c == L'.';
}

}  // namespace

PathParts SplitPathParts(const wxString& path)
{
    PathParts parts;
    const size_t slash = path.rfind('/');
    if (slash == wxString::npos) {
        parts.fullName = path;
    } else {
        parts.folder = slash == 0 ? wxString("/") : path.substr(0, slash);
        parts.fullName = path.substr(slash + 1);
    }
    const size_t dot = parts.fullName.rfind('.');
    if (dot == wxString::npos || dot == 0) {
        parts.name = parts.fullName;
    } else {
        parts.name = parts.fullName.substr(0, dot);
        parts.extension = parts.fullName.substr(dot + 1);
    }
    return parts;
}

wxString JoinFolder(const wxString& folder)
{
    if (folder.empty())
        return wxString();
    wxString out;
    out.reserve(folder.length() + 1);
    if (folder[0] == '/')
        out += '/';
    size_t start = 0;
    while (start <= folder.length()) {
        size_t end = folder.find('/', start);
        if (end == wxString::npos)
            end = folder.length();
        if (end > start) {
            out += folder.substr(start, end - start);
            out += '/';
        }
        start = end + 1;
    }
    return out;
}

wxString NormalizeSlashes(const wxString& path, bool add, bool leading)
{
    if (path.empty())
        return path;
    if (add && leading)
        return path[0] == '/' ? path : "/" + path;
    if (add)
        return path.Last() == '/' ? path : path + "/";
    if (leading)
        return path[0] == '/' ? path.substr(1) : path;
    return path.Last() == '/' ? path.substr(0, path.length() - 1) : path;
}

void CutAtLastBackslash(wxString& path, wxString* name)
{
    path = NormalizeSlashes(path, false, false);
    const size_t back = path.rfind('\\');
    if (back == wxString::npos || back == 0)
        return;
    if (name)
        *name = path.substr(back + 1);
    path.erase(back);
}

void NormalizeFolderPath(wxString& path)
{
    if (path.find("ftp://") != wxString::npos)
        return;
    wxString out = "/";
    size_t start = 0;
    while (start < path.length()) {
        size_t end = path.find('/', start);
        if (end == wxString::npos)
            end = path.length();
        if (end > start) {
            out += path.substr(start, end - start);
            out += '/';
        }
        start = end + 1;
    }
    path = out;
}

bool IsUrl(const wchar_t* text)
{
    if (!text || !*text)
        return false;
    if (StartsNoCase(text, L"http://") || StartsNoCase(text, L"https://"))
        return true;
    if (!StartsNoCase(text, L"www."))
        return false;
    // "www." alone is also a possible local name: only a host name with a
    // further dot (www.example.org) counts as an address
    const wchar_t* p = text + 4;
    bool dot = false;
    size_t label = 0;
    for (; *p && IsHostChar(*p); ++p) {
        if (*p == L'.') {
            if (label == 0)
                return false;
            dot = true;
            label = 0;
        } else {
            ++label;
        }
    }
    if (!dot || label == 0)
        return false;
    return *p == 0 || *p == L'/' || *p == L':' || *p == L'?' || *p == L'#';
}

wxString CanonicalizePath(const wxString& path)
{
    if (path.find("FTP::") != wxString::npos)
        return path;
    wxString bare = path;
    bare.Replace("\"", wxString());
    if (bare.empty())
        return wxString();
    const std::wstring text = bare.ToStdWstring();
    if (IsUrl(text.c_str()))
        return path;

    std::wstring out;
    std::wstring component;
    out.reserve(std::min(text.size(), kCanonicalMax));
    auto put = [&out](wchar_t c) {
        if (out.size() < kCanonicalMax)
            out += c;
    };
    auto endComponent = [&](bool separator) {
        if (component == L".") {
            // dropped
        } else if (component == L"..") {
            // out ends with the last written separator; go back to the one
            // before it, keeping that one
            const size_t last = out.rfind(L'/');
            if (last != std::wstring::npos && last >= 2) {
                const size_t prev = out.rfind(L'/', last - 1);
                if (prev != std::wstring::npos)
                    out.erase(prev + 1);
            }
        } else {
            for (wchar_t c : component)
                put(c);
            if (separator)
                put(L'/');
        }
        component.clear();
    };
    bool inComponents = false;
    for (wchar_t c : text) {
        if (IsSep(c)) {
            if (inComponents) {
                endComponent(true);
            } else {
                put(L'/');
                inComponents = true;
            }
        } else if (inComponents) {
            if (component.size() < kCanonicalMax)
                component += c;
        } else {
            put(c);
        }
    }
    if (inComponents)
        endComponent(false);
    return wxString(out);
}

wxString GetParentFolder(const wxString& path)
{
    const PathParts parts = SplitPathParts(path);
    if (!parts.name.empty() || !parts.extension.empty())
        return JoinFolder(parts.folder);
    if (parts.folder.empty())
        return wxString();
    wxString folder = parts.folder;
    const bool endsWithSep = IsSep(static_cast<wchar_t>(folder.Last().GetValue()));
    const size_t searchEnd = endsWithSep ? folder.length() - 1 : folder.length();
    size_t cut = wxString::npos;
    for (size_t i = searchEnd; i-- > 0;)
        if (IsSep(static_cast<wchar_t>(folder[i].GetValue()))) {
            cut = i;
            break;
        }
    if (cut == wxString::npos)
        folder.clear();
    else
        folder.erase(endsWithSep ? cut + 1 : cut);
    return JoinFolder(folder);
}

wxString GetLastComponent(const wxString& path)
{
    const PathParts parts = SplitPathParts(path);
    if (!parts.name.empty() || !parts.extension.empty())
        return parts.fullName;
    wxString folder = parts.folder;
    while (!folder.empty() && IsSep(static_cast<wchar_t>(folder.Last().GetValue())))
        folder.RemoveLast();
    return SplitPathParts(folder).fullName;
}

bool SplitFolderAndName(const wchar_t* path, wxString* folder, wxString* name)
{
    if (!path || !*path)
        return false;
    const PathParts parts = SplitPathParts(path);
    if (folder)
        *folder = JoinFolder(parts.folder);
    if (name)
        *name = parts.fullName;
    return folder || name;
}

int SplitPath(const wchar_t* path, wchar_t* drive, int driveCapacity,
              wchar_t* folder, int folderCapacity, wchar_t* name, int nameCapacity,
              wchar_t* extension, int extensionCapacity)
{
    if (!path)
        return -1;
    const PathParts parts = SplitPathParts(path);
    wxString dir = parts.folder;
    while (dir.length() > 1 && dir.Last() == '/')
        dir.RemoveLast();
    CopyToWideBuffer(wxString(), drive, driveCapacity);
    CopyToWideBuffer(dir, folder, folderCapacity);
    CopyToWideBuffer(parts.name, name, nameCapacity);
    CopyToWideBuffer(parts.extension.empty() ? wxString() : "." + parts.extension, extension,
                     extensionCapacity);
    return 0;
}

int SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* folder, wchar_t* name, wchar_t* extension)
{
    return SplitPath(path, drive, 3, folder, 260, name, 256, extension, 256);
}

bool MakePath(wchar_t* out, int capacity, const wchar_t* volume, const wchar_t* folder,
              const wchar_t* name, const wchar_t* extension)
{
    if (!out || capacity <= 0)
        return false;
    wxString path = JoinFolder(folder ? wxString(folder) : wxString());
    if (name)
        path += name;
    if (extension && *extension) {
        const wchar_t* ext = extension[0] == L'.' ? extension + 1 : extension;
        if (*ext) {
            path += '.';
            path += ext;
        }
    }
    CopyToWideBuffer(path, out, capacity);
    return true;
}

bool MakePath(wchar_t* out, const wchar_t* volume, const wchar_t* folder,
              const wchar_t* name, const wchar_t* extension)
{
    return MakePath(out, 4096, volume, folder, name, extension);
}

}  // namespace qrl_util
