// The fold computation's line reader: pane text where a pane of the request
// has it loaded, else blocks of the working file.
#include "DocView/zvFoldLineSource.h"

#include <wx/thread.h>

#include <algorithm>

#include "util/zvCodePages.h"
#include "zvFile.h"
#include "zvTextCtrl.h"

namespace {
constexpr int64_t kBlockBytes = 262144;
} // namespace

FoldLineSource::FoldLineSource(const FoldRequest& request, zvAbortable* abort)
    : m_request(&request), m_abort(abort), m_filePosition(static_cast<int64_t>(request.bomSize))
{
}

bool FoldLineSource::IsAtEnd() const
{
    return m_ctrl == nullptr && m_filePosition >= m_request->fileLength && m_blockNext >= m_block.size();
}

void FoldLineSource::AppendChars(const wchar_t* text, int64_t count)
{
    const int64_t room = zvCodeFoldingThread::kMaxLineChars - static_cast<int64_t>(m_line.size());
    if (room > 0 && count > 0)
        m_line.insert(m_line.end(), text, text + std::min(room, count));
}

bool FoldLineSource::LockText()
{
    // A blocking lock could wait for a GUI thread that itself waits for
    // this thread's acknowledgement; trying keeps the abort check alive.
    while (textCtrlMutex().TryLock() != wxMUTEX_NO_ERROR) {
        if (m_abort && m_abort->IsAborted())
            return false;
        wxMilliSleep(1);
    }
    return true;
}

bool FoldLineSource::AppendPaneLine(int64_t from, bool& failed)
{
    failed = false;
    if (!LockText()) {
        failed = true;
        return false;
    }
    // The loaded text in order, up to and including the next terminator;
    // the rest of an over-long line is passed over.
    const int64_t length = std::min<int64_t>(m_ctrl->m_textLength, static_cast<int64_t>(m_ctrl->m_text.size()));
    int64_t at = from >= 0 ? from : m_paneIndex;
    at = std::max<int64_t>(0, std::min(at, length));
    const wchar_t* text = m_ctrl->m_text.data();
    const wchar_t* end = text + length;
    const wchar_t* hit = std::find(text + at, end, static_cast<wchar_t>(m_request->terminator));
    const int64_t stop = hit != end ? (hit - text) + 1 : length;
    AppendChars(text + at, stop - at);
    m_paneIndex = stop;
    const bool more = hit != end && stop < length;
    textCtrlMutex().Unlock();
    // A terminator at the very end ends this line; the file goes on after
    // the segment with the next one.
    if (hit != end && stop >= length)
        m_paneEndsLine = true;
    return more;
}

bool FoldLineSource::NextLine(zvFile& file, wchar_t*& line, int64_t& length)
{
    m_line.clear();
    const wchar_t terminator = static_cast<wchar_t>(m_request->terminator);
    bool done = false;
    while (!done) {
        if (m_abort && m_abort->IsAborted())
            return false;
        if (m_ctrl) {
            bool failed = false;
            const bool more = AppendPaneLine(-1, failed);
            if (failed)
                return false;
            // The pane's last line goes on in the file after its segment
            // (unless the pane's text ended with a terminator).
            if (!more) {
                m_filePosition = std::max(m_filePosition, m_segmentEnd);
                m_ctrl = nullptr;
                m_segmentStart = m_segmentEnd = -1;
            }
            if (more || m_paneEndsLine) {
                m_paneEndsLine = false;
                break;
            }
        }
        if (m_blockNext < m_block.size()) {
            const wchar_t* begin = m_block.data() + m_blockNext;
            const wchar_t* end = m_block.data() + m_block.size();
            const wchar_t* hit = std::find(begin, end, terminator);
            if (hit != end) {
                AppendChars(begin, hit - begin + 1);
                m_blockNext += static_cast<size_t>(hit - begin + 1);
                break;
            }
            AppendChars(begin, end - begin);
            m_blockNext = m_block.size();
            continue;
        }
        // The pane segment to read next: after the last one used, holding
        // the file position, reaching furthest (the first on ties).
        const FoldPaneSegment* best = nullptr;
        for (const FoldPaneSegment& s : m_request->panes) {
            if (!s.ctrl || s.start <= m_lastUsedStart || s.start > m_filePosition || s.end < m_filePosition)
                continue;
            if (!best || s.end > best->end)
                best = &s;
        }
        if (best) {
            int64_t index = 0;
            if (!LockText())
                return false;
            const bool exact = best->ctrl->ByteOffsetToIndex(static_cast<int32_t>(m_request->encoding), best->start,
                                                             m_filePosition, index);
            textCtrlMutex().Unlock();
            if (!exact)
                return false;
            m_filePosition = best->end;
            m_lastUsedStart = best->start;
            m_ctrl = best->ctrl;
            m_segmentStart = best->start;
            m_segmentEnd = best->end;
            m_paneIndex = index;
            m_paneEndsLine = false;
            bool failed = false;
            const bool more = AppendPaneLine(index, failed);
            if (failed)
                return false;
            if (!more) {
                m_ctrl = nullptr;
                m_segmentStart = m_segmentEnd = -1;
            }
            if (more || m_paneEndsLine) {
                m_paneEndsLine = false;
                break;
            }
            continue;
        }
        if (m_filePosition < m_request->fileLength) {
            const int64_t width = std::max<int64_t>(1, GetEncodingMaxCharSize(static_cast<int32_t>(m_request->encoding)));
            const int64_t size =
                std::min({kBlockBytes, width * 1024000, m_request->fileLength - m_filePosition});
            if (size <= 0)
                return false;
            if (file.Length() != m_request->fileLength)
                return false;
            int64_t start = m_filePosition;
            int64_t end = m_filePosition;
            if (!file.ReadSegment(m_block, size, &start, &end))
                return false;
            m_blockNext = 0;
            if (end > m_filePosition) {
                m_filePosition = end;
                continue;
            }
            // Nothing new could be read: what was gathered is the last line.
            m_block.clear();
            m_filePosition = m_request->fileLength;
        }
        done = true;
    }
    ++m_linesRead;
    length = static_cast<int64_t>(m_line.size());
    m_line.push_back(0);
    m_line.push_back(0);
    line = m_line.data();
    return true;
}
