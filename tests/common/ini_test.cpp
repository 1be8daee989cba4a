// The INI file layer on real files: what a load reads, and what a save
// writes back (only the lines of what changed).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Process.h"
#include "common/wxIniFile.h"
#include "TestEnv.h"

namespace {

std::wstring W(const std::string& s)
{
    return wxString::FromUTF8(s.c_str()).ToStdWstring();
}

class IniFile : public ::testing::Test {
protected:
    // Writes a file and loads it in mode 1.
    void Open(wxIniFile& ini, const std::string& bytes, const std::string& name = "a.ini")
    {
        path_ = dir_.file(name);
        zvtest::WriteFile(path_, bytes);
        ASSERT_TRUE(ini.Load(W(path_).c_str(), 1));
    }
    std::string Saved() const { return zvtest::ReadFile(path_); }

    zvtest::TempDir dir_;
    std::string path_;
};

// A file with CR LF ends, comments, repeated keys, lines without "=" and
// non-ASCII text, under the C locale: one key changed, and only its line
// differs from the file as it was.
TEST_F(IniFile, GoldenFileChangesOnlyTheChangedLine)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "C");
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {L"files", L"FILE1", "/tmp/changed.txt", "ini_golden_files.ini"},
        {L"General", L"name", "Zo\xC3\xAB", "ini_golden_general.ini"},
    };
    const std::string data = zvtest::SourceDir() + "/tests/common/data/";
    for (const Case& c : cases) {
        wxIniFile ini;
        Open(ini, zvtest::ReadFile(data + "ini_golden.ini"));
        EXPECT_EQ(W("Caf\xC3\xA9 \xC3\x9Cn\xC3\xAF" "code"), ini.ReadString(L"General", L"Name", nullptr).ToStdWstring());
        EXPECT_EQ(wxString("4"), ini.ReadString(L"General", L"Count", nullptr));
        EXPECT_EQ(wxString("  spaced value  "), ini.ReadString(L"General", L"Path", nullptr));
        EXPECT_EQ(W("/home/user/na\xC3\xAFve.txt"), ini.ReadString(L"Files", L"File0", nullptr).ToStdWstring());
        ASSERT_TRUE(ini.WriteString(c.section, c.key, W(c.value).c_str()));
        ini.Close();
        EXPECT_EQ(zvtest::ReadFile(data + c.expected), Saved()) << c.expected;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(IniFile, RepeatedKeysAndLinesWithoutEqualsSurviveARewrite)
{
    wxIniFile ini;
    Open(ini,
         "[remote \"origin\"]\n"
         "\turl = https://example.org/r.git\n"
         "\tfetch = +refs/heads/*:refs/remotes/origin/*\n"
         "\tfetch = +refs/tags/*:refs/tags/*\n"
         "\tjust a word\n"
         "[core]\n"
         "\tbare = false\n");
    EXPECT_EQ(wxString("+refs/tags/*:refs/tags/*"), ini.ReadString(L"remote \"origin\"", L"fetch", nullptr));
    wxArrayString keys;
    EXPECT_EQ(2, ini.ReadSectionKeys(L"remote \"origin\"", keys));
    ini.WriteString(L"remote \"origin\"", L"pushurl", L"ssh://example.org/r.git");
    ASSERT_TRUE(ini.SaveChanges(false));
    EXPECT_EQ("[remote \"origin\"]\n"
              "\turl = https://example.org/r.git\n"
              "\tfetch = +refs/heads/*:refs/remotes/origin/*\n"
              "\tfetch = +refs/tags/*:refs/tags/*\n"
              "\tjust a word\n"
              "pushurl=ssh://example.org/r.git\n"
              "[core]\n"
              "\tbare = false\n",
              Saved());

    // Setting the repeated key leaves one line of it, at its first place.
    ini.WriteString(L"remote \"origin\"", L"FETCH", L"+refs/heads/main:refs/remotes/origin/main");
    ini.Close();
    EXPECT_EQ("[remote \"origin\"]\n"
              "\turl = https://example.org/r.git\n"
              "fetch=+refs/heads/main:refs/remotes/origin/main\n"
              "\tjust a word\n"
              "pushurl=ssh://example.org/r.git\n"
              "[core]\n"
              "\tbare = false\n",
              Saved());
}

TEST_F(IniFile, SectionsAreAddedDeletedAndRenamed)
{
    wxIniFile ini;
    Open(ini,
         "lead\n"
         "[A]\n"
         "x=1\n"
         "\n"
         "[B]\n"
         "; note\n"
         "y=2\n"
         "\n"
         "[C]\n"
         "z=3\n"
         "[D]\n"
         "w=4");
    EXPECT_TRUE(ini.DeleteSection(L"b"));
    EXPECT_FALSE(ini.DeleteSection(L"missing"));
    EXPECT_TRUE(ini.DeleteKey(L"C", L"z"));
    EXPECT_TRUE(ini.RenameSection(L"A", L"Alpha"));
    ini.WriteInt64(L"New", L"n", -5);
    ini.GetOrCreateSection(L"Nothing");
    ini.Close();
    // Deleted and renamed sections leave with their bodies, whatever the
    // letter case of their headers; a section left without keys goes too.
    EXPECT_EQ("lead\n"
              "[D]\n"
              "w=4\n"
              "\n"
              "[Alpha]\n"
              "x=1\n"
              "\n"
              "[New]\n"
              "n=-5\n",
              Saved());
}

TEST_F(IniFile, DeletedSectionLeavesWithItsBody)
{
    wxIniFile ini;
    Open(ini, "[A]\r\nx=1\r\n\r\n[B]\r\n[C]\r\nz=3\r\n");
    ASSERT_TRUE(ini.DeleteSection(L"B"));
    ASSERT_TRUE(ini.DeleteSection(L"A"));
    ini.Close();
    EXPECT_EQ("[C]\r\nz=3\r\n", Saved());
}

TEST_F(IniFile, ValuesAsReadAndAsWritten)
{
    wxIniFile ini;
    Open(ini,
         "[S]\n"
         "dq=\"  a b \"\n"
         "sq='one'\n"
         "open=\"half\n"
         "close=half\"\n"
         "lone=\"\n"
         "=empty key\n"
         "Flag=word\n"
         "Two=2\n"
         "Num= -42xyz\n"
         "[ Spaced ]\n"
         "k=v\n");
    const struct {
        const wchar_t* key;
        const char* value;
    } reads[] = {{L"dq", "  a b "}, {L"sq", "one"},      {L"open", "half"}, {L"close", "half\""},
                 {L"lone", ""},     {L"", "empty key"}};
    for (const auto& r : reads)
        EXPECT_EQ(wxString(r.value), ini.ReadString(L"S", r.key, L"default")) << r.value;
    EXPECT_FALSE(ini.ReadBool(L"S", L"flag", true));
    EXPECT_TRUE(ini.ReadBool(L"S", L"Two", false));
    EXPECT_TRUE(ini.ReadBool(L"S", L"missing", true));
    EXPECT_EQ(-42, ini.ReadInt64(L"S", L"num", 0));
    EXPECT_EQ(7, ini.ReadInt64(L"S", L"missing", 7));
    EXPECT_EQ(wxString("v"), ini.ReadString(L"Spaced ", L"k", nullptr));

    wxIniFile mem;
    mem.WriteString(L"T", L"lead", L" x");
    mem.WriteString(L"T", L"trail", L"x\t");
    mem.WriteString(L"T", L"inner", L"a\"b");
    mem.WriteString(L"T", L"empty", L"");
    mem.WriteString(L"T", L"quote", L"'q");
    wxString text;
    ASSERT_TRUE(mem.GetSectionText(L"T", text, L'|'));
    EXPECT_EQ(wxString("lead=\" x\"|trail=\"x\t\"|inner=a\"b|empty=|quote=\"'q\"||"), text);
}

TEST_F(IniFile, ByteBuffersCarryAChecksum)
{
    wxIniFile ini;
    const unsigned char bytes[3] = {0x01, 0xAB, 0xFF};
    ASSERT_TRUE(ini.WriteStruct(L"S", L"b", bytes, 3));
    EXPECT_EQ(wxString("01ABFFAB"), ini.ReadString(L"S", L"b", nullptr));
    unsigned char out[4] = {9, 9, 9, 9};
    EXPECT_FALSE(ini.ReadStruct(L"S", L"b", out, 4));
    EXPECT_EQ(9, out[0]);
    unsigned char three[3] = {};
    EXPECT_TRUE(ini.ReadStruct(L"S", L"b", three, 3));
    EXPECT_EQ(0xFF, three[2]);
    ini.WriteString(L"S", L"lower", L"01abffab");
    EXPECT_TRUE(ini.ReadStruct(L"S", L"lower", three, 3));
    ini.WriteString(L"S", L"bad", L"01ACFFAB");
    EXPECT_FALSE(ini.ReadStruct(L"S", L"bad", three, 3));
    EXPECT_EQ(0xAC, three[1]);
    EXPECT_FALSE(ini.WriteStruct(L"S", L"n", nullptr, 3));
}

TEST_F(IniFile, SectionWalksAndRenumbering)
{
    wxIniFile ini;
    ASSERT_TRUE(ini.LoadFromText(L"[G]\n# c\n0=a\n1=b\n[Only]\n; x\n", 0));
    wxSection* g = ini.FindSection(L"g");
    ASSERT_NE(nullptr, g);
    EXPECT_FALSE(g->IsDirty());
    EXPECT_EQ(2, ini.RenumberKeys(L"G", 0, L"%d"));
    EXPECT_TRUE(g->IsDirty());
    wxSection* only = ini.FindSection(L"Only");
    EXPECT_EQ(5, only->Renumber(5, L"%d"));
    EXPECT_FALSE(only->IsDirty());

    struct Walk {
        int calls = 0;
        int stopAt;
    };
    auto cb = [](const wchar_t*, const wchar_t*, void* data, bool* remove) {
        Walk* w = static_cast<Walk*>(data);
        ++w->calls;
        *remove = w->stopAt < 0;
        return w->calls != w->stopAt;
    };
    Walk stop{0, 1};
    EXPECT_FALSE(ini.ForEachKey(L"G", cb, &stop));
    EXPECT_EQ(1, stop.calls);
    Walk all{0, -1};
    g->ClearDirty();
    EXPECT_TRUE(ini.ForEachKey(L"G", cb, &all));
    EXPECT_EQ(3, all.calls);
    EXPECT_EQ(0, ini.GetKeyCount(L"G"));
    EXPECT_TRUE(g->IsDirty());

    ini.WriteString(L"K", L"Key", L"1");
    ini.WriteString(L"K", L"KEY", L"2");
    wxArrayString keys;
    ASSERT_EQ(1, ini.ReadSectionKeys(L"k", keys));
    EXPECT_EQ(wxString("Key"), keys[0]);
    EXPECT_FALSE(ini.Flush());  // no file: nothing is ever written

    // A key renamed onto another one: the earlier entry answers, and the
    // later one once the earlier is gone.
    ini.WriteString(L"R", L"a", L"first");
    ini.WriteString(L"R", L"b", L"second");
    EXPECT_TRUE(ini.RenameKey(L"R", L"b", L"A"));
    EXPECT_EQ(wxString("first"), ini.ReadString(L"R", L"a", nullptr));
    EXPECT_FALSE(ini.KeyExists(L"R", L"b"));
    EXPECT_TRUE(ini.DeleteKey(L"R", L"a"));
    EXPECT_EQ(wxString("second"), ini.ReadString(L"R", L"a", nullptr));
    EXPECT_FALSE(ini.RenameKey(L"R", L"missing", L"x"));
}

TEST_F(IniFile, SmallReads)
{
    wxIniFile ini;
    ASSERT_TRUE(ini.LoadFromText(L"[A]\nk=hello\n[B]\nk=\x01\x02\x03\x04\n[C]\nk=c\n", 0));
    wchar_t buf[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(0u, ini.ReadStringToBuffer(L"A", L"k", nullptr, buf, 1));
    EXPECT_EQ(L'\0', buf[0]);
    EXPECT_EQ(3u, ini.ReadStringToBuffer(L"A", L"k", nullptr, buf, 4));
    EXPECT_EQ(std::wstring(L"hel"), std::wstring(buf));
    EXPECT_EQ(wxString("c"), ini.ReadFromFirstSection(L"B\0C\0", L"k", L"d"));
    EXPECT_EQ(wxString("d"), ini.ReadFromFirstSection(L"B\0", L"k", L"d"));
    EXPECT_TRUE(ini.SectionsEqual(L"X", L"Y"));
    ini.WriteString(L"D", L"k", L"HELLO");
    EXPECT_TRUE(ini.SectionsEqual(L"A", L"D"));

    zvArray<wxSection*, wxSection*> found;
    zvArray<wxString, wxString const&> exclude;
    exclude.Add(wxString("b"));
    EXPECT_EQ(3, ini.CollectSections(found, L"", &exclude));
    EXPECT_EQ(wxString("D"), ini.FindSectionName(found[2]));
    zvArray<wxString, wxString const&> names;
    EXPECT_EQ(4, ini.GetSectionNames(names));

    ini.SetSectionText(L"E", L"a=1|;c|b = 2 ||", L'|');
    wxString text;
    ASSERT_TRUE(ini.GetSectionText(L"E", text, L'|'));
    EXPECT_EQ(wxString("a=1|;c|b = 2 ||"), text);
    EXPECT_EQ(wxString("2"), ini.ReadString(L"E", L"b", nullptr));
}

TEST_F(IniFile, Latin1FileRoundTripsInItsOwnEncoding)
{
    wxIniFile ini;
    const std::string file = "[S]\ncaf\xE9=cr\xE8me\nother=1\n";
    Open(ini, file);
    EXPECT_EQ(std::wstring(L"cr\u00E8me"), ini.ReadString(L"S", L"caf\u00E9", nullptr).ToStdWstring());
    ini.WriteString(L"S", L"other", L"\u00E0");
    ASSERT_TRUE(ini.SaveChanges(false));
    EXPECT_EQ("[S]\ncaf\xE9=cr\xE8me\nother=\xE0\n", Saved());
    // Text that ISO-8859-1 cannot hold turns the file into UTF-8, whole.
    ini.WriteString(L"S", L"other", L"\u20AC");
    ini.Close();
    EXPECT_EQ("[S]\ncaf\xC3\xA9=cr\xC3\xA8me\nother=\xE2\x82\xAC\n", Saved());
}

TEST_F(IniFile, AppendedSectionsGetOneBlankLineBefore)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"[A]\nx=1", "[A]\nx=1\n\n[N]\nk=v\n"},
        {"[A]\nx=1\n\n\n\n", "[A]\nx=1\n\n[N]\nk=v\n"},
        {"; only\n", "; only\n\n[N]\nk=v\n"},
        {"", "[N]\nk=v\n"},
    };
    for (const auto& c : cases) {
        wxIniFile ini;
        Open(ini, c.before);
        ini.WriteString(L"N", L"k", L"v");
        ini.Close();
        EXPECT_EQ(c.after, Saved()) << c.before;
    }
}

