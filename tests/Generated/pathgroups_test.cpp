// The per-file groups of the volatile file, kept apart from the toolkit's
// INI class: what they take out of a file and put back must read and write
// as the toolkit itself would, and an unchanged file must come back whole.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include <wx/fileconf.h>
#include <wx/mstream.h>
#include <wx/log.h>

#include "Generated/zvPathGroups.h"
#include "common/HexCodec.h"

namespace {

std::unique_ptr<wxFileConfig> ToolkitLoad(const std::string& bytes)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    std::unique_ptr<wxFileConfig> config(new wxFileConfig(in, wxConvAuto()));
    config->SetExpandEnvVars(false);
    return config;
}

std::string ToolkitSave(wxFileConfig& config)
{
    wxMemoryOutputStream out;
    config.Save(out, wxConvAuto());
    const wxStreamBuffer* buf = out.GetOutputStreamBuffer();
    return std::string(static_cast<const char*>(buf->GetBufferStart()), static_cast<size_t>(out.GetLength()));
}

// What the settings store does with the volatile file from opening to save.
struct Opened {
    zvPathGroups groups;
    std::unique_ptr<wxFileConfig> toolkit;
    std::string kept;

    explicit Opened(const std::string& file)
    {
        kept = groups.Take(file);
        toolkit = ToolkitLoad(kept);
        groups.TakeFrom(*toolkit);
    }
    std::string Save() { return groups.Merge(ToolkitSave(*toolkit)); }
};

wxString Read(const zvPathGroups& groups, const char* group, const char* name)
{
    wxString value;
    return groups.Read(group, name, value) ? value : wxString("<none>");
}

const char kSettings[] = "[Settings]\nConfig Version=5\n";

TEST(PathGroups, UnchangedFilesComeBackByteForByte)
{
    const char* const files[] = {
        // rows of the bookmark panel share the bookmarks group
        "[BookMarks]\nBookmark\\ string=41|42\n2F61=6E:74:3:0\n2F62=6E:74:4:0\n"
        "[File\\ State]\n2F61=true|true|0\n2F62=false|false|1|\n[Other]\nB=2\n",
        // entries around comments, blank lines and another entry
        "[Bookmarks]\n2F61=a\n; note\n2F62=b\nBookmark\\ width=10\n2F63=c\n# end\n[Other]\nB=2\n",
        // a group with no entries, one with another spelling
        "[jsonidkeys]\n2F61=60\n[Other]\nB=2\n[Code\\ Folding]\n",
        // quoted values, escapes, lower-case names and blanks around '='
        "[File\\ State\\ Alt]\n2f61=\" lead\"\n2F62 = a\\tb\\\\c\n2F63=trail \n2F64=\n",
        // only other groups
        "[Other]\n2F61=not a path entry\n",
    };
    for (const char* body : files) {
        const std::string file = std::string(kSettings) + body;
        Opened opened(file);
        EXPECT_EQ(file, opened.Save()) << body;
        // The toolkit never holds a path entry of its own.
        wxString name;
        long cookie = 0;
        for (const char* group : {"/Bookmarks", "/File State", "/File State Alt", "/JsonIdKeys"}) {
            if (!opened.toolkit->HasGroup(group))
                continue;
            opened.toolkit->SetPath(group);
            for (bool more = opened.toolkit->GetFirstEntry(name, cookie); more;
                 more = opened.toolkit->GetNextEntry(name, cookie))
                EXPECT_FALSE(zvPathGroups::IsEntryName(name)) << group << " " << name;
            opened.toolkit->SetPath("/");
        }
    }

    Opened quoted(std::string(kSettings) + files[3]);
    EXPECT_EQ(" lead", Read(quoted.groups, "File State Alt", "2F61"));
    EXPECT_EQ("a\tb\\c", Read(quoted.groups, "file state alt", "2f62"));
    EXPECT_EQ("trail ", Read(quoted.groups, "File State Alt", "2F63"));
    EXPECT_EQ("", Read(quoted.groups, "File State Alt", "2F64"));
    Opened spelling(std::string(kSettings) + files[2]);
    EXPECT_EQ("60", Read(spelling.groups, "JsonIdKeys", "2F61"));
    // another group's hex names are no business of these groups
    Opened other(std::string(kSettings) + files[4]);
    EXPECT_EQ("not a path entry", other.toolkit->Read("/Other/2F61", wxString()));
}

TEST(PathGroups, ValuesReadAndWriteAsTheToolkitDoes)
{
    wxLogNull quiet;
    std::mt19937 random(7);
    const wxString alphabet = wxString::FromUTF8("a \t\"\\nrt=;#$\r\n\xC3\xA9\xE3\x80\x80");
    for (int round = 0; round < 2000; ++round) {
        wxString value;
        const int length = static_cast<int>(random() % 8);
        for (int i = 0; i < length; ++i)
            value += alphabet[random() % alphabet.length()];
        const wxString name = qrl_util::HexEncodeUtf8(wxString::Format("/file%d", round));

        // written by the toolkit, read here
        auto written = ToolkitLoad(kSettings);
        written->Write("/File State/" + name, value);
        Opened opened(ToolkitSave(*written));
        EXPECT_EQ(value, Read(opened.groups, "File State", name.c_str())) << round;

        // written here, read by the toolkit
        zvPathGroups groups;
        groups.Take(kSettings);
        groups.Write("File State", name, value);
        auto reader = ToolkitLoad(groups.Merge(kSettings));
        EXPECT_EQ(value, reader->Read("/File State/" + name, wxString("<none>"))) << round;
    }
}

