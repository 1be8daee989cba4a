// The undo history of a document without views: recording, undo and redo
// over a real working file, groups, typed-word grouping, the save point,
// trimming, change batches and large removed texts.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/dir.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "util/zvConverter.h"
#include "zvDoc.h"
#include "FindReplace/zvFindOptions.h"
#include "zvDocAsker.h"

namespace {

std::u32string U32(const std::string& utf8)
{
    const wxString s = wxString::FromUTF8(utf8);
    std::u32string out;
    for (wxString::const_iterator it = s.begin(); it != s.end(); ++it)
        out.push_back(char32_t((*it).GetValue()));
    return out;
}

// Collects the messages a document shows.
class RecordingAsker : public zvDocAsker {
public:
    int Message(const wxString& text, const wxString&, long) override
    {
        messages.push_back(std::string(text.utf8_str()));
        return wxOK;
    }
    std::vector<std::string> messages;
};

class UndoDoc : public zvDocument {
public:
    using zvDocument::m_lineTerminator;
    using zvDocument::m_saveGeneration;
    using zvDocument::m_undo;

    bool OpenWorking(const std::string& path, int32_t encoding)
    {
        SetEncoding(encoding);
        return GetFile().Open(wxString::FromUTF8(path).wc_str(), wxFile::read_write);
    }

    std::string Encode(const std::u32string& text) const
    {
        if (text.empty())
            return std::string();
        std::vector<wchar_t> wide(text.begin(), text.end());
        std::vector<char> bytes;
        int64_t consumed = 0;
        uint64_t written = 0;
        EXPECT_TRUE(ConvertBufferEncoding(GetEncoding(), wide, wide.size(), bytes, &consumed, &written, nullptr));
        return std::string(bytes.begin(), bytes.end());
    }

    // What an editing command does: record the replacement of [from, to),
    // then make it in the working file.
    void Edit(int64_t from, int64_t to, const std::string& utf8, LCIEditRecord* line = nullptr,
              int32_t type = UNDO_REPLACE)
    {
        const std::u32string text = U32(utf8);
        ASSERT_TRUE(Replace(nullptr, type, from, text.data(), int64_t(text.size()), line, 0, 0, from, to, 0, 0));
        const std::string bytes = Encode(text);
        const std::vector<char> v(bytes.begin(), bytes.end());
        ASSERT_TRUE(ReplaceBytes(&v, int64_t(v.size()), from, to));
    }

    // The document's undo command, for no view.
    int64_t Step(bool undo)
    {
        CloseGroups(nullptr);
        m_undo.trimLocked = true;
        const int64_t r = undo ? Undo(nullptr) : Redo(nullptr);
        Modify(m_undo.undoPosition != m_undo.savePoint);
        m_undo.trimLocked = false;
        return r;
    }
};

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvConfig::SetupPaths("", "");
        cfg = zvConfig::Get();
        ASSERT_NE(cfg, nullptr);
        cfg->m_TempPath = wxString::FromUTF8(sessionBase.path() + "/");
        ASSERT_FALSE(cfg->SetupSession().empty());
        cfg->m_GroupedUndo = false;
        cfg->m_AllowLowAscii = false;
        previousAsker = zvDocument::SetAsker(&asker);
        path = tmp.file("work.txt");
    }
    void TearDown() override
    {
        zvDocument::SetAsker(previousAsker);
        zvConfig::DeleteInstance();
    }

    void Open(UndoDoc& doc, const std::string& bytes, int32_t encoding = 4)
    {
        zvtest::WriteFile(path, bytes);
        ASSERT_TRUE(doc.OpenWorking(path, encoding));
    }
    std::string Bytes() const { return zvtest::ReadFile(path); }

    size_t FilesInSession() const
    {
        wxDir dir(zvConfig::GetTempDir(false));
        wxString name;
        size_t n = 0;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
            ++n;
        return n;
    }

    zvtest::ScopedHome home;
    zvtest::ScopedEnv noRoot{"ZVXROOT", nullptr};
    zvtest::TempDir sessionBase;
    zvtest::TempDir tmp;
    zvConfig* cfg = nullptr;
    RecordingAsker asker;
    zvDocAsker* previousAsker = nullptr;
    std::string path;
};

// ---- record, undo, redo ------------------------------------------------------------

struct EditCase {
    const char* name;
    int32_t encoding;
    std::string initial;  // UTF-8, encoded into the document's encoding
    struct Op {
        int64_t fromChar, toChar;
        const char* text;
    };
    std::vector<Op> ops;
};

class UndoEditTable : public UndoTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(UndoEditTable, UndoAndRedoGiveEveryStateBackByteForByte)
{
    const EditCase& c = GetParam();
    UndoDoc doc;
    const std::string initial = doc.Encode(U32(c.initial));
    doc.SetEncoding(c.encoding);
    Open(doc, doc.Encode(U32(c.initial)), c.encoding);

