// The open-file request that windows and the single-instance channel queue
// to a main frame: a command event of type zvEVT_OPEN_FILE whose client
// object is an OPENFILE_EVENT (owned by the event, freed with it).
#pragma once

#include <wx/clntdata.h>
#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>

struct OPENFILE_EVENT : public wxClientData {
    wxString path;        // a local path or an "ftp://" / "sftp://" address
    int64_t offset = 0;   // attached by some senders; not read by the frame
    int64_t line = 0;     // counted from 0
    int64_t column = 0;   // 0 or less: the line's start
};

wxDECLARE_EVENT(zvEVT_OPEN_FILE, wxCommandEvent);
