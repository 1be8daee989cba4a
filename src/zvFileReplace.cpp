// Replace over the working file in one streaming pass.
//
// The file is read once from the start offset in large blocks. Nothing is
// written until the first match; from there on the rewritten text (original
// bytes between matches, replacements in place of matches) streams into an
// unnamed spill file beside the working file. At the end the range from the
// first match to the last byte taken is replaced by the spill's content in
// one tail move and one sequential copy. The cost is linear in the file's
// size whatever the number of matches, a failed write of the spill leaves
// the working file untouched, and every write is checked.
//
// Units are bytes for 8-bit and multi-byte code pages and hex searches, and
// decoded characters for UTF-16 and UTF-32 files (and for case-insensitive
// searches of non-ASCII text in other code pages, where folding needs the
// characters). Bytes between matches are always copied as they were in the
// file, so nothing that was not replaced is re-encoded.
#include "zvDoc.h"
#include "zvFile.h"
#include "zvSpillFile.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <unicode/uchar.h>
#include <wx/filename.h>

#include "FindReplace/zvFindOptions.h"
#include "FindReplace/zvLegacyREFind.h"
#include "common/Log.h"
#include "util/zvCodePages.h"
#include "util/zvConverter.h"
#include "zvUndo.h"
#include "zvView.h"

namespace {

constexpr size_t kNarrowBlock = size_t(1) << 20;
constexpr size_t kDecodedBlock = size_t(1) << 20;
constexpr int64_t kMaxAttempt = 30000;
constexpr uint32_t kNoUnit = 0xFFFFFFFFu;

bool IsTerminator(uint32_t u) { return u == '\n' || u == '\r'; }


uint32_t FoldAscii(uint32_t u) { return (u >= 'A' && u <= 'Z') ? (u | 0x20) : u; }

// One streaming replace.
class ReplaceRun {
public:
    ReplaceRun(zvFile& file, FindOptions& options, bool decoded) : f(file), o(options), decoded(decoded) {}

    // arguments
    zvView* view = nullptr;
    int64_t start = 0;
    int64_t limit = 0;
    int64_t maxCount = -1;
    bool rescan = true;
    int64_t columnStart = -1;
    int64_t columnEnd = -1;
    const std::vector<int64_t>* tabStops = nullptr;
    int64_t* endPosition = nullptr;
    Undoable* recorder = nullptr;
    bool highlight = false;
    bool* touched = nullptr;
    Abortable* abortable = nullptr;
    int64_t scopeStart = -1;
    int64_t countBefore = -1;
    bool convertMode = false;

    int64_t Run(int32_t batchFlags, bool wideRecord);

private:
    // units of the window
    uint32_t Unit(size_t i) const { return decoded ? uint32_t(wide[i]) : uint8_t(raw[i]); }
    uint32_t Folded(size_t i) const
    {
        const uint32_t u = Unit(i);
        return fold ? FoldUnit(u) : u;
    }
    uint32_t FoldUnit(uint32_t u) const
    {
        if (!decoded)
            return FoldAscii(u);
        return regex ? zvRegex::FoldChar(u) : uint32_t(u_foldCase(UChar32(u), U_FOLD_CASE_DEFAULT));
    }
    int64_t Off(size_t i) const { return decoded ? (i < units ? int64_t(offsets[i]) : int64_t(covered)) : int64_t(i); }
    int64_t FileOff(size_t i) const { return winStart + Off(i); }
    bool IsWordUnit(uint32_t u) const
    {
        if (u == '_' || (u < 128 && isalnum(int(u))))
            return true;
        if (u < 128 || u == kNoUnit)
            return false;
        return decoded ? bool(u_isalnum(UChar32(u))) : true;
    }

    bool Refill(size_t keepFrom);
    bool Setup();
    bool FindLiteral(size_t from, size_t& ms, size_t& me, bool& needMore);
    bool FindRegex(size_t from, size_t& ms, size_t& me, bool& needMore);
    bool Accept(size_t ms, size_t me, bool& needMore);
    bool AtCharBoundary(int64_t fileOffset);
    bool Emit(int64_t upTo);
    bool Replacement(size_t ms, size_t me);
    void CountLinesTo(size_t upTo);
    bool Record(size_t ms, size_t me);
    void ComputeColumns(size_t from);
    uint32_t ReadUnitBefore(int64_t offset);

    zvFile& f;
    FindOptions& o;
    bool decoded;
    int32_t kind = 4;
    bool fold = false;
    bool regex = false;
    bool wholeWord = false;
    bool hexMode = false;
    bool checkBoundaries = false;
    bool recording = false;
    bool failed = false;

