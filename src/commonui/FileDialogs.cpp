#include "commonui/FileDialogs.h"

#include "common/StringUtil.h"
#include "threads/MessageBoxes.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>

namespace qrl_util {

namespace {

constexpr size_t kMaxExtension = 257;

// Copies text into a buffer of kSaveNameCapacity characters, cut to fit.
void CopyToName(wchar_t* name, const wxString& text)
{
    const std::wstring wide = text.ToStdWstring();
    const size_t n = std::min(wide.size(), kSaveNameCapacity - 1);
    std::copy(wide.begin(), wide.begin() + n, name);
    name[n] = 0;
}

size_t NameLength(const wchar_t* name)
{
    size_t n = 0;
    while (n < kSaveNameCapacity - 1 && name[n])
        ++n;
    return n;
}

} // namespace

void FileDialogStart(const wxString& path, bool foldersCount, wxString& folder, wxString& name)
{
    folder.clear();
    name.clear();
    if (path.empty() || IsFtpUrl(path.wc_str()))
        return;
    if (wxFileName::FileExists(path)) {
        const size_t slash = path.rfind('/');
        if (slash == wxString::npos) {
            name = path;
        } else {
            folder = path.substr(0, slash);
            name = path.substr(slash + 1);
        }
    } else if (foldersCount && wxFileName::DirExists(path)) {
        folder = path;
    }
}

wxString SaveDialogFilter(const wxString& extension)
{
    if (extension.empty())
        return wxGetTranslation("All files (*.*)|*");
    return wxGetTranslation("Files (*.") + extension.Upper() + ")|*." + extension.Lower();
}

bool ShowOpenFileDialog(CMRxAbortableWindow* owner, wxString& path, wxString& chosen,
                        bool* cancelled, const wchar_t* title, const wchar_t* filter)
{
    chosen.clear();
    const wxString caption =
        (title && *title) ? wxString(title) : wxGetTranslation("Open file");
    const wxString wildcard = (filter && *filter)
                                  ? wxString(filter)
                                  : wxGetTranslation("All files (*.*)|*|Text files (*.txt)|*.txt");
    wxString folder;
    wxString name;
    FileDialogStart(path, true, folder, name);

    MainFrameBusyGuard guard(owner, 0);
    wxFileDialog dialog(nullptr, caption, folder, name, wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    dialog.SetName("filedlg");  // the GTK dialog does not take the name it is given
    const int answer = dialog.ShowModal();
    bool ok = false;
    if (answer == wxID_OK)
        ok = true;
    else if (answer == wxID_CANCEL && cancelled)
        *cancelled = true;
    chosen = dialog.GetPath();
    path = dialog.GetDirectory();
    return ok;
}

bool ShowSaveFileDialog(CMRxAbortableWindow* owner, wxString& path, wchar_t* name)
{
    const wxString caption = wxGetTranslation("Save file");
    wxString extension;
    if (name) {
        extension = wxFileName(wxString(name, NameLength(name))).GetExt();
        if (extension.length() > kMaxExtension)
            extension.Truncate(kMaxExtension);
    }
    const wxString wildcard = SaveDialogFilter(extension);
    wxString folder;
    wxString startName;
    FileDialogStart(path, false, folder, startName);

    MainFrameBusyGuard guard(owner, 0);
    wxFileDialog dialog(nullptr, caption, folder, startName, wildcard, wxFD_SAVE,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    dialog.SetName("filedlg");
    const bool ok = dialog.ShowModal() == wxID_OK;
    const wxString full = dialog.GetPath();
    if (name) {
        CopyToName(name, full);
        // No path (a dialog that reported none) gets no extension either.
        if (ok && !extension.empty() && !full.empty() && wxFileName(full).GetExt().empty())
            CopyToName(name, full + "." + extension.Upper());
    }
    path = dialog.GetDirectory();
    return ok;
}

} // namespace qrl_util