    // Character positions of the case become byte offsets of the current text.
    std::vector<std::string> states{Bytes()};
    std::u32string text = U32(c.initial);
    for (const auto& op : c.ops) {
        const int64_t from = int64_t(doc.Encode(text.substr(0, size_t(op.fromChar))).size());
        const int64_t to = int64_t(doc.Encode(text.substr(0, size_t(op.toChar))).size());
        doc.Edit(from, to, op.text);
        text = text.substr(0, size_t(op.fromChar)) + U32(op.text) + text.substr(size_t(op.toChar));
        ASSERT_EQ(Bytes(), doc.Encode(text));
        states.push_back(Bytes());
    }
    EXPECT_TRUE(doc.IsModified());
    for (size_t i = states.size() - 1; i > 0; --i) {
        EXPECT_NE(doc.Step(true), -1);
        EXPECT_EQ(Bytes(), states[i - 1]) << "after undo to state " << i - 1;
    }
    EXPECT_EQ(doc.Step(true), -1);
    EXPECT_FALSE(doc.IsModified());
    for (size_t i = 1; i < states.size(); ++i) {
        EXPECT_NE(doc.Step(false), -1);
        EXPECT_EQ(Bytes(), states[i]) << "after redo to state " << i;
    }
    EXPECT_EQ(doc.Step(false), -1);
    (void)initial;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoEditTable,
    ::testing::Values(EditCase{"Utf8Insert", 4, "hello\nworld\n", {{5, 5, ", dear"}, {0, 0, ">> "}}},
                      EditCase{"Utf8Delete", 4, "hello\nworld\n", {{0, 6, ""}, {3, 6, ""}}},
                      EditCase{"Utf8ReplaceMultibyte", 4, "na\xC3\xAFve caf\xC3\xA9\n",
                               {{2, 3, "i"}, {5, 9, "\xE4\xB8\x8A\xE4\xB8\x8B"}, {0, 1, "\xF0\x9F\x98\x80"}}},
                      EditCase{"Utf16LE", 5, "line one\r\nline two\r\n", {{0, 4, "LINE"}, {10, 20, ""}, {0, 0, "x"}}},
                      EditCase{"Utf32BE", 8, "abc\n", {{1, 2, "\xE4\xB8\x8A"}, {4, 4, "z"}}},
                      EditCase{"Latin1", 10, "caf\xC3\xA9", {{3, 4, "e"}, {0, 4, "tea"}}}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(UndoTest, RecordingAfterUndoDropsTheUndoneEntries)
{
    UndoDoc doc;
    Open(doc, "0123456789");
    doc.Edit(0, 1, "a");
    doc.Edit(1, 2, "b");
    doc.Edit(2, 3, "c");
    doc.Step(true);
    doc.Step(true);
    EXPECT_EQ(Bytes(), "a123456789");
    doc.Edit(9, 10, "Z");
    EXPECT_EQ(doc.Step(false), -1);
    EXPECT_EQ(doc.m_undo.undoPosition, doc.m_undo.undoEnd);
    doc.Step(true);
    doc.Step(true);
    EXPECT_EQ(Bytes(), "0123456789");
    EXPECT_EQ(doc.m_undo.insertedTop, 0);
    EXPECT_EQ(doc.m_undo.removedTop, 0);
}

TEST_F(UndoTest, AChangeThatFailedAfterItWasRecordedIsTakenBackAlone)
{
    UndoDoc doc;
    Open(doc, "0123456789");
    doc.Edit(0, 1, "a");
    doc.Edit(1, 2, "b");
    // Record a replacement and a group around a second one, then fail to
    // make them: only those entries go.
    const UndoMark mark = doc.GetUndoMark();
    const std::u32string text = U32("XYZ");
    ASSERT_TRUE(doc.Replace(nullptr, UNDO_REPLACE, 4, text.data(), 3, nullptr, 0, 0, 4, 6, 0, 0));
    doc.AddStep(nullptr, UNDO_GROUP_OPEN, 0, 0, 0, -1, -1, 0, 0);
    ASSERT_TRUE(doc.Replace(nullptr, UNDO_REPLACE, 8, text.data(), 3, nullptr, 0, 0, 8, 9, 0, 0));
    EXPECT_TRUE(doc.DropUndoSince(mark));
    EXPECT_EQ(doc.m_undo.groupDepth, 0);
    EXPECT_EQ(Bytes(), "ab23456789");

    doc.Step(true);
    EXPECT_EQ(Bytes(), "a123456789");
    doc.Step(true);
    EXPECT_EQ(Bytes(), "0123456789");
    EXPECT_EQ(doc.Step(true), -1);
    EXPECT_EQ(doc.m_undo.insertedTop, 0);
    EXPECT_EQ(doc.m_undo.removedTop, 0);

    // A mark from before a reset is stale: the history is reset, not cut.
    doc.Step(false);
    const UndoMark stale = doc.GetUndoMark();
    doc.ResetUndo(false);
    doc.Edit(0, 1, "q");
    EXPECT_FALSE(doc.DropUndoSince(stale));
    EXPECT_EQ(doc.m_undo.undoEnd, 0);
}

// ---- groups ---------------------------------------------------------------------

TEST_F(UndoTest, AnEmptyGroupLeavesNoTrace)
{
    UndoDoc doc;
    Open(doc, "abc");
    doc.AddStep(nullptr, UNDO_GROUP_OPEN, 0, 0, 0, -1, -1, 0, 0);
    doc.AddStep(nullptr, UNDO_GROUP_CLOSE, 0, 0, 0, -1, -1, 0, 0);
    EXPECT_EQ(doc.m_undo.undoEnd, 0);
    EXPECT_EQ(doc.m_undo.groupDepth, 0);
    // A close without an open group records nothing either.
    doc.AddStep(nullptr, UNDO_GROUP_CLOSE, 0, 0, 0, -1, -1, 0, 0);
    EXPECT_EQ(doc.m_undo.undoEnd, 0);
}

TEST_F(UndoTest, HeldBackOpensAreStoredBeforeTheFirstChange)
{
    UndoDoc doc;
    Open(doc, "abc");
    doc.AddStep(nullptr, UNDO_GROUP_OPEN, 0, 0, 0, -1, -1, 0, 0);
    doc.AddStep(nullptr, UNDO_GROUP_OPEN, 0, 0, 0, -1, -1, 0, 0);
    EXPECT_EQ(doc.m_undo.undoEnd, 64);  // the first open is stored, the second held back
    doc.Edit(0, 1, "x");
    EXPECT_EQ(doc.m_undo.undoEnd, 3 * 64);
    EXPECT_EQ(doc.m_undo.groupDepth, 2);
}

TEST_F(UndoTest, AGroupIsUndoneAndRedoneInOneStep)
{
    UndoDoc doc;
    Open(doc, "one two three");
    doc.Edit(0, 3, "1");  // outside the group
    doc.AddStep(nullptr, UNDO_GROUP_OPEN, 0, 0, 0, -1, -1, 0, 0);
    doc.Edit(2, 5, "2");
    doc.AddStep(nullptr, UNDO_SELECTION, 0, 0, 0, 2, 3, 0, 0);
    doc.Edit(4, 9, "3");
    doc.AddStep(nullptr, UNDO_GROUP_CLOSE, 0, 0, 0, -1, -1, 0, 0);
    ASSERT_EQ(Bytes(), "1 2 3");
    const int64_t groupOpenAt = 64;

    doc.Step(true);
    EXPECT_EQ(Bytes(), "1 two three");
    EXPECT_EQ(doc.m_undo.undoPosition, groupOpenAt);
    doc.Step(false);
    EXPECT_EQ(Bytes(), "1 2 3");
    EXPECT_EQ(doc.m_undo.undoPosition, doc.m_undo.undoEnd);
}

TEST_F(UndoTest, AGroupWithoutCloseIsUndoneEntryByEntry)
{
    UndoDoc doc;
    Open(doc, "abc");
    doc.AddStep(nullptr, UNDO_GROUP_OPEN, 0, 0, 0, -1, -1, 0, 0);
    doc.Edit(0, 1, "A");
    doc.Edit(1, 2, "B");
    // The document's undo command would close the group; step without it.
    doc.m_undo.trimLocked = true;
    doc.Undo(nullptr);
    EXPECT_EQ(Bytes(), "Abc");
    doc.Undo(nullptr);
    EXPECT_EQ(Bytes(), "abc");
    EXPECT_EQ(doc.m_undo.undoPosition, 64);
    doc.Undo(nullptr);  // the open entry alone changes nothing
    EXPECT_EQ(Bytes(), "abc");
    EXPECT_EQ(doc.m_undo.undoPosition, 0);
}

// Typing through the grouping and the recording, as the view does.
void Type(UndoDoc& doc, int64_t& at, char32_t c)
{
    doc.GroupTypedChar(nullptr, int32_t(c));
    const std::u32string text(1, c);
    const int64_t before = doc.m_undo.undoEnd;
    ASSERT_TRUE(doc.Replace(nullptr, UNDO_TYPED_CHAR, at, text.data(), 1, nullptr, 0, 0, -1, -1, 0, 0));
    if (doc.m_undo.undoEnd == before)
        return;  // not recorded, so not typed either
    const std::string bytes = doc.Encode(text);
    const std::vector<char> v(bytes.begin(), bytes.end());
    ASSERT_TRUE(doc.ReplaceBytes(&v, int64_t(v.size()), at, at));
    at += int64_t(v.size());
}

TEST_F(UndoTest, TypedWordsAreGroupedWithTheSpacesAfterThem)
{
    cfg->m_GroupedUndo = true;
    UndoDoc doc;
    Open(doc, "");
    int64_t at = 0;
    for (char32_t c : std::u32string(U"ab  cd"))
        Type(doc, at, c);
    ASSERT_EQ(Bytes(), "ab  cd");
    doc.Step(true);
    EXPECT_EQ(Bytes(), "ab  ");
    doc.Step(true);
    EXPECT_EQ(Bytes(), "");
    doc.Step(false);
    EXPECT_EQ(Bytes(), "ab  ");
}

TEST_F(UndoTest, PunctuationAfterAWordStaysInItsGroupAndControlCharactersEndIt)
{
    cfg->m_GroupedUndo = true;
    UndoDoc doc;
    Open(doc, "");
    int64_t at = 0;
    for (char32_t c : std::u32string(U"ab,c"))
        Type(doc, at, c);
    doc.GroupTypedChar(nullptr, '\t');  // a control character closes the group
    EXPECT_FALSE(doc.m_undo.wordGroupActive);
    Type(doc, at, U'x');
    ASSERT_EQ(Bytes(), "ab,cx");
    doc.Step(true);
    EXPECT_EQ(Bytes(), "ab,c");
    doc.Step(true);
    EXPECT_EQ(Bytes(), "");
}

TEST_F(UndoTest, LowControlCharactersAreNotRecordedUnlessAllowed)
{
    UndoDoc doc;
    Open(doc, "");
    int64_t at = 0;
    Type(doc, at, char32_t(7));
    EXPECT_EQ(doc.m_undo.undoEnd, 0);
    for (char32_t c : {char32_t(9), char32_t(10), char32_t(13)})
        Type(doc, at, c);
    EXPECT_EQ(doc.m_undo.undoEnd, 3 * 64);
    cfg->m_AllowLowAscii = true;
    Type(doc, at, char32_t(7));
    EXPECT_EQ(doc.m_undo.undoEnd, 4 * 64);
    EXPECT_EQ(Bytes(), std::string("\t\n\r\x07"));
}

// ---- save point and reset -----------------------------------------------------------

TEST_F(UndoTest, TheSavePointDecidesWhetherTheDocumentIsModified)
{
    UndoDoc doc;
    Open(doc, "abc");
    doc.Edit(0, 1, "x");
    doc.SetSavePoint();
    doc.Modify(false);
    doc.Edit(1, 2, "y");
    EXPECT_TRUE(doc.IsModified());
    doc.Step(true);
    EXPECT_FALSE(doc.IsModified());
    doc.Step(false);
    EXPECT_TRUE(doc.IsModified());
    doc.Step(true);
    doc.Step(true);  // past the save point
    EXPECT_TRUE(doc.IsModified());
    doc.Edit(2, 3, "z");  // the saved state can no longer be reached
    EXPECT_EQ(doc.m_undo.savePoint, -1);
    doc.Step(true);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(UndoTest, AResetKeepsOrClearsTheSaveGeneration)
{
    UndoDoc doc;
    Open(doc, "abc");
    LCIEditRecord record;
    doc.Edit(0, 1, "x", &record);
    EXPECT_GT(doc.m_saveGeneration, 0);
    const int32_t generation = doc.m_saveGeneration;
    doc.ResetUndo(false);
    EXPECT_EQ(doc.m_saveGeneration, generation);
    EXPECT_EQ(doc.m_undo.savePoint, -1);  // the document is modified
    EXPECT_EQ(doc.Step(true), -1);
    doc.ResetUndo(true);
    EXPECT_EQ(doc.m_saveGeneration, 0);
}

TEST_F(UndoTest, UndoWhileATrimIsPendingEmptiesTheHistoryFirst)
{
    UndoDoc doc;
    Open(doc, "abc");
    doc.Edit(0, 1, "x");
    doc.Edit(1, 2, "y");
    doc.m_undo.trimLocked = true;
    doc.Undo(nullptr);
    doc.Edit(2, 3, "z");  // recorded during the step: the trim is deferred
    EXPECT_TRUE(doc.m_undo.trimPending);
    doc.m_undo.trimLocked = false;
    if (doc.m_undo.trimPending) {
        doc.ResetUndo(true);
        doc.m_undo.trimPending = false;
    }
    EXPECT_EQ(doc.Step(true), -1);
    EXPECT_EQ(Bytes(), "xbz");
}

TEST_F(UndoTest, LineChangesFollowUndoAndRedo)
{
    UndoDoc doc;
    Open(doc, "one\ntwo\nthree\n");
    LCIEditRecord record;
    record.line = 1;  // the edit is on the second line
    doc.Edit(4, 7, "TWO", &record);
    EXPECT_EQ(doc.GetLineState(2), 1);
    doc.Step(true);
    EXPECT_EQ(doc.GetLineState(2), 0);
    doc.Step(false);
    EXPECT_EQ(doc.GetLineState(2), 1);
}

// ---- trimming ------------------------------------------------------------------------

TEST_F(UndoTest, AFullBufferKeepsTheNewestEntriesAndTheirTexts)
{
    UndoDoc doc;
    Open(doc, "");
    doc.SetSavePoint();
    const int edits = 15000;  // more entries than 819200 bytes hold
    std::string expected;
    for (int i = 0; i < edits; ++i) {
        const std::string c(1, char('a' + i % 26));
        doc.Edit(int64_t(expected.size()), int64_t(expected.size()), c);
        expected += c;
    }
    EXPECT_LE(doc.m_undo.undoBuffer.size(), 819200u + 200u);
    EXPECT_EQ(doc.m_undo.savePoint, -1);
    int32_t firstBackLink = -1;
    std::memcpy(&firstBackLink, doc.m_undo.undoBuffer.data() + 16, 4);
    EXPECT_EQ(firstBackLink, 0);
    int undone = 0;
    while (doc.Step(true) != -1)
        ++undone;
    EXPECT_GT(undone, 9000);
    EXPECT_LT(undone, edits);
    EXPECT_EQ(Bytes(), expected.substr(0, size_t(edits - undone)));
    EXPECT_EQ(doc.m_undo.insertedTop, 0);
    EXPECT_TRUE(doc.IsModified());
    for (int i = 0; i < undone; ++i)
        doc.Step(false);
    EXPECT_EQ(Bytes(), expected);
}

// ---- large removed texts --------------------------------------------------------------

TEST_F(UndoTest, ALargeRemovedTextIsKeptInASpillFileAndComesBackByteForByte)
{
    UndoDoc doc;
    std::string content(3 << 20, 'x');
    for (size_t i = 0; i < content.size(); i += 997)
        content[i] = char(0x80 + i % 64);  // undecodable bytes survive too
    for (size_t i = 500; i < content.size(); i += 1000)
        content[i] = '\n';
    Open(doc, content);
    const size_t filesBefore = FilesInSession();
    const int64_t from = 100, to = 100 + (2 << 20);
    doc.Edit(from, to, "gone");
    EXPECT_EQ(FilesInSession(), filesBefore + 1);
    EXPECT_EQ(doc.m_undo.removedTexts.size() < 1000u, true);  // no wide copy in memory
    std::string after = content.substr(0, size_t(from)) + "gone" + content.substr(size_t(to));
    ASSERT_EQ(Bytes(), after);
    doc.Step(true);
    EXPECT_EQ(Bytes(), content);
    doc.Step(false);
    EXPECT_EQ(Bytes(), after);
    doc.Step(true);
    EXPECT_EQ(Bytes(), content);
    doc.ResetUndo(true);
    EXPECT_EQ(FilesInSession(), filesBefore);
}

TEST_F(UndoTest, DroppingTheUndoneLargeRemovalRemovesItsSpillFile)
{
    UndoDoc doc;
    Open(doc, std::string(2 << 20, 'q'));
    const size_t filesBefore = FilesInSession();
    doc.Edit(0, 1 << 20, "");
    EXPECT_EQ(FilesInSession(), filesBefore + 1);
    doc.Step(true);
    doc.Edit(0, 1, "r");  // drops the undone removal
    EXPECT_EQ(FilesInSession(), filesBefore);
}

// ---- batches -----------------------------------------------------------------------------

// A whole-document operation: one batch of changes given as UTF-32 texts,
// made in the file by the caller afterwards.
struct BatchChange {
    int64_t at;  // byte offset before the batch
    std::string removed, inserted;
};

void RunBatch(UndoDoc& doc, const std::vector<BatchChange>& changes, bool commit = true,
              std::vector<LCIEditRecord>* records = nullptr)
{
    ASSERT_TRUE(doc.BatchChanges(nullptr, 0, true, -1, 0, 0));
    for (size_t i = 0; i < changes.size(); ++i) {
        const BatchChange& c = changes[i];
        const std::u32string removed = U32(c.removed), inserted = U32(c.inserted);
        ASSERT_TRUE(doc.RecordChange(nullptr, c.at, int64_t(removed.size() * 4), int64_t(inserted.size() * 4),
                                     reinterpret_cast<const char*>(removed.data()),
                                     reinterpret_cast<const char*>(inserted.data()), true,
                                     records ? &(*records)[i] : nullptr));
    }
    if (!commit)
        return;
    ASSERT_TRUE(doc.BatchChanges(nullptr, 0, false, -1, 0, 0));
    // Apply from the back so the offsets stay those before the batch.
    for (size_t i = changes.size(); i-- > 0;) {
        const BatchChange& c = changes[i];
        const std::string bytes = doc.Encode(U32(c.inserted));
        const std::vector<char> v(bytes.begin(), bytes.end());
        ASSERT_TRUE(doc.ReplaceBytes(&v, int64_t(v.size()), c.at, c.at + int64_t(doc.Encode(U32(c.removed)).size())));
    }
}

// The changes go in ascending order and do not overlap.
std::string Apply(const std::string& before, const std::vector<BatchChange>& changes)
{
    std::string out;
    size_t from = 0;
    for (const BatchChange& c : changes) {
        out.append(before, from, size_t(c.at) - from);
        out += c.inserted;
        from = size_t(c.at) + c.removed.size();
    }
    out.append(before, from, std::string::npos);
    return out;
}

TEST_F(UndoTest, ABatchWithoutChangesRecordsNothing)
{
    UndoDoc doc;
    Open(doc, "abc");
    RunBatch(doc, {});
    EXPECT_EQ(doc.m_undo.undoEnd, 0);
    EXPECT_EQ(doc.Step(true), -1);
}

struct BatchCase {
    const char* name;
    size_t size;
    std::vector<size_t> at;  // where changes go
    const char* removed;
    const char* inserted;
};

class UndoBatchTable : public UndoTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(UndoBatchTable, UndoAndRedoOfABatchRestoreTheFileByteForByte)
{
    const BatchCase& c = GetParam();
    UndoDoc doc;
    std::string content(c.size, '.');
    for (size_t i = 0; i < content.size(); i += 61)
        content[i] = '\n';
    for (size_t i = 0; i < content.size(); i += 7)
        content[i] = char('a' + i % 26);
    std::vector<BatchChange> changes;
    for (size_t at : c.at) {
        const std::string removed = content.substr(at, std::string(c.removed).size());
        changes.push_back({int64_t(at), removed, c.inserted});
    }
    Open(doc, content);
    RunBatch(doc, changes);
    const std::string after = Apply(content, changes);
    ASSERT_EQ(Bytes(), after);
    EXPECT_EQ(doc.m_undo.undoEnd, 64);  // one entry for the whole batch
    for (int round = 0; round < 2; ++round) {
        EXPECT_NE(doc.Step(true), -1);
        EXPECT_EQ(Bytes(), content);
        EXPECT_NE(doc.Step(false), -1);
        EXPECT_EQ(Bytes(), after);
    }
    EXPECT_EQ(doc.m_undo.spillFiles.Count(), 0u);  // the pass leaves nothing behind
}

std::vector<size_t> Every(size_t step, size_t count, size_t from = 0)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(from + i * step);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoBatchTable,
    ::testing::Values(BatchCase{"Growing", 5000, Every(100, 40, 3), "ab", "XYZW"},
                      BatchCase{"Shrinking", 5000, Every(100, 40, 3), "abcd", "Z"},
                      BatchCase{"SameLength", 5000, Every(100, 40, 3), "abc", "XYZ"},
                      BatchCase{"PureInsertions", 3000, Every(50, 30, 0), "", "\xE4\xB8\x8A"},
                      BatchCase{"PureDeletions", 3000, Every(50, 30, 10), "abc", ""},
                      BatchCase{"AcrossTheChunkEdge", (size_t(5) << 20) / 2, {1023998, 1023999 + 2, 2047999, 2600000},
                                "x", "LONGER"},
                      // more pieces than one gathering write takes
                      BatchCase{"ManySmallGaps", 400000, Every(97, 3000, 5), "ab", "XYZ"},
                      // unchanged stretches that run over the end of a read block
                      BatchCase{"GapsAcrossTheReadBlocks", size_t(9) << 20, Every(300001, 31, 7), "abc", "Q"}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// A working copy in the private folder is replaced by the rewritten file;
// the document must go on editing the new one.
TEST_F(UndoTest, ABatchOnAPrivateWorkingCopyReplacesItAndEditingGoesOn)
{
    UndoDoc doc;
    std::string content(20000, '.');
    for (size_t i = 0; i < content.size(); i += 50)
        content[i] = '\n';
    zvtest::WriteFile(path, content);
    ASSERT_TRUE(doc.OnOpenDocument(wxString::FromUTF8(path)));
    const std::string working(doc.GetTempFilePath().utf8_str());
    ASSERT_NE(working, path);
    auto bytes = [&] { return zvtest::ReadFile(working); };

    std::vector<BatchChange> changes;
    for (int64_t at = 5; at + 10 < int64_t(content.size()); at += 1000)
        changes.push_back({at, content.substr(size_t(at), 3), "<ins>"});
    RunBatch(doc, changes);
    const std::string after = Apply(content, changes);
    ASSERT_EQ(bytes(), after);
    struct stat before{};
    ASSERT_EQ(::stat(working.c_str(), &before), 0);

    EXPECT_NE(doc.Step(true), -1);
    EXPECT_EQ(bytes(), content);
    EXPECT_EQ(std::string(doc.GetTempFilePath().utf8_str()), working);
    EXPECT_EQ(doc.GetFileLength(), int64_t(content.size()));
    struct stat st{};
    ASSERT_EQ(::stat(working.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(st.st_ino, before.st_ino);  // replaced, not copied back

    // the handle now reaches the new file: edits and redo land in it
    doc.Edit(0, 1, "Z");
    EXPECT_EQ(bytes(), "Z" + content.substr(1));
    EXPECT_NE(doc.Step(true), -1);
    EXPECT_EQ(bytes(), content);
    EXPECT_NE(doc.Step(false), -1);
    EXPECT_EQ(bytes(), "Z" + content.substr(1));
    EXPECT_EQ(doc.m_undo.spillFiles.Count(), 0u);
    EXPECT_TRUE(zvtest::ReadFile(path) == content);  // the file itself is untouched until saved
}

TEST_F(UndoTest, IdenticalBatchChangesShareTheirBytes)
{
    UndoDoc doc;
    std::string content;
    for (int i = 0; i < 200; ++i)
        content += "line\r\n";
    Open(doc, content);
    std::vector<BatchChange> changes;
    for (int i = 0; i < 200; ++i)
        changes.push_back({int64_t(i * 6 + 4), "\r\n", "\n"});
    RunBatch(doc, changes);
    // 200 changes of 3 bytes each, but only one copy of the bytes.
    const int64_t item = doc.m_undo.insertedTop * 4;
    EXPECT_LT(item, 40 + 200 * 40 + 3 + 100 + 100);
    doc.Step(true);
    EXPECT_EQ(Bytes(), content);
    doc.Step(false);
    EXPECT_EQ(Bytes(), Apply(content, changes));
}

TEST_F(UndoTest, ADiscardedBatchRecordsNothing)
{
    UndoDoc doc;
    Open(doc, "abc");
    RunBatch(doc, {{0, "a", "b"}}, false);
    doc.DiscardBatch(false);
    ASSERT_TRUE(doc.BatchChanges(nullptr, 0, false, -1, 0, 0));
    EXPECT_EQ(doc.m_undo.undoEnd, 0);
    // With the reset the history is emptied and the document counts as changed.
    doc.Edit(0, 1, "x");
    doc.Modify(false);
    RunBatch(doc, {{1, "b", "c"}}, false);
    doc.DiscardBatch(true);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Step(true), -1);
}

TEST_F(UndoTest, ABatchRedoMarksItsLinesAndItsUndoClearsThem)
{
    UndoDoc doc;
    Open(doc, "a\nb\nc\nd\n");
    std::vector<LCIEditRecord> records(2);
    records[0].line = 1;
    records[1].line = 3;
    RunBatch(doc, {{2, "b", "B"}, {6, "d", "D"}}, true, &records);
    EXPECT_EQ(doc.GetLineState(2), 1);
    EXPECT_EQ(doc.GetLineState(4), 1);
    doc.Step(true);
    EXPECT_EQ(Bytes(), "a\nb\nc\nd\n");
    EXPECT_EQ(doc.GetLineState(2), 0);
    EXPECT_EQ(doc.GetLineState(4), 0);
    doc.Step(false);
    EXPECT_EQ(doc.GetLineState(2), 1);
    EXPECT_EQ(doc.GetLineState(4), 1);
}

// ---- batches past the memory threshold ----------------------------------------------

// Lowers the bytes a batch keeps in memory for one test.
struct ScopedSpillThreshold {
    explicit ScopedSpillThreshold(int64_t bytes) : previous(UndoBatchStore::SpillThreshold())
    {
        UndoBatchStore::SetSpillThreshold(bytes);
    }
    ~ScopedSpillThreshold() { UndoBatchStore::SetSpillThreshold(previous); }
    int64_t previous;
};

// Tens of thousands of changes (runs that share their texts, runs that do
// not, one text larger than a read block) with a line change for each.
struct LargeBatch {
    std::string content;
    std::vector<BatchChange> changes;
    std::vector<LCIEditRecord> records;

    LargeBatch()
    {
        content.assign(size_t(6) << 20, '.');
        for (size_t i = 0; i < content.size(); i += 61)
            content[i] = '\n';
        for (size_t i = 3; i < content.size(); i += 7)
            content[i] = char('a' + i % 26);
        size_t n = 0;
        for (size_t at = 5; at + 200 < content.size(); at += 97, ++n) {
            if (n == 20000) {
                // a text larger than the blocks the batch is read in
                changes.push_back({int64_t(at), content.substr(at, 3), std::string(size_t(3) << 20 >> 1, 'L')});
                continue;
            }
            std::string inserted = (n / 50) % 2 ? "<" + std::to_string(n) + ">" : "\xC3\xA9\n";
            changes.push_back({int64_t(at), content.substr(at, n % 3 ? 2 : 0), inserted});
        }
        records.resize(changes.size());
        for (size_t i = 0; i < changes.size(); ++i)
            records[i].line = changes[i].at / 61 + 1;
    }
    // Records the batch, then writes the changed file in one go (change by
    // change would take long on this many).
    void Run(UndoDoc& doc, const std::string& path, std::vector<LCIEditRecord>* lineChanges = nullptr) const
    {
        RunBatch(doc, changes, false, lineChanges);
        ASSERT_TRUE(doc.BatchChanges(nullptr, 0, false, -1, 0, 0));
        zvtest::WriteFile(path, Apply(content, changes));
    }
};

TEST_F(UndoTest, ABatchPastTheThresholdIsKeptInASpillFileAndComesBackByteForByte)
{
    const LargeBatch b;
    const std::string after = Apply(b.content, b.changes);

    // The same batch kept in memory gives the line states to compare with.
    std::vector<int32_t> inMemory[3];
    {
        UndoDoc doc;
        Open(doc, b.content);
        std::vector<LCIEditRecord> records = b.records;
        b.Run(doc, path, &records);
        ASSERT_GT(doc.m_undo.insertedTop, 1000);
        EXPECT_EQ(doc.m_undo.spillFiles.Count(), 0u);
        for (int round = 0; round < 3; ++round) {
            for (int64_t line = 1; line < 120000; line += 37)
                inMemory[round].push_back(doc.GetLineState(line));
            doc.Step(round % 2 == 0);
        }
        doc.ResetUndo(true);
    }
    ASSERT_NE(std::count(inMemory[0].begin(), inMemory[0].end(), 0), std::ptrdiff_t(inMemory[0].size()));

    ScopedSpillThreshold small(UndoBatchStore::kChunk);
    UndoDoc doc;
    Open(doc, b.content);
    const size_t filesBefore = FilesInSession();
    std::vector<LCIEditRecord> records = b.records;
    b.Run(doc, path, &records);
    ASSERT_EQ(Bytes(), after);
    EXPECT_EQ(doc.m_undo.undoEnd, 64);
    EXPECT_EQ(doc.m_undo.insertedTop, 5);  // only the reference stays in memory
    EXPECT_EQ(doc.m_undo.spillFiles.Count(), 1u);
    EXPECT_EQ(FilesInSession(), filesBefore + 1);

    for (int round = 0; round < 3; ++round) {
        std::vector<int32_t> states;
        for (int64_t line = 1; line < 120000; line += 37)
            states.push_back(doc.GetLineState(line));
        EXPECT_EQ(states, inMemory[round]) << "round " << round;
        const bool undo = round % 2 == 0;
        EXPECT_NE(doc.Step(undo), -1);
        ASSERT_EQ(Bytes(), undo ? b.content : after) << "round " << round;
        EXPECT_EQ(FilesInSession(), filesBefore + 1);  // the entry still refers to it
    }
    doc.ResetUndo(true);
    EXPECT_EQ(doc.m_undo.spillFiles.Count(), 0u);
    EXPECT_EQ(FilesInSession(), filesBefore);
}

TEST_F(UndoTest, DroppingAnUndoneSpilledBatchRemovesItsFile)
{
    ScopedSpillThreshold small(UndoBatchStore::kChunk);
    const LargeBatch b;
    UndoDoc doc;
    Open(doc, b.content);
    const size_t filesBefore = FilesInSession();
    b.Run(doc, path);
    EXPECT_EQ(FilesInSession(), filesBefore + 1);
    doc.Step(true);
    ASSERT_EQ(Bytes(), b.content);
    doc.Edit(0, 1, "r");  // drops the undone batch
    EXPECT_EQ(FilesInSession(), filesBefore);
    EXPECT_EQ(doc.m_undo.spillFiles.Count(), 0u);
}

// Without a place for the spill file the batch is given up as when memory
// runs out: the user is told, nothing is recorded and nothing is left over.
TEST_F(UndoTest, ABatchThatCannotSpillIsDiscardedWithTheMemoryMessage)
{
    ScopedSpillThreshold small(UndoBatchStore::kChunk);
    const LargeBatch b;
    UndoDoc doc;
    Open(doc, b.content);
    const std::string folder(zvConfig::GetTempDir(false).utf8_str());
    const std::string away = folder + ".away";
    ASSERT_EQ(::rename(folder.c_str(), away.c_str()), 0);
    asker.messages.clear();
    ASSERT_TRUE(doc.BatchChanges(nullptr, 0, true, -1, 0, 0));
    bool refused = false;
    for (const BatchChange& c : b.changes) {
        const std::u32string removed = U32(c.removed), inserted = U32(c.inserted);
        if (!doc.RecordChange(nullptr, c.at, int64_t(removed.size() * 4), int64_t(inserted.size() * 4),
                              reinterpret_cast<const char*>(removed.data()),
                              reinterpret_cast<const char*>(inserted.data()), true, nullptr))
            refused = true;
    }
    EXPECT_TRUE(doc.BatchChanges(nullptr, 0, false, -1, 0, 0));
    ASSERT_EQ(::rename(away.c_str(), folder.c_str()), 0);
    EXPECT_TRUE(refused);
    ASSERT_EQ(asker.messages.size(), 1u);
    EXPECT_NE(asker.messages[0].find("memory"), std::string::npos) << asker.messages[0];
    EXPECT_EQ(doc.m_undo.undoEnd, 0);
    EXPECT_EQ(doc.m_undo.spillFiles.Count(), 0u);
    EXPECT_EQ(Bytes(), b.content);
}

// A batch undo that needs more room than the file system has fails before it
// touches the working file, says why, and can be retried.
TEST_F(UndoTest, AFailedBatchUndoLeavesTheFileAsItWas)
{
    const std::string mountPoint = tmp.file("small");
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};

    path = mountPoint + "/work.txt";
    std::string content(600000, 'k');
    for (size_t i = 0; i < content.size(); i += 80)
        content[i] = '\n';
    UndoDoc doc;
    Open(doc, content);
    std::vector<BatchChange> changes;
    for (size_t at = 0; at + 2000 <= content.size(); at += 2000)
        changes.push_back({int64_t(at + 1), content.substr(at + 1, 1000), "-"});
    RunBatch(doc, changes);
    const std::string after = Apply(content, changes);
    ASSERT_EQ(Bytes(), after);

    // Fill the rest of the file system.
    const std::string filler = mountPoint + "/filler";
    {
        FILE* f = std::fopen(filler.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    asker.messages.clear();
    const int64_t position = doc.m_undo.undoPosition;
    doc.Step(true);
    EXPECT_EQ(Bytes(), after);
    EXPECT_EQ(doc.m_undo.undoPosition, position);
    ASSERT_EQ(asker.messages.size(), 1u);
    EXPECT_NE(asker.messages[0].find(std::strerror(ENOSPC)), std::string::npos) << asker.messages[0];
    EXPECT_EQ(asker.messages[0].find("memory"), std::string::npos);

    ::unlink(filler.c_str());
    doc.Step(true);
    EXPECT_EQ(Bytes(), content);
}

} // namespace

namespace {

// Recording after an undo of everything resets the history first; the batch
// being recorded keeps its spill file through that.
TEST_F(UndoTest, AReplaceAllPastTheSpillThresholdAfterAnUndoKeepsItsUndo)
{
    ScopedSpillThreshold small(64 * 1024);
    std::string content;
    for (int i = 0; i < 4000; ++i)
        content += "ee x\n";
    UndoDoc doc;
    Open(doc, content);
    doc.Edit(100, 100, "xyz");
    EXPECT_NE(doc.Step(true), -1);
    FindOptions o;
    o.SetFindString("e");
    o.SetReplaceString("xyz");
    o.SetFlag(FindFlags::MatchCase);
    o.SetEncoding(4);
    int64_t endPos = -1;
    EXPECT_EQ(doc.ReplaceAllInFile(nullptr, 0, INT64_MAX, -1, 0, false, &endPos, 1, o, false, nullptr, nullptr, 1, -1),
              8000);
    EXPECT_TRUE(asker.messages.empty()) << asker.messages.front();
    EXPECT_GT(doc.m_undo.undoEnd, 0);
    EXPECT_NE(doc.Step(true), -1);
    EXPECT_EQ(Bytes(), content);
}

} // namespace
