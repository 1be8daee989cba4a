// The column commands of the view: cut, delete, insert (fill) and number
// through their dialogs, left, centre and right justification, and the sum
// of the numbers in the selection.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include <wx/intl.h>
#include <wx/numformatter.h>
#include <wx/utils.h>

#include "Generated/zvConfig.h"
#include "commands/zvCommandIds.h"
#include "zvDoc.h"
#include "zvTextCtrl.h"
#include "zvView.h"
#include "zvViewCol.h"
#include "zvViewLineStarts.h"

namespace {

// Kept while the program runs, not saved.
wxString g_lastFillText;
bool g_numberDecimal = true;
bool g_numberLeadingZeros = true;
wchar_t g_sumIgnore = L',';

// The leading digits of a text in a base (an optional sign first); none
// gives 0.
int64_t LeadingInteger(const wxString& text, int base)
{
    const std::string s = text.Strip(wxString::both).ToStdString();
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    uint64_t value = 0;
    for (; i < s.size(); ++i) {
        int digit = -1;
        const char c = s[i];
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = value * uint64_t(base) + uint64_t(digit);
    }
    return negative ? int64_t(0 - value) : int64_t(value);
}

// The numbers of a range, added up as the text streams past.
class NumberSum : public zvTextConversion {
public:
    NumberSum(wchar_t lineBreak, wchar_t ignore, bool columns, int64_t startColumn, int64_t endColumn,
              std::vector<int64_t> tabStops)
        : m_lineBreak(lineBreak), m_ignore(ignore), m_columns(columns), m_start(startColumn), m_end(endColumn),
          m_tabStops(std::move(tabStops))
    {
    }
    bool Convert(const wchar_t* text, size_t count, int64_t, bool atEnd, bool, zvTextEdits& edits) override
    {
        for (size_t i = 0; i < count; ++i)
            Take(text[i]);
        if (atEnd)
            EndRun();
        return edits.Keep(count);
    }
    void Finish() { EndRun(); }
    double Total() const { return m_total; }
    int Places() const { return m_mostPlaces; }

private:
    void Take(wchar_t c)
    {
        if (c == L'\r' || c == L'\n' || (m_lineBreak != 0 && c == m_lineBreak)) {
            EndRun();
            m_column = 0;
            return;
        }
        if (m_columns) {
            const int64_t next = c == L'\t' ? zvlines::NextTabColumn(m_column, m_tabStops) : m_column + 1;
            m_column = next;
            // Only cells that end inside the rectangle count.
            if (next <= m_start || next > m_end)
                return;
        }
        if ((c >= L'0' && c <= L'9') || c == L'-' || c == L'.') {
            m_inRun = true;
            if (m_skipRest)
                return;
            if (c == L'.') {
                if (m_seenPoint) {
                    m_skipRest = true;  // a second point ends what is read of the run
                    return;
                }
                m_seenPoint = true;
            } else if (m_seenPoint) {
                ++m_places;
            }
            m_run += char(c);
            return;
        }
        if (m_inRun && c == m_ignore && c != 0)
            return;
        EndRun();
    }
    void EndRun()
    {
        if (!m_run.empty()) {
            // Read with "." as the decimal point whatever the locale: the
            // longest prefix that is a number, as the C library reads it.
            double value = 0;
            const char* first = m_run.data();
            const char* last = first + m_run.size();
            const std::from_chars_result r = std::from_chars(first, last, value, std::chars_format::fixed);
            if (r.ec == std::errc())
                m_total += value;
            m_mostPlaces = std::max(m_mostPlaces, m_places);
        }
        m_run.clear();
        m_inRun = m_seenPoint = m_skipRest = false;
        m_places = 0;
    }
    wchar_t m_lineBreak;
    wchar_t m_ignore;
    bool m_columns;
    int64_t m_start;
    int64_t m_end;
    std::vector<int64_t> m_tabStops;
    int64_t m_column = 0;
    std::string m_run;
    bool m_inRun = false;
    bool m_seenPoint = false;
    bool m_skipRest = false;
    int m_places = 0;
    int m_mostPlaces = 0;
    double m_total = 0;
};

} // namespace

// ---- the dialog commands ----

