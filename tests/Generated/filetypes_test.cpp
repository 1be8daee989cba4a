// Per-file-type settings: the stored line in both directions, lookup by
// extension, the list operations, the file-dialog filter text, and the
// "File Types" lines kept by the settings store across a restart.
#include <gtest/gtest.h>

#include "Generated/zvConfig.h"
#include "Generated/zvFileTypeSettings.h"
#include "TestEnv.h"

namespace {

wxString W(const char* utf8) { return wxString::FromUTF8(utf8); }

FileTypeSettings Named(const char* name)
{
    FileTypeSettings s;
    s.name = W(name);
    return s;
}

FileTypeSettingsList ListOf(std::initializer_list<const char*> names)
{
    FileTypeSettingsList list;
    for (const char* n : names)
        list.Append(Named(n));
    return list;
}

TEST(FileTypeSettingsRecord, DefaultLineIsAFreshRecordNamedDefault)
{
    const FileTypeSettings parsed = FileTypeSettings::ParseStoredLine(DefaultFileTypeLine());
    EXPECT_EQ(Named("Default"), parsed);
    EXPECT_TRUE(parsed.hexFont.empty());
    EXPECT_TRUE(parsed.columnFont.empty());
    // Written back, the two absent font fields appear as empty ones.
    EXPECT_EQ(DefaultFileTypeLine() + "::", parsed.ToStoredLine());
    // An empty line gives an unnamed record with every default.
    EXPECT_EQ(FileTypeSettings(), FileTypeSettings::ParseStoredLine(wxString()));
}

TEST(FileTypeSettingsRecord, EveryFieldSurvivesTheStoredLine)
{
    FileTypeSettings s;
    s.name = W("c cpp\th");
    s.autoCompleteFile = W("/home/u/wörds:c++.txt");  // ":" cannot break the line
    s.useSpaces = true;
    s.tabStops = W("4,8,12");
    s.indentSpaces = -3;
    s.wordWrapOn = true;
    s.fontFace = W("DejaVu Sans Mono");
    s.fontSize = 9;
    s.fontWeight = 92;
    s.fontFamily = 75;
    s.wrapMethod = 1;
    s.wrapColumn = 132;
    s.reservedFlag1 = true;
    s.hexFont = W("Monospace Bold 10");
    s.columnFont = W("Courier 11");

    FileTypeSettingsList list;
    list.Append(s);
    list.Append(Named("Default"));
    wxArrayString lines;
    lines.Add(W("kept"));  // saving appends, it does not empty the array
    list.SaveToStored(lines);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(W("kept"), lines[0]);
    EXPECT_EQ(15, lines[1].Freq(':'));

    lines.RemoveAt(0);
    const FileTypeSettingsList back = FileTypeSettingsList::LoadFromStored(lines);
    ASSERT_EQ(2u, back.GetCount());
    FileTypeSettings got;
    ASSERT_TRUE(back.GetAt(got, 0));
    EXPECT_EQ(s, got);
    EXPECT_EQ(s.autoCompleteFile, got.autoCompleteFile);
}

TEST(FileTypeSettingsRecord, FieldTextsConvertByFixedRules)
{
    const struct {
        const char* line;
        int32_t indent, size;
        uint32_t weight;
        bool useSpaces;
    } cases[] = {
        {"t::1:2:12abc:0:M:abc:90:76", 12, 0, 90, true},
        {"t::true:2: -7:0:M:12:-1:76", -7, 12, 0, false},         // bool only "1"; negative weight 0
        {"t::0:2:99999999999:0:M:12:4294967295:76", 0, 12, 4294967295u, false},
        {"t::1:2:2:0:M:12:4294967296:76:0:80:0:0:::extra:more", 2, 12, 0, true},
    };
    for (const auto& c : cases) {
        const FileTypeSettings s = FileTypeSettings::ParseStoredLine(W(c.line));
        EXPECT_EQ(c.indent, s.indentSpaces) << c.line;
        EXPECT_EQ(c.size, s.fontSize) << c.line;
        EXPECT_EQ(c.weight, s.fontWeight) << c.line;
        EXPECT_EQ(c.useSpaces, s.useSpaces) << c.line;
    }
    // A short line keeps the defaults of the fields it lacks.
    const FileTypeSettings shortLine = FileTypeSettings::ParseStoredLine(W("py::1:4"));
    EXPECT_EQ(W("4"), shortLine.tabStops);
    EXPECT_EQ(2, shortLine.indentSpaces);
    EXPECT_EQ(80, shortLine.wrapColumn);
    EXPECT_EQ(W("Monospace"), shortLine.fontFace);
}

TEST(FileTypeSettingsList, FindByExtension)
{
    const struct {
        FileTypeSettingsList list;
        const char* extension;
        int expected;
    } cases[] = {
        {ListOf({"c cpp h", "Default"}), "CPP", 0},
        {ListOf({"c cpp h", "Default"}), "h", 0},
        {ListOf({"c cpp h", "Default"}), "py", 1},
        {ListOf({"c cpp h", "Default"}), "cp", 1},             // whole parts only
        {ListOf({"c cpp h", "Default"}), "c cpp", 1},          // one part at a time
        {ListOf({"c cpp h", "Default"}), "*", 1},              // no wildcards
        {ListOf({"c cpp h"}), "py", -1},
        {ListOf({"txt text", "txt"}), "txt", 0},               // the first wins
        {ListOf({"  md\r\n markdown\t", "Default"}), "MARKDOWN", 0},
        {ListOf({"default", "Default"}), "py", 1},             // fallback by exact name
        {ListOf({"default", "Default"}), "Default", 0},        // extension pass ignores case
        {ListOf({"DEFAULT"}), "py", -1},
        {FileTypeSettingsList(), "txt", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.list.FindByExtension(W(c.extension))) << c.extension;
}

TEST(FileTypeSettingsList, IndexAndNameOperationsRefuseWhatIsNotThere)
{
    FileTypeSettingsList list = ListOf({"a", "b", "b"});
    FileTypeSettings out = Named("untouched");
    FileTypeSettingsStrings strings;
    EXPECT_FALSE(list.GetAt(out, 3));
    EXPECT_FALSE(list.SetAt(Named("x"), 3));
    EXPECT_FALSE(list.GetStringsAt(strings, 3));
    EXPECT_FALSE(list.RemoveAt(3));
    EXPECT_FALSE(list.GetByName(out, "B"));
    EXPECT_FALSE(list.SetByName(Named("x"), "c"));
    EXPECT_FALSE(list.RemoveByName("c"));
    EXPECT_EQ(Named("untouched"), out);
    EXPECT_EQ(3u, list.GetCount());

    // Names go to the first record of that name.
    FileTypeSettings changed = Named("b");
    changed.wrapColumn = 40;
    EXPECT_TRUE(list.SetByName(changed, "b"));
    ASSERT_TRUE(list.GetAt(out, 2));
    EXPECT_EQ(80, out.wrapColumn);
    EXPECT_TRUE(list.RemoveByName("b"));
    ASSERT_TRUE(list.GetByName(out, "b"));
    EXPECT_EQ(80, out.wrapColumn);

    FileTypeSettingsStrings front;
    front[FileTypeSettingsStrings::Name] = "front";
    front[FileTypeSettingsStrings::WordWrapOn] = "1";
    list.InsertStringsAtFront(front);
    list.AppendStrings(FileTypeSettingsStrings());
    EXPECT_TRUE(list.SetStringsByName(front, "a"));
    wxArrayString names;
    names.Add("stale");
    list.FillNameArray(names);
    EXPECT_EQ((std::vector<wxString>{"front", "front", "b", ""}), std::vector<wxString>(names.begin(), names.end()));
    ASSERT_TRUE(list.GetStringsAt(strings, 1));
    EXPECT_EQ(front, strings);
}

TEST(FileDialogFilters, FilterStringAndStoredText)
{
    const std::vector<FileDialogFilter> defaults = GetFileFilters();
    ASSERT_EQ(9u, defaults.size());
    EXPECT_EQ(W("XML Files"), defaults[8].description);
    const wxString all = BuildFileTypeFilterString(defaults);
    EXPECT_TRUE(all.StartsWith("All Files (*) |*|Text Files (*.txt) |*.txt|C/C++ Files (*.c;*.cpp) |*.c;*.cpp|"))
        << all;
    EXPECT_TRUE(all.EndsWith("|XML Files (*.xml) |*.xml")) << all;
    EXPECT_EQ(wxString(), BuildFileTypeFilterString(std::vector<FileDialogFilter>()));

    FileFilter f;
    f.description = W("Pläne: «alt»");
    f.patterns = W("*.a;*.b");
    FileFilter back;
    back.FromStoredText(f.ToStoredText());
    EXPECT_EQ(f, back);
    FileFilter onlyDescription;
    onlyDescription.FromStoredText(W("41"));
    EXPECT_EQ(W("A"), onlyDescription.description);
    EXPECT_EQ(wxString(), onlyDescription.patterns);
}

class FileTypeStore : public ::testing::Test {
protected:
    void SetUp() override { zvConfig::SetPathsForTesting(W(dir_.file("zvx.conf").c_str())); }
    void TearDown() override { zvConfig::DeleteInstance(); }

    zvtest::ScopedHome home_;
    zvtest::TempDir dir_;
};

TEST_F(FileTypeStore, DialogFilterTextFallsBackToTheBuiltInList)
{
    zvConfig* c = zvConfig::Get();
    EXPECT_EQ(BuildFileTypeFilterString(GetFileFilters()), BuildFileTypeFilterString());
    FileDialogFilter own;
    own.description = "Logs";
    own.patterns = "*.log";
    c->m_fileFilters.push_back(own);
    EXPECT_EQ(W("Logs (*.log) |*.log"), BuildFileTypeFilterString());
}

TEST_F(FileTypeStore, FileTypeLinesSurviveARestart)
{
    zvConfig* c = zvConfig::Get();
    const wxArrayString first = c->GetFileTypeLines();
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(DefaultFileTypeLine(), first[0]);

    // The order a user of the settings follows: load, change, write back.
    FileTypeSettingsList list = FileTypeSettingsList::LoadFromStored(c->GetFileTypeLines());
    FileTypeSettings py = Named("py pyw");
    py.useSpaces = true;
    py.tabStops = "4";
    py.autoCompleteFile = W("/home/ü/py:words");
    list.InsertAtFront(py);
    wxArrayString lines;
    list.SaveToStored(lines);
    c->SetFileTypeLines(lines);
    zvConfig::DeleteInstance();

    c = zvConfig::Get();
    const FileTypeSettingsList back = FileTypeSettingsList::LoadFromStored(c->GetFileTypeLines());
    ASSERT_EQ(2u, back.GetCount());
    EXPECT_EQ(0, back.FindByExtension("PYW"));
    EXPECT_EQ(1, back.FindByExtension("rs"));
    FileTypeSettings got;
    ASSERT_TRUE(back.GetAt(got, 0));
    EXPECT_EQ(py, got);
}

} // namespace
