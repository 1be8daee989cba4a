// Undo and redo steps: walking the entry buffer from the current position
// and giving each entry's change back through the view, or straight to the
// working file when the document has no view.
#include "zvDoc.h"

#include <fcntl.h>
#include <unistd.h>

#include <wx/intl.h>

#include <cerrno>
#include <cstring>

#include "common/Log.h"
#include "util/zvConverter.h"
#include "zvTextCtrl.h"

namespace {
constexpr int64_t kHeader = int64_t(sizeof(UndoEntryHeader));
}

struct zvDocument::UndoStepState {
    struct Record {
        int64_t start = 0;
        int64_t end = 0;
        int64_t change = 0;
    };
    int64_t depth = 0;
    bool more = false;
    int64_t result = -1;
    bool multi = false;
    std::vector<Record> records;
    int32_t lastCaret = 0;
    Record spare;
    bool noMoreRecords = false;

    Record& Pick(int32_t caret)
    {
        if (caret != lastCaret && !noMoreRecords) {
            try {
                Record r = spare;
                r.change = 0;
                records.push_back(r);
            } catch (const std::bad_alloc& e) {
                LogStream("zvUndo", __LINE__, true) << e.what() << std::endl;
                records.clear();
                noMoreRecords = true;
            }
            lastCaret = caret;
        }
        return records.empty() ? spare : records.back();
    }
};

void zvDocument::WriteAllPendingPaneEdits() { WritePendingPaneEdits(zvViewPane()); }

int64_t zvDocument::UndoOffsetAfter(zvView* view, int64_t start, const uint32_t* text, int64_t count)
{
    if (view)
        return view->OffsetAfterText(start, reinterpret_cast<const wchar_t*>(text), count);
    if (count <= 0)
        return start;
    const std::vector<wchar_t> wide(reinterpret_cast<const wchar_t*>(text),
                                    reinterpret_cast<const wchar_t*>(text) + count);
    const int64_t bytes = GetEncodedByteCount(m_encoding, wide, size_t(count));
    return bytes < 0 ? start : start + bytes;
}

bool zvDocument::ApplyStoredReplacement(zvView* view, const uint32_t* text, int64_t length, bool hex, int32_t caret,
                                        int64_t from, int64_t to, bool multiCaret, int64_t* change)
{
    *change = 0;
    if (view) {
        const int64_t before = view->GetDocumentLength();
        const zvViewPane active = view->GetActivePaneRef();
        const wchar_t* wide = reinterpret_cast<const wchar_t*>(text);
        if (!hex && view->IsRangeInLoadedText(from, to) &&
            view->GetLoadedCharCount() + length <= 2 * view->GetActivePaneData().nominalSize) {
            const int64_t lineDelta = view->UpdateLinesForReplace(from, to, wide, length);
            if (zvTextCtrl* ctrl = view->GetActiveTextCtrl())
                ctrl->ReplaceText(view->OffsetToCharIndex(from), view->OffsetToCharIndex(to), wide, length);
            view->UpdateCaretStatus();
            if (!multiCaret)
                view->ScrollToPosition(view->GetCaretPosition(0), 5, 0);
            *change = view->GetDocumentLength() - before;
            view->NotifyTextChanged(from, *change, caret);
            AdjustOtherPanes(active.view, active.pane, from, to, *change, lineDelta);
            return true;
        }
        // The view reports its own write failures.
        if (!view->WriteRange(from, to, text, length))
            return false;
        *change = view->GetDocumentLength() - before;
        view->NotifyTextChanged(from, *change, caret);
        AdjustOtherPanes(active.view, active.pane, from, to, *change, 0);
        return true;
    }

    // No view: the change goes straight into the working file.
    std::vector<char> bytes;
    try {
        if (hex) {
            const char* b = reinterpret_cast<const char*>(text);
            bytes.assign(b, b + length);
        } else if (length > 0) {
            const std::vector<wchar_t> wide(reinterpret_cast<const wchar_t*>(text),
                                            reinterpret_cast<const wchar_t*>(text) + length);
            int64_t consumed = 0;
            uint64_t written = 0;
            if (!ConvertBufferEncoding(m_encoding, wide, size_t(length), bytes, &consumed, &written, nullptr)) {
                ShowError(_("The text cannot be written in the document's encoding."), true);
                return false;
            }
        }
    } catch (const std::bad_alloc& e) {
        UndoMemoryFailure(__LINE__, e.what());
        return false;
    }
    errno = 0;
    if (!ReplaceBytes(&bytes, int64_t(bytes.size()), from, to)) {
        const int err = errno;
        ShowError(wxString::Format(_("The change could not be written to the working file: %s"),
                                   wxString(err ? std::strerror(err) : "write failed")),
                  true);
        return false;
    }
    *change = int64_t(bytes.size()) - (to - from);
    return true;
}

