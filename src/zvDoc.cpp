// The document object: construction, accessors and the document's own
// operations.
#include "zvDoc.h"

#include <wx/msgdlg.h>

#include "Generated/zvConfig.h"
#include "main.h"
#include "zvDocAsker.h"
#include "zvLangSyntax.h"
#include "zvx.h"

wxDEFINE_EVENT(EVT_BACKUP_DONE, wxCommandEvent);
wxDEFINE_EVENT(EVT_BACKUP_FAILED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(zvDocument, wxDocument);

wxBEGIN_EVENT_TABLE(zvDocument, wxDocument)
    EVT_COMMAND(wxID_ANY, EVT_BACKUP_DONE, zvDocument::OnBackupDone)
    EVT_COMMAND(wxID_ANY, EVT_BACKUP_FAILED, zvDocument::OnBackupFailed)
wxEND_EVENT_TABLE()

namespace {

// Working files below these sizes are indexed on demand when a view shows
// them; larger ones go to the background parser. A language adds colouring
// work per line, so such files may be larger before the parser takes them.
constexpr int64_t kParseThresholdWithLanguage = 1000000;
constexpr int64_t kParseThresholdPlain = 410000;

} // namespace

zvDocument::zvDocument()
{
    zvConfig* config = zvConfig::Get();
    SetEncoding(static_cast<int32_t>(config->m_DefaultFileEncoding));
    // A hand-edited settings file may hold any number; a kind no scan or
    // write knows would corrupt line ends, so it falls back to LF.
    const int32_t eol = config->m_DefaultEOL;
    m_lineTerminator = (eol == ZV_EOL_CRLF || eol == ZV_EOL_LF || eol == ZV_EOL_CR) ? eol : ZV_EOL_LF;
    ResetUndo(true);
}

zvDocument::~zvDocument() = default;

int32_t zvDocument::NextSaveGeneration()
{
    for (auto& item : m_undo.lineChangeItems)
        item.ClearMarks();
    return ++m_saveGeneration;
}

bool zvDocument::NewDocument(int32_t encoding, int32_t terminator, long flags)
{
    SetEncoding(encoding);
    m_lineTerminator = terminator;
    if (flags & ZV_DOC_NO_CHANGE_CHECKS)
        m_noChangeChecks = true;
    return OnNewDocument();
}

bool zvDocument::MoveTail(int64_t start, int64_t end, int64_t newLength, bool* touched)
{
    return m_file.MoveTail(start, end, newLength, true, touched);
}

bool zvDocument::ReplaceBytes(const std::vector<char>* bytes, int64_t count, int64_t start, int64_t end,
                              bool* touched)
{
    return m_file.ReplaceBytes(bytes, count, start, end, touched);
}

void zvDocument::SetEncoding(int32_t encoding)
{
    m_encoding = encoding;
    m_file.SetEncodingKind(encoding);
}

void zvDocument::SetLanguage(int32_t language)
{
    m_language = language;
    m_languageName = zvLangSyntax::GetLanguageName(language);
}

bool zvDocument::HasValidLanguage() const { return zvLangSyntax::IsValidLanguage(m_language); }
bool zvDocument::IsMarkdownLanguage() const { return zvLangSyntax::IsMarkdownLanguage(m_language); }
int32_t zvDocument::DetectLanguageForPath(const wxString& path) const
{
    return zvLangSyntax::DetectLanguageForPath(path);
}

int64_t zvDocument::GetFileLength()
{
    return m_file.IsOpened() ? m_file.GetLength() : -1;
}

void zvDocument::ResetFileCache()
{
    if (m_file.IsOpened())
        m_file.DropLengthCache();
}

bool zvDocument::FileExists() const
{
    const wxString name = GetFilename();
    return !name.empty() && wxFileName::FileExists(name);
}

const LineIndex* zvDocument::GetLineIndex() const
{
    return m_lineIndex.IsValid() ? &m_lineIndex : nullptr;
}

void zvDocument::ShowError(const wxString& message, bool setModified)
{
    GetAsker().Message(message, _("Zavrine"), wxOK | wxICON_ERROR);
    if (setModified) {
        // Part of the edit may have reached the working file: the history no
        // longer describes it.
        Modify(true);
        ResetUndo(true);
    }
}

zvMain* zvDocument::GetMainFrame() const
{
    for (zvView* view : GetViews()) {
        if (zvMain* frame = view->GetMainFrame())
            return frame;
    }
    ZvxApp* app = ZvxApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

void zvDocument::StartContentParsing()
{
    zvMain* frame = GetMainFrame();
    const int64_t threshold = HasValidLanguage() ? kParseThresholdWithLanguage : kParseThresholdPlain;
    if (GetViews().empty() || GetFileLength() >= threshold) {
        // also moves the edit generation on, so that a parse still running
        // for an earlier state of the file is not applied
        ResetLineIndex();
        if (frame) {
            ContentParseRequest request;
            request.bomSize = m_bomSize;
            request.path = GetTempFilePath();
            request.terminator = m_lineTerminator;
            request.encoding = m_encoding;
            request.language = m_language;
            request.generation = m_lineIndexGeneration;
            frame->RequestContentParsing(request);
        }
    }
    if (frame)
        frame->RequestCodeFolding(this);
}

// The backups are written with the backup unit; until then a posted event
// has nothing to complete.
void zvDocument::OnBackupDone(wxCommandEvent&) {}
void zvDocument::OnBackupFailed(wxCommandEvent&) {}