    std::vector<uint32_t> pattern;     // literal search text, folded
    std::string patternBytes;          // the same for byte units
    std::string replaceBytes;          // literal replacement in the file's bytes
    std::vector<wchar_t> replaceWide;  // literal replacement as characters

    // window
    std::vector<char> raw;
    std::vector<char> foldedRaw;
    std::vector<wchar_t> wide;
    std::vector<int32_t> offsets;
    std::vector<uint8_t> inBlock;  // column mode: unit takes part in matching
    size_t units = 0;              // units in the window
    size_t covered = 0;            // raw bytes the units cover
    int64_t winStart = 0;
    int64_t readPos = 0;
    int64_t fileLength = 0;
    bool eof = false;
    uint32_t prevUnit = kNoUnit;   // the unit before the window
    size_t scanFrom = 0;           // first unit not yet examined

    // column state (at the end of the units already classified)
    size_t columnsDone = 0;
    int64_t column = 0;
    bool columnDone = false;   // the line holding the limit has ended

    // output
    zvSpillFile spill;
    int64_t firstChange = -1;      // file offset of the first match
    int64_t copyFrom = -1;         // first byte of the file not yet in the spill
    int64_t count = 0;
    std::vector<char> outBytes;    // the current replacement in the file's bytes
    std::vector<wchar_t> outWide;  // the current replacement as characters (decoded units)
    std::vector<char> expandBuffer;

