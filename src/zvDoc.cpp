// The document object: construction, accessors and the document's own
// operations. (First skeleton; the rest follows.)
#include "zvDoc.h"

#include "Generated/zvConfig.h"
#include "zvLangSyntax.h"

wxIMPLEMENT_DYNAMIC_CLASS(zvDocument, wxDocument);

zvDocument::zvDocument()
{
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
    wxLogError("%s", message);
    if (setModified) {
        Modify(true);
        ResetUndo(true);
    }
}

zvMain* zvDocument::GetMainFrame() const { return nullptr; }

void zvDocument::StartContentParsing() {}
