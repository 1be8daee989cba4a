// The lines of a document in order, as UTF-32 text, for the fold
// computation: from a pane's loaded text where a pane of the request has the
// stretch loaded (unsaved edits are folded as shown), else from the working
// file, read in blocks and decoded once.
#pragma once

#include <cstdint>
#include <vector>

#include "DocView/zvCodeFoldingThread.h"

class zvFile;

class FoldLineSource {
public:
    FoldLineSource(const FoldRequest& request, zvAbortable* abort);

    // The next line with its terminator(s), at most kMaxLineChars characters,
    // followed in memory by two NULs the length leaves out. False: stop
    // without a result (abort, changed file, failed read or conversion).
    bool NextLine(zvFile& file, wchar_t*& line, int64_t& length);
    // No pane text pending and the whole file read and handed out.
    bool IsAtEnd() const;
    bool IsReadingPane() const { return m_ctrl != nullptr; }
    int64_t LinesRead() const { return m_linesRead; }

private:
    // Takes the text lock without blocking for good: gives up when the
    // computation is asked to stop meanwhile (the GUI thread may hold the
    // lock while it waits for this thread).
    bool LockText();
    // Appends the pane's text from `from` (-1: where the last line ended) up
    // to and including the next terminator; whether more text follows.
    bool AppendPaneLine(int64_t from, bool& failed);
    void AppendChars(const wchar_t* text, int64_t count);

    const FoldRequest* m_request;
    zvAbortable* m_abort;
    int64_t m_filePosition;
    std::vector<wchar_t> m_block;
    size_t m_blockNext = 0;
    zvTextCtrl* m_ctrl = nullptr;
    int64_t m_segmentStart = -1;
    int64_t m_segmentEnd = -1;
    int64_t m_paneIndex = 0;        // the pane's next character to read
    bool m_paneEndsLine = false;    // the pane's text ended with a terminator
    int64_t m_lastUsedStart = -1;
    std::vector<wchar_t> m_line;
    int64_t m_linesRead = 0;
};
