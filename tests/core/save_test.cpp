// Saving: unchanged round trips byte for byte, format conversions, a full
// file system, modes, links, FIFOs and the working copy's life.
#include "save_fixture.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include "zvDocFileOps.h"

using namespace savetest;

namespace {

struct RoundTrip {
    const char* name;
    std::string bytes;
    int32_t request;  // 1 detects
};

class SaveTest : public Env {
protected:
    // Opens, marks modified, saves; the document stays open for more checks.
    bool OpenAndSave(TestDoc& doc, const std::string& path)
    {
        if (!doc.OnOpenDocument(W(path)))
            return false;
        doc.Modify(true);
        return doc.Save();
    }
    void AppendToWorkingFile(TestDoc& doc, const std::string& bytes)
    {
        wxFile& f = doc.m_file.Handle();
        f.SeekEnd();
        ASSERT_EQ(f.Write(bytes.data(), bytes.size()), bytes.size());
        doc.m_file.DropLengthCache();
    }
};

TEST_F(SaveTest, UnchangedSaveKeepsEveryByte)
{
    const std::string invalid = std::string("abc\xff\xfe def \xc3\xa9 ok\n", 16);
    const std::vector<RoundTrip> cases = {
        {"utf8", "h\xc3\xa9llo\nw\xc3\xb6rld\n", 1},
        {"utf8-bom", "\xef\xbb\xbfh\xc3\xa9llo\r\nx\r\n", 1},
        {"utf8-invalid", invalid, 1},
        {"utf16le", std::string("\xff\xfe" "a\0\n\0b\0\n\0", 10), 1},
        {"utf16be", std::string("\xfe\xff\0a\0\n\0b\0\n", 10), 1},
        {"utf32le", std::string("\xff\xfe\0\0" "a\0\0\0\n\0\0\0", 12), 1},
        {"latin1", "caf\xe9\nna\xefve\n", 10},
        {"shift-jis", "\x93\xfa\x96\x7b\x8c\xea\r\n\x83\x5c\r\n", 25},
        {"crlf", "one\r\ntwo\r\n", 1},
        {"lf", "one\ntwo\n", 1},
        {"cr", "one\rtwo\r", 1},
        {"no-final-end", "one\ntwo", 1},
        {"empty", "", 1},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".txt");
        zvtest::WriteFile(path, c.bytes);
        TestDoc doc;
        doc.m_openRequest.encoding = c.request;
        ASSERT_TRUE(OpenAndSave(doc, path)) << U(doc.GetLastFileError());
        EXPECT_EQ(zvtest::ReadFile(path), c.bytes);
        EXPECT_FALSE(doc.IsModified());
        doc.OnCloseDocument();
    }
}

TEST_F(SaveTest, DetectsWhatItSaves)
{
    struct Case {
        std::string bytes;
        int32_t encoding, terminator, bom;
    };
    const std::vector<Case> cases = {
        {"\xef\xbb\xbf" "a\r\nb\r\n", 4, ZV_EOL_CRLF, 3},
        {std::string("\xff\xfe" "a\0\r\0b\0\r\0", 10), 5, ZV_EOL_CR, 2},
        {std::string("\xfe\xff\0a\0\n\0b\0\n", 10), 6, ZV_EOL_LF, 2},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("d.txt");
        zvtest::WriteFile(path, c.bytes);
        TestDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(W(path)));
        EXPECT_EQ(doc.GetEncoding(), c.encoding);
        EXPECT_EQ(doc.GetLineTerminator(), c.terminator);
        EXPECT_EQ(doc.GetBOMSize(), c.bom);
        doc.OnCloseDocument();
    }
}