TEST(PathGroups, ChangesLandWhereTheToolkitWouldPutThem)
{
    Opened opened(std::string(kSettings) +
                  "[Bookmarks]\nBookmark\\ string=41\n2F61=x\n; last\n"
                  "[Code\\ Folding]\n2F61=1\n[Other]\nB=2\n");
    opened.groups.Write("Bookmarks", "2F61", "y");
    opened.groups.Write("Bookmarks", "2F62", "z");
    EXPECT_TRUE(opened.groups.Delete("Code Folding", "2f61"));
    EXPECT_FALSE(opened.groups.Delete("Code Folding", "2F61"));
    opened.groups.Write("JsonIdKeys", "2F63", "k");
    opened.groups.Write("Elsewhere", "2F63", "k");  // not one of the groups
    EXPECT_EQ(std::string(kSettings) +
                  "[Bookmarks]\nBookmark\\ string=41\n2F61=y\n2F62=z\n; last\n[Other]\nB=2\n"
                  "[JsonIdKeys]\n2F63=k\n",
              opened.Save());

    wxArrayString names;
    opened.groups.Names("BOOKMARKS", names);
    EXPECT_EQ((std::vector<wxString>{"2F61", "2F62"}), std::vector<wxString>(names.begin(), names.end()));

    // A deleted entry written again takes its old place.
    Opened again(opened.Save());
    again.groups.Delete("Bookmarks", "2F61");
    again.groups.Write("Bookmarks", "2F61", "w");
    EXPECT_NE(std::string::npos, again.Save().find("Bookmark\\ string=41\n2F61=w\n2F62=z\n"));
}

TEST(PathGroups, ANameGivenTwiceIsOneEntryWithTheLaterValue)
{
    Opened opened(std::string(kSettings) + "[File\\ State]\n2F61=a\n2F62=b\n2f61=c\n");
    EXPECT_EQ("c", Read(opened.groups, "File State", "2F61"));
    EXPECT_EQ(std::string(kSettings) + "[File\\ State]\n2f61=c\n2F62=b\n", opened.Save());
}

TEST(PathGroups, EmptyLinesGoAsTheToolkitDropsThem)
{
    Opened opened(std::string(kSettings) + "[Bookmarks]\n\n2F61=a\n  \n2F62=b\n\n[Other]\nB=2\n");
    EXPECT_EQ(std::string(kSettings) + "[Bookmarks]\n2F61=a\n  \n2F62=b\n[Other]\nB=2\n", opened.Save());
}

TEST(PathGroups, TextThatIsNotUtf8StillKeepsEveryEntryOnce)
{
    // A byte that is no UTF-8 leaves the whole text to the toolkit; the
    // entries it read are moved over all the same.
    const std::string file = std::string(kSettings) + "[Other]\nB=caf\xE9\n[File\\ State]\n2F61=a\n";
    Opened opened(file);
    EXPECT_EQ(file, opened.kept);
    EXPECT_EQ("a", Read(opened.groups, "File State", "2F61"));
    opened.groups.Write("File State", "2F61", "b");
    const std::string saved = opened.Save();
    EXPECT_EQ(saved.find("2F61="), saved.rfind("2F61="));
    EXPECT_NE(std::string::npos, saved.find("2F61=b\n"));
    EXPECT_EQ("b", ToolkitLoad(saved)->Read("/File State/2F61", wxString()));
}

TEST(PathGroups, WindowsLineEndsAndAByteOrderMarkAreRead)
{
    Opened opened("\xEF\xBB\xBF[Settings]\r\nConfig Version=5\r\n[Bookmarks]\r\n2F61=a\r\n");
    EXPECT_EQ("a", Read(opened.groups, "Bookmarks", "2F61"));
    EXPECT_EQ("5", opened.toolkit->Read("/Settings/Config Version", wxString()));
    EXPECT_NE(std::string::npos, opened.Save().find("[Bookmarks]\n2F61=a\n"));
}

} // namespace

// Headers the toolkit takes for the same group: spelled as a path, in other
// letters, with escapes. The entries are the groups' own and a save writes
// the group under one header only (a second one made the toolkit assert at
// the next start).
TEST(PathGroups, HeadersNamingTheGroupAsAPathAreTheGroup)
{
    const char* const headers[] = {"[/file state]", "[FILE\\ STATE]", "[x/../File State/]", "  [File State] ; note"};
    for (const char* header : headers) {
        SCOPED_TRACE(header);
        Opened opened(std::string(kSettings) + header + "\n2F61=1,2\n");
        EXPECT_EQ(Read(opened.groups, "File State", "2F61"), wxString("1,2"));
        opened.groups.Write("File State", "2F62", "3,4");
        const std::string saved = opened.Save();
        size_t headerLines = 0;
        for (size_t at = 0; at < saved.size(); at = saved.find('\n', at) + 1) {
            const size_t first = saved.find_first_not_of(' ', at);
            headerLines += first < saved.size() && saved[first] == '[';
            if (saved.find('\n', at) == std::string::npos)
                break;
        }
        EXPECT_EQ(headerLines, 2u) << saved;  // [Settings] and the group
        Opened again(saved);
        EXPECT_EQ(Read(again.groups, "File State", "2F61"), wxString("1,2")) << saved;
        EXPECT_EQ(Read(again.groups, "File State", "2F62"), wxString("3,4")) << saved;
    }
}

// A header without its closing bracket is no header for the toolkit: the
// entries after it stay in the group above.
TEST(PathGroups, UnclosedHeaderLeavesTheGroupAsItWas)
{
    Opened opened(std::string(kSettings) + "[File State]\n[unclosed\n2F61=1\n");
    EXPECT_EQ(Read(opened.groups, "File State", "2F61"), wxString("1"));
}
