// One open file of the editor. The text is never held in memory: the
// document edits a working file on disk through its zvFile, which is either
// a copy in the instance's temporary folder or the file itself.
//
// Several units implement the document; each keeps its declarations in its
// own section below.
#pragma once

#include <wx/datetime.h>
#include <wx/docview.h>
#include <wx/event.h>
#include <wx/filename.h>

#include <cstdint>
#include <vector>

#include "zvFile.h"
#include "zvLCI.h"
#include "zvLineIndex.h"
#include "zvUndo.h"
#include "zvTextCtrl.h"  // FoldInfo
#include "zvView.h"

class zvMain;
class zvSortProcess;
class zvTextConversion;
struct zvRewriteOptions;
struct zvRewriteResult;
namespace qrl { class NetManager; }

// Choices of the file dialog carried into a document created for a file.
struct zvFileDialogOptions {
    bool openAsBinary = false;
    bool openReadOnly = false;
    bool writeBOM = false;
    int32_t encoding = 1;
    int32_t lineTerminator = 1;
    int64_t value1 = 0;
    int64_t value2 = 0;
    bool rootQuestionAsked = false;
    wxString text;
};

// Encoding kinds that are not code-page rows.
enum : int32_t {
    ZV_ENCODING_DETECT = 1,
    ZV_ENCODING_BINARY = 2,
};

// Line-terminator kinds.
enum : int32_t {
    ZV_EOL_CRLF = 0,
    ZV_EOL_LF = 1,
    ZV_EOL_CR = 2,
    ZV_EOL_DEFAULT = 4,
};

// Save kinds.
enum : int32_t {
    ZV_SAVE_NONE = 20505,
    ZV_SAVE_AUTO = 20506,
    ZV_SAVE_ORDINARY = 20507,
    ZV_SAVE_WAIT_BACKUP = 20508,
};

// Creation flags of the document manager that the document reads.
enum : long {
    ZV_DOC_NO_CHANGE_CHECKS = 0x2000,
};

// A fold range as the tag lookups hand it out (value: its place among the
// ranges by start line).
struct zvTagRecord {
    int64_t value = 0;
    int64_t startLine = 0;
    int32_t startColumn = 0;
    uint8_t startFlag = 0;
    int64_t endLine = 0;
    int32_t endColumn = 0;
    uint8_t endFlag = 0;
};

// The byte range of an edit and the pane it was made in.
struct zvEditRange {
    int64_t start = 0;
    int64_t end = 0;
    zvView* view = nullptr;
    int pane = 0;
};

// ---- document object: backup events (zvDoc.cpp) ----------------------------
// Posted by the backup worker to the document, with id -1.
wxDECLARE_EVENT(EVT_BACKUP_DONE, wxCommandEvent);
wxDECLARE_EVENT(EVT_BACKUP_FAILED, wxCommandEvent);

class zvDocument : public wxDocument, public Undoable, public LCIDocument {
public:
    zvDocument();
    ~zvDocument() override;

    // ==== document object (zvDoc.cpp) ========================================
    wxSTD ostream& SaveObject(wxSTD ostream& stream) override { return stream; }
    wxSTD istream& LoadObject(wxSTD istream& stream) override { return stream; }
    bool IsModified() const override { return wxDocument::IsModified(); }

    int32_t NextSaveGeneration() override;
    virtual bool NewDocument(int32_t encoding, int32_t terminator, long flags);
    // ReplaceInFile and ReplaceAllInFile are declared with the replace unit's
    // arguments in the replace section below.
    virtual bool MoveTail(int64_t start, int64_t end, int64_t newLength, bool* touched = nullptr);
    virtual bool ReplaceBytes(const std::vector<char>* bytes, int64_t count, int64_t start, int64_t end,
                              bool* touched = nullptr);

