// Opening a document: the working file (a private copy in the instance's
// temporary folder, or the file itself), the large-file hint, detection of
// encoding, byte-order mark and terminator, new documents, and the line-end
// tests of the undo history.
#include "zvDoc.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Generated/zvConfig.h"
#include "main.h"
#include "zvDocAsker.h"
#include "zvDocDialogs.h"
#include "util/zvConverter.h"
#include "zvDocFileOps.h"
#include "zvLangSyntax.h"
#include "zvx.h"

namespace {

constexpr int64_t kDetectionBlock = 65536;

zvDocAsker s_defaultAsker;
zvDocAsker* s_asker = nullptr;
bool s_tempFilesDisabled = false;
bool s_newDocumentMade = false;

// Not wxTheApp: it downcasts to wxApp the console application object that
// tools and tests without a display run.
bool HasGui()
{
    const wxAppConsole* app = wxAppConsole::GetInstance();
    return app && app->IsGUI();
}

// Reads exactly n bytes from offset 0 (fewer only at the end of the file).
bool ReadBlock(wxFile& file, std::vector<char>& block, int64_t n)
{
    block.assign(size_t(n) + 4, 0);
    if (file.Seek(0) != 0)
        return false;
    int64_t done = 0;
    while (done < n) {
        ssize_t got = file.Read(block.data() + done, size_t(n - done));
        if (got == wxInvalidOffset || got < 0)
            return false;
        if (got == 0)
            break;
        done += got;
    }
    block.resize(size_t(done) + 4);
    return true;
}

int64_t KiB(int64_t bytes) { return bytes / 1024; }

int64_t LargeFileThreshold()
{
    const int32_t t = zvConfig::Get()->m_NoTempThreshold;
    return t == 0 ? 50000 : t;
}

} // namespace

// ---- the asker ---------------------------------------------------------------

int zvDocAsker::Message(const wxString& text, const wxString& caption, long style)
{
    if (!HasGui())
        return (style & wxYES_NO) ? wxNO : wxOK;
    return wxMessageBox(text, caption, style);
}

bool zvDocAsker::TemporaryFileHint(const wxString& humanSize, bool* disableTempFiles)
{
    if (!HasGui())
        return false;
    dlgTemporaryFileHandling dialog(nullptr, humanSize, _("Temporary File Handling"), 10943, 400, 300);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    *disableTempFiles = dialog.GetDisableTempFiles();
    return true;
}

int zvDocAsker::SaveChanges(const wxString& documentName, bool buttonFlag)
{
    if (!HasGui())
        return wxCANCEL;
    dlgSaveChangesQuestion dialog(nullptr, documentName, buttonFlag, 10000, _("Zavrine"), 400, 300);
    return dialog.ShowModal();
}

wxString zvDocAsker::SaveAsPath(const wxString& folder, const wxString& name, const wxString& filter,
                                zvFileDialogOptions& format)
{
    if (!HasGui())
        return wxString();
    return ShowOpenFileDialog(_("Save as"), folder, name, wxString(), filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                              nullptr, wxDefaultPosition, &format);
}

zvDocAsker* zvDocument::SetAsker(zvDocAsker* asker)
{
    zvDocAsker* old = s_asker;
    s_asker = asker;
    return old;
}

zvDocAsker& zvDocument::GetAsker() { return s_asker ? *s_asker : s_defaultAsker; }

bool zvDocument::IsTempFilesDisabled() { return s_tempFilesDisabled; }
void zvDocument::SetTempFilesDisabled(bool disabled) { s_tempFilesDisabled = disabled; }

// ---- opening -------------------------------------------------------------------

