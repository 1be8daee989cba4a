// The main frame. Only the least that the document model calls exists yet.
#pragma once

#include <wx/string.h>

#include <cstdint>

class zvDocument;
class zvView;

class zvMain {
public:
    void RequestContentParsing(const wxString& /*path*/, int32_t /*bomSize*/, int32_t /*terminator*/,
                               int32_t /*encoding*/, int32_t /*language*/) {}
    void RequestCodeFolding(zvDocument* /*doc*/, bool /*now*/ = false) {}
    void NoteFoldingChange(zvView* /*view*/) {}
    void NotePreviewChange(zvView* /*view*/) {}
};
