// Streaming rewrite of a range of the working file.
//
// Conversions of large ranges (tabs and spaces, case, hard returns, indents,
// comments, encodings) hand their rules to one driver as a zvTextConversion.
// The driver reads the range once in blocks of about a megabyte of decoded
// characters and lets the conversion consume them through zvTextEdits: spans
// kept as they are and spans replaced by new text. Kept spans are copied as
// the file's own bytes (nothing unchanged is re-encoded); the rewritten text
// from the first change on goes to an unnamed spill file, and at the end the
// working file gets one tail move and one sequential copy. Every change is
// recorded in one undo batch (spilled to disk when large), so that one undo
// step restores the range. The cost is linear in the range's size and the
// memory flat, whatever the number of changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

class zvView;

// What a conversion does with the characters handed to it, in order.
class zvTextEdits {
public:
    virtual ~zvTextEdits() = default;
    // The next `count` source characters stay as they are.
    virtual bool Keep(size_t count) = 0;
    // The next `count` source characters (none: an insertion) become `text`.
    virtual bool Replace(size_t count, const wchar_t* text, size_t length) = 0;
    // Number of source characters consumed so far in this call.
    virtual size_t Consumed() const = 0;
};

// The rules of one conversion.
class zvTextConversion {
public:
    virtual ~zvTextConversion() = default;
    // text[0, count) starts at the first source character not yet consumed
    // (`line` is its document line); `atEnd`: the text runs to the range's
    // end. Consumes a prefix of it through `edits` and returns; consuming
    // nothing asks for more text. With `mustConsume` (the window reached its
    // greatest size, or atEnd) at least one character must be consumed, so
    // that a line longer than any window still advances: the conversion
    // copies or breaks it by its own rule. False stops the run; what was
    // consumed, also in this call, is kept.
    virtual bool Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                         zvTextEdits& edits) = 0;
};

struct zvRewriteResult {
    int64_t changes = 0;      // Replace calls that changed something
    int64_t newEnd = -1;      // the range's end after the run
    int64_t byteDelta = 0;    // bytes added to the file
    int64_t lineDelta = 0;    // lines added to the file
    int64_t mappedOffset = -1;  // where the offset asked to follow now is
    bool failed = false;      // a read, write or record failed
    bool stopped = false;     // the conversion returned false
    bool fileTouched = false; // bytes of the working file moved
    wxString error;           // what failed, for the user
};

struct zvRewriteOptions {
    // An offset (for instance the caret) to follow through the changes;
    // -1 for none. An offset inside a replaced span goes to its start.
    int64_t follow = -1;
    // Greatest window of decoded characters handed to the conversion; tests
    // lower it to see lines cross windows.
    size_t maxWindow = size_t(16) << 20;
    // Characters read per block.
    size_t block = size_t(1) << 20;
    // The undo batch's flags (UNDO_FLAG_*), and its caret.
    int32_t batchFlags = 0;
    int64_t caret = -1;
};