    // lines
    size_t linesDone = 0;
    bool pendingCR = false;
    int64_t netLines = 0;
    bool wideRecord = false;
};

bool ReplaceRun::Setup()
{
    kind = f.GetEncodingKind();
    hexMode = o.hex != 0;
    regex = !hexMode && o.HasFlag(FindFlags::RegExp);
    if (regex && !o.HasCompiledPattern() && !zvRegex::CompileOptions(o, 0x5E, true))
        return false;
    fold = !hexMode && !o.HasFlag(FindFlags::MatchCase);
    wholeWord = !hexMode && o.HasFlag(FindFlags::MatchWord);
    if (!hexMode && !regex) {
        const std::wstring find = o.GetFindString();
        if (find.empty())
            return false;
        if (decoded) {
            for (wchar_t c : find)
                pattern.push_back(fold ? FoldUnit(uint32_t(c)) : uint32_t(c));
        } else {
            patternBytes = o.GetFindBytesIn(kind);
            if (patternBytes.empty())
                return false;
            if (fold)
                for (char& c : patternBytes)
                    c = char(FoldAscii(uint8_t(c)));
        }
    } else if (hexMode) {
        const std::vector<uint8_t> hex = o.GetFindHexBytes();
        if (hex.empty())
            return false;
        patternBytes.assign(hex.begin(), hex.end());
    }
    // replacement
    if (hexMode) {
        const std::vector<uint8_t> hex = o.GetReplaceHexBytes();
        replaceBytes.assign(hex.begin(), hex.end());
    } else {
        const std::wstring repl = o.GetReplaceString();
        replaceWide.assign(repl.begin(), repl.end());
        if (!repl.empty()) {
            replaceBytes = o.GetReplaceBytesIn(kind);
            if (replaceBytes.empty())
                return false;  // cannot be written in the file's encoding
        }
    }
    // a byte match must not start or end inside a character of a
    // multi-byte code page
    checkBoundaries = !decoded && !hexMode && GetEncodingMaxCharSize(kind) > 1;
    if (regex)
        zvRegex::ResetGroups(o.matchState, o.elements.get(), o.elementCount, true);
    return true;
}

// Moves the window on: units before keepFrom are done with (their bytes go
// to the spill once the output has started), the rest is kept and the next
// block appended.
bool ReplaceRun::Refill(size_t keepFrom)
{
    keepFrom = std::min(keepFrom, units);
    CountLinesTo(keepFrom);
    const int64_t keepByte = Off(keepFrom);
    if (firstChange >= 0 && !Emit(winStart + keepByte))
        return false;
    if (keepFrom > 0)
        prevUnit = Unit(keepFrom - 1);
    raw.erase(raw.begin(), raw.begin() + keepByte);
    winStart += keepByte;
    if (columnStart >= 0 && keepFrom > 0)
        inBlock.erase(inBlock.begin(), inBlock.begin() + std::min(keepFrom, inBlock.size()));
    columnsDone = columnsDone > keepFrom ? columnsDone - keepFrom : 0;
    linesDone = linesDone > keepFrom ? linesDone - keepFrom : 0;
    scanFrom = scanFrom > keepFrom ? scanFrom - keepFrom : 0;

    const size_t block = decoded ? kDecodedBlock : kNarrowBlock;
    if (!eof) {
        const size_t old = raw.size();
        const size_t want = size_t(std::min<int64_t>(int64_t(block), std::max<int64_t>(0, fileLength - readPos)));
        raw.resize(old + want);
        ssize_t n = 0;
        if (want > 0) {
            if (f.Handle().Seek(readPos) != readPos) {
                failed = true;
                return false;
            }
            n = f.Read(raw.data() + old, want);
            if (n < 0) {
                failed = true;
                return false;
            }
        }
        raw.resize(old + size_t(n));
        readPos += n;
        if (size_t(n) < want || want == 0 || readPos >= fileLength)
            eof = true;
    }
    if (decoded) {
        uint64_t consumed = 0, produced = 0;
        if (!ConvertBufferToWide(kind, raw, wide, &consumed, &produced, &offsets, nullptr, eof)) {
            failed = true;
            return false;
        }
        units = wide.size();
        covered = eof ? raw.size() : size_t(consumed);
    } else {
        units = raw.size();
        covered = raw.size();
        if (fold && !regex) {
            foldedRaw.resize(raw.size());
            for (size_t i = 0; i < raw.size(); ++i)
                foldedRaw[i] = char(FoldAscii(uint8_t(raw[i])));
        }
    }
    if (columnStart >= 0)
        ComputeColumns(columnsDone);
    return true;
}

int64_t NextTabStop(int64_t col, const std::vector<int64_t>* stops)
{
    if (stops == nullptr || stops->empty())
        return (col / 8 + 1) * 8;
    int64_t s = 0;
    size_t idx = 0;
    for (;;) {
        int64_t w = int64_t(int32_t(uint32_t((*stops)[idx])));
        if (w <= 0)
            w = 8;
        if (s + w > col)
            return s + w;
        s += w;
        if (idx + 1 < stops->size())
            ++idx;
        else
            return s + ((col - s) / w + 1) * w;  // the last width repeats
    }
}

void ReplaceRun::ComputeColumns(size_t from)
{
    inBlock.resize(units);
    for (size_t i = from; i < units; ++i) {
        const uint32_t u = Unit(i);
        if (IsTerminator(u)) {
            if (FileOff(i) >= limit)
                columnDone = true;
            column = 0;
            inBlock[i] = 0;
            continue;
        }
        column = u == '\t' ? NextTabStop(column, tabStops) : column + 1;
        inBlock[i] = !columnDone && columnStart < column && column <= columnEnd && FileOff(i) >= scopeStart;
    }
    columnsDone = units;
}

void ReplaceRun::CountLinesTo(size_t upTo)
{
    if (!recording)
        return;
    if (!decoded && linesDone < upTo) {
        // Bytes: counted a block at a time in a loop the compiler turns into
        // vector code; a line end is a LF or a CR not followed by a LF.
        const uint8_t* s = reinterpret_cast<const uint8_t*>(raw.data());
        size_t i = linesDone;
        if (pendingCR) {
            pendingCR = false;
            if (s[i] != '\n')
                ++o.lineCount;
        }
        const size_t last = upTo - 1;  // its CR waits for the unit after it
        while (i < last) {
            const size_t n = std::min<size_t>(last - i, 240);
            uint8_t count = 0;
            for (size_t k = i; k < i + n; ++k)
                count += uint8_t((s[k] == '\n') | ((s[k] == '\r') & (s[k + 1] != '\n')));
            o.lineCount += count;
            i += n;
        }
        if (s[last] == '\n')
            ++o.lineCount;
        else if (s[last] == '\r')
            pendingCR = true;
        linesDone = upTo;
        return;
    }
    for (size_t i = linesDone; i < upTo; ++i) {
        const uint32_t u = Unit(i);
        if (pendingCR) {
            pendingCR = false;
            if (u != '\n')
                ++o.lineCount;
        }
        if (u == '\n')
            ++o.lineCount;
        else if (u == '\r')
            pendingCR = true;
    }
    linesDone = std::max(linesDone, upTo);
}

bool ReplaceRun::AtCharBoundary(int64_t fileOffset)
{
    if (kind == 4) {
        if (fileOffset >= winStart && fileOffset < winStart + int64_t(raw.size()))
            return (uint8_t(raw[size_t(fileOffset - winStart)]) & 0xC0) != 0x80;
        return true;
    }
    int64_t p = fileOffset;
    const wxFileOffset saved = f.Handle().Tell();
    f.AlignToCharBoundary(&p, true);
    f.Handle().Seek(saved);
    return p == fileOffset;
}

// Whether [ms, me) may be replaced; needMore when the answer lies beyond
// the window.
bool ReplaceRun::Accept(size_t ms, size_t me, bool& needMore)
{
    needMore = false;
    if (me >= units && !eof) {
        needMore = true;  // the unit after the match decides
        return false;
    }
    if (FileOff(me) > limit && columnStart < 0)
        return false;
    if (columnStart >= 0) {
        for (size_t i = ms; i < me; ++i)
            if (!inBlock[i])
                return false;
    }
    if (wholeWord) {
        const uint32_t before = ms > 0 ? Unit(ms - 1) : prevUnit;
        const uint32_t after = me < units ? Unit(me) : kNoUnit;
        if (IsWordUnit(before) || IsWordUnit(after))
            return false;
    }
    if (checkBoundaries && (!AtCharBoundary(FileOff(ms)) || !AtCharBoundary(FileOff(me))))
        return false;
    return true;
}

bool ReplaceRun::FindLiteral(size_t from, size_t& ms, size_t& me, bool& needMore)
{
    needMore = false;
    const size_t m = decoded ? pattern.size() : patternBytes.size();
    size_t pos = from;
    if (!rescan) {
        // the plain walk: a mismatch ends the partial match and the walk goes
        // on after the unit that broke it, so overlapping candidates are missed
        size_t k = 0;
        for (size_t i = pos; i < units; ++i) {
            const uint32_t u = Folded(i);
            const uint32_t want = decoded ? pattern[k] : uint8_t(patternBytes[k]);
            if (u != want) {
                k = 0;
                continue;
            }
            if (++k < m)
                continue;
            const size_t at = i + 1 - m;
            k = 0;
            if (FileOff(at) >= limit && columnStart < 0)
                return false;
            bool more = false;
            if (Accept(at, at + m, more)) {
                ms = at;
                me = at + m;
                return true;
            }
            if (more) {
                needMore = true;
                ms = at;
                return false;
            }
        }
        if (!eof) {
            needMore = true;
            ms = units - std::min(units - pos, k);
        }
        return false;
    }
    for (;;) {
        size_t at = units;
        if (!decoded) {
            const char* hay = (fold && !foldedRaw.empty()) ? foldedRaw.data() : raw.data();
            if (pos < units) {
                const void* hit = memmem(hay + pos, units - pos, patternBytes.data(), m);
                at = hit ? size_t(static_cast<const char*>(hit) - hay) : units;
            }
            if (at == units) {
                // a partial match may start in the last m - 1 bytes
                const size_t tail = units >= m ? units - m + 1 : 0;
                if (!eof) {
                    needMore = true;
                    ms = std::max(pos, tail);
                }
                return false;
            }
        } else {
            for (at = pos; at + m <= units; ++at) {
                if (Folded(at) != pattern[0])
                    continue;
                size_t k = 1;
                while (k < m && Folded(at + k) == pattern[k])
                    ++k;
                if (k == m)
                    break;
            }
            if (at + m > units) {
                if (!eof) {
                    needMore = true;
                    ms = std::max(pos, units >= m ? units - m + 1 : 0);
                }
                return false;
            }
        }
        if (FileOff(at) >= limit && columnStart < 0)
            return false;
        bool more = false;
        if (Accept(at, at + m, more)) {
            ms = at;
            me = at + m;
            return true;
        }
        if (more) {
            needMore = true;
            ms = at;
            return false;
        }
        pos = rescan ? at + 1 : at + std::max<size_t>(1, m - 1);
    }
}

bool ReplaceRun::FindRegex(size_t from, size_t& ms, size_t& me, bool& needMore)
{
    needMore = false;
    RegexElement* elements = o.elements.get();
    const bool lineStart = elements[0].kind == RE_LINE_START;
    for (size_t s = from; s < units; ++s) {
        if (FileOff(s) >= limit && columnStart < 0)
            return false;
        int32_t element = 0;
        int32_t position = 0;
        if (lineStart) {
            const uint32_t before = s > 0 ? Unit(s - 1) : prevUnit;
            const bool atStart = FileOff(s) == 0 || IsTerminator(before);
            if (!atStart)
                continue;
            element = 1;
            position = 1;
        }
        zvRegex::ResetGroups(o.matchState, elements, o.elementCount, false);
        size_t i = s;
        bool complete = false;
        bool matched = elements[element].kind == RE_END;
        while (!matched) {
            if (i >= units) {
                if (!eof) {
                    needMore = true;
                    ms = s;
                    return false;
                }
                // at the end of the data: an end-of-line or a final repeat
                // completes what has been taken
                const int32_t k = elements[element].kind;
                if (k == RE_LINE_END || (k == RE_END))
                    matched = true;
                else if (i > s && (elements[element].kind == RE_PLUS || elements[element].kind == RE_STAR)
                         && elements[element + 1].kind == RE_END)
                    matched = true;
                break;
            }
            if (int64_t(i - s) > kMaxAttempt)
                break;
            if (columnStart >= 0 && !inBlock[i])
                break;
            const uint32_t u = Folded(i);
            const int r = zvRegex::Match(u, element, position, complete, o.matchState);
            if (r == 0)
                break;
            ++i;
            if (complete || elements[element].kind == RE_END) {
                matched = true;
                if (complete)
                    --i;
            }
        }
        if (!matched)
            continue;
        bool more = false;
        if (Accept(s, i, more)) {
            ms = s;
            me = i;
            return true;
        }
        if (more) {
            needMore = true;
            ms = s;
            return false;
        }
    }
    if (!eof) {
        needMore = true;
        ms = units;
    }
    return false;
}

bool ReplaceRun::Emit(int64_t upTo)
{
    if (upTo <= copyFrom)
        return true;
    const size_t a = size_t(copyFrom - winStart);
    const size_t b = size_t(upTo - winStart);
    if (!spill.Append(raw.data() + a, b - a)) {
        failed = true;
        return false;
    }
    copyFrom = upTo;
    return true;
}

// Builds the replacement of [ms, me) into outBytes (and outWide).
bool ReplaceRun::Replacement(size_t ms, size_t me)
{
    const size_t len = me - ms;
    if (regex) {
        if (decoded) {
            size_t capacity = std::max<size_t>(8192, len + 8192);
            outWide.resize(capacity);
            size_t n = ExpandReplacement(wide.data() + ms, len, outWide.data(), capacity, true, o);
            outWide.resize(std::min(n, capacity));
        } else {
            size_t capacity = std::max<size_t>(8192, len + 8192);
            outBytes.resize(capacity);
            size_t n = ExpandReplacement(raw.data() + ms, len, outBytes.data(), capacity, false, o);
            outBytes.resize(std::min(n, capacity));
            return true;
        }
    } else if (decoded) {
        outWide = replaceWide;
    } else {
        outBytes.assign(replaceBytes.begin(), replaceBytes.end());
    }
    // preserve case: an all-lower or all-upper match gives the replacement that case
    if (o.HasFlag(FindFlags::PreserveCase) && !hexMode) {
        bool lower = false, upper = false;
        for (size_t i = ms; i < me; ++i) {
            const uint32_t u = Unit(i);
            if (decoded ? u_islower(UChar32(u)) : (u >= 'a' && u <= 'z'))
                lower = true;
            if (decoded ? u_isupper(UChar32(u)) : (u >= 'A' && u <= 'Z'))
                upper = true;
        }
        if (lower != upper) {
            if (decoded) {
                for (wchar_t& c : outWide)
                    c = wchar_t(upper ? u_toupper(UChar32(c)) : u_tolower(UChar32(c)));
            } else {
                for (char& c : outBytes) {
                    if (upper && c >= 'a' && c <= 'z')
                        c = char(c - 32);
                    else if (lower && c >= 'A' && c <= 'Z')
                        c = char(c + 32);
                }
            }
        } else if (!decoded) {
            // nothing to change
        }
    }
    if (decoded) {
        outBytes.clear();
        if (!outWide.empty()) {
            int64_t consumed = 0;
            uint64_t written = 0;
            if (!ConvertWholeBufferEncoding(kind, outWide, outBytes, &consumed, &written, nullptr))
                return false;
        }
    }
    return true;
}

uint32_t ReplaceRun::ReadUnitBefore(int64_t offset)
{
    const int width = (kind == 5 || kind == 6) ? 2 : (kind == 7 || kind == 8) ? 4 : 1;
    if (offset - width < std::max<int64_t>(0, 0))
        return kNoUnit;
    unsigned char b[4] = {0, 0, 0, 0};
    const wxFileOffset saved = f.Handle().Tell();
    uint32_t u = kNoUnit;
    if (f.Handle().Seek(offset - width) == offset - width && f.Read(b, size_t(width)) == width) {
        switch (kind) {
        case 5: u = b[0] | (b[1] << 8); break;
        case 6: u = (b[0] << 8) | b[1]; break;
        case 7: u = b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24); break;
        case 8: u = (uint32_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3]; break;
        default: u = b[0]; break;
        }
    }
    f.Handle().Seek(saved);
    return u;
}

