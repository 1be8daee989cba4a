// Measuring of the control's text: tab stops, display columns, fitting a run
// of characters into columns or pixels, wrap points, the shifting of line
// records, fold marks on the line records, and the cache of editor settings
// that measuring, layout and caret movement read.
#include "zvTextCtrl.h"

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "zvLangSyntax.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <new>
#include <string>

namespace {

constexpr wchar_t kTab = 0x09;
constexpr wchar_t kSpace = 0x20;
constexpr wchar_t kVisibleSpace = 0x00B7;
constexpr wchar_t kVisibleTab = 0x00BB;

// The hard cap of a visual line, whatever "Max Columns" says.
constexpr int64_t kColumnCap = 20000;

bool IsBlank(wchar_t c) { return c == kSpace || c == kTab; }

bool ReadBoolSetting(zvConfig* config, const wxString& section, const wxString& key, bool def)
{
    if (!config)
        return def;
    bool value = def;
    config->ReadBool(value, section, key, def ? wxS("true") : wxS("false"), wxString(), wxString(), false);
    return value;
}

// Whole numbers in decimal or with a "0x" prefix; anything else keeps the default.
int64_t ReadIntSetting(zvConfig* config, const wxString& section, const wxString& key, int64_t def)
{
    if (!config)
        return def;
    const wxString text = config->ReadValue(section, key, wxString(), false).Strip(wxString::both);
    long long value = 0;
    if (text.empty() || !text.ToLongLong(&value, 0))
        return def;
    return value;
}

}  // namespace

// ---- editor settings cache ----------------------------------------------------------

zvTextCtrl::EditorSettingsCache& zvTextCtrl::EditorSettings()
{
    static EditorSettingsCache cache;
    return cache;
}

void zvTextCtrl::LoadEditorSettings()
{
    EditorSettingsCache& s = EditorSettings();
    zvConfig* config = zvConfig::Get();
    const wxString settings = wxS("Settings");

    int64_t pageBreak = ReadIntSetting(config, wxS("Print Settings"), wxS("Page Break Char"), 0x0c);
    // A page-break character must be a real character and never the line end.
    if (pageBreak <= 0 || pageBreak > 0x10FFFF || pageBreak == 10 || pageBreak == 13)
        pageBreak = 0x0c;
    s.pageBreakChar = static_cast<wchar_t>(pageBreak);

    s.countWrappedLineNumbers = config ? config->m_CountWrappedLineNumbers : false;
    s.cursorBeyondLineEnd = ReadBoolSetting(config, settings, wxS("Cursor Beyound Line End"), false);
    s.stopAtUnderscore = ReadBoolSetting(config, settings, wxS("Stop At Underscore"), false);
    s.stopAtCamelCase = ReadBoolSetting(config, settings, wxS("Stop At Camel Case"), false);
    s.reformatBreakHyphens = ReadBoolSetting(config, settings, wxS("Reformat Break Hyphens"), true);
    s.autoIndent = ReadBoolSetting(config, settings, wxS("Auto Indent"), true);
    s.autoIndentWrappedLines = ReadBoolSetting(config, settings, wxS("Auto Indent Wrapped Lines"), true);
    s.noDragDrop = config ? config->m_NoDragDrop : false;
    s.cursorOffSelection = config ? config->m_CursorOffSelection : false;
    s.noLeftCursorToPrevLine = config ? config->m_NoLeftCursorToPrevLine : false;
    s.absoluteHome = config ? config->m_AbsoluteHome : false;
    s.allowLineSelect = config ? config->m_AllowLineSelect : true;
    s.oneBasedRuler = ReadBoolSetting(config, settings, wxS("One Based Ruler"), true);
    s.showHideLastLine = ReadBoolSetting(config, settings, wxS("Show Hide Last Line"), true);
    s.braceMatchInComments = ReadBoolSetting(config, settings, wxS("Brace Match In Comments"), false);
    s.autoBraceMatching = ReadBoolSetting(config, settings, wxS("Auto Brace Matching"), true);

    // A limit of 0 or less would give visual lines of no characters: the
    // smallest working limit is one column.
    int64_t maxColumns = ReadIntSetting(config, settings, wxS("Max Columns"), 4096);
    if (maxColumns < 1)
        maxColumns = 1;
    s.maxColumns = maxColumns;
    s.maxVisualLineLength = std::min(maxColumns, kColumnCap) + 1;

    zvLangSyntax::ReadSettings();
}