    int32_t GetEncoding() const { return m_encoding; }
    void SetEncoding(int32_t encoding);
    int32_t GetLineTerminator() const { return m_lineTerminator; }
    void CopyLineTerminator(const zvDocument& other) { m_lineTerminator = other.m_lineTerminator; }
    int32_t GetBOMSize() const { return m_bomSize; }
    int32_t GetLanguage() const { return m_language; }
    void SetLanguage(int32_t language);
    wxString GetLanguageName() const { return m_languageName; }
    bool HasValidLanguage() const;
    bool IsMarkdownLanguage() const;
    int32_t DetectLanguageForPath(const wxString& path) const;
    bool IsReadOnly() const { return m_readOnly; }
    bool IsBinary() const { return m_binary; }
    bool IsMissingAtOpen() const { return m_missingAtOpen; }
    bool IsRemote() const { return m_remote; }
    void SetRemote(bool remote) { m_remote = remote; }
    int32_t GetSaveKind() const { return m_saveKind; }
    void SetSaveKind(int32_t kind) { m_saveKind = kind; }
    wxString GetTempFilePath() const { return m_workingFileName.GetFullPath(); }
    int64_t GetFileLength();
    void ResetFileCache();
    bool FileExists() const;
    void MarkSaved() { wxDocument::Modify(false); m_savedYet = true; }
    const LineIndex* GetLineIndex() const;
    void ShowError(const wxString& message, bool setModified);
    zvMain* GetMainFrame() const;
    void StartContentParsing();

    zvFile& GetFile() { return m_file; }

    // Backup worker events (the backups themselves come later).
    void OnBackupDone(wxCommandEvent& event);
    void OnBackupFailed(wxCommandEvent& event);

    // ==== text access (zvDocText.cpp) ========================================
    // Byte range of a pane's next segment (ClampSegment's result).
    struct SegmentClamp {
        int64_t size = 0;       // bytes to read; below 1 means nothing to read
        int64_t bytesLeft = 0;  // bytes from the start to the end of the file
    };
    // One character of the working file (GetCharAt's result).
    struct CharRecord {
        int64_t previous = -1;  // start of the character before, -1 when none
        int64_t start = 0;
        int64_t end = 0;
        int32_t codePoint = 0;
    };
    // Most characters a pane reads at a time.
    static constexpr int64_t kSegmentChars = 1024000;
    // ReadTextBytes refuses texts longer than this unless the caller asks for
    // more: the whole text is held in memory. Large files are read in
    // segments instead.
    static constexpr int64_t kReadTextBytesLimit = 32 * 1024 * 1024;

    SegmentClamp ClampSegment(int64_t start, int64_t end);
    bool ReadSegment(std::vector<wchar_t>& text, int64_t byteCount, int64_t* start, int64_t* end);
    int64_t AdvanceByChars(int64_t count, int64_t segmentStart, const std::vector<wchar_t>& text,
                           int64_t hint = 0);
    bool WriteText(const std::vector<wchar_t>& text, int64_t charCount, int64_t start, int64_t* end,
                   bool* touched = nullptr);
    bool WriteAllText(const std::vector<wchar_t>& text, int64_t start, int64_t* end, bool* touched = nullptr);
    wxFileOffset Seek(wxFileOffset offset, wxSeekMode mode = wxFromStart);
    ssize_t ReadBytes(void* buffer, size_t size);
    // The text after the byte-order mark as bytes; false (bytes untouched)
    // for UTF-32, on a read failure, or when the text is longer than
    // maxBytes (-1: no limit).
    bool ReadTextBytes(std::vector<char>& bytes, bool appendZeros, bool swap,
                       int64_t maxBytes = kReadTextBytesLimit);
    bool GetCharAt(int64_t offset, CharRecord* record);

    // Searches of the working file (arguments as zvFile's); -1 when no file
    // is open.
    int64_t FindForward(int64_t start, int64_t endLimit, int64_t maxCount, wchar_t* outBuffer, int32_t outSize,
                        int64_t columnStart, int64_t columnEnd, const std::vector<int64_t>& tabStops,
                        bool firstOnly, int64_t scopeStart, bool expand, FindOptions& options,
                        Abortable* abortable, Findable* receiver);
    int64_t FindBackward(int64_t start, int64_t lowerLimit, wchar_t* outBuffer, int32_t outSize,
                         int64_t maxCount, bool firstOnly, bool expand, FindOptions& options);

