// Opening: the working copy decision, detection on the first block, read-only
// files as an unprivileged user, and the line-end tests.
#include "save_fixture.h"
#include "zvDocFileOps.h"

#include <grp.h>
#include <functional>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace savetest;

namespace {

class OpenTest : public Env {};

TEST_F(OpenTest, TempFileForEditAsksAndEditsInPlace)
{
    zvConfig* config = zvConfig::Get();
    const std::string path = dir.file("one.txt");
    zvtest::WriteFile(path, "x");
    config->m_TempFileForEdit = 1;
    config->m_NoTempThreshold = 0;
    asker.answer = wxYES;
    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(W(path)));
    config->m_TempFileForEdit = 0;
    ASSERT_EQ(asker.messages.size(), 1u);
    EXPECT_NE(asker.messages[0].find("Open file without temporary file?"), std::string::npos);
    EXPECT_FALSE(doc.IsUsingWorkingCopy());
    EXPECT_EQ(U(doc.GetTempFilePath()), path);
    // Closing a file edited in place removes nothing.
    EXPECT_TRUE(doc.OnCloseDocument());
    EXPECT_TRUE(zvtest::Exists(path));
}

TEST_F(OpenTest, EmptyFileGetsTheDefaults)
{
    const std::string path = dir.file("empty.txt");
    zvtest::WriteFile(path, "");
    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(W(path)));
    EXPECT_EQ(doc.GetEncoding(), int32_t(zvConfig::Get()->m_DefaultOpenFileEncoding));
    EXPECT_EQ(doc.GetLineTerminator(), zvConfig::Get()->m_DefaultEOL);
    doc.OnCloseDocument();
}

TEST_F(OpenTest, LineEndTests)
{
    struct Case {
        int32_t kind;
        const char* text;
        int64_t count;
        bool isEnd;
        bool endsWith;  // of the whole text
    };
    const std::vector<Case> cases = {
        {ZV_EOL_CRLF, "\r\n", 2, true, true}, {ZV_EOL_CRLF, "\n", 1, false, false},
        {ZV_EOL_LF, "\n", 1, true, true},     {ZV_EOL_CR, "\r", 1, true, true},
        {3, "\r\n", 2, true, true},           {3, "\r", 1, true, true},
        {ZV_EOL_LF, "a", 1, false, false},    {7, "\n", 1, false, false},
    };
    for (const Case& c : cases) {
        TestDoc doc;
        doc.NewDocument(4, c.kind, 0);
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(doc.IsLineEndBytes(c.text, c.count), c.isEnd);
        EXPECT_EQ(doc.EndsWithLineEndBytes(c.text, c.count), c.endsWith);
        std::vector<wchar_t> wide(c.text, c.text + c.count);
        EXPECT_EQ(doc.IsLineEndChars(wide.data(), c.count), c.isEnd);
        EXPECT_EQ(doc.EndsWithLineEndChars(wide.data(), c.count), c.endsWith);
        doc.OnCloseDocument();
    }
}