// ---- columns and pixels ------------------------------------------------------------------

int64_t zvTextCtrl::TabInterval(int64_t column, int64_t* intervalWidth) const
{
    if (column < 0)
        column = 0;
    int64_t start = 0;
    const size_t n = m_tabStops.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        const int64_t w = std::max<int64_t>(1, m_tabStops[k]);
        if (column < start + w) {
            if (intervalWidth)
                *intervalWidth = w;
            return start + w - column;
        }
        start += w;
    }
    // No stops at all: tabs of eight columns.
    const int64_t w = n ? std::max<int64_t>(1, m_tabStops.back()) : 8;
    if (intervalWidth)
        *intervalWidth = w;
    return w - ((column - start) % w);
}

// Both answer through the renderer, which draws the text: what the layout
// measures is what the screen shows.
int64_t zvTextCtrl::ColumnsToPixels(int64_t columns) const
{
    return m_renderer.ColumnToX(columns, false, 0);
}

int64_t zvTextCtrl::TextAreaWidth() const
{
    return std::max<int64_t>(1, m_renderer.TextRect().width);
}

std::unique_ptr<wxDC> zvTextCtrl::MakeMeasuringDC()
{
    if (GetHandle())
        return std::make_unique<wxClientDC>(this);
    auto memory = std::make_unique<wxMemoryDC>();
    wxBitmap bitmap(1, 1);
    memory->SelectObject(bitmap);
    return memory;
}

void zvTextCtrl::AppendDisplayText(std::wstring& out, const wchar_t* chars, int64_t count, int64_t startColumn,
                                   bool visibleWhitespace) const
{
    const wchar_t pageBreak = EditorSettings().pageBreakChar;
    int64_t column = startColumn;
    for (int64_t i = 0; i < count; ++i) {
        const wchar_t c = chars[i];
        if (c == kTab) {
            const int64_t cells = TabInterval(column);
            out.push_back(visibleWhitespace ? kVisibleTab : kSpace);
            out.append(static_cast<size_t>(cells - 1), kSpace);
            column += cells;
            continue;
        }
        if (c == kSpace)
            out.push_back(visibleWhitespace ? kVisibleSpace : kSpace);
        else if (c == 0 || c == 10 || c == 13 || c == pageBreak)
            out.push_back(kSpace);
        else
            out.push_back(c);
        ++column;
    }
}

int64_t zvTextCtrl::TextWidth(wxDC& dc, const wchar_t* chars, int64_t count)
{
    if (!chars || count <= 0)
        return 0;
    std::wstring display;
    AppendDisplayText(display, chars, count, 0, m_showSpaces);
    const wxFont previous = dc.GetFont();
    const bool swap = m_renderer.m_fonts[0].IsOk();
    if (swap)
        dc.SetFont(m_renderer.m_fonts[0]);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(wxString(display.data(), display.size()), &w, &h);
    if (swap && previous.IsOk())
        dc.SetFont(previous);
    return w;
}

int64_t zvTextCtrl::FitColumns(const wchar_t* chars, int64_t count, int64_t columnLimit, int* stopKind) const
{
    const wchar_t terminator = static_cast<wchar_t>(m_terminatorChar);
    const bool pageBreaks = m_showPageBreaks;
    const wchar_t pageBreak = EditorSettings().pageBreakChar;
    int kind = 0;
    int64_t column = 0;
    int64_t i = 0;
    for (; i < count; ++i) {
        const wchar_t c = chars[i];
        if (c == terminator) {
            kind = 1;
            if (terminator == 10 && i > 0 && chars[i - 1] == 13) {
                --i;
                kind = 2;
            }
            break;
        }
        if (pageBreaks && c == pageBreak) {
            kind = 1;
            break;
        }
        if (c == kTab) {
            int64_t interval = 0;
            const int64_t cells = TabInterval(column, &interval);
            // A tab interval wider than the limit still lets the row reach it.
            if (column + cells > std::max(columnLimit, interval))
                break;
            column += cells;
        } else {
            if (column + 1 > columnLimit)
                break;
            ++column;
        }
    }
    if (stopKind)
        *stopKind = kind;
    return i;
}