// One key set in files of different shapes: only its line changes.
TEST_F(IniFile, FileShapesSurviveAChange)
{
    const struct {
        const char* before;
        const wchar_t* section;
        const wchar_t* key;
        const char* after;
    } cases[] = {
        // CR-only line ends.
        {"[A]\rk=1\rj=2\r", L"A", L"k", "[A]\rk=9\rj=2\r"},
        // A byte-order mark stays in front.
        {"\xEF\xBB\xBF[A]\nk=1\n", L"A", L"k", "\xEF\xBB\xBF[A]\nk=9\n"},
        // The header keeps its letters; the lookup ignores them.
        {"[SeCtIoN]\nK=1\n", L"section", L"k", "[SeCtIoN]\nK=9\n"},
        // Blank lines inside and after a body, indented keys elsewhere.
        {"[A]\n  x = 1\n\n  k = 1\n\n\n[B]\n y = 2\n", L"A", L"K",
         "[A]\n  x = 1\n\nk=9\n\n\n[B]\n y = 2\n"},
        // A new key goes after the body, before the blank lines.
        {"[A]\nx=1\n\n[B]\n", L"A", L"k", "[A]\nx=1\nk=9\n\n[B]\n"},
        // The last line has no line end.
        {"[A]\nk=1", L"A", L"k", "[A]\nk=9\n"},
        // Lines before the first header, and the empty header.
        {"x=1\n[]\nk=1\n", L"", L"k", "x=1\n[]\nk=9\n"},
    };
    for (const auto& c : cases) {
        wxIniFile ini;
        Open(ini, c.before);
        ini.WriteString(c.section, c.key, L"9");
        ini.Close();
        EXPECT_EQ(c.after, Saved()) << c.before;
    }
}