    // The terminator's characters and a NUL at the front of the buffer.
    void GetLineTerminatorChars(std::vector<wchar_t>& buffer) const;
    void GetLineEndChar(std::vector<wchar_t>& buffer) const;
    wxString GetLineTerminatorString() const;
    int64_t CountLineEndChars(const wchar_t* text, int64_t length) const;
    // Line ends in raw bytes of the document's encoding, whole code units
    // from the first byte on.
    int64_t CountLineTerminators(const char* bytes, int64_t length) const;

    // Whole-file terminator work. Each rewrites the working file in one pass
    // into a new file that then replaces it; false when that failed (the
    // working file is then as it was).
    bool ConvertLineTerminators(wxView* view, int32_t kind, bool recordUndo);
    bool ExpandCRToCRLF();
    bool CollapseCRLFToCR();
    bool RemoveTrailingTerminator();
    bool EnsureTrailingTerminator();

protected:
    bool RewriteLineEnds(int mode, int32_t kind, Undoable* recorder, wxView* view, int64_t* changes);
    bool EndsWithTerminator(std::string* terminator);
    bool AnyPaneHasSelection() const;

public:

    // ==== encoding and terminator detection (zvDocDetect.cpp) ================
    // block: the file's first bytes (at most 65,536) followed by four zero
    // bytes. May set the BOM size.
    int32_t DetectEncoding(const std::vector<char>& block);
    // Leading bytes of the block (same form) that are a byte-order mark to
    // skip for the kind.
    static int32_t BomSizeForKind(int32_t kind, const std::vector<char>& block);
    static bool WriteBOM(zvFile& file, int32_t kind);
    // 0 CR LF, 1 LF, 2 CR, 4 none; the last character is not examined.
    static int32_t DetectLineTerminator(const wchar_t* text, int64_t count);
    void RedetectLineTerminator();
    static void SwapBytePairs(char* buffer, int64_t length);
    static void SwapByteQuads(char* buffer, int64_t length);

    // ==== line index and hidden lines (zvDocLines.cpp) =======================
    void SetLineIndex(const LineIndex& index);
    void ResetLineIndex();
    bool BuildLineIndex(int64_t start);
    int64_t GetLineOfOffset(int64_t offset);
    int64_t GetOffsetOfLine(int64_t line, bool approximate = false);
    int64_t CountLinesBetween(int64_t start, int64_t end);
    int64_t AdvanceLines(int64_t start, int64_t count);
    bool ShiftLineIndex(int64_t offset, int64_t byteDelta, int64_t line, int64_t lineDelta);
    // Tests and tools: fewer samples than kLineIndexCapacity.
    void SetLineIndexCapacity(int64_t capacity) { m_lineIndexCapacity = capacity < 10 ? 10 : capacity; }
    // Bumped by every change of the working file that moves or drops the
    // index (edits, rewrites); a background index asked for at an older
    // generation is not applied.
    uint64_t GetLineIndexGeneration() const { return m_lineIndexGeneration; }

    // Hidden (collapsed) lines: inclusive ranges, ascending, not overlapping.
    const std::vector<std::pair<int64_t, int64_t>>& GetHiddenRanges() const { return m_hiddenRanges; }
    // Sorts the ranges and merges those that overlap or touch.
    void SetHiddenRanges(const std::vector<std::pair<int64_t, int64_t>>& ranges);
    int64_t SkipHiddenLines(int64_t line, bool forward) const;
    bool IsRangeHidden(int64_t first, int64_t last) const;
    int64_t CountVisibleLines(int64_t first, int64_t last) const;
    int64_t StepVisibleLines(int64_t line, int64_t count) const;

protected:
    int64_t m_lineIndexCapacity = kLineIndexCapacity;
    // Start of the text behind the last line end of the indexed file; -1
    // while unknown (found again on demand).
    int64_t m_lineIndexTail = -1;
    // File length for which a build found no line end at all, so that
    // queries on such a file do not scan it again; -1 when not known.
    int64_t m_noLineEndLength = -1;
    // Samples behind an edit that changed the line count were dropped; the
    // next query rescans from the last sample kept.
    bool m_lineIndexStale = false;
    uint64_t m_lineIndexGeneration = 0;
    // Builds the index when it is missing or stale; false when it cannot be.
    bool EnsureLineIndex();
    int64_t LineIndexTail();

public:

