// Web search: the addresses built from a template and a selected text, the
// built-in templates, and the upgrade of lists an older version stored.
#include <gtest/gtest.h>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "Generated/zvWebSearch.h"
#include "TestEnv.h"

namespace {

wxString W(const char* utf8) { return wxString::FromUTF8(utf8); }

wxArrayString Items(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* i : items)
        out.Add(W(i));
    return out;
}

std::vector<wxString> V(const wxArrayString& a) { return std::vector<wxString>(a.begin(), a.end()); }

TEST(WebSearchAddress, SearchTextIsPercentEncodedAsUtf8)
{
    const struct { const char* entry; const char* text; const char* expected; } cases[] = {
        {"https://s.example/search?q=$K", "two words", "https://s.example/search?q=two+words"},
        {"https://s.example/search?q=$K", "a&b=c#d?e", "https://s.example/search?q=a%26b%3Dc%23d%3Fe"},
        {"https://s.example/search?q=$K", "1+1 ü€", "https://s.example/search?q=1%2B1+%C3%BC%E2%82%AC"},
        {"https://s.example/search?q=$K", "😀", "https://s.example/search?q=%F0%9F%98%80"},
        {"https://s.example/search?q=$K", "A-z_0.9~", "https://s.example/search?q=A-z_0.9~"},
        {"https://s.example/wiki/$K", "../admin x", "https://s.example/wiki/..%2Fadmin%20x"},
        {"https://s.example/m?pattern=$K&lang=en", "str len", "https://s.example/m?pattern=str+len&lang=en"},
        {"https://s.example/$K?q=$K", "a b", "https://s.example/a%20b?q=a+b"},
        {"https://s.example/search?q=$K", "", "https://s.example/search?q="},
        {"https://s.example/fixed", "x", "https://s.example/fixed"},
        {"$K", "$K", "%24K"},  // the text is never taken for a placeholder
    };
    for (const auto& c : cases)
        EXPECT_EQ(W(c.expected), BuildWebSearchAddress(W(c.entry), W(c.text))) << c.entry << " / " << c.text;
}

TEST(WebSearchAddress, BuiltInTemplates)
{
    const wxArrayString entries = GetBuiltInWebSearchEntries();
    ASSERT_EQ(12u, entries.size());
    for (const wxString& e : entries) {
        EXPECT_TRUE(e.StartsWith("https://")) << e;
        EXPECT_EQ(1, e.Freq('$')) << e;
    }
    EXPECT_TRUE(entries[0].EndsWith("/search?q=$K"));
    EXPECT_TRUE(entries[2].EndsWith("/wiki/$K"));
    EXPECT_TRUE(entries[7].EndsWith("/manual-lookup.php?pattern=$K&lang=en"));
    EXPECT_TRUE(entries[11].EndsWith("/search?q=$K"));
    EXPECT_TRUE(BuildWebSearchAddress(entries[0], "two words").EndsWith("/search?q=two+words"));
}

class StoredListUpgrade : public ::testing::Test {
protected:
    void SetUp() override { zvConfig::SetPathsForTesting(W(dir_.file("zvx.conf").c_str())); }
    void TearDown() override { zvConfig::DeleteInstance(); }

    // Stores lists the way an older version left them, then restarts.
    zvConfig* StartWith(const wxArrayString* web, const wxArrayString& favorites)
    {
        zvConfig* c = zvConfig::Get();
        wxString text;
        if (web) {
            SettingStringListToText(*web, text);
            c->WriteValue("Web Search", "887", text, false);
        }
        SettingStringListToText(favorites, text);
        c->WriteValue("Files", "FavoriteFiles", text, false);
        zvConfig::DeleteInstance();
        return zvConfig::Get();
    }
    wxArrayString Favorites(zvConfig* c)
    {
        // The repair is made on the row's member; the save writes it.
        return c->m_FavoriteFiles;
    }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
};

TEST_F(StoredListUpgrade, TenEntriesGetTheTwoNewerServicesOnce)
{
    const wxArrayString builtIn = GetBuiltInWebSearchEntries();
    wxArrayString old;
    for (size_t i = 0; i < 10; ++i)
        old.Add(i == 3 ? W("https://own.example/?q=$K") : builtIn[i]);
    const wxArrayString none;
    zvConfig* c = StartWith(&old, none);

    c->UpgradeStoredLists();
    wxArrayString expected = old;
    expected.Add(builtIn[10]);
    expected.Add(builtIn[11]);
    EXPECT_EQ(V(expected), V(c->GetWebSearchList()));

    // The next start finds twelve and leaves them.
    for (int run = 0; run < 2; ++run) {
        zvConfig::DeleteInstance();
        c = zvConfig::Get();
        c->UpgradeStoredLists();
        EXPECT_EQ(V(expected), V(c->GetWebSearchList())) << "run " << run;
    }
}

TEST_F(StoredListUpgrade, OtherLengthsStayAsStored)
{
    for (size_t count : {0u, 1u, 9u, 11u, 13u}) {
        wxArrayString list;
        for (size_t i = 0; i < count; ++i)
            list.Add(wxString::Format("https://e%zu.example/?q=$K", i));
        zvConfig* c = StartWith(&list, wxArrayString());
        c->UpgradeStoredLists();
        EXPECT_EQ(V(list), V(c->GetWebSearchList())) << count;
        zvConfig::DeleteInstance();
    }
}

TEST_F(StoredListUpgrade, WithoutAStoredListTheBuiltInsAreUsedAndNothingIsWritten)
{
    zvConfig* c = StartWith(nullptr, wxArrayString());
    c->UpgradeStoredLists();
    EXPECT_EQ(V(GetBuiltInWebSearchEntries()), V(c->GetWebSearchList()));
    zvConfig::DeleteInstance();
    EXPECT_EQ(std::string::npos, zvtest::ReadFile(dir_.file("zvx.conf")).find("887"));
}

TEST_F(StoredListUpgrade, RemoteFavouritesGetTheirSecondSlash)
{
    const wxArrayString stored = Items({
        "ftp:/host/dir/a.txt",
        "ftp://host/a.txt",
        "/home/u/a.txt",
        "sftp:/host/a.txt",
        "sftp://host/b.txt",
        "ftp:/host/ftp:/x",
        "FTP:/host/c.txt",        // letter case counts
        "/srv/ftp:/odd",          // only entries that start with the scheme
        "ftp:/",
    });
    zvConfig* c = StartWith(nullptr, stored);
    c->UpgradeStoredLists();
    const std::vector<wxString> expected = {
        "ftp://host/dir/a.txt", "ftp://host/a.txt", "/home/u/a.txt", "sftp://host/a.txt", "sftp://host/b.txt",
        "ftp://host/ftp://x", "FTP:/host/c.txt", "/srv/ftp:/odd", "ftp://",
    };
    EXPECT_EQ(expected, V(Favorites(c)));

    // Repaired entries stay repaired at the next start.
    zvConfig::DeleteInstance();
    c = zvConfig::Get();
    c->UpgradeStoredLists();
    EXPECT_EQ(expected, V(Favorites(c)));
}

} // namespace
