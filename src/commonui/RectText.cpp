#include "commonui/RectText.h"

#include <wx/tokenzr.h>

#include <algorithm>
#include <climits>

namespace qrl_util {

wxString RectToString(const wxRect& rect)
{
    return wxString::Format("%d|%d|%d|%d", rect.x, rect.y, rect.width, rect.height);
}

void StringToRect(wxRect& rect, const wxString& text)
{
    long values[4] = {0, 0, 0, 0};
    wxStringTokenizer tokens(text, "|");
    for (int i = 0; i < 4 && tokens.HasMoreTokens(); ++i) {
        // a token that is no number keeps what ToLong leaves (its leading
        // digits), as the stored layouts have always been read
        long v = 0;
        tokens.GetNextToken().ToLong(&v, 10);
        values[i] = std::max<long>(INT_MIN, std::min<long>(INT_MAX, v));
    }
    rect = wxRect(static_cast<int>(values[0]), static_cast<int>(values[1]),
                  static_cast<int>(values[2]), static_cast<int>(values[3]));
}

}  // namespace qrl_util