TEST_F(IniFile, RepeatedHeadersLoadAsOneAndAreWrittenOnce)
{
    wxIniFile ini;
    Open(ini, "[A]\nx=1\n# c\n[b]\ny=2\n[a]\nz=3\n");
    EXPECT_EQ(wxString("3"), ini.ReadString(L"A", L"z", nullptr));
    ini.WriteString(L"A", L"x", L"9");
    ini.Close();
    EXPECT_EQ("[A]\nx=9\n# c\nz=3\n[b]\ny=2\n", Saved());
    // And the result stays put on the next save.
    wxIniFile again;
    ASSERT_TRUE(again.Load(W(path_).c_str(), 1));
    again.WriteString(L"A", L"x", L"10");
    again.Close();
    EXPECT_EQ("[A]\nx=10\n# c\nz=3\n[b]\ny=2\n", Saved());
}

TEST_F(IniFile, LoadModesAndReloads)
{
    const std::string missing = dir_.file("new.ini");
    wxIniFile ini;
    EXPECT_FALSE(ini.Load(W(missing).c_str(), 1));
    EXPECT_TRUE(ini.GetFileName().empty());
    EXPECT_TRUE(ini.Load(W(missing).c_str(), 3));
    EXPECT_TRUE(zvtest::Exists(missing));
    EXPECT_EQ(0, ini.GetSectionCount());
    EXPECT_FALSE(ini.Load(W(dir_.path()).c_str(), 1));  // a folder

    wxIniFile other;
    Open(other, "[S]\nk=1\n", "b.ini");
    other.WriteString(L"S", L"k", L"2");
    EXPECT_TRUE(other.Load(W(path_).c_str(), 1));
    EXPECT_EQ(wxString("2"), other.ReadString(L"S", L"k", nullptr));  // unchanged on disk
    zvtest::WriteFile(path_, "[S]\nk=3\n");
    struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 5, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, path_.c_str(), times, 0));
    EXPECT_TRUE(other.Load(W(path_).c_str(), 1));
    EXPECT_EQ(wxString("3"), other.ReadString(L"S", L"k", nullptr));

    // Mode 0 never writes.
    wxIniFile reader;
    ASSERT_TRUE(reader.Load(W(path_).c_str(), 0));
    reader.WriteString(L"S", L"k", L"4");
    reader.Close();
    EXPECT_EQ("[S]\nk=3\n", Saved());

    // Remove deletes the file and forgets the sections.
    wxIniFile gone;
    ASSERT_TRUE(gone.Load(W(path_).c_str(), 1));
    gone.WriteString(L"S", L"k", L"5");
    EXPECT_TRUE(gone.Remove());
    EXPECT_FALSE(zvtest::Exists(path_));
    EXPECT_EQ(0, gone.GetSectionCount());
}