// Puts the bytes of a spill file in place of [from, to) of the working file.
bool zvDocument::ReplaceFromSpill(zvView* view, uint64_t id, int64_t bytes, int64_t from, int64_t to,
                                  int64_t* change)
{
    *change = 0;
    if (view && !WritePendingPaneEdits(zvViewPane()))
        return false;
    const std::string path = m_undo.spillFiles.PathOf(id);
    const int in = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int err = 0;
    bool ok = in >= 0;
    if (!ok)
        err = errno;
    if (ok && !MoveTail(from, to, bytes)) {
        ok = false;
        err = errno;
    }
    if (ok) {
        std::vector<char> buffer;
        try {
            buffer.resize(size_t(std::min<int64_t>(bytes, 4 << 20)));
        } catch (const std::bad_alloc& e) {
            ::close(in);
            UndoMemoryFailure(__LINE__, e.what());
            return false;
        }
        const int out = m_file.Handle().fd();
        for (int64_t done = 0; ok && done < bytes;) {
            const ssize_t got = ::pread(in, buffer.data(), size_t(std::min<int64_t>(bytes - done, buffer.size())),
                                        off_t(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ok = false;
                err = got < 0 ? errno : EIO;
                break;
            }
            for (ssize_t w = 0; w < got;) {
                const ssize_t n = ::pwrite(out, buffer.data() + w, size_t(got - w), off_t(from + done + w));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    ok = false;
                    err = n < 0 ? errno : EIO;
                    break;
                }
                w += n;
            }
            done += got;
        }
        m_file.DropLengthCache();
    }
    if (in >= 0)
        ::close(in);
    if (!ok) {
        ShowError(wxString::Format(_("The change could not be written to the working file: %s"),
                                   wxString(err ? std::strerror(err) : "write failed")),
                  true);
        return false;
    }
    *change = bytes - (to - from);
    if (view) {
        view->NotifyTextChanged(from, *change, 0);
        AdjustOtherPanes(nullptr, 0, from, to, *change, 0);
    }
    return true;
}

void zvDocument::RestoreUndoModes(zvView* view, const UndoEntryHeader& e)
{
    if (!view)
        return;
    view->SetActivePaneHexMode(e.hexMode != 0);
    if (!e.hexMode)
        view->SetActivePaneColumnMode(e.columnMode != 0, e.columnModeState, false);
}

