#include "zvMarkerText.h"

#include <wx/tokenzr.h>

bool ExtractBetweenMarkers(const wxString& text, size_t& position, const wxString& openMarker,
                           const wxString& closeMarker, wxString& extracted)
{
    const size_t length = text.length();
    if (position > length || openMarker.length() > length - position)
        return false;
    const size_t e = position + openMarker.length();
    if (text.compare(position, openMarker.length(), openMarker) != 0)
        return false;
    const size_t close = text.find(closeMarker, e);
    if (close == wxString::npos)
        return false;
    extracted = text.substr(e, close - e);
    position = close + closeMarker.length();
    return true;
}

wxArrayString SplitAtDash(const wxString& text)
{
    return wxStringTokenize(text, wxS("-"), wxTOKEN_DEFAULT);
}
