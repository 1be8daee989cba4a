// Directory traverser for folder walks: collects the files of a folder whose
// extension the file specification names, optionally skipping hidden entries
// and optionally descending into sub-folders. Use it with wxDir::Traverse.
#pragma once

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/string.h>

class zvTraverser : public wxDirTraverser {
public:
    zvTraverser(wxArrayString& files, bool skipHidden, const wxString& fileSpec, bool descend)
        : m_files(files), m_skipHidden(skipHidden), m_fileSpec(fileSpec), m_descend(descend)
    {
    }

    wxDirTraverseResult OnFile(const wxString& path) override
    {
        const wxFileName name(path);
        // An empty extension is contained in any specification text.
        const bool accepted = m_fileSpec.Contains(name.GetExt()) || m_fileSpec.Contains(wxS("*.*"));
        if (accepted && !(m_skipHidden && name.GetFullName().StartsWith(wxS("."))))
            m_files.Add(path);
        return wxDIR_CONTINUE;
    }

    wxDirTraverseResult OnDir(const wxString& path) override
    {
        if (!m_descend)
            return wxDIR_IGNORE;
        if (m_skipHidden && wxFileName(path).GetFullName().StartsWith(wxS(".")))
            return wxDIR_IGNORE;
        return wxDIR_CONTINUE;
    }

    // A folder that cannot be opened is passed over, not reported.
    wxDirTraverseResult OnOpenError(const wxString&) override { return wxDIR_IGNORE; }

private:
    wxArrayString& m_files;
    bool m_skipHidden;
    wxString m_fileSpec;
    bool m_descend;
};