// Applies one entry in either direction; false when a failure ended the step.
bool zvDocument::StepEntry(zvView* view, bool undo, int64_t start, const UndoEntryHeader& e, UndoStepState& st)
{
    UndoHistory& h = m_undo;
    switch (e.type) {
    case UNDO_BATCH: {
        RestoreUndoModes(view, e);
        const int64_t words = e.insertedSize;
        if (words <= 0)
            return true;
        const int64_t at = undo ? h.insertedTop - words - 1 : h.insertedTop;
        if (at < 0 || at + words > int64_t(h.insertedTexts.size()))
            return false;
        bool failed = false;
        const bool spilled = (e.flags & UNDO_FLAG_BATCH_SPILLED) && words * 4 == int64_t(sizeof(UndoBatchSpillRef));
        st.result = ApplyBatch(view, undo, reinterpret_cast<const uint8_t*>(h.insertedTexts.data() + at),
                               spilled ? kUndoBatchSpillRefBytes : words * 4, e.position, &failed);
        if (failed)
            return false;
        if (e.flags & UNDO_FLAG_WHOLE_DOCUMENT) {
            WritePendingPaneEdits(zvViewPane());
            RedetectLineTerminator();
            SetViewsOption(false);
            SetViewsOption(true);
            UpdateAllViews(nullptr, nullptr);
        }
        if (view) {
            view->SetSelection(st.result, st.result, 1, 1, 0, 1, 1);
            view->ScrollToPosition(st.result, 4, 1, 1, 0);
        }
        h.insertedTop += undo ? -(words + 1) : words + 1;
        return true;
    }
    case UNDO_TYPED_CHAR: {
        if (!e.hexMode)
            return true;
        const int64_t size = e.removedSize;
        const uint8_t* record = nullptr;
        if (size > 0) {
            if (undo)
                h.removedTop -= size + 1;
            record = reinterpret_cast<const uint8_t*>(h.removedTexts.data() + h.removedTop);
            if (!undo)
                h.removedTop += size + 1;
        }
        st.result = e.position;
        if (view) {
            view->SetActivePaneHexMode(true);
            // The record holds the hex caret state before the edit, then the
            // one after it; each starts with its character-column flag.
            const int64_t half = size / 2;
            const uint8_t* state = record ? (undo ? record : record + half) : nullptr;
            view->SetActivePaneHexTextSide(state && state[0] != 0);
            view->SetSelection(st.result, st.result, 1, 1, 0, 1, 1);
            if (!view->IsOffsetInLoadedText(st.result))
                view->ScrollToPosition(st.result, 3, 0);
            if (state)
                view->RestoreHexEdit(state, half);
        }
        return true;
    }
    case UNDO_REPLACE: {
        RestoreUndoModes(view, e);
        const uint32_t* removed = nullptr;
        const uint32_t* inserted = nullptr;
        if (e.removedSize > 0) {
            if (undo)
                h.removedTop -= int64_t(e.removedSize) + 1;
            removed = h.removedTexts.data() + h.removedTop;
            if (!undo)
                h.removedTop += int64_t(e.removedSize) + 1;
        }
        if (e.insertedSize > 0) {
            if (undo)
                h.insertedTop -= int64_t(e.insertedSize) + 1;
            inserted = h.insertedTexts.data() + h.insertedTop;
            if (!undo)
                h.insertedTop += int64_t(e.insertedSize) + 1;
        }
        const int64_t pos = e.position;
        st.result = pos;
        int64_t change = 0;
        if (e.hexMode && (e.flags & UNDO_FLAG_REMOVED_SPILLED) && removed) {
            // The removed bytes lie in a spill file.
            const uint64_t spillId = uint64_t(removed[0]) | uint64_t(removed[1]) << 32;
            const int64_t spillBytes = int64_t(uint64_t(removed[2]) | uint64_t(removed[3]) << 32);
            const int64_t insertedCount = inserted ? int64_t(inserted[0]) : 0;
            bool ok;
            if (undo) {
                ok = ReplaceFromSpill(view, spillId, spillBytes, pos, pos + insertedCount, &change);
                if (ok && view) {
                    // The pane's bytes and the line index describe the old file.
                    view->SetSelection(pos, pos, 1, 1, 0, 1, 1);
                    view->ScrollToPosition(pos, 4, 1, 1);
                }
            } else {
                ok = ApplyStoredReplacement(view, inserted ? inserted + 1 : nullptr, insertedCount, true, e.caret, pos,
                                            pos + spillBytes, false, &change);
            }
            if (!ok)
                return false;
            if (view)
                view->SetActivePaneHexTextSide(e.hexCharColumn != 0);
            return true;
        }
        if (e.hexMode) {
            uint32_t removedCount = removed ? removed[0] : 0;
            uint32_t insertedCount = inserted ? inserted[0] : 0;
            const uint32_t* put = undo ? removed : inserted;
            const int64_t putCount = undo ? removedCount : insertedCount;
            const int64_t to = pos + (undo ? insertedCount : removedCount);
            if (!ApplyStoredReplacement(view, put ? put + 1 : nullptr, putCount, true, e.caret, pos, to, false,
                                        &change))
                return false;
            if (view)
                view->SetActivePaneHexTextSide(e.hexCharColumn != 0);
            return true;
        }
        if (!st.multi && (e.flags & UNDO_FLAG_MULTI_CARET)) {
            if (view)
                view->BeginUpdate(false);
            st.multi = true;
        }
        const bool spilled = (e.flags & UNDO_FLAG_REMOVED_SPILLED) && removed;
        const uint64_t spillId = spilled ? (uint64_t(removed[0]) | uint64_t(removed[1]) << 32) : 0;
        const int64_t spillBytes = spilled ? int64_t(uint64_t(removed[2]) | uint64_t(removed[3]) << 32) : 0;
        bool ok;
        if (undo) {
            const int64_t to = inserted ? UndoOffsetAfter(view, pos, inserted, e.insertedSize) : pos;
            if (spilled)
                ok = ReplaceFromSpill(view, spillId, spillBytes, pos, to, &change);
            else
                ok = ApplyStoredReplacement(view, removed, removed ? e.removedSize : 0, false, e.caret, pos, to,
                                            st.multi, &change);
        } else {
            const int64_t to = !removed ? pos
                               : spilled ? pos + spillBytes
                                         : UndoOffsetAfter(view, pos, removed, e.removedSize);
            ok = ApplyStoredReplacement(view, inserted, inserted ? e.insertedSize : 0, false, e.caret, pos, to,
                                        st.multi, &change);
        }
        if (!ok)
            return false;
        if (undo && !st.multi) {
            if (e.restoreSelection) {
                st.result = e.forward ? e.selectionEnd : pos;
                if (view) {
                    view->SetSelection(pos, e.selectionEnd, e.forward, 0, 0, 1, 1);
                    view->ScrollToPosition(st.result, 3, 0);
                }
            } else if (view && !view->IsInsertMode()) {
                view->SetSelection(pos, pos, 1, 1, 0, 1, 1);
            }
        } else if (st.multi) {
            UndoStepState::Record& r = st.Pick(e.caret);
            if (!undo) {
                r.start = r.end = view ? view->GetSelectionEnd(0) : pos;
            } else {
                if (e.restoreSelection) {
                    r.start = pos;
                    r.end = e.selectionEnd;
                } else if (view && view->IsInsertMode()) {
                    r.start = r.end = view->GetSelectionEnd(0);
                } else {
                    r.start = r.end = pos;
                }
                r.change += change;
            }
        }
        return true;
    }
    case UNDO_SELECTION: {
        RestoreUndoModes(view, e);
        st.result = e.position;
        if (view && e.length >= kHeader + int64_t(sizeof(UndoSelectionRecord))) {
            UndoSelectionRecord record;
            std::memcpy(&record, h.undoBuffer.data() + start + kHeader, sizeof record);
            if (!view->IsOffsetInLoadedText(st.result))
                view->ScrollToPosition(st.result, 3, 0);
            if (record.blockReplacement)
                view->OnTextReplaced(record.offset1, record.offset2, record.value1, record.value2, false, true);
            else
                view->SetSelection(record.start, record.end, record.forward, 0, 0, 1, 1);
        }
        return true;
    }
    case UNDO_GROUP_OPEN:
    case UNDO_GROUP_CLOSE: {
        // Reached here only as the end of a group (open in undo, close in redo).
        const int64_t old = st.depth;
        st.depth = std::max<int64_t>(0, st.depth - 1);
        st.more = old > 1;
        return true;
    }
    default:
        return true;
    }
}

