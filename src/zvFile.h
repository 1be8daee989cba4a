// Access to one file on disk whose text is never held in memory as a whole:
// segments aligned to character boundaries, in-place edits by moving the
// tail, and searches and replaces over the whole file in blocks.
#pragma once

#include <wx/file.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class FindOptions;
class Abortable;
class Findable;
class Undoable;
class zvView;

class zvFile {
public:
    zvFile();
    virtual ~zvFile();

    zvFile(const zvFile&) = delete;
    zvFile& operator=(const zvFile&) = delete;

    // ---- plain access --------------------------------------------------------
    virtual bool Create(const wchar_t* path, bool overwrite = false, int access = wxS_DEFAULT);
    virtual bool Open(const wchar_t* path, wxFile::OpenMode mode = wxFile::read, int access = wxS_DEFAULT);
    virtual bool Close();
    virtual ssize_t Read(void* buffer, size_t count);
    virtual size_t Write(const void* buffer, size_t count);

    // ---- editing in place (byte range [start, end)) --------------------------
    virtual bool MoveTail(int64_t start, int64_t end, int64_t newLength, bool bigBlocks,
                          bool* touched = nullptr);
    virtual bool ReplaceBytes(const std::vector<char>* bytes, int64_t count, int64_t start, int64_t end,
                              bool* touched = nullptr);

    // ---- reading segments ----------------------------------------------------
    virtual bool ReadSegment(std::vector<wchar_t>& text, int64_t byteCount, int64_t* start, int64_t* end,
                             std::vector<int32_t>* offsets = nullptr);
    virtual bool ReadByteSegment(std::vector<char>& bytes, int64_t byteCount, int64_t* start, int64_t* end,
                                 std::vector<int32_t>* offsets = nullptr);
    virtual bool WriteWholeText(const std::vector<wchar_t>& text, int64_t start, int64_t* end,
                                bool* touched = nullptr);
    virtual bool WriteText(const std::vector<wchar_t>& text, int64_t charCount, int64_t start, int64_t* end,
                           bool* touched = nullptr);

    // ---- search and replace over the file (declared with their arguments
    //      by the search and replace units) ---------------------------------

    // Search from `start` up to `endLimit` (-1: the end of the file). Without
    // limits (or with `firstOnly`) the result is the offset of the first
    // match, else the number of matches (or, with `maxCount`, the offset of
    // the maxCount-th one); -1 when nothing (or too little) was found.
    // `options.matchLength` gets the byte length of the last match. Column
    // mode when `columnStart` is not -1; `receiver` gets every counted match;
    // `abortable` is asked after each one.
    virtual int64_t FindForward(int64_t start, int64_t endLimit, int64_t maxCount, wchar_t* outBuffer,
                                int32_t outSize, int64_t columnStart, int64_t columnEnd,
                                const std::vector<int64_t>& tabStops, bool firstOnly, int64_t scopeStart,
                                bool expand, FindOptions& options, Abortable* abortable, Findable* receiver);
    // The mirror: matches lie wholly before `start` and begin at or above
    // `lowerLimit` (-1: the start of the file); no columns, abort or receiver.
    virtual int64_t FindBackward(int64_t start, int64_t lowerLimit, wchar_t* outBuffer, int32_t outSize,
                                 int64_t maxCount, bool firstOnly, bool expand, FindOptions& options);
    // Twins: "Wide" compares decoded characters (any encoding), "Narrow" the
    // raw bytes (8-bit pages, UTF-8 and hex search).
    virtual int64_t FindForwardWide(int64_t start, int64_t endLimit, int64_t maxCount, wchar_t* outBuffer,
                                    int32_t outSize, int64_t columnStart, int64_t columnEnd,
                                    const std::vector<int64_t>& tabStops, bool firstOnly, int64_t scopeStart,
                                    bool expand, FindOptions& options, Abortable* abortable, Findable* receiver);
    virtual int64_t FindForwardNarrow(int64_t start, int64_t endLimit, int64_t maxCount, wchar_t* outBuffer,
                                      int32_t outSize, int64_t columnStart, int64_t columnEnd,
                                      const std::vector<int64_t>& tabStops, bool firstOnly, int64_t scopeStart,
                                      bool expand, FindOptions& options, Abortable* abortable, Findable* receiver);
    virtual int64_t FindBackwardWide(int64_t start, int64_t lowerLimit, wchar_t* outBuffer, int32_t outSize,
                                     int64_t maxCount, bool firstOnly, bool expand, FindOptions& options);
    virtual int64_t FindBackwardNarrow(int64_t start, int64_t lowerLimit, wchar_t* outBuffer, int32_t outSize,
                                       int64_t maxCount, bool firstOnly, bool expand, FindOptions& options);
    // Word characters of whole-word search: "_", ASCII letters and digits,
    // and every character above 127 that Unicode calls a letter or digit.
    static bool IsWordUnit(uint32_t unit);

