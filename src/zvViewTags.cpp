// Find Tag: the word at the caret is looked up in the ctags tag files by
// the lookup thread, which reports to the main frame.
#include "zvView.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <vector>

#include "main.h"
#include "zvCtagsThread.h"
#include "zvDoc.h"
#include "zvDocAsker.h"

bool zvView::StartTagLookup(const wxString& tagFile, const wxString& prefix)
{
    auto* thread = new zvCtagsThread(tagFile, GetMainFrame(), prefix);
    if (thread->Start())
        return true;
    delete thread;
    return false;
}

void zvView::OnFindTag(wxCommandEvent& /*event*/)
{
    if (!GetActiveTextCtrl())
        return;
    // The built-in word rule, blanks when there is no word, and the word
    // copied to the primary selection.
    SelectWord(true, false, false, true, true, 1);
    std::vector<wchar_t> chars;
    const int64_t count = GetSelectedText(chars, 0);
    if (count > 0) {
        const wxString word(chars.data(), size_t(count));
        wxString tagFile;
        zvMain* frame = GetMainFrame();
        if (!frame || !frame->GetProjectTagFile(tagFile) || tagFile.empty())
            tagFile = GetCtagsListFile();
        if (!wxFileName::FileExists(tagFile)) {
            zvDocument::GetAsker().Message(_("CTAG File does not exist,check CTAG Options"), _("Zavrine"),
                                           wxOK | wxICON_WARNING);
        } else if (!StartTagLookup(tagFile, word + "\t")) {
            zvDocument::GetAsker().Message(_("Can't start thread!"), _("Zavrine"), wxOK | wxICON_ERROR);
        }
    }
    RefocusActivePane();
}
