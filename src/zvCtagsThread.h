// The ctags lookup: searches tag data for the entries that begin with a
// prefix on a thread of its own and reports them to the main frame
// (CTAG_EVENT, CTAG_OPENFILE_EVENT of zvCtagEvents.h).
#pragma once

#include <wx/string.h>

class zvMain;

// The tag list file of the ctags settings ("tags.lst").
wxString GetCtagsListFile();

class zvCtagsThread {
public:
    // tagFile: a tag file or a list of tag files; receiver: the frame that
    // gets the results; prefix: the tag name followed by a tab.
    zvCtagsThread(const wxString& tagFile, zvMain* receiver, const wxString& prefix);
    virtual ~zvCtagsThread() = default;

    // Starts the search; the running search then owns itself. False when
    // it could not start: the caller still owns the object.
    bool Start();

    const wxString& GetTagFile() const { return m_tagFile; }
    const wxString& GetPrefix() const { return m_prefix; }
    zvMain* GetReceiver() const { return m_receiver; }

private:
    wxString m_tagFile;
    zvMain* m_receiver = nullptr;
    wxString m_prefix;
};
