// Copies of a document range that reaches beyond a pane's loaded text: the
// range is read from the working file block by block and handed to the
// pane's control piece by piece, so that no more of the file than the
// clipboard's own copy is ever in memory.
#include "zvView.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <vector>

#include "common/Log.h"
#include "zvDoc.h"
#include "zvTextClipboard.h"
#include "zvTextCtrl.h"
#include "zvTextEditSupport.h"

namespace {

constexpr int64_t kBlockBytes = int64_t(4) << 20;

} // namespace

bool zvView::CopyRangeToClipboardForPane(int pane, int64_t from, int64_t to, bool append)
{
    zvTextCtrl* ctrl = GetTextCtrl(pane);
    zvDocument* doc = GetZvDocument();
    if (!ctrl || !doc)
        return false;
    if (to < from)
        std::swap(from, to);
    from = std::max<int64_t>(from, 0);
    auto refuse = [&] {
        zvtextedit::ShowMessage(_("Error saving to clipboard."), wxOK | wxICON_ERROR, ctrl);
        return false;
    };
    if (to - from > zvclip::kMostClipboardBytes) {
        LogStream("zvViewClipboard", __LINE__, true)
            << "a copy of " << (to - from) << " bytes exceeds the clipboard limit" << std::endl;
        return refuse();
    }
    // The file must hold every pane's edits before it is read.
    if (!doc->WritePendingPaneEdits())
        return refuse();

    if (m_panes[pane & 1].hexMode) {
        // Hex panes copy the bytes themselves.
        std::vector<char> bytes;
        try {
            bytes.resize(size_t(to - from));
        } catch (const std::exception& e) {
            LogStream("zvViewClipboard", __LINE__, true) << e.what() << std::endl;
            return refuse();
        }
        int64_t done = 0;
        if (doc->Seek(from) != from)
            return refuse();
        while (done < int64_t(bytes.size())) {
            const ssize_t got =
                doc->ReadBytes(bytes.data() + done, size_t(std::min<int64_t>(kBlockBytes, int64_t(bytes.size()) - done)));
            if (got <= 0)
                break;
            done += got;
        }
        return ctrl->CopyBytesToClipboard(bytes.data(), done, append);
    }

    zvclip::TextSink sink(*ctrl, append);
    sink.Reserve(size_t(to - from));
    std::vector<wchar_t> block;
    int64_t position = from;
    while (position < to) {
        int64_t start = position;
        int64_t end = position;
        if (!doc->ReadSegment(block, std::min(kBlockBytes, to - position), &start, &end) || end <= position) {
            LogStream("zvViewClipboard", __LINE__, true) << "reading the range at " << position << " failed" << std::endl;
            sink.Fail();
            return false;
        }
        if (!block.empty() && !sink.Add(block.data(), block.size())) {
            sink.Fail();
            return false;
        }
        position = end;
    }
    return sink.Commit();
}