bool zvDocument::OnOpenDocument(const wxString& path)
{
    wxFileName name(path);
    if (!name.IsAbsolute())
        name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);  // names are taken literally: no $VAR or ~
    wxString full = name.GetFullPath();

    if (name.GetExt() == "zvnc") {
        const int answer = GetAsker().Message(full + _(" is an encrypted file. Do you wish to decrypt it?"),
                                              "Zavrine", wxYES_NO | wxICON_EXCLAMATION);
        if (answer == wxYES) {
            zvMain* frame = GetMainFrame();
            const wxString plain = name.GetPathWithSep() + name.GetName();
            if (frame && frame->DecryptFile(full, false) && wxFileName::FileExists(plain))
                full = plain;
        }
    }

    SetLanguage(DetectLanguageForPath(full));
    if (!OnSaveModified())
        return false;
    if (!DoOpenDocument(full))
        return false;

    SetViewsOption(false);
    SetFilename(full, true);
    wxDocument::Modify(false);
    MarkSaved();
    SetTitle(full);
    UpdateViewTitles();
    if (m_openRequest.openAsBinary)
        m_binary = true;

    zvConfig* config = zvConfig::Get();
    ZvxApp* app = ZvxApp::Get();
    if (app && !config->m_MacroAutoLoadFile.empty())
        app->RunMacro(config->m_MacroAutoLoadFile, config->m_MacroExOpen, config->m_MacroNameOpen, false);
    if (app) {
        app->RecordOpenFile(full);
        app->SetLastFilePath(full);
    }
    StartContentParsing();
    return true;
}

bool zvDocument::DoOpenDocument(const wxString& path)
{
    if (!PrepareWorkingFile(path, false))
        return false;
    if (m_reverting)
        return false;

    zvConfig* config = zvConfig::Get();
    const int64_t length = m_file.IsOpened() ? m_file.Length() : -1;
    if (!m_file.IsOpened() || length <= 0) {
        const int32_t encoding = m_openRequest.encoding == ZV_ENCODING_DETECT
                                     ? int32_t(config->m_DefaultOpenFileEncoding)
                                     : m_openRequest.encoding;
        m_encoding = encoding;
        m_lineTerminator = config->m_DefaultEOL;
        m_file.SetEncodingKind(encoding);
    } else {
        std::vector<char> block;
        if (!ReadBlock(m_file.Handle(), block, std::min<int64_t>(length, kDetectionBlock))) {
            m_lastFileError = _("Could not read the file: ") + path;
            return false;
        }
        m_bomSize = 0;
        const int32_t e = m_openRequest.encoding == ZV_ENCODING_DETECT ? DetectEncoding(block)
                                                                        : m_openRequest.encoding;
        if (e == ZV_ENCODING_BINARY) {
            m_encoding = 10;
            m_lineTerminator = config->m_DefaultEOL;
            m_binary = true;
            m_file.SetEncodingKind(10);
        } else {
            m_encoding = e;
            m_bomSize = BomSizeForKind(e, block);
            block.erase(block.begin(), block.begin() + std::min<size_t>(size_t(m_bomSize), block.size()));
            m_file.SetEncodingKind(e);
            std::vector<wchar_t> wide;
            uint64_t consumed = 0, produced = 0;
            int32_t terminator = ZV_EOL_DEFAULT;
            if (ConvertBufferToWide(e, block, wide, &consumed, &produced, nullptr, nullptr, true))
                terminator = DetectLineTerminator(wide.data(), int64_t(produced));
            m_lineTerminator = terminator == ZV_EOL_DEFAULT ? config->m_DefaultEOL : terminator;
        }
        m_file.Handle().Seek(0);
    }
    if (m_openRequest.openReadOnly)
        m_readOnly = true;
    return true;
}