uint64_t CountTerminators(const uint32_t* begin, const uint32_t* end)
{
    uint64_t n = 0;
    for (const uint32_t* p = begin; p < end; ++p) {
        if (*p == '\n')
            ++n;
        else if (*p == '\r' && !(p + 1 < end && p[1] == '\n'))
            ++n;
    }
    return n;
}

bool ReplaceRun::Record(size_t ms, size_t me)
{
    CountLinesTo(me);
    LCIEditRecord rec;
    const zvDocument* doc = view != nullptr ? dynamic_cast<zvDocument*>(view->GetDocument()) : nullptr;
    const int64_t bom = doc != nullptr ? doc->GetBOMSize() : 0;
    uint32_t before = ms > 0 ? Unit(ms - 1) : prevUnit;
    if (ms == 0 && before == kNoUnit && FileOff(0) > bom)
        before = ReadUnitBefore(FileOff(0));
    const uint32_t after = me < units ? Unit(me) : kNoUnit;
    rec.atLineStart = FileOff(ms) <= bom || IsTerminator(before);
    rec.atLineEnd = ms < units && IsTerminator(Unit(ms));
    if (me > ms) {
        rec.removalEndsAtLineStart = IsTerminator(Unit(me - 1));
        rec.removalEndsAtLineEnd = IsTerminator(after);
    } else {
        rec.removalEndsAtLineStart = rec.atLineStart;
        rec.removalEndsAtLineEnd = rec.atLineEnd;
    }
    std::vector<uint32_t> removed(me - ms), inserted;
    for (size_t i = ms; i < me; ++i)
        removed[i - ms] = Unit(i);
    if (decoded) {
        inserted.assign(outWide.begin(), outWide.end());
    } else {
        for (char c : outBytes)
            inserted.push_back(uint8_t(c));
    }
    rec.line = int64_t(o.lineCount) + netLines;
    rec.hasRemovedTerminators = 1;
    rec.removedTerminators = CountTerminators(removed.data(), removed.data() + removed.size());
    rec.hasInsertedTerminators = 1;
    rec.insertedTerminators = CountTerminators(inserted.data(), inserted.data() + inserted.size());
    if (highlight && view != nullptr) {
        if (Findable* target = dynamic_cast<Findable*>(view)) {
            const int64_t at = firstChange + spill.Size() - int64_t(outBytes.size());
            target->AddFoundRange(view, at, at + int64_t(outBytes.size()));
        }
    }
    bool ok;
    const int64_t bs = FileOff(ms), be = FileOff(me);
    if (wideRecord) {
        std::vector<wchar_t> r(removed.begin(), removed.end());
        ok = recorder->RecordChange(view, bs, int64_t(r.size()) * 4, int64_t(outWide.size()) * 4,
                                    reinterpret_cast<const char*>(r.data()),
                                    reinterpret_cast<const char*>(outWide.data()), true, &rec);
    } else {
        ok = recorder->RecordChange(view, bs, be - bs, int64_t(outBytes.size()), raw.data() + Off(ms),
                                    outBytes.data(), false, &rec);
    }
    netLines += int64_t(rec.insertedTerminators) - int64_t(rec.removedTerminators);
    return ok;
}