    // ==== views, panes and titles (zvDocViews.cpp) ===========================
    // The views that are zvView, in the framework's order. This hides
    // wxDocument::GetViews(), which still gives the framework's list.
    std::vector<zvView*> GetViews() const;
    // Every pane of every view (pane 0, then pane 1 while it has a control),
    // without the excepted one.
    std::vector<zvViewPane> GetPaneList(const zvViewPane& except = zvViewPane()) const;
    zvView* GetFirstView() const;
    void SetViewsOption(bool flag);
    // Writes the pending edits of every pane but the excepted one into the
    // working file; false when a pane could not be written back (that pane
    // keeps its edits and the caller must not go on with whole-file work).
    bool WritePendingPaneEdits(const zvViewPane& except = zvViewPane());
    zvEditRange MakeEditRange(const zvViewPane& pane, int64_t a, int64_t b);
    void AdjustOtherPanes(zvView* view, int pane, int64_t start, int64_t end, int64_t byteDelta,
                          int64_t lineDelta);
    void MirrorEdit(const zvEditRange& range, const wchar_t* text, int64_t length, int64_t byteDelta,
                    int64_t lineDelta);
    void ShowNotification(const wxString& message, const wxString& details, int id, int value1, int value2);
    void ShowNotificationWithChoice(const wxString& message, const wxString& details, int id, int value1,
                                    int value2, const wxString& choice, int value3, int value4);
    void HideNotifications();

    wxString GetDisplayTitle() const;
    void UpdateViewTitles();
    wxString GetFileTypeName() const;

    // The fold ranges the code-folding thread computed (by start line, with
    // the end-line order); every pane's control points at them.
    FoldInfo& GetFoldInfo() { return m_foldInfo; }
    // Takes over a computed result (moved, not copied) and lets every pane
    // show it.
    void SetFoldData(FoldInfo&& info);
    // Tag lookups over the fold ranges and their end-line order.
    bool FindTagByStart(int64_t& line, int32_t column, zvTagRecord* record) const;
    bool FindTagByEnd(int64_t& line, int32_t column, zvTagRecord* record) const;

    // ==== file state (zvDocState.cpp) ========================================
    // Busy lock: set while an external sort or a remote save works on the file.
    void SetReadOnly(bool readOnly, bool changePermission);
    // Kind 1 writable, 2 read-only; only the write bits of the mode change.
    static bool SetFileWritePermission(const wxString& path, int kind);
    void LockForSort();
    void EndBusyLock();
    bool IsBusyLocked() const { return m_sortRunning; }
    void EndSort();
    int StopSort();
    bool CheckFileChanged();
    bool CheckWritableChanged();
    void ReloadFromDisk(bool keepPosition, bool activate);
    void ReopenFromWorkingCopy();
    bool ReopenWorkingFile(const wxString& path);
    bool SetFilePath(const wxFileName& name);
    void BindRemoteFile(const wxString& remotePath, const wxString& localPath, const wxString& displayPath,
                        const wxString& account, bool rebind);
    virtual bool SaveToPath(const wxString& path, zvFileDialogOptions* format);
    bool RestoreFileState(const wxString& path);
    void UndoOrRedo(wxView* view, bool undo);
    // Stores the per-file state under the path (the remembered-state unit;
    // a least body until it is written).
    void SaveFileState(const wxString& path);
    bool IsUsingWorkingCopy() const { return m_tempWorkingCopy; }
    bool IsNotWritable() const { return m_notWritable; }
    bool IsNewDocument() const { return m_newDocument; }
    // The user kept the document open after its file was deleted: no
    // further deleted prompts.
    bool IsDeletedKept() const { return m_deletionReportOff; }
    void SetDeletedKept(bool kept) { m_deletionReportOff = kept; }
    // No outside-change checks for this document.
    bool AreChangeChecksSuspended() const { return m_noChangeChecks || m_changeCheckSuspended; }
    bool IsFirstNewDocument() const { return m_firstNewDocument; }
    bool IsSaveAsPending() const { return m_saveAsPending; }
    void SetSaveAsPending(bool pending) { m_saveAsPending = pending; }
    zvFileDialogOptions& GetOpenRequest() { return m_openRequest; }
    int64_t GetSizeAtLastCheck() const { return m_sizeAtLastCheck; }