int64_t zvTextCtrl::MeasureLineLength(const wchar_t* chars, int64_t count, int64_t columnLimit,
                                      int64_t* terminatorLength) const
{
    int kind = 0;
    const int64_t n = FitColumns(chars, count, columnLimit, &kind);
    if (terminatorLength) {
        if (kind == 2)
            *terminatorLength = 2;
        else if (kind == 1 && n < count && chars[n] == static_cast<wchar_t>(m_terminatorChar))
            *terminatorLength = 1;
        else
            *terminatorLength = 0;
    }
    return n;
}

int64_t zvTextCtrl::DisplayColumn(int64_t position, int64_t line)
{
    wxMutexLocker lock(textCtrlMutex());
    if (m_lines.empty())
        return std::max<int64_t>(0, position);
    const wchar_t* text = m_text.data();
    int64_t start = 0;
    int64_t wanted = 0;    // characters from the line start
    int64_t measured = 0;  // of those, characters of text to measure
    if (line < 0) {
        start = m_lines[static_cast<size_t>(LayoutLineOfIndex(position))].start;
        wanted = std::max<int64_t>(0, position - start);
        measured = std::min(wanted, std::max<int64_t>(0, m_textLength - start));
    } else {
        line = std::min(line, m_lineCount - 1);
        start = m_lines[static_cast<size_t>(line)].start;
        wanted = std::max<int64_t>(0, position);
        measured = std::min(wanted, LayoutLineLength(line));
    }
    int64_t column = 0;
    for (int64_t i = 0; i < measured; ++i)
        column += text[start + i] == kTab ? TabInterval(column) : 1;
    return column + (wanted - measured);
}

// ---- fitting into pixels ----------------------------------------------------------------

int64_t zvTextCtrl::FitChars(wxDC& dc, const wchar_t* chars, int64_t count, int64_t width, int64_t* columnsOut,
                             int64_t* pixelsOut, int64_t* nextWidthOut)
{
    const int64_t oneColumn = ColumnsToPixels(1);
    auto finish = [&](int64_t n, int64_t columns, int64_t pixels, int64_t next) {
        if (columnsOut)
            *columnsOut = columns;
        if (pixelsOut)
            *pixelsOut = pixels;
        if (nextWidthOut)
            *nextWidthOut = next;
        return n;
    };
    if (!chars || count <= 0 || width < 1)
        return finish(0, 0, 0, oneColumn);

    const int64_t columnLimit = EditorSettings().maxVisualLineLength;
    std::wstring expanded;         // the characters as display cells
    std::vector<int32_t> cellChar;  // display cell -> character index
    try {
        const size_t reserve = static_cast<size_t>(std::min(columnLimit, 2 * count));
        expanded.reserve(reserve);
        cellChar.reserve(reserve);
    } catch (const std::exception& e) {
        LogStream(__FILE__, __LINE__, true) << "zvTextCtrl: " << e.what() << std::endl;
        return finish(0, 0, 0, oneColumn);
    }

    int64_t taken = 0;
    int64_t column = 0;
    // Takes one more character into the expanded copy; false at the column limit.
    auto take = [&]() {
        const size_t before = expanded.size();
        AppendDisplayText(expanded, chars + taken, 1, column, false);
        const int64_t cells = static_cast<int64_t>(expanded.size() - before);
        if (column > 0 && column + cells > columnLimit) {
            expanded.resize(before);
            return false;
        }
        cellChar.insert(cellChar.end(), static_cast<size_t>(cells), static_cast<int32_t>(taken));
        column += cells;
        ++taken;
        return true;
    };

    try {
        // Far from the limit the width is worked out from the column count;
        // the context measures only once the estimate reaches the width.
        while (taken < count && ColumnsToPixels(column) < width)
            if (!take())
                break;

        bool limitReached = taken < count && ColumnsToPixels(column) < width;
        wxArrayInt extents;
        for (;;) {
            const wxString display(expanded.data(), expanded.size());
            if (!dc.GetPartialTextExtents(display, extents) || extents.size() != expanded.size())
                return finish(0, 0, 0, oneColumn);
            size_t cell = 0;
            while (cell < extents.size() && extents[cell] <= width)
                ++cell;
            if (cell < extents.size()) {
                // Character c passes the width: everything before it fits.
                const int32_t c = cellChar[cell];
                size_t first = cell;
                while (first > 0 && cellChar[first - 1] == c)
                    --first;
                size_t last = cell;
                while (last + 1 < cellChar.size() && cellChar[last + 1] == c)
                    ++last;
                const int64_t before = first ? extents[first - 1] : 0;
                return finish(c, static_cast<int64_t>(first), before, extents[last] - before);
            }
            const int64_t used = extents.empty() ? 0 : extents.back();
            if (taken >= count || limitReached)
                return finish(taken, column, used, oneColumn);
            // Still room: take about as many characters as the rest of the
            // width holds at the average width, at least one, and measure again.
            const int64_t more = std::max<int64_t>(1, (width - used) / std::max<int64_t>(1, oneColumn) + 1);
            for (int64_t k = 0; k < more && taken < count; ++k)
                if (!take()) {
                    limitReached = true;
                    break;
                }
        }
    } catch (const std::exception& e) {
        LogStream(__FILE__, __LINE__, true) << "zvTextCtrl: " << e.what() << std::endl;
        return finish(0, 0, 0, oneColumn);
    }
}