int64_t ReplaceRun::Run(int32_t batchFlags, bool wideRec)
{
    wideRecord = wideRec;
    if (!Setup())
        return 0;
    fileLength = f.GetLength();
    if (fileLength < 0)
        return 0;
    limit = std::min(limit, fileLength);
    if (scopeStart < 0)
        scopeStart = start;
    recording = !convertMode && recorder != nullptr;
    if (view != nullptr)
        o.lineCount = uint64_t(std::max<int64_t>(0, view->GetLineFromOffsetForPane(0, start)));
    int64_t aligned = start;
    if (decoded)
        f.AlignToCharBoundary(&aligned, false);
    winStart = readPos = aligned;
    if (recording)
        recorder->BatchChanges(view, start, true, -1, highlight, 0);

    bool aborted = false;
    if (!Refill(0))
        goto finish;
    for (;;) {
        size_t ms = 0, me = 0;
        bool needMore = false;
        const bool found = regex ? FindRegex(scanFrom, ms, me, needMore) : FindLiteral(scanFrom, ms, me, needMore);
        if (failed)
            break;
        if (found) {
            if (!Replacement(ms, me)) {
                failed = true;
                break;
            }
            const int64_t bs = FileOff(ms), be = FileOff(me);
            if (firstChange < 0) {
                if (!spill.Open(f.GetPath())) {
                    failed = true;
                    break;
                }
                firstChange = copyFrom = bs;
            }
            if (!Emit(bs) || !spill.Append(outBytes.data(), outBytes.size())) {
                failed = true;
                break;
            }
            copyFrom = be;
            if (recording && !Record(ms, me))
                recording = false;
            if (countBefore >= 0 && bs < countBefore)
                ++o.replacedBeforeCount;
            o.matchLength = uint32_t(be - bs);
            ++count;
            if (endPosition != nullptr)
                *endPosition = firstChange + spill.Size();
            scanFrom = me > ms ? me : ms + 1;  // an empty match moves on by one unit
            if (maxCount >= 0 && count >= maxCount)
                break;
            continue;
        }
        if (!needMore || eof)
            break;
        // matches end at the limit; a column block ends with its last line
        if (columnStart < 0 ? winStart + int64_t(covered) > limit : columnDone)
            break;
        // keep the unit where a match may begin (and the rest of the window)
        const size_t keep = std::min(ms, units);
        scanFrom = keep;
        if (!Refill(keep))
            break;
        if (abortable != nullptr && o.HasFlag(FindFlags::PollAbort) && abortable->IsStopRequested()) {
            if ((convertMode || o.HasFlag(FindFlags::AskBeforeAbort)) && abortable->MayAsk()) {
                const wxString text = wxString(L"The file has been loaded.  Do you wish to abort the conversion "
                                               L"to DOS?: \n\nDoing so will leave the file open but the file will "
                                               L"be partially converted from UNIX/MAC to DOS.\n")
                    + f.GetPath();
                if (abortable->MessageBox(text, L"Zavrine", wxYES_NO) == wxNO) {
                    abortable->ClearStop();
                    continue;
                }
            }
            aborted = true;
            break;
        }
    }
    (void)aborted;

finish:
    if (!failed && firstChange >= 0) {
        // the rest of the window up to the last byte taken belongs to the spill
        const int64_t end = copyFrom;
        if (!spill.Flush()) {
            failed = true;
        } else {
            if (touched != nullptr)
                *touched = true;
            const bool big = o.HasFlag(FindFlags::BigTailBlocks);
            if (!f.MoveTail(firstChange, end, spill.Size(), big, touched) || !spill.CopyTo(f, firstChange)) {
                failed = true;
                // the file no longer matches the history
                if (recorder != nullptr && !convertMode)
                    recorder->DiscardBatch(true);
                ZV_LOG_ALWAYS << "Replace in " << f.GetPath() << " failed while writing" << std::endl;
                return -1;
            }
        }
    }
    if (failed) {
        if (recorder != nullptr && !convertMode)
            recorder->DiscardBatch(false);
        ZV_LOG_ALWAYS << "Replace in " << f.GetPath() << " stopped; the file is unchanged" << std::endl;
        return -1;
    }
    if (recorder != nullptr && !convertMode)
        recorder->BatchChanges(view, wideRecord ? start : readPos, false, -1, highlight, batchFlags);
    if (maxCount >= 0 && count < maxCount)
        return -1;
    return count;
}

} // namespace