TEST_F(SaveTest, SaveWithFormatChangeConvertsInOnePass)
{
    struct Case {
        const char* name;
        std::string from;
        zvFileDialogOptions format;
        std::string expected;
    };
    auto fmt = [](int32_t enc, int32_t eol, bool bom) {
        zvFileDialogOptions f;
        f.encoding = enc;
        f.lineTerminator = eol;
        f.writeBOM = bom;
        return f;
    };
    const std::vector<Case> cases = {
        {"utf8 lf to utf16le crlf bom", "a\xc3\xa9\nb\n", fmt(5, ZV_EOL_CRLF, true),
         std::string("\xff\xfe" "a\0\xe9\0\r\0\n\0b\0\r\0\n\0", 16)},
        {"utf16be crlf to utf8 lf", std::string("\xfe\xff\0x\0\r\0\n\0y", 10), fmt(4, ZV_EOL_LF, false),
         "x\ny"},
        {"utf8 mixed to cr", "a\r\nb\nc\rd", fmt(4, ZV_EOL_CR, false), "a\rb\rc\rd"},
        {"drop the bom only", "\xef\xbb\xbfz\n", fmt(4, ZV_EOL_LF, false), "z\n"},
        {"utf8 to latin1", "caf\xc3\xa9\n", fmt(10, ZV_EOL_LF, false), "caf\xe9\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = dir.file("src.txt");
        const std::string target = dir.file("out.txt");
        ::unlink(target.c_str());
        zvtest::WriteFile(source, c.from);
        TestDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(W(source)));
        const std::string oldWorking = U(doc.GetTempFilePath());
        zvFileDialogOptions format = c.format;
        ASSERT_TRUE(doc.SaveToPath(W(target), &format)) << U(doc.GetLastFileError());
        EXPECT_EQ(zvtest::ReadFile(target), c.expected);
        EXPECT_EQ(zvtest::ReadFile(source), c.from);
        EXPECT_EQ(doc.GetEncoding(), c.format.encoding);
        EXPECT_EQ(doc.GetBOMSize() > 0, c.format.writeBOM);
        // The old working copy went once the new one was open.
        EXPECT_FALSE(zvtest::Exists(oldWorking));
        EXPECT_TRUE(zvtest::Exists(U(doc.GetTempFilePath())));
        EXPECT_EQ(U(doc.GetFilename()), target);
        doc.OnCloseDocument();
    }
}

TEST_F(SaveTest, ModeOwnerAndLinksAreKept)
{
    const std::string real = dir.file("real.txt");
    const std::string link = dir.file("link.txt");
    const std::string hard = dir.file("hard.txt");
    zvtest::WriteFile(real, "old\n");
    ASSERT_EQ(::chmod(real.c_str(), 0751), 0);
    ASSERT_EQ(::symlink("real.txt", link.c_str()), 0);
    ASSERT_EQ(::link(real.c_str(), hard.c_str()), 0);
    struct stat before{};
    ASSERT_EQ(::stat(real.c_str(), &before), 0);

    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(W(link)));
    AppendToWorkingFile(doc, "new\n");
    doc.Modify(true);
    ASSERT_TRUE(doc.Save()) << U(doc.GetLastFileError());

    struct stat lst{};
    ASSERT_EQ(::lstat(link.c_str(), &lst), 0);
    EXPECT_TRUE(S_ISLNK(lst.st_mode));
    EXPECT_EQ(zvtest::ReadFile(real), "old\nnew\n");
    // The hard link makes the save rewrite the file in place: both names see it.
    EXPECT_EQ(zvtest::ReadFile(hard), "old\nnew\n");
    struct stat after{};
    ASSERT_EQ(::stat(real.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0751u);
    doc.OnCloseDocument();

    // Without other links the file is replaced by a rename and keeps its mode.
    ::unlink(hard.c_str());
    TestDoc again;
    ASSERT_TRUE(again.OnOpenDocument(W(real)));
    AppendToWorkingFile(again, "more\n");
    again.Modify(true);
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(ModeOf(real), 0751u);
    EXPECT_EQ(zvtest::ReadFile(real), "old\nnew\nmore\n");
    again.OnCloseDocument();
}