int64_t zvTextCtrl::FitCharsInTextArea(wxDC& dc, const wchar_t* chars, int64_t count)
{
    if (!chars || count <= 0)
        return 0;
    const int64_t average = std::max<int64_t>(1, m_renderer.m_charWidth);
    int64_t width = TextAreaWidth();
    if (width < 6 * average)
        width = 8 * average;
    int64_t n = 0;
    if (m_fixedPitch && !m_measureExactly && !m_hasWideChars) {
        int64_t column = 0;
        for (; n < count; ++n) {
            const int64_t cells = chars[n] == kTab ? TabInterval(column) : 1;
            if (ColumnsToPixels(column + cells) > width)
                break;
            column += cells;
        }
    } else {
        n = FitChars(dc, chars, count, width, nullptr, nullptr, nullptr);
    }
    // A space that does not fit still stays at the end of the line.
    if (n < count && chars[n] == kSpace)
        ++n;
    return n;
}

// ---- wrap points ---------------------------------------------------------------------------

int64_t zvTextCtrl::FindWrapPoint(wxDC& dc, const wchar_t* chars, int64_t count, int64_t wrapColumn,
                                  int64_t* indentation)
{
    if (!chars || count <= 0)
        return 0;
    int64_t n = 0;
    if (wrapColumn <= 0) {
        n = FitCharsInTextArea(dc, chars, count);
    } else {
        // Spaces beyond the wrap column stay on the line.
        int64_t column = 0;
        for (; n < count; ++n) {
            if (column >= wrapColumn && chars[n] != kSpace)
                break;
            column += chars[n] == kTab ? TabInterval(column) : 1;
        }
    }

    if (indentation && *indentation <= 0) {
        int64_t first = 0;
        while (first < count && IsBlank(chars[first]))
            ++first;
        if (first >= 1 && first <= n - 1)
            *indentation = first;
    }

    if (n >= count)
        return count;
    const bool tags = zvLangSyntax::IsTagLanguage(m_language);
    const int64_t indent = indentation ? std::max<int64_t>(0, *indentation) : 0;
    if (indent >= n)
        return n;

    const bool hyphens = EditorSettings().reformatBreakHyphens;
    int64_t fallback = -1;  // the last "," or ";" of the line
    int64_t breakAt = -1;   // the line ends after this character
    for (int64_t p = n; p > indent; --p) {
        const wchar_t c = chars[p];
        if (IsBlank(c)) {
            if (p != n) {
                breakAt = p;
                break;
            }
            if (IsBlank(chars[p - 1]))
                return n;
            continue;
        }
        if (tags && c == L'<') {
            breakAt = p - 1;
            break;
        }
        if (c == L'-' && hyphens && p < n) {
            bool allowed = true;
            if (tags) {
                // Never inside the "-->" that closes an HTML comment.
                if (p > 0 && chars[p - 1] == L'-' && p + 1 < count && chars[p + 1] == L'>')
                    allowed = false;
                else if (p + 2 < count && (chars[p + 1] == L'-' || chars[p + 2] == L'>'))
                    allowed = false;
            }
            if (allowed) {
                breakAt = p;
                break;
            }
        }
        if ((c == L',' || c == L';') && fallback < 0 && p < n)
            fallback = p;
    }
    if (breakAt < 0) {
        if (fallback > indent)
            breakAt = fallback;
        else
            return n;
    }
    return breakAt < n ? breakAt + 1 : n;
}