TEST_F(IniFile, CredentialFilesArePrivate)
{
    wxIniFile ini;
    Open(ini, "[Other]\na=1\n", "cred.ini");
    ::chmod(path_.c_str(), 0644);
    ini.WriteString(L"GitCredentials", L"user", L"0123");
    ini.Close();
    struct stat st {};
    ASSERT_EQ(0, ::stat(path_.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(IniFile, EntriesOfUndecodableAndNulBytesAreKept)
{
    wxIniFile ini;
    // Invalid UTF-8 (a lone continuation byte) reads as ISO-8859-1.
    const std::string file = std::string("[S]\nk=a\x80z\nn=x") + '\0' + "y\n";
    Open(ini, file);
    EXPECT_EQ(std::wstring(L"a\u0080z"), ini.ReadString(L"S", L"k", nullptr).ToStdWstring());
    ini.WriteString(L"T", L"t", L"1");
    ini.Close();
    EXPECT_EQ(file + "\n[T]\nt=1\n", Saved());
}

// A NUL inside a header ends the section's name, on reading and on saving
// alike: a save of another section used to append this one a second time.
TEST_F(IniFile, NulInAHeaderNamesTheSectionUpToIt)
{
    wxIniFile ini;
    const std::string file = std::string("[ab") + '\0' + "cd]\nk=1\n";
    Open(ini, file);
    EXPECT_EQ(wxString("1"), ini.ReadString(L"ab", L"k", nullptr));
    ini.WriteString(L"T", L"t", L"1");
    ini.Close();
    EXPECT_EQ(file + "\n[T]\nt=1\n", Saved());
}

// Run as an unprivileged user by the test below.
TEST(IniFileChild, SaveIntoReadOnlyFolder)
{
    const char* path = std::getenv("ZVX_INI_CHILD_FILE");
    if (!path)
        GTEST_SKIP() << "run by IniFile.FailedWriteKeepsTheOldFile";
    wxIniFile ini;
    ASSERT_TRUE(ini.Load(W(path).c_str(), 1));
    ini.WriteString(L"S", L"k", L"changed");
    EXPECT_FALSE(ini.SaveChanges(false));
}

TEST_F(IniFile, FailedWriteKeepsTheOldFile)
{
    if (::geteuid() == 0 && (!::getpwnam("nobody") || !::getgrnam("nogroup")))
        GTEST_SKIP() << "no unprivileged user";
    ASSERT_EQ(0, ::chmod(dir_.path().c_str(), 0755));
    const std::string folder = dir_.file("ro");
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
    const std::string file = folder + "/p.ini";
    const std::string old = "[S]\nk=old\n";
    zvtest::WriteFile(file, old);
    ::chmod(file.c_str(), 0666);
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0555));

    qrl_util::ProcessOptions options;
    options.setEnv["ZVX_INI_CHILD_FILE"] = file;
    options.setEnv["HOME"] = "/nonexistent";
    const qrl_util::ProcessResult result =
        qrl_util::RunProcess(zvtest::UnprivilegedSelf(dir_, "IniFileChild.SaveIntoReadOnlyFolder"), options);
    ::chmod(folder.c_str(), 0755);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_NE(std::string::npos, result.out.find("[  PASSED  ] 1")) << result.out;
    EXPECT_EQ(old, zvtest::ReadFile(file));
}

// Run as an unprivileged user by the test below: a file that could not be
// read when loaded is never replaced by what the object holds.
TEST(IniFileChild, UnreadableFileIsNotReplaced)
{
    const char* folder = std::getenv("ZVX_INI_CHILD_FOLDER");
    if (!folder)
        GTEST_SKIP() << "run by IniFile.UnreadableFileIsNotReplaced";
    const std::string file = std::string(folder) + "/locked.ini";
    const std::string old = "[S]\nk=old\nother=1\n";
    zvtest::WriteFile(file, old);
    ASSERT_EQ(0, ::chmod(file.c_str(), 0));
    wxIniFile ini;
    EXPECT_FALSE(ini.Load(W(file).c_str(), 1));
    ASSERT_EQ(0, ::chmod(file.c_str(), 0644));
    ini.WriteString(L"S", L"k", L"new");
    EXPECT_FALSE(ini.SaveChanges(false));
    ini.Close();
    EXPECT_EQ(old, zvtest::ReadFile(file));
}

TEST_F(IniFile, UnreadableFileIsNotReplaced)
{
    if (::geteuid() == 0 && (!::getpwnam("nobody") || !::getgrnam("nogroup")))
        GTEST_SKIP() << "no unprivileged user";
    ASSERT_EQ(0, ::chmod(dir_.path().c_str(), 0755));
    const std::string folder = dir_.file("open");
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0777));
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0777));
    qrl_util::ProcessOptions options;
    options.setEnv["ZVX_INI_CHILD_FOLDER"] = folder;
    options.setEnv["HOME"] = "/nonexistent";
    const qrl_util::ProcessResult result =
        qrl_util::RunProcess(zvtest::UnprivilegedSelf(dir_, "IniFileChild.UnreadableFileIsNotReplaced"), options);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(0, result.exitCode) << result.out << result.err;
    EXPECT_NE(std::string::npos, result.out.find("[  PASSED  ] 1")) << result.out;
}

} // namespace