void zvDocument::FinishMultiCaret(zvView* view, bool undo, UndoStepState& st)
{
    if (!st.multi)
        return;
    auto& r = st.records;
    if (r.size() <= 1) {
        const UndoStepState::Record& one = r.empty() ? st.spare : r[0];
        if (view)
            view->SetSelection(one.start, one.end, 1, 0, 0, 1, 1);
        st.result = one.end;
    } else if (undo) {
        int64_t sum = 0;
        for (size_t i = r.size(); i-- > 0;) {
            r[i].start += sum;
            r[i].end += sum;
            sum += r[i].change;
        }
        if (view) {
            view->SetSelection(r[0].start, r[0].end, 1, 1, 0, 1, 1);
            for (size_t i = 1; i < r.size(); ++i)
                view->SetSelectionInLoadedText(r[i].start, r[i].end, i + 1 == r.size());
        }
        st.result = r.back().end;
    } else {
        if (view) {
            view->SetSelection(r[1].start, r[1].end, 1, 1, 0, 1, 1);
            for (size_t i = 2; i < r.size(); ++i)
                view->SetSelectionInLoadedText(r[i].start, r[i].end, false);
            view->SetSelectionInLoadedText(r[0].start, r[0].end, true);
        }
        st.result = r[0].end;
    }
    if (view)
        view->EndUpdate();
}