    // ==== opening (zvDocOpen.cpp) ============================================
    bool OnOpenDocument(const wxString& path) override;
    bool DoOpenDocument(const wxString& path) override;
    bool PrepareWorkingFile(const wxString& path, bool forNewDocument);
    void ShowTemporaryFileHint(int64_t size);
    bool OnNewDocument() override;
    bool OnCreate(const wxString& path, long flags) override;
    // Line-end tests under the document's terminator kind (3: any line end).
    bool IsLineEndBytes(const char* p, int64_t count) const;
    bool IsLineEndChars(const wchar_t* p, int64_t count) const;
    bool EndsWithLineEndBytes(const char* text, int64_t pos) const;
    bool EndsWithLineEndChars(const wchar_t* text, int64_t pos) const;
    // The questions of opening, saving and closing go through the asker;
    // null puts the application's dialogs back. Gives the previous one.
    static class zvDocAsker* SetAsker(class zvDocAsker* asker);
    static class zvDocAsker& GetAsker();
    // The session's choice to edit large files without working copies.
    static bool IsTempFilesDisabled();
    static void SetTempFilesDisabled(bool disabled);

    // ==== saving and closing (zvDocSave.cpp) =================================
    bool Save() override;
    bool SaveAs() override;
    virtual bool SaveToFile(const wxString& target, zvFileDialogOptions* format);
    bool ConvertEncoding(int32_t encoding, bool writeBOM);
    // One pass over the working file into the encoding (and terminator kind
    // 0-2; another value keeps the line ends); it replaces the working file
    // only when the whole pass succeeded.
    bool ConvertWorkingFile(int32_t encoding, bool writeBOM, int32_t terminator);
    bool WriteSavedFile(const wxString& target, bool converted);
    bool Revert() override;
    bool Close() override;
    bool OnCloseDocument() override;
    bool OnSaveModified() override;
    void Modify(bool modified) override;
    bool RemoveView(wxView* view) override;
    void ShowSortLock(zvSortProcess* sort);
    // Why the last save or open failed, as shown to the user.
    const wxString& GetLastFileError() const { return m_lastFileError; }
    // Tests only: the mount table read to recognise gvfs folders.
    static void SetMountTableForTesting(const wxString& path);

    // ==== replace in the working file (zvFileReplace.cpp) ====================
    // Replace over the working file with the document as recorder: one undo
    // batch for the whole run. Results as zvFile::Replace.
    int64_t ReplaceInFile(zvView* view, int64_t start, int64_t end, int64_t maxCount, int32_t convertMode,
                          bool pairMode, int64_t fixedLength, int64_t columnStart, int64_t columnEnd,
                          const std::vector<int64_t>& tabStops, int64_t* endPosition, int32_t rescan,
                          FindOptions& options, bool highlightReplaced, bool* touched, Abortable* abortable,
                          int64_t scopeStart);
    int64_t ReplaceAllInFile(zvView* view, int64_t start, int64_t end, int64_t maxCount, int32_t convertMode,
                             bool pairMode, int64_t* endPosition, int32_t rescan, FindOptions& options,
                             bool highlightReplaced, bool* touched, Abortable* abortable, int32_t batchFlags,
                             int64_t countBefore);