bool zvDocument::PrepareWorkingFile(const wxString& path, bool forNewDocument)
{
    zvConfig* config = zvConfig::Get();
    m_lastFileError.clear();
    int64_t size = -1;
    if (!forNewDocument) {
        // A FIFO or device would block the copy or swallow the text: refused.
        if (zvdocfs::IsSpecialFile(path)) {
            m_lastFileError = wxString::Format(_("Cannot open \"%s\": it is not a regular file."), path);
            GetAsker().Message(m_lastFileError, _("File Error"), wxOK | wxICON_EXCLAMATION);
            return false;
        }
        if (m_remote) {
            m_tempWorkingCopy = true;
        } else {
            const wxULongLong fileSize = wxFileName(path).GetSize();
            if (fileSize == wxInvalidSize) {
                // The document manager tells the user; the reason is kept for it.
                m_lastFileError = wxString::Format(_("Cannot open \"%s\": %s"), path,
                                                   wxString::FromUTF8(std::strerror(errno ? errno : ENOENT)));
                return false;
            }
            size = int64_t(fileSize.GetValue());
            ShowTemporaryFileHint(size);
            const int64_t threshold = LargeFileThreshold();
            const int32_t mode = config->m_TempFileForEdit;
            if (s_tempFilesDisabled && KiB(size) >= threshold) {
                m_tempWorkingCopy = false;
            } else if (mode == 0 || KiB(size) < config->m_NoTempThreshold) {
                m_tempWorkingCopy = true;
            } else if (mode == 1) {
                const int answer = GetAsker().Message(_("Open file without temporary file?\n(Edits will be permanent.)"),
                                                      _("Temporary File Prompt"), wxYES_NO | wxICON_QUESTION);
                m_tempWorkingCopy = answer != wxYES;
            } else {
                m_tempWorkingCopy = false;
            }
        }
    } else if (m_remote) {
        m_tempWorkingCopy = true;
    }

    m_workingFileName.Clear();
    m_file.DropLengthCache();
    if (m_file.IsOpened())
        m_file.Close();

    wxString working;
    const wxString tempDir = zvConfig::GetTempDir(true);
    if (!forNewDocument) {
        if (!zvdocfs::IsUtf8FileWritable(path)) {
            m_readOnly = true;
            m_notWritable = true;
        }
        if (!zvdocfs::IsFileReadable(path))
            m_missingAtOpen = true;

        if (m_tempWorkingCopy && !m_remote) {
            if (tempDir == "/")
                return false;
            // The copy is private (0600) whatever the file's mode: it may
            // hold text that others must not read, and it stays writable
            // even when the file is read-only.
            int fd = -1;
            std::string error;
            if (!zvdocfs::CreatePrivateFile(tempDir + wxFileName(path).GetName(), &working, &fd, &error)) {
                m_lastFileError = wxString::FromUTF8(error);
                return false;
            }
            const std::string source = zvdocfs::ToFs(path);
            const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
            bool copied = in >= 0;
            if (!copied)
                error = std::strerror(errno);
            if (copied) {
                copied = zvdocfs::CopyDescriptor(in, fd, &error);
                ::close(in);
            }
            if (::close(fd) != 0 && copied) {
                copied = false;
                error = std::strerror(errno);
            }
            if (!copied) {
                ::unlink(zvdocfs::ToFs(working).c_str());
                m_lastFileError = wxString::Format(_("Could not copy \"%s\" to a working file: %s"), path,
                                                   wxString::FromUTF8(error));
                return false;
            }
        } else if (m_remote) {
            working = path;
            ::chmod(zvdocfs::ToFs(working).c_str(), 0600);
            m_tempWorkingCopy = true;
        } else {
            working = path;
        }
        const wxFileName original(path);
        const wxULongLong now = original.GetSize();
        m_sizeAtLastCheck = now == wxInvalidSize ? -1 : int64_t(now.GetValue());
        m_timeAtLastCheck = original.FileExists() ? original.GetModificationTime() : wxDateTime();
    } else {
        if (tempDir == "/")
            return false;
        int fd = -1;
        std::string error;
        if (!zvdocfs::CreatePrivateFile(tempDir + wxFileName(path).GetName(), &working, &fd, &error)) {
            m_lastFileError = wxString::FromUTF8(error);
            return false;
        }
        ::close(fd);
        m_tempWorkingCopy = true;
    }

    const wxFile::OpenMode mode = (m_tempWorkingCopy || !m_readOnly) ? wxFile::read_write : wxFile::read;
    if (!m_file.Open(working.wc_str(), mode, wxS_DEFAULT)) {
        if (m_tempWorkingCopy && !m_remote)
            ::unlink(zvdocfs::ToFs(working).c_str());
        return false;
    }
    m_workingFileName.Assign(working);
    return true;
}

