// The one road of the encoding commands from a range of the document to its
// converted text: a range within the pane's loaded text is converted in
// memory and replaced in one edit; a larger one streams through the working
// file in one pass and one undo batch, never held whole in memory.
#include "zvViewCoding.h"

#include <algorithm>
#include <vector>

#include "common/Log.h"
#include "zvDoc.h"
#include "zvTextRewrite.h"
#include "zvView.h"

namespace {

// Hands the rewrite's windows to a coder: everything but the last character
// of a window is converted (so the coder's end always comes with text), the
// rest with the window that reaches the range's end.
class CoderConversion : public zvTextConversion {
public:
    explicit CoderConversion(zvSelectionCoder& coder) : m_coder(coder) {}
    bool Convert(const wchar_t* text, size_t count, int64_t /*line*/, bool atEnd, bool mustConsume,
                 zvTextEdits& edits) override
    {
        size_t n = count;
        if (!atEnd && n > 0) {
            n = count - 1;
            if (n == 0) {
                if (!mustConsume)
                    return true;
                n = count;
            }
        }
        m_out.clear();
        if (!m_coder.Feed(text, n, m_out)) {
            refused = true;
            return false;
        }
        if (atEnd && n == count) {
            if (!m_coder.Finish(m_out)) {
                refused = true;
                return false;
            }
            finished = true;
        }
        if (n == 0 && m_out.empty())
            return true;
        return edits.Replace(n, m_out.data(), m_out.size());
    }
    bool refused = false;
    bool finished = false;

private:
    zvSelectionCoder& m_coder;
    std::wstring m_out;
};

// Runs a fresh coder over [from, to) of the working file without writing
// anything: false when it refuses (or the file cannot be read, then with
// readFailed).
bool TrialRun(zvDocument& doc, int64_t from, int64_t to, zvSelectionCoder& coder, bool& readFailed)
{
    readFailed = false;
    const int64_t block = int64_t(1) << 20;
    std::vector<wchar_t> text;
    std::wstring out;
    int64_t pos = from;
    while (pos < to) {
        int64_t start = pos;
        int64_t end = pos;
        if (!doc.ReadSegment(text, std::min(block, to - pos), &start, &end) || end <= pos) {
            readFailed = true;
            return false;
        }
        out.clear();
        if (!coder.Feed(text.data(), text.size(), out))
            return false;
        pos = end;
    }
    out.clear();
    return coder.Finish(out);
}

} // namespace

namespace zvcoding {

void ShowCodingError(zvView& view, const wxString& message)
{
    LogStream("zvView", __LINE__, true) << message.utf8_str().data() << std::endl;
    if (zvDocument* doc = view.GetZvDocument())
        doc->ShowError(message, false);
}

bool ConvertRange(zvView& view, int64_t from, int64_t to, zvSelectionCoder& coder, uint8_t undoFlagA)
{
    zvDocument* doc = view.GetZvDocument();
    if (!doc || doc->IsReadOnly() || !view.GetActiveTextCtrl())
        return false;
    if (from > to)
        std::swap(from, to);
    if (from == to)
        return false;

    if (view.IsWholeFileLoaded() || view.IsRangeInLoadedText(from, to)) {
        std::vector<wchar_t> text;
        const int64_t count = view.GetTextRange(text, from, to);
        std::wstring out;
        if (count <= 0 || !coder.Feed(text.data(), size_t(count), out) || !coder.Finish(out)) {
            if (count > 0 && !coder.Refusal().empty())
                ShowCodingError(view, coder.Refusal());
            return false;
        }
        view.BeginEdit(true, false, true);
        const int64_t done = view.ReplaceText(out.data(), int64_t(out.size()), undoFlagA, false, 0, from, to, false,
                                              0, false);
        view.EndEdit(0);
        return done != 0;
    }

    // Beyond the loaded text: a coder that can refuse is first tried on the
    // whole range, so that a refusal leaves the file as it was.
    if (!doc->WritePendingPaneEdits())
        return false;
    if (std::unique_ptr<zvSelectionCoder> trial = coder.Fresh()) {
        bool readFailed = false;
        if (!TrialRun(*doc, from, to, *trial, readFailed)) {
            ShowCodingError(view, readFailed ? wxString(_("Error reading file segment.")) : coder.Refusal());
            return false;
        }
    }
    view.BeginEdit(true, false, true);
    CoderConversion conversion(coder);
    zvRewriteOptions options;
    options.caret = view.GetCaretPosition(0);
    zvRewriteResult result;
    const bool done = view.RewriteRange(from, to, conversion, options, result);
    if (result.failed) {
        ShowCodingError(view, result.error.empty() ? wxString(_("Error writing file segment.")) : result.error);
    } else if (conversion.refused && !coder.Refusal().empty()) {
        ShowCodingError(view, coder.Refusal());
    } else if (done && !conversion.finished) {
        LogStream("zvView", __LINE__, true) << "encoding command: the rewrite ended before the range's end" << std::endl;
    }
    if (result.newEnd >= 0 && (done || result.fileTouched))
        view.SetSelection(result.newEnd, result.newEnd, true, true, false, false, false);
    view.EndEdit(0);
    return done;
}

bool ConvertSelection(zvView& view, zvSelectionCoder& coder, uint8_t undoFlagA)
{
    if (!view.HasSelection(0))
        return false;
    return ConvertRange(view, view.GetSelectionStart(0), view.GetSelectionEnd(0), coder, undoFlagA);
}

} // namespace zvcoding