    // Replace over [start, end) of the file (end INT64_MAX: to the file's
    // end) in one streaming pass; every replacement is recorded as one change
    // of a batch when a recorder is given. Returns the number of replacements,
    // or -1 when a write failed (the file is then left partly rewritten and
    // the batch is discarded) or, with a maxCount, when fewer were made.
    virtual int64_t Replace(zvView* view, int64_t start, int64_t end, int64_t maxCount, int32_t convertMode,
                            bool pairMode, int64_t fixedLength, int64_t columnStart, int64_t columnEnd,
                            const std::vector<int64_t>& tabStops, int64_t* endPosition, int32_t rescan,
                            FindOptions& options, Undoable* recorder, bool highlightReplaced, bool* touched,
                            Abortable* abortable, int64_t scopeStart, int32_t batchFlags, int64_t countBefore);
    virtual int64_t ReplaceAll(zvView* view, int64_t start, int64_t end, int64_t maxCount, int32_t convertMode,
                               bool pairMode, int64_t* endPosition, int32_t rescan, FindOptions& options,
                               Undoable* recorder, bool highlightReplaced, bool* touched, Abortable* abortable,
                               int32_t batchFlags, int64_t countBefore);
    virtual int64_t ReplaceWide(zvView* view, int64_t start, int64_t end, int64_t maxCount, int32_t convertMode,
                                bool pairMode, int64_t fixedLength, int64_t columnStart, int64_t columnEnd,
                                const std::vector<int64_t>& tabStops, int64_t* endPosition, int32_t rescan,
                                FindOptions& options, Undoable* recorder, bool highlightReplaced, bool* touched,
                                Abortable* abortable, int64_t scopeStart, int32_t batchFlags, int64_t countBefore);
    virtual int64_t ReplaceNarrow(zvView* view, int64_t start, int64_t end, int64_t maxCount, int32_t convertMode,
                                  bool pairMode, int64_t fixedLength, int64_t columnStart, int64_t columnEnd,
                                  const std::vector<int64_t>& tabStops, int64_t* endPosition, int32_t rescan,
                                  FindOptions& options, Undoable* recorder, bool highlightReplaced, bool* touched,
                                  Abortable* abortable, int64_t scopeStart, int32_t batchFlags, int64_t countBefore);

    // ---- non-virtual ---------------------------------------------------------
    int64_t AlignToCharBoundary(int64_t* position, bool backward);
    int64_t GetLength();
    int64_t Length();
    bool Truncate(int64_t length);
    int32_t DetectBOM();
    int64_t CharIndexToByteOffset(int64_t charIndex, int64_t baseOffset, const std::vector<wchar_t>& text,
                                  int64_t sameUpTo = 0);

    // Owners position the handle themselves (Seek/Tell) and test IsOpened().
    wxFile& Handle() { return m_file; }
    bool IsOpened() const { return m_file.IsOpened(); }
    const wxString& GetPath() const { return m_path; }

    int32_t GetEncodingKind() const { return m_encoding; }
    void SetEncodingKind(int32_t kind) { m_encoding = kind; }
    int32_t GetInternalEncoding() const { return m_internalEncoding; }
    // Kinds 5 to 8 (UTF-16 and UTF-32 in both byte orders).
    static bool IsWideKind(int32_t kind) { return kind >= 5 && kind <= 8; }
    // Code pages whose bytes mean different characters by a shift state that
    // only the text before them tells (ISO-2022, ISCII and the like); such a
    // file cannot be read from an arbitrary place. EBCDIC pages with shift-out
    // and shift-in bytes are not counted: they are aligned at those bytes.
    static bool IsStatefulKind(int32_t kind);

    // Forgets the cached length so that the next query asks the file.
    void DropLengthCache() { m_lengthKnown = false; m_cachedLength = -1; }

protected:
    int32_t m_encoding = 4;
    int32_t m_internalEncoding = 7;
    wxFile m_file;
    wxString m_path;
    std::vector<wchar_t> m_convertedText;
    std::vector<char> m_convertedBytes;
    std::vector<int32_t> m_byteMap;
    std::vector<char> m_readBuffer;
    bool m_lengthKnown = false;
    int64_t m_cachedLength = -1;

private:
    int64_t AlignMultiByte(int64_t position, bool backward);
    static constexpr int64_t kBackScanStart = -2;
    template <class Match>
    int64_t ScanBack(int64_t position, Match match);
    int64_t AlignShifted(int64_t position);
    int64_t AlignAfterLineFeed(int64_t position);
    bool ReadAt(int64_t offset, char* buffer, size_t count, size_t* got);
    bool CopyBlock(std::vector<char>& buffer, int64_t from, int64_t to, size_t count);
};

// Grows a replace buffer when position + length passes capacity (to
// capacity + 999999 elements); false when no growth was needed or it failed.
bool GrowReplaceBuffer(std::vector<char>& buffer, char** data, int64_t position, int64_t length,
                       int64_t capacity);
bool GrowReplaceBuffer(std::vector<wchar_t>& buffer, wchar_t** data, int64_t position, int64_t length,
                       int64_t capacity);