void zvView::OnColumnDialogCommand(int id)
{
    zvDocument* doc = GetZvDocument();
    if (!doc || doc->IsReadOnly() || IsHexMode())
        return;
    const bool multiLine = HasMultiLineSelectionForPane(m_activePane, false);
    switch (id) {
    case ID_COLUMN_CUT:
    case ID_COLUMN_DELETE: {
        wxString count = wxS("0");
        if (!ShowColumnCountDialog(id == ID_COLUMN_CUT, count))
            return;
        // A count below 0 is refused; 0 takes the column selection.
        const int64_t n = LeadingInteger(count, 10);
        if (n < 0)
            return;
        RecordMacroStep(id, n, 0, 0, false);
        ColumnCommand(id == ID_COLUMN_CUT ? ColumnCut : ColumnDelete, nullptr, n, multiLine);
        break;
    }
    case ID_COLUMN_INSERT: {
        wxString text = g_lastFillText;
        if (!ShowColumnFillDialog(text))
            return;
        g_lastFillText = text;
        RecordMacroStep(id, int64_t(text.length()), 0, 0, false, text);
        if (text.empty())
            return;
        const std::wstring wide = text.ToStdWstring();
        ColumnCommand(ColumnInsert, wide.data(), int64_t(wide.size()), multiLine);
        break;
    }
    case ID_COLUMN_NUMBER: {
        wxString first = wxS("1");
        wxString increment = wxS("1");
        bool leadingZeros = g_numberLeadingZeros;
        bool decimal = g_numberDecimal;
        if (!ShowColumnNumberDialog(first, increment, leadingZeros, decimal))
            return;
        g_numberLeadingZeros = leadingZeros;
        g_numberDecimal = decimal;
        ColumnNumberSpec spec;
        spec.start = LeadingInteger(first, decimal ? 10 : 16);
        spec.increment = LeadingInteger(increment, 10);
        spec.leadingZeros = leadingZeros ? 1 : 0;
        spec.decimal = decimal ? 1 : 0;
        // Twenty cells of fill; one when every number is 0.
        std::wstring fill = leadingZeros ? L"0" : L" ";
        if (spec.start != 0 || spec.increment != 0)
            fill.append(19, L' ');
        spec.fill = fill.c_str();
        RecordMacroStep(id, spec.start, spec.increment, leadingZeros ? 1 : 0, decimal);
        ColumnCommand(ColumnInsertNumber, reinterpret_cast<const wchar_t*>(&spec), 0, multiLine);
        break;
    }
    default: break;
    }
    if (zvTextCtrl* ctrl = GetActiveTextCtrl())
        ctrl->SetFocus();
}

void zvView::OnColumnCut(wxCommandEvent& /*event*/) { OnColumnDialogCommand(ID_COLUMN_CUT); }
void zvView::OnColumnDelete(wxCommandEvent& /*event*/) { OnColumnDialogCommand(ID_COLUMN_DELETE); }
void zvView::OnColumnInsert(wxCommandEvent& /*event*/) { OnColumnDialogCommand(ID_COLUMN_INSERT); }
void zvView::OnColumnNumber(wxCommandEvent& /*event*/) { OnColumnDialogCommand(ID_COLUMN_NUMBER); }

// ---- justify ----

namespace {

void Justify(zvView& view, int id, int operation)
{
    zvDocument* doc = view.GetZvDocument();
    if (doc && !doc->IsReadOnly() && !view.IsHexMode()) {
        view.RecordMacroStep(id, 0, 0, 0, false);
        view.ColumnCommand(operation, nullptr, 0, false);
    }
    if (zvTextCtrl* ctrl = view.GetActiveTextCtrl())
        ctrl->SetFocus();
}

} // namespace

void zvView::OnColumnLeftJustify(wxCommandEvent& /*event*/)
{
    Justify(*this, ID_COLUMN_LEFTJUSTIFY, ColumnJustifyLeft);
}
void zvView::OnColumnCenterJustify(wxCommandEvent& /*event*/)
{
    Justify(*this, ID_COLUMN_CENTERJUSTIFY, ColumnJustifyCenter);
}
void zvView::OnColumnRightJustify(wxCommandEvent& /*event*/)
{
    Justify(*this, ID_COLUMN_RIGHTJUSTIFY, ColumnJustifyRight);
}