// Runs `body` as the user nobody in a child process; the child's failures
// come back as text.
std::string AsNobody(const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string result;
        const passwd* pw = ::getpwnam("nobody");
        if (!pw || ::setgroups(0, nullptr) != 0 || ::setgid(pw->pw_gid) != 0 || ::setuid(pw->pw_uid) != 0)
            result = "SKIP";
        else
            result = body();
        (void)!::write(fds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

TEST_F(OpenTest, ReadOnlyFilesAsUnprivilegedUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become nobody";
    const passwd* pw = ::getpwnam("nobody");
    if (!pw)
        GTEST_SKIP() << "no user nobody";
    // A folder the child may use, with its own temporary base inside.
    const std::string shared = dir.file("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chown(shared.c_str(), pw->pw_uid, pw->pw_gid), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    const std::string file = shared + "/ro.txt";
    zvtest::WriteFile(file, "locked\n");
    ASSERT_EQ(::chown(file.c_str(), pw->pw_uid, pw->pw_gid), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);

    const std::string result = AsNobody([&]() -> std::string {
        zvConfig* config = zvConfig::Get();
        config->m_TempPath = W(shared);
        if (config->SetupSession().empty())
            return "no temporary folder";
        std::string fails;
        {
            TestDoc doc;
            if (!doc.OnOpenDocument(W(file)))
                return "open failed";
            if (!doc.IsReadOnly() || !doc.IsNotWritable())
                fails += "not read-only; ";
            if (::access(U(doc.GetTempFilePath()).c_str(), W_OK) != 0)
                fails += "working copy not writable; ";
            // "Change Read Only" off: the file's mode is never touched.
            config->m_ChangeReadOnly = false;
            doc.SetReadOnly(false, true);
            if (ModeOf(file) != 0444)
                fails += "mode changed with the setting off; ";
            // A save of an unwritable file goes to Save As (without a
            // template that gives false) and never touches the file.
            doc.Modify(true);
            if (doc.Save() || zvtest::ReadFile(file) != "locked\n")
                fails += "saved into a read-only file; ";
            config->m_ChangeReadOnly = true;
            doc.SetReadOnly(false, true);
            if (ModeOf(file) != (0644 & ~zvdocfs::CurrentUmask()))
                fails += "writable mode " + std::to_string(ModeOf(file)) + "; ";
            if (doc.IsReadOnly())
                fails += "still read-only; ";
            doc.SetReadOnly(true, true);
            if (ModeOf(file) != 0444)
                fails += "read-only mode " + std::to_string(ModeOf(file)) + "; ";
            doc.OnCloseDocument();
        }
        return fails;
    });
    if (result == "SKIP")
        GTEST_SKIP() << "cannot become nobody";
    EXPECT_EQ(result, "");
}

} // namespace

namespace {

// Paths that are no text file: a clear answer, no crash, nothing written.
TEST_F(OpenTest, OddPathsAreRefusedOrOpenedAsNew)
{
    const std::string folder = dir.file("a-folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    {
        TestDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(W(folder)));
        EXPECT_FALSE(asker.messages.empty());
        doc.OnCloseDocument();
    }
    asker.messages.clear();
    const std::string missing = dir.file("not-there.txt");
    {
        TestDoc doc;
        // refused with its reason; the document manager tells the user
        EXPECT_FALSE(doc.OnOpenDocument(W(missing)));
        EXPECT_NE(U(doc.GetLastFileError()).find("not-there.txt"), std::string::npos) << U(doc.GetLastFileError());
        doc.OnCloseDocument();
    }
    EXPECT_FALSE(zvtest::Exists(missing));
}

TEST_F(OpenTest, BinaryFilesOpenByteForByte)
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes.push_back(char(i * 7 % 256));
    const std::string path = dir.file("blob.bin");
    zvtest::WriteFile(path, bytes);
    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(W(path)));
    EXPECT_TRUE(doc.IsBinary());
    EXPECT_EQ(doc.GetEncoding(), 10);
    EXPECT_EQ(zvtest::ReadFile(U(doc.GetTempFilePath())), bytes);
    doc.OnCloseDocument();
}

// An edit elsewhere leaves undecodable bytes exactly as they were.
TEST_F(OpenTest, UndecodableBytesSurviveAnEditElsewhere)
{
    const std::string original = std::string("caf\xC3\xA9 \xFF\xFE broken \xC3 end\n", 21) + std::string(3000, 'x') +
                                 "\n\x80\x81 tail \xE2\x82\n";
    const std::string path = dir.file("broken.txt");
    zvtest::WriteFile(path, original);
    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(W(path)));
    const int64_t bom = doc.GetBOMSize();
    const std::vector<wchar_t> x{L'X'};
    ASSERT_TRUE(doc.Replace(nullptr, 4, bom, x.data(), 1, nullptr, 0, 0, -1, -1, 0, 0));
    int64_t end = bom;
    ASSERT_TRUE(doc.WriteText(x, 1, bom, &end));
    doc.Modify(true);
    ASSERT_TRUE(doc.SaveToPath(W(path), nullptr)) << U(doc.GetLastFileError());
    EXPECT_EQ(zvtest::ReadFile(path), "X" + original);
    doc.OnCloseDocument();
}

} // namespace