TEST_F(SaveTest, WorkingCopyIsPrivateAndCloseRemovesIt)
{
    const std::string path = dir.file("open.txt");
    zvtest::WriteFile(path, "text\n");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(W(path)));
    const std::string working = U(doc.GetTempFilePath());
    EXPECT_EQ(working.rfind(U(zvConfig::GetTempDir(true)), 0), 0u);
    EXPECT_EQ(ModeOf(working), 0600u);
    EXPECT_EQ(zvtest::ReadFile(working), "text\n");
    EXPECT_TRUE(doc.OnCloseDocument());
    EXPECT_FALSE(zvtest::Exists(working));
    EXPECT_TRUE(zvtest::Exists(path));
}

TEST_F(SaveTest, FifoIsRefusedAndNeverWritten)
{
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TestDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(W(fifo)));
    ASSERT_FALSE(asker.messages.empty());
    EXPECT_NE(asker.messages.back().find("not a regular file"), std::string::npos);

    const std::string path = dir.file("plain.txt");
    zvtest::WriteFile(path, "x\n");
    TestDoc other;
    ASSERT_TRUE(other.OnOpenDocument(W(path)));
    other.Modify(true);
    EXPECT_FALSE(other.SaveToPath(W(fifo), nullptr));
    EXPECT_TRUE(other.IsModified());
    EXPECT_NE(U(other.GetLastFileError()).find("not a regular file"), std::string::npos);
    other.OnCloseDocument();
}

// A 1 MiB file system: a save that does not fit fails, says so, and leaves
// the file, the working copy and the document's modified state as they were.
TEST_F(SaveTest, FullFileSystemLeavesTheFileWhole)
{
    const std::string mnt = dir.file("small");
    ASSERT_EQ(::mkdir(mnt.c_str(), 0700), 0);
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        std::string p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{mnt};

    const std::string path = mnt + "/big.txt";
    const std::string original(600 * 1024, 'a');
    zvtest::WriteFile(path, original);
    for (bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "rewritten in place" : "replaced by rename");
        const std::string twin = mnt + "/twin.txt";
        if (hardLinked) {
            ASSERT_EQ(::link(path.c_str(), twin.c_str()), 0);
        }
        TestDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(W(path)));
        AppendToWorkingFile(doc, std::string(600 * 1024, 'b'));
        doc.m_undo.undoPosition = 5;
        doc.Modify(true);
        EXPECT_FALSE(doc.Save());
        EXPECT_EQ(zvtest::ReadFile(path), original);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_NE(doc.m_undo.savePoint, 5);
        EXPECT_FALSE(doc.GetLastFileError().empty());
        EXPECT_FALSE(asker.messages.empty());
        EXPECT_TRUE(zvtest::Exists(U(doc.GetTempFilePath())));
        // Nothing half written is left beside the file.
        DIR* d = ::opendir(mnt.c_str());
        int entries = 0;
        while (dirent* e = ::readdir(d))
            entries += e->d_name[0] != '.';
        ::closedir(d);
        EXPECT_EQ(entries, hardLinked ? 2 : 1);
        doc.OnCloseDocument();
        ::unlink(twin.c_str());
    }
}

TEST_F(SaveTest, SavePointMovesOnlyAfterTheWrite)
{
    const std::string path = dir.file("sp.txt");
    zvtest::WriteFile(path, "a\n");
    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(W(path)));
    doc.m_undo.undoPosition = 7;
    doc.Modify(true);
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ(doc.m_undo.savePoint, 7);
    EXPECT_FALSE(doc.IsModified());
    doc.OnCloseDocument();
}

TEST_F(SaveTest, GvfsMountTypeIsFoundByLongestPrefix)
{
    const std::string table = dir.file("mtab");
    zvtest::WriteFile(table, "/dev/sda1 / ext4 rw 0 0\n"
                             "gvfsd-fuse /run/user/1/gvfs fuse.gvfs-fuse-daemon rw 0 0\n"
                             "tmpfs /run tmpfs rw 0 0\n");
    EXPECT_EQ(zvdocfs::MountTypeOf("/run/user/1/gvfs/share/x.txt", table), "fuse.gvfs-fuse-daemon");
    EXPECT_EQ(zvdocfs::MountTypeOf("/run/user/1/gvfsx", table), "tmpfs");
    EXPECT_EQ(zvdocfs::MountTypeOf("/home/a.txt", table), "ext4");
}

} // namespace