int64_t zvFile::Replace(zvView* view, int64_t start, int64_t end, int64_t maxCount, int32_t convertMode, bool pairMode,
                        int64_t fixedLength, int64_t columnStart, int64_t columnEnd,
                        const std::vector<int64_t>& tabStops, int64_t* endPosition, int32_t rescan,
                        FindOptions& options, Undoable* recorder, bool highlightReplaced, bool* touched,
                        Abortable* abortable, int64_t scopeStart, int32_t batchFlags, int64_t countBefore)
{
    if (options.hex == 0 && IsWideKind(m_encoding)) {
        options.SetFlag(FindFlags::Unicode, true);
        return ReplaceWide(view, start, end, maxCount, convertMode, pairMode, fixedLength, columnStart, columnEnd,
                           tabStops, endPosition, rescan, options, recorder, highlightReplaced, touched, abortable,
                           scopeStart, batchFlags, countBefore);
    }
    options.SetFlag(FindFlags::Unicode, false);
    return ReplaceNarrow(view, start, end, maxCount, convertMode, pairMode, fixedLength, columnStart, columnEnd,
                         tabStops, endPosition, rescan, options, recorder, highlightReplaced, touched, abortable,
                         scopeStart, batchFlags, countBefore);
}

int64_t zvFile::ReplaceAll(zvView* view, int64_t start, int64_t end, int64_t maxCount, int32_t convertMode,
                           bool pairMode, int64_t* endPosition, int32_t rescan, FindOptions& options,
                           Undoable* recorder, bool highlightReplaced, bool* touched, Abortable* abortable,
                           int32_t batchFlags, int64_t countBefore)
{
    static const std::vector<int64_t> noTabs;
    return Replace(view, start, end, maxCount, convertMode, pairMode, -1, -1, -1, noTabs, endPosition, rescan,
                   options, recorder, highlightReplaced, touched, abortable, -1, batchFlags, countBefore);
}