    // ==== streaming rewrite of a range (zvTextRewrite.cpp) ==================
    // Runs the conversion over [start, end) of the working file in one pass
    // with one undo batch (see zvTextRewrite.h). Pending pane edits must
    // have been written back. False when it failed; the result says how far
    // it came. Panes and the line index are the caller's (zvView::RewriteRange).
    bool RewriteRange(zvView* view, int64_t start, int64_t end, zvTextConversion& conversion,
                      const zvRewriteOptions& options, zvRewriteResult& result);

    // ==== undo history, steps and batches (zvUndo*.cpp) ======================
    bool AddStep(wxView* view, int32_t type, int64_t position, uint8_t restoreSelection, uint8_t keepHighlights,
                 int64_t rangeFrom, int64_t rangeTo, int32_t flags, int32_t caret) override;
    bool Replace(wxView* view, int32_t type, int64_t position, const void* text, int64_t length,
                 LCIEditRecord* lineChange, uint8_t restoreSelection, uint8_t keepHighlights, int64_t rangeFrom,
                 int64_t rangeTo, int32_t flags, int32_t caret) override;
    bool ReplaceEncoded(wxView* view, int32_t type, int64_t position, const void* text, int64_t length,
                        LCIEditRecord* lineChange, uint8_t restoreSelection, uint8_t keepHighlights,
                        int64_t rangeFrom, int64_t rangeTo, int32_t flags, int32_t caret) override;
    void CloseGroups(wxView* view) override;
    int64_t Undo(wxView* view) override;
    int64_t Redo(wxView* view) override;
    void ResetUndo(bool full) override;
    // A change recorded after the mark could not be carried out: takes its
    // entries back so that undo never replays a change the file never saw.
    // Where the history moved under the mark, it is reset instead (false).
    UndoMark GetUndoMark() const;
    bool DropUndoSince(const UndoMark& mark);
    void SetSavePoint() override;
    bool BatchChanges(wxView* view, int64_t caretPosition, bool begin, int64_t position, uint8_t keepHighlights,
                      int32_t flags) override;
    void DiscardBatch(bool resetHistory) override;
    bool RecordChange(wxView* view, int64_t position, int64_t removedLength, int64_t insertedLength,
                      const char* removedBytes, const char* insertedBytes, bool convert,
                      LCIEditRecord* lineChange) override;
    // Typed-word grouping ("Grouped Undo"), called before a typed character
    // is recorded.
    void GroupTypedChar(wxView* view, int32_t c);

private:
    // Line-end facts of a removed or inserted text.
    struct UndoTextFacts {
        uint64_t lineEnds = 0;
        bool endsWithTerminator = false;
        bool isOneTerminator = false;
        bool empty = true;
    };
    static bool UndoSetting(bool zvConfig::*member);
    UndoEntryHeader ReadUndoHeader(int64_t offset) const;
    void WriteUndoHeader(int64_t offset, const UndoEntryHeader& header);
    int32_t ReadUndoBackLink(int64_t offset) const;
    void UndoMemoryFailure(int line, const char* what);
    bool PushUndoItem(std::vector<uint32_t>& stack, int64_t& top, const void* data, int64_t bytes, int64_t words);
    bool ReadWorkingBytes(int64_t offset, void* buffer, int64_t count);
    bool ReadWorkingText(int64_t from, int64_t to, std::vector<wchar_t>& text);
    UndoTextFacts FactsOfWide(const uint32_t* text, int64_t count) const;
    UndoTextFacts FactsOfBytes(const uint8_t* bytes, int64_t count) const;
    void AddByteFacts(UndoTextFacts& facts, const uint8_t* bytes, int64_t count, uint32_t* lastUnits,
                      int64_t* unitsSeen) const;
    uint64_t SpillWorkingRange(int64_t from, int64_t to, UndoTextFacts* facts);
    bool MakeUndoRoom();
    bool RecordUndoEntry(wxView* view, int32_t type, int64_t position, const void* text, int64_t length,
                         LCIEditRecord* lineChange, uint8_t restoreSelection, uint8_t keepHighlights,
                         int64_t rangeFrom, int64_t rangeTo, int32_t flags, int32_t caret);
    void GetUndoTerminatorChars(std::vector<wchar_t>& chars) const;
    void StoreLineChangeItem(LCIEditRecord& record, const UndoTextFacts& removed, const UndoTextFacts& inserted);
    void FillAndRecordLineChange(LCIChangeItem& item, LCIEditRecord& record, const UndoTextFacts& removed,
                                 const UndoTextFacts& inserted);
    void DropSpillFiles(int64_t from, int64_t to, int64_t cursor);
    void ShrinkUndoStacks();
    void TrimUndoTo(int64_t offset);
    void DropOldestUndoEntries();
    // Steps (zvUndoSteps.cpp).
    struct UndoStepState;
    void WriteAllPendingPaneEdits();
    int64_t UndoOffsetAfter(zvView* view, int64_t start, const uint32_t* text, int64_t count);
    bool ApplyStoredReplacement(zvView* view, const uint32_t* text, int64_t length, bool hex, int32_t caret,
                                int64_t from, int64_t to, bool multiCaret, int64_t* change);
    bool ReplaceFromSpill(zvView* view, uint64_t id, int64_t bytes, int64_t from, int64_t to, int64_t* change);
    void RestoreUndoModes(zvView* view, const UndoEntryHeader& e);
    bool StepEntry(zvView* view, bool undo, int64_t start, const UndoEntryHeader& e, UndoStepState& st);
    void FinishMultiCaret(zvView* view, bool undo, UndoStepState& st);
    // Batches (zvUndoBatch.cpp): applies a batch item backwards (undo) or
    // forwards; false when nothing could be applied (the file is unchanged).
    int64_t ApplyBatch(zvView* view, bool undo, const uint8_t* item, int64_t itemBytes, int64_t position,
                       bool* failed);

protected:
    // Fields in the order of the document record.
    bool m_changeCheckSuspended = false;
    UndoHistory m_undo;
    int32_t m_saveGeneration = 0;
    FoldInfo m_foldInfo;
    std::vector<std::pair<int64_t, int64_t>> m_hiddenRanges;
    zvFile m_file;
    bool m_reverting = false;
    int32_t m_encoding = 4;
    int32_t m_lineTerminator = ZV_EOL_LF;
    bool m_readOnly = false;
    bool m_notWritable = false;
    bool m_missingAtOpen = false;
    bool m_tempWorkingCopy = true;
    bool m_newDocument = false;
    bool m_firstNewDocument = false;
    bool m_noChangeChecks = false;
    bool m_deletionReportOff = false;
    bool m_binary = false;
    bool m_saveAsPending = false;
    int32_t m_bomSize = 0;
    int32_t m_language = -1;
    wxFileName m_workingFileName;
    zvFileDialogOptions m_openRequest;
    wxString m_languageName;
    int64_t m_sizeAtLastCheck = -1;
    wxDateTime m_timeAtLastCheck;
    int32_t m_saveKind = ZV_SAVE_NONE;
    int32_t m_backupCounter = 0;
    zvSortProcess* m_sortProcess = nullptr;
    bool m_readOnlyBeforeSort = false;
    bool m_sortRunning = false;
    int32_t m_frameHandle = 0;
    bool m_remote = false;
    wxString m_remoteDisplayPath;
    wxString m_remoteAccount;
    qrl::NetManager* m_remoteHub = nullptr;
    wxString m_remotePath;
    bool m_reloadFromWorkingCopy = false;
    bool m_remoteDownloadPending = false;
    bool m_closing = false;
    LineIndex m_lineIndex;

    // ---- opening and saving (zvDocOpen.cpp, zvDocSave.cpp) ----
    // The target format of the save in progress, when it converts.
    zvFileDialogOptions m_saveFormat;
    wxString m_lastFileError;
    wxString m_backupName;
    bool m_backupCounterUsed = false;

private:
    bool WritePanes(const zvViewPane& except, bool busyCursor);

    wxDECLARE_DYNAMIC_CLASS(zvDocument);
    wxDECLARE_EVENT_TABLE();
};
