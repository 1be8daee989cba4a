// Whole-document conversions between character-delimited text and fixed
// columns, and the scan that measures the widest field of every column.
// Both conversions stream the text after the byte-order mark through the
// rewrite driver (zvTextRewrite.h) in one pass and one undo step; the scan
// reads the working file in segments. Nothing holds the whole document.
#include <wx/intl.h>
#include <wx/utils.h>

#include <new>
#include <string>
#include <vector>

#include "common/Log.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvTextRewrite.h"
#include "zvView.h"
#include "zvViewColConvertRules.h"

namespace {

zvcolconv::LineEnds LineEndsOf(const zvDocument& doc)
{
    zvcolconv::LineEnds ends;
    ends.kind = doc.GetLineTerminator();
    ends.terminator = ends.kind == 0 ? L"\r\n" : ends.kind == 2 ? L"\r" : L"\n";
    return ends;
}

// The separator and the widths, checked in the order the user reads the
// dialog's refusals: an empty widths text, the separator, the widths.
bool ReadTableSettings(const wxString& separatorText, const wxString& widthsText, wchar_t& separator,
                       std::vector<int64_t>& widths)
{
    std::wstring error;
    if (widthsText.empty())
        error = zvcolconv::kInvalidWidths;
    else if (zvcolconv::ParseSeparator(separatorText.ToStdWstring(), separator, error))
        zvcolconv::ParseWidths(widthsText.ToStdWstring(), widths, error);
    if (error.empty())
        return true;
    zvView::ShowErrorMessage(wxGetTranslation(wxString(error)));
    return false;
}

}  // namespace

zvView::ColumnConvertValues& zvView::GetColumnConvertValues()
{
    static ColumnConvertValues values;
    return values;
}

bool zvView::ConvertToFixedColumns(const wxString& separatorText, const wxString& widthsText, bool keepDelimiter,
                                   bool ignoreQuotes, bool ignoreDoubleQuotes)
{
    if (!CanConvertText())
        return false;
    wchar_t separator = 0;
    std::vector<int64_t> widths;
    if (!ReadTableSettings(separatorText, widthsText, separator, widths))
        return false;
    zvDocument* doc = GetZvDocument();
    const wxString message = _("Error converting to fixed column");
    try {
        zvcolconv::QuoteRules quotes;
        quotes.singleQuotes = ignoreQuotes;
        quotes.doubleQuotes = ignoreDoubleQuotes;
        zvcolconv::ToFixedConversion conversion(separator, std::move(widths), keepDelimiter, quotes,
                                                LineEndsOf(*doc));
        ConversionFrame frame;
        frame.message = message;
        return RunConversion(conversion, GetFirstTextOffset(), GetDocumentLength(), frame);
    } catch (const std::bad_alloc& e) {
        LogStream("zvViewCol", __LINE__, true) << e.what();
        doc->ShowError(message, false);
        return false;
    }
}

bool zvView::ConvertToCharDelimited(const wxString& separatorText, const wxString& widthsText)
{
    if (!CanConvertText())
        return false;
    wchar_t separator = 0;
    std::vector<int64_t> widths;
    if (!ReadTableSettings(separatorText, widthsText, separator, widths))
        return false;
    zvDocument* doc = GetZvDocument();
    const wxString message = _("Error converting from fixed column");
    try {
        zvcolconv::ToDelimitedConversion conversion(separator, std::move(widths), LineEndsOf(*doc));
        ConversionFrame frame;
        frame.message = message;
        return RunConversion(conversion, GetFirstTextOffset(), GetDocumentLength(), frame);
    } catch (const std::bad_alloc& e) {
        LogStream("zvViewCol", __LINE__, true) << e.what();
        doc->ShowError(message, false);
        return false;
    }
}

bool zvView::MeasureDelimitedFields(const wxString& separatorText, wxString& widths, bool firstLineOnly,
                                    bool ignoreQuotes, bool ignoreDoubleQuotes)
{
    wchar_t separator = 0;
    std::wstring error;
    if (!zvcolconv::ParseSeparator(separatorText.ToStdWstring(), separator, error)) {
        widths = wxGetTranslation(wxString(error));
        return false;
    }
    zvDocument* doc = GetZvDocument();
    if (!doc)
        return false;
    zvcolconv::QuoteRules quotes;
    quotes.singleQuotes = ignoreQuotes;
    quotes.doubleQuotes = ignoreDoubleQuotes;
    zvcolconv::FieldMeasure measure(separator, quotes, doc->GetLineTerminator(), firstLineOnly);
    wxBusyCursor busy;
    if (!doc->WritePendingPaneEdits())
        return false;
    const int64_t end = GetDocumentLength();
    int64_t at = GetFirstTextOffset();
    std::vector<wchar_t> text;
    while (at < end) {
        const zvDocument::SegmentClamp clamp = doc->ClampSegment(at, end);
        if (clamp.size < 1)
            break;
        int64_t from = at;
        int64_t to = at;
        if (!doc->ReadSegment(text, clamp.size, &from, &to) || to <= at)
            return false;
        if (!measure.Add(text.data(), text.size()))
            break;
        at = to;
    }
    measure.Finish();
    widths = measure.Result();
    return true;
}

void zvView::OnConvertToFixedColumn(wxCommandEvent& /*event*/)
{
    zvDocument* doc = GetZvDocument();
    if (doc && !doc->IsReadOnly() && !IsHexMode() && !IsCommandBlocked()) {
        ColumnConvertValues& kept = GetColumnConvertValues();
        ColumnConvertValues values = kept;
        if (ShowConvertToFixedDialog(values)) {
            kept = values;
            ConvertToFixedColumns(values.separator, values.widths, values.keepDelimiter, values.ignoreQuotes,
                                  values.ignoreDoubleQuotes);
        }
    }
    RefocusActivePane();
}

void zvView::OnConvertFromFixedColumn(wxCommandEvent& /*event*/)
{
    zvDocument* doc = GetZvDocument();
    if (doc && !doc->IsReadOnly() && !IsHexMode() && !IsCommandBlocked()) {
        ColumnConvertValues& kept = GetColumnConvertValues();
        ColumnConvertValues values = kept;
        if (ShowConvertToDelimitedDialog(values)) {
            kept = values;
            const wxString separator = zvcolconv::TrimSeparatorText(values.separator.ToStdWstring());
            ConvertToCharDelimited(separator, values.widths);
        }
    }
    RefocusActivePane();
}