static int64_t RunReplace(zvFile& file, bool decoded, bool wideRecord, zvView* view, int64_t start, int64_t end,
                          int64_t maxCount, int32_t convertMode, int64_t columnStart, int64_t columnEnd,
                          const std::vector<int64_t>& tabStops, int64_t* endPosition, int32_t rescan,
                          FindOptions& options, Undoable* recorder, bool highlightReplaced, bool* touched,
                          Abortable* abortable, int64_t scopeStart, int32_t batchFlags, int64_t countBefore)
{
    if (start < 0)
        start = 0;
    if (start >= end)
        return maxCount >= 0 ? -1 : 0;
    // A large run freed window and spill buffers of megabytes that the
    // allocator would otherwise keep: they go back to the system at the end.
    bool large = false;
    const int64_t result = [&]() -> int64_t {
    ReplaceRun run(file, options, decoded);
    run.view = view;
    run.start = start;
    run.limit = end;
    run.maxCount = maxCount;
    run.convertMode = convertMode != 0;
    run.rescan = rescan != 0;
    run.columnStart = columnStart;
    run.columnEnd = columnEnd;
    run.tabStops = &tabStops;
    run.endPosition = endPosition;
    run.recorder = recorder;
    run.highlight = highlightReplaced;
    run.touched = touched;
    run.abortable = abortable;
    run.scopeStart = scopeStart;
    run.countBefore = countBefore;
    try {
        const int64_t n = run.Run(batchFlags, wideRecord);
        large = std::min(end, file.GetLength()) - start >= (int64_t(64) << 20);
        return n;
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << e.what() << std::endl;
        if (recorder != nullptr && convertMode == 0)
            recorder->DiscardBatch(false);
        return -1;
    }
    }();
    if (large)
        ::malloc_trim(0);
    return result;
}