namespace {
void PrepareStep(zvView* view)
{
    if (!view)
        return;
    zvTextCtrl* ctrl = view->GetActiveTextCtrl();
    if (!(ctrl && ctrl->HasHighlightAllPattern()))
        view->UpdateFoundHighlights(false);
    view->RemoveExtraCarets();
}
} // namespace

int64_t zvDocument::Undo(wxView* view)
{
    zvView* v = dynamic_cast<zvView*>(view);
    PrepareStep(v);
    UndoHistory& h = m_undo;
    if (h.undoPosition <= 0)
        return -1;
    UndoStepState st;
    for (;;) {
        const int64_t p = h.undoPosition;
        const int32_t back = ReadUndoBackLink(p);
        if (back <= 0 || back > p)
            break;
        const int64_t start = p - back;
        const UndoEntryHeader e = ReadUndoHeader(start);
        if (e.ownsLineChange && h.lineChangeTop > 0) {
            --h.lineChangeTop;
            LCIDocument::Undo(h.lineChangeItems[size_t(h.lineChangeTop)], e.saveGeneration);
        }
        if (e.type == UNDO_GROUP_CLOSE) {
            h.undoPosition = start;
            if (start == 0)
                break;
            ++st.depth;
            st.more = true;
            continue;
        }
        if (!StepEntry(v, true, start, e, st))
            break;
        h.undoPosition = start;
        if (h.undoPosition == 0 || !st.more)
            break;
    }
    FinishMultiCaret(v, true, st);
    return st.result;
}

int64_t zvDocument::Redo(wxView* view)
{
    zvView* v = dynamic_cast<zvView*>(view);
    PrepareStep(v);
    UndoHistory& h = m_undo;
    if (h.undoPosition >= h.undoEnd)
        return -1;
    UndoStepState st;
    for (;;) {
        const int64_t start = h.undoPosition;
        const UndoEntryHeader e = ReadUndoHeader(start);
        if (e.length <= 0 || start + e.length > h.undoEnd)
            break;
        if (e.ownsLineChange && h.lineChangeTop < int64_t(h.lineChangeItems.size())) {
            LCIDocument::Redo(h.lineChangeItems[size_t(h.lineChangeTop)], e.saveGeneration);
            ++h.lineChangeTop;
        }
        if (e.type == UNDO_GROUP_OPEN) {
            h.undoPosition = start + e.length;
            if (h.undoPosition == h.undoEnd)
                break;
            ++st.depth;
            st.more = true;
            continue;
        }
        if (!StepEntry(v, false, start, e, st))
            break;
        h.undoPosition = start + e.length;
        if (h.undoPosition == h.undoEnd || !st.more)
            break;
    }
    FinishMultiCaret(v, false, st);
    return st.result;
}