int64_t zvView::JustifyColumnText(int operation, std::wstring& segment, int64_t startColumn, int64_t endColumn,
                                  const std::vector<int64_t>& tabStops)
{
    // Tabs become the spaces of their cells.
    std::wstring expanded;
    expanded.reserve(segment.size());
    int64_t column = startColumn;
    for (wchar_t c : segment) {
        if (c == L'\t') {
            const int64_t next = zvlines::NextTabColumn(column, tabStops);
            expanded.append(size_t(next - column), L' ');
            column = next;
        } else {
            expanded += c;
            ++column;
        }
    }
    const size_t n = expanded.size();
    size_t textStart = 0;
    while (textStart < n && expanded[textStart] == L' ')
        ++textStart;
    if (textStart == n) {
        segment.swap(expanded);  // blanks only: nothing moves
        return int64_t(segment.size());
    }
    size_t trailing = n;
    while (trailing > textStart && expanded[trailing - 1] == L' ')
        --trailing;
    const std::wstring text = expanded.substr(textStart, trailing - textStart);
    // Every character of the expanded segment is one cell.
    const int64_t textStartColumn = startColumn + int64_t(textStart);
    const int64_t trailingColumn = startColumn + int64_t(trailing);
    const int64_t rightFree = std::max<int64_t>(0, endColumn - trailingColumn);
    segment.clear();
    switch (operation) {
    case ColumnJustifyLeft:
        segment = text;
        segment.append(n - text.size(), L' ');
        break;
    case ColumnJustifyCenter: {
        const int64_t free = (textStartColumn - startColumn) + rightFree;
        segment.assign(size_t(free / 2), L' ');
        segment += text;
        segment.append(size_t(free - free / 2), L' ');
        break;
    }
    case ColumnJustifyRight: {
        segment.assign(textStart + size_t(rightFree), L' ');
        segment += text;
        const int64_t rest = int64_t(n - trailing) - rightFree;
        if (rest > 0)
            segment.append(size_t(rest), L' ');
        break;
    }
    default: segment.swap(expanded); break;
    }
    return int64_t(segment.size());
}

// ---- sum ----

void zvView::OnSumColumns(wxCommandEvent& /*event*/)
{
    wchar_t ignore = g_sumIgnore;
    ShowSumDialog(ignore);
    g_sumIgnore = ignore;
}

wxString zvView::SumSelectedNumbers(wchar_t ignore)
{
    const int pane = m_activePane;
    const viewData& d = m_panes[pane & 1];
    if (d.hexMode || !GetZvDocument())
        return wxString();
    const int64_t top = GetFirstVisibleOffsetForPane(pane);
    int64_t from = d.selectionStart;
    int64_t to = d.selectionEnd;
    if (d.columnMode) {
        // Whole lines; the columns pick the cells.
        from = GetLineStartForOffsetForPane(pane, from);
        const int64_t line = GetLineFromOffsetForPane(pane, to);
        const int64_t next = GetLineOffsetForPane(pane, line + 1);
        to = next < 0 || next < to ? GetDocumentLengthForPane(pane) : next;
    }
    const zvConfig* config = zvConfig::Get();
    const wchar_t lineBreak = config ? wchar_t(config->m_PageBreakChar) : L'\f';
    const wxString total = SumNumbersInRange(from, to, lineBreak, ignore);
    if (GetFirstVisibleOffsetForPane(pane) != top)
        ScrollToPositionForPane(pane, top, 0);
    return total;
}

wxString zvView::SumNumbersInRange(int64_t from, int64_t to, wchar_t lineBreak, wchar_t ignore)
{
    const viewData& d = m_panes[m_activePane & 1];
    const bool columns = d.columnMode && d.columnSelStart >= 0 && d.columnSelEnd >= 0;
    const int64_t s = columns ? std::min(d.columnSelStart, d.columnSelEnd) : 0;
    const int64_t e = columns ? std::max(d.columnSelStart, d.columnSelEnd) : 0;
    NumberSum sum(lineBreak, ignore, columns, s, e, m_tabStops);
    if (from < to) {
        wxBusyCursor busy;
        zvcol::ReadThrough(*this, from, to, sum, nullptr);
    }
    sum.Finish();
    return wxNumberFormatter::ToString(sum.Total(), sum.Places(), wxNumberFormatter::Style_NoTrailingZeroes);
}