int64_t zvFile::ReplaceWide(zvView* view, int64_t start, int64_t end, int64_t maxCount, int32_t convertMode,
                            bool /*pairMode*/, int64_t /*fixedLength*/, int64_t columnStart, int64_t columnEnd,
                            const std::vector<int64_t>& tabStops, int64_t* endPosition, int32_t rescan,
                            FindOptions& options, Undoable* recorder, bool highlightReplaced, bool* touched,
                            Abortable* abortable, int64_t scopeStart, int32_t batchFlags, int64_t countBefore)
{
    return RunReplace(*this, true, true, view, start, end, maxCount, convertMode, columnStart, columnEnd, tabStops,
                      endPosition, rescan, options, recorder, highlightReplaced, touched, abortable, scopeStart,
                      batchFlags, countBefore);
}

int64_t zvFile::ReplaceNarrow(zvView* view, int64_t start, int64_t end, int64_t maxCount, int32_t convertMode,
                              bool /*pairMode*/, int64_t /*fixedLength*/, int64_t columnStart, int64_t columnEnd,
                              const std::vector<int64_t>& tabStops, int64_t* endPosition, int32_t rescan,
                              FindOptions& options, Undoable* recorder, bool highlightReplaced, bool* touched,
                              Abortable* abortable, int64_t scopeStart, int32_t batchFlags, int64_t countBefore)
{
    // Case-insensitive searches for non-ASCII text need the characters: ASCII
    // folding of bytes would miss them or match inside other characters.
    bool decoded = false;
    if (options.hex == 0 && !options.HasFlag(FindFlags::MatchCase) && !options.HasFlag(FindFlags::RegExp)) {
        for (wchar_t c : options.GetFindString())
            if (uint32_t(c) > 127)
                decoded = true;
    }
    return RunReplace(*this, decoded, false, view, start, end, maxCount, convertMode, columnStart, columnEnd,
                      tabStops, endPosition, rescan, options, recorder, highlightReplaced, touched, abortable,
                      scopeStart, batchFlags, countBefore);
}

// ---- the document's replace ------------------------------------------------------

int64_t zvDocument::ReplaceInFile(zvView* view, int64_t start, int64_t end, int64_t maxCount, int32_t convertMode,
                                  bool pairMode, int64_t fixedLength, int64_t columnStart, int64_t columnEnd,
                                  const std::vector<int64_t>& tabStops, int64_t* endPosition, int32_t rescan,
                                  FindOptions& options, bool highlightReplaced, bool* touched, Abortable* abortable,
                                  int64_t scopeStart)
{
    // the panes' pending edits belong in the file before it is rewritten
    if (!WritePendingPaneEdits())
        return -1;
    return m_file.Replace(view, start, end, maxCount, convertMode, pairMode, fixedLength, columnStart, columnEnd,
                          tabStops, endPosition, rescan, options, this, highlightReplaced, touched, abortable,
                          scopeStart, 0, -1);
}

int64_t zvDocument::ReplaceAllInFile(zvView* view, int64_t start, int64_t end, int64_t maxCount,
                                     int32_t convertMode, bool pairMode, int64_t* endPosition, int32_t rescan,
                                     FindOptions& options, bool highlightReplaced, bool* touched,
                                     Abortable* abortable, int32_t batchFlags, int64_t countBefore)
{
    if (!WritePendingPaneEdits())
        return -1;
    return m_file.ReplaceAll(view, start, end, maxCount, convertMode, pairMode, endPosition, rescan, options, this,
                             highlightReplaced, touched, abortable, batchFlags, countBefore);
}