int64_t zvTextCtrl::GetWrapPoint(const wchar_t* chars, int64_t count, int64_t wrapColumn)
{
    if (m_hexMode || !chars || count <= 0)
        return std::max<int64_t>(0, count);
    std::unique_ptr<wxDC> dc = MakeMeasuringDC();
    if (m_renderer.m_fonts[0].IsOk())
        dc->SetFont(m_renderer.m_fonts[0]);
    return FindWrapPoint(*dc, chars, count, wrapColumn, nullptr);
}

// ---- line records -------------------------------------------------------------------------

void zvTextCtrl::MoveLineRecords(std::vector<VisualLine>& table, int64_t to, int64_t from, int64_t count)
{
    if (to == from || count <= 0 || to < 0 || from < 0)
        return;
    const int64_t size = static_cast<int64_t>(table.size());
    if (from + count > size || to + count > size)
        return;
    auto at = [&](int64_t k) { return table.begin() + static_cast<std::ptrdiff_t>(k); };
    if (to < from) {
        std::move(at(from), at(from + count), at(to));
        for (int64_t k = std::max(to + count, from); k < from + count; ++k)
            table[static_cast<size_t>(k)] = VisualLine();
    } else {
        std::move_backward(at(from), at(from + count), at(to + count));
        for (int64_t k = from; k < std::min(to, from + count); ++k)
            table[static_cast<size_t>(k)] = VisualLine();
    }
}

void zvTextCtrl::ApplyFoldInfo(bool repaint)
{
    FoldInfo* info = m_foldInfo;
    if (!info)
        return;
    {
        wxMutexLocker lock(textCtrlMutex());
        const std::vector<FoldRange>& ranges = info->ranges;
        const bool lengths = info->showFolding || info->foldByIndent;
        for (VisualLine& record : m_lines) {
            const int64_t number = record.lineNumber;
            auto it = std::lower_bound(ranges.begin(), ranges.end(), number,
                                       [](const FoldRange& r, int64_t v) { return r.firstLine < v; });
            if (it != ranges.end() && it->firstLine == number && it->foldable) {
                record.foldStart = true;
                if (lengths)
                    record.foldLength = static_cast<int32_t>(it->lastLine - it->firstLine + 1);
            } else {
                record.foldStart = false;
            }
        }
    }
    if (repaint) {
        if (m_renderer.m_gutterWindow)
            m_renderer.m_gutterWindow->Refresh(false, nullptr);
        if (m_mapShown && m_mapRenderer.m_gutterWindow)
            m_mapRenderer.m_gutterWindow->Refresh(false, nullptr);
    }
}

int64_t zvTextCtrl::LayoutLineOfIndex(int64_t index) const
{
    // The last line in use whose start is at or before the index.
    const int64_t count = std::max<int64_t>(1, std::min<int64_t>(m_lineCount, static_cast<int64_t>(m_lines.size())));
    if (index <= 0)
        return 0;
    int64_t lo = 0, hi = count - 1;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo + 1) / 2;
        if (static_cast<int64_t>(m_lines[static_cast<size_t>(mid)].start) <= index)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

int64_t zvTextCtrl::LayoutLineLength(int64_t line) const
{
    if (line < 0 || line >= m_lineCount || line >= static_cast<int64_t>(m_lines.size()))
        return 0;
    const int64_t start = m_lines[static_cast<size_t>(line)].start;
    int64_t end = m_textLength;
    if (line + 1 < m_lineCount && line + 1 < static_cast<int64_t>(m_lines.size())) {
        const VisualLine& next = m_lines[static_cast<size_t>(line + 1)];
        end = static_cast<int64_t>(next.start) - next.precedingTerminator;
    }
    return std::max<int64_t>(0, end - start);
}