void zvDocument::ShowTemporaryFileHint(int64_t size)
{
    zvConfig* config = zvConfig::Get();
    if (s_tempFilesDisabled || config->m_TempFileForEdit != 0 || KiB(size) < LargeFileThreshold())
        return;
    const wxString show = config->ReadValue("Settings", "DialogTempOnOff", "true", false).Lower();
    if (show == "false" || show == "0")
        return;
    const wxString human = size < 0 ? _("Not available")
                                    : wxFileName::GetHumanReadableSize(wxULongLong(uint64_t(size)),
                                                                       _("Not available"), 1);
    bool disable = false;
    if (GetAsker().TemporaryFileHint(human, &disable))
        s_tempFilesDisabled = disable;
}

bool zvDocument::OnNewDocument()
{
    if (!OnSaveModified() || !OnCloseDocument())
        return false;
    DeleteContents();
    wxDocument::Modify(false);
    SetDocumentSaved(false);

    wxString name;
    if (wxDocManager* manager = GetDocumentManager())
        name = manager->MakeNewDocumentName();
    else
        name = "Edit1";
    if (!PrepareWorkingFile(name, true))
        return false;

    SetTitle(name);
    SetFilename(name, true);
    SetLanguage(zvLangSyntax::FindLanguage(zvConfig::Get()->ReadValue("Settings", "New File Syntax", "", false)));
    m_file.SetEncodingKind(m_encoding);
    UpdateViewTitles();
    m_readOnly = false;
    m_newDocument = true;
    if (!s_newDocumentMade) {
        m_firstNewDocument = true;
        s_newDocumentMade = true;
    }
    return true;
}

bool zvDocument::OnCreate(const wxString& path, long flags)
{
    if (flags & wxDOC_NEW)
        m_newDocument = true;
    if (flags & ZV_DOC_NO_CHANGE_CHECKS)
        m_noChangeChecks = true;
    return wxDocument::OnCreate(path, flags);
}

// ---- line-end tests ------------------------------------------------------------

namespace {

template <typename T>
bool IsLineEnd(int32_t kind, const T* p, int64_t count)
{
    if (!p)
        return false;
    switch (kind) {
    case ZV_EOL_CR: return count == 1 && p[0] == T('\r');
    case ZV_EOL_LF: return count == 1 && p[0] == T('\n');
    case ZV_EOL_CRLF: return count == 2 && p[0] == T('\r') && p[1] == T('\n');
    case 3:
        return (count == 1 && (p[0] == T('\r') || p[0] == T('\n'))) ||
               (count == 2 && p[0] == T('\r') && p[1] == T('\n'));
    default: return false;
    }
}

template <typename T>
bool EndsWithLineEnd(int32_t kind, const T* text, int64_t pos)
{
    if (!text)
        return false;
    switch (kind) {
    case ZV_EOL_CR: return pos > 0 && text[pos - 1] == T('\r');
    case ZV_EOL_LF: return pos > 0 && text[pos - 1] == T('\n');
    case ZV_EOL_CRLF: return pos > 1 && text[pos - 2] == T('\r') && text[pos - 1] == T('\n');
    case 3: return pos > 0 && (text[pos - 1] == T('\r') || text[pos - 1] == T('\n'));
    default: return false;
    }
}

} // namespace

bool zvDocument::IsLineEndBytes(const char* p, int64_t count) const
{
    return IsLineEnd(m_lineTerminator, p, count);
}
bool zvDocument::IsLineEndChars(const wchar_t* p, int64_t count) const
{
    return IsLineEnd(m_lineTerminator, p, count);
}
bool zvDocument::EndsWithLineEndBytes(const char* text, int64_t pos) const
{
    return EndsWithLineEnd(m_lineTerminator, text, pos);
}
bool zvDocument::EndsWithLineEndChars(const wchar_t* text, int64_t pos) const
{
    return EndsWithLineEnd(m_lineTerminator, text, pos);
}
