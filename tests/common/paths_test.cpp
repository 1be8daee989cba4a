#include "common/PathString.h"

#include <gtest/gtest.h>

using namespace qrl_util;

namespace {

std::string S(const wxString& s)
{
    return s.ToStdString(wxConvUTF8);
}

TEST(PathStrings, NormalizeSlashesAddsOrRemovesOneSeparator)
{
    struct Case {
        const char* path;
        bool add, leading;
        const char* want;
    } cases[] = {
        {"", true, true, ""},       {"", true, false, ""},       {"", false, false, ""},
        {"a", true, true, "/a"},    {"/a", true, true, "/a"},    {"a", true, false, "a/"},
        {"a/", true, false, "a/"},  {"//a", false, true, "/a"},  {"a", false, true, "a"},
        {"/", false, false, ""},    {"a//", false, false, "a/"}, {"/a/b", false, false, "/a/b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(NormalizeSlashes(c.path, c.add, c.leading)), c.want)
            << c.path << " add=" << c.add << " leading=" << c.leading;
}

TEST(PathStrings, CanonicalFormResolvesDotsAndSeparators)
{
    struct Case {
        const char* path;
        const char* want;
    } cases[] = {
        {"/a/b/../c", "/a/c"},
        {"/..", "/"},
        {"/a/..", "/"},
        {"ab/../c", "ab/c"},
        {"a/./b", "a/b"},
        {"./a", "./a"},  // a relative first component is kept as it is
        {"a//b", "a//b"},
        {"/a/b/", "/a/b/"},
        {"/a/b/./", "/a/b/"},
        {"/a/b/c/../../d", "/a/d"},
        {"\"C:\\x\\.\\y\"", "C:/x/y"},
        {"a\\b/c", "a/b/c"},
        {"\"\"", ""},
        {"", ""},
        {"/remote/FTP::host/x/../y", "/remote/FTP::host/x/../y"},
        {"WWW.EXAMPLE.COM/a/../b", "WWW.EXAMPLE.COM/a/../b"},
        {"\"https://h/a/../b\"", "\"https://h/a/../b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(CanonicalizePath(wxString::FromUTF8(c.path))), c.want) << c.path;
}

TEST(PathStrings, CanonicalFormKeepsAtMost4096Characters)
{
    const wxString longPath = "/" + wxString('x', 5000);
    EXPECT_EQ(CanonicalizePath(longPath).length(), 4096u);
}

TEST(PathStrings, WebAddressesAreToldFromLocalPaths)
{
    struct Case {
        const wchar_t* text;
        bool url;
    } cases[] = {
        {L"http://example.org", true},
        {L"HTTPS://example.org/x?y", true},
        {L"www.example.org", true},
        {L"WWW.Example.Org/index.html", true},
        {L"www.example.org:8080/", true},
        // local names that merely begin with "www."
        {L"www.notes", false},
        {L"www.notes/todo", false},
        {L"www..x", false},
        {L"www.site.txt~", false},
        {L"www.", false},
        {L"/srv/www.example.org/index.html", false},
        {L"./www.example.org", false},
        {L"httpdocs/x", false},
        {L"ftp://example.org", false},
        {L"", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUrl(c.text), c.url) << (c.text ? wxString(c.text) : wxString("(null)"));
}

TEST(PathStrings, ParentFolderAndLastComponent)
{
    struct Case {
        const char* path;
        const char* parent;
        const char* last;
    } cases[] = {
        {"/a/b.txt", "/a/", "b.txt"},
        {"/a/b", "/a/", "b"},
        {"/a/b/", "/a/", "b"},
        {"/a/b/c/", "/a/b/", "c"},
        {"/abc/", "", "abc"},
        {"/", "", ""},
        {"", "", ""},
        {"b.txt", "", "b.txt"},
        {"a//b/", "a/", "b"},
        {"/x.tar.gz", "/", "x.tar.gz"},
        {"/home/u/.profile", "/home/u/", ".profile"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S(GetParentFolder(c.path)), c.parent) << c.path;
        EXPECT_EQ(S(GetLastComponent(c.path)), c.last) << c.path;
    }
}

TEST(PathStrings, SplitIntoCallerBuffers)
{
    struct Case {
        const wchar_t* path;
        const char* folder;
        const char* name;
        const char* ext;
    } cases[] = {
        {L"/home/u/.profile", "/home/u", ".profile", ""},
        {L"/x.tar.gz", "/", "x.tar", ".gz"},
        {L"/home/u/f.txt", "/home/u", "f", ".txt"},
        {L"f", "", "f", ""},
        {L"", "", "", ""},
        {L"/a/b/", "/a/b", "", ""},
        {L"a.", "", "a", ""},
    };
    for (const auto& c : cases) {
        wchar_t drive[3] = L"zz", folder[260], name[256], ext[256];
        ASSERT_EQ(SplitPath(c.path, drive, folder, name, ext), 0);
        EXPECT_STREQ(drive, L"");
        EXPECT_EQ(S(folder), c.folder) << wxString(c.path);
        EXPECT_EQ(S(name), c.name) << wxString(c.path);
        EXPECT_EQ(S(ext), c.ext) << wxString(c.path);
    }
    EXPECT_EQ(SplitPath(nullptr, nullptr, nullptr, nullptr, nullptr), -1);
}

TEST(PathStrings, SplitWritesAtMostCapacityLessOneAndAZero)
{
    wchar_t folder[8];
    std::fill(folder, folder + 8, L'#');
    wchar_t name[2];
    ASSERT_EQ(SplitPath(L"/home/u/f.txt", nullptr, 0, folder, 4, name, 0, nullptr, -1), 0);
    EXPECT_STREQ(folder, L"/ho");
    EXPECT_EQ(folder[4], L'#');  // nothing past the capacity
    // an exact fit: capacity = length + 1
    wchar_t exact[8];
    ASSERT_EQ(SplitPath(L"/home/u/f.txt", nullptr, 0, exact, 8, nullptr, 0, nullptr, 0), 0);
    EXPECT_STREQ(exact, L"/home/u");
}

TEST(PathStrings, MakePathJoinsTheParts)
{
    struct Case {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* ext;
        const char* want;
    } cases[] = {
        {L"/a", L"f", L"", "/a/f"},
        {L"/a/", L"f", L"txt", "/a/f.txt"},
        {L"/", L"f", L".gz", "/f.gz"},
        {L"a//b", L"f", nullptr, "a/b/f"},
        {nullptr, L"f", L"c", "f.c"},
        {L"", nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        wchar_t out[64];
        ASSERT_TRUE(MakePath(out, 64, L"C:", c.folder, c.name, c.ext));
        EXPECT_EQ(S(out), c.want);
    }
    wchar_t small[4];
    ASSERT_TRUE(MakePath(small, 4, nullptr, L"/abc", L"d", nullptr));
    EXPECT_STREQ(small, L"/ab");
    EXPECT_FALSE(MakePath(nullptr, 10, nullptr, L"/a", L"f", nullptr));
    EXPECT_FALSE(MakePath(small, 0, nullptr, L"/a", L"f", nullptr));
}

TEST(PathStrings, SplitFolderAndName)
{
    wxString folder, name;
    EXPECT_TRUE(SplitFolderAndName(L"/a/b.txt", &folder, &name));
    EXPECT_EQ(S(folder), "/a/");
    EXPECT_EQ(S(name), "b.txt");
    EXPECT_TRUE(SplitFolderAndName(L"b.txt", &folder, nullptr));
    EXPECT_EQ(S(folder), "");
    EXPECT_FALSE(SplitFolderAndName(L"/a/b", nullptr, nullptr));
    EXPECT_FALSE(SplitFolderAndName(L"", &folder, &name));
    EXPECT_FALSE(SplitFolderAndName(nullptr, &folder, &name));
}

TEST(PathStrings, FolderFormsAndBackslashCut)
{
    struct Case {
        const char* path;
        const char* want;
    } cases[] = {
        {"a//b", "/a/b/"}, {"/a/b", "/a/b/"}, {"", "/"}, {"///", "/"}, {"sftp://h/x", "sftp://h/x"},
    };
    for (const auto& c : cases) {
        wxString p = c.path;
        NormalizeFolderPath(p);
        EXPECT_EQ(S(p), c.want) << c.path;
    }

    wxString path = "C:\\dir\\file.txt/";
    wxString name = "old";
    CutAtLastBackslash(path, &name);
    EXPECT_EQ(S(path), "C:\\dir");
    EXPECT_EQ(S(name), "file.txt");
    path = "\\only";
    name = "kept";
    CutAtLastBackslash(path, &name);
    EXPECT_EQ(S(path), "\\only");
    EXPECT_EQ(S(name), "kept");
}

}  // namespace
