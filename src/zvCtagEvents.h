// Records of the ctags worker's results, carried to the main frame as the
// client object of EVT_CTAG and EVT_CTAG_OPEN_FILE; the receiver frees them.
#pragma once

#include <wx/clntdata.h>
#include <wx/string.h>

#include <cstdint>

struct CTAG_EVENT : public wxClientData {
    int32_t status = 0;  // 0 no tag found, 1 no tag file, 2 tag file not opened
    wxString text1;
    wxString text2;
};

struct CTAG_OPENFILE_EVENT : public wxClientData {
    wxString m_fileName;
    int64_t m_line = -1;  // -1: the tag is found by its search pattern
    wxString m_searchText;
};
