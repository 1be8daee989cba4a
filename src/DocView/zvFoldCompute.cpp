// The fold computation: turns one request into the fold ranges of the whole
// document, by indentation, by element pairs or by the language's fold
// strings, in a single pass over the lines.
#include <wx/log.h>

#include <algorithm>
#include <deque>
#include <new>
#include <unordered_map>

#include "DocView/zvCodeFoldingThread.h"
#include "DocView/zvFoldLineSource.h"
#include "zvFile.h"
#include "zvLangSyntax.h"
#include "zvPaintCommands.h"
#include "zvTextCtrl.h"

int64_t zvCodeFoldingThread::MeasureIndent(const wchar_t* line, int64_t length, const std::vector<int64_t>& tabStops,
                                           int64_t& counter, bool tabsAsOne)
{
    size_t stop = 0;
    int64_t width = tabStops.empty() ? 1 : std::max<int64_t>(1, tabStops[0]);
    int64_t stopBegin = 0;
    int64_t column = 0;
    // Moves the current stop on until it holds the column.
    auto reach = [&]() {
        while (column >= stopBegin + width) {
            stopBegin += width;
            if (stop + 1 < tabStops.size()) {
                ++stop;
                width = std::max<int64_t>(1, tabStops[stop] / 4);
            }
        }
    };
    for (int64_t k = 0; k < length; ++k) {
        const wchar_t c = line[k];
        if (c == L' ') {
            ++column;
        } else if (c == L'\t') {
            if (tabsAsOne) {
                ++column;
            } else {
                reach();
                column += width - ((column - stopBegin) % width);
            }
        } else {
            break;
        }
        ++counter;
    }
    return column;
}

namespace {

FoldRange OpenEnded(int64_t line, int32_t column)
{
    FoldRange r;
    r.foldable = false;
    r.firstLine = line;
    r.firstColumn = column;
    r.hasStart = true;
    r.hasEnd = false;
    return r;
}

// Element folding: start tags wait on a stack until their end tag comes.
// A per-name index finds the open entry of an end tag without walking the
// stack, and the stack keeps at most kMaxOpenElements entries.
class ElementFolds {
public:
    explicit ElementFolds(std::vector<FoldRange>& records) : m_records(records) {}

    void Start(const std::wstring& name, int64_t line, int32_t column)
    {
        if (m_stack.size() >= zvCodeFoldingThread::kMaxOpenElements) {
            // The oldest open element is given up as unclosed.
            const Entry& bottom = m_stack.front();
            m_records.push_back(OpenEnded(bottom.line, bottom.column));
            auto it = m_byName.find(bottom.name);
            if (it != m_byName.end()) {
                it->second.pop_front();
                if (it->second.empty())
                    m_byName.erase(it);
            }
            m_stack.pop_front();
            ++m_dropped;
        }
        m_byName[name].push_back(m_dropped + static_cast<int64_t>(m_stack.size()));
        m_stack.push_back(Entry{name, line, column, true});
    }

    void SelfClosed(int64_t line)
    {
        (void)line;
        if (m_stack.empty() || !m_stack.back().open)
            return;
        m_records.push_back(OpenEnded(m_stack.back().line, m_stack.back().column));
        PopTop();
    }

    void End(const std::wstring& name, int64_t line, int32_t column)
    {
        auto it = m_byName.find(name);
        if (it == m_byName.end() || it->second.empty()) {
            FoldRange r;
            r.foldable = false;
            r.hasStart = false;
            r.lastLine = line;
            r.lastColumn = column;
            r.hasEnd = true;
            m_records.push_back(r);
            return;
        }
        const size_t at = static_cast<size_t>(it->second.back() - m_dropped);
        const Entry& found = m_stack[at];
        FoldRange r;
        r.foldable = found.line + 1 < line;
        r.firstLine = found.line;
        r.firstColumn = found.column;
        r.hasStart = true;
        r.lastLine = line;
        r.lastColumn = column;
        r.hasEnd = true;
        m_records.push_back(r);
        // Elements left unclosed inside, from the lowest up.
        for (size_t k = at + 1; k < m_stack.size(); ++k)
            m_records.push_back(OpenEnded(m_stack[k].line, m_stack[k].column));
        while (m_stack.size() > at)
            PopTop();
    }

    void Finish()
    {
        for (const Entry& e : m_stack)
            m_records.push_back(OpenEnded(e.line, e.column));
        m_stack.clear();
        m_byName.clear();
    }

private:
    struct Entry {
        std::wstring name;
        int64_t line;
        int32_t column;
        bool open;
    };

    void PopTop()
    {
        auto it = m_byName.find(m_stack.back().name);
        if (it != m_byName.end()) {
            it->second.pop_back();
            if (it->second.empty())
                m_byName.erase(it);
        }
        m_stack.pop_back();
    }

    std::vector<FoldRange>& m_records;
    std::deque<Entry> m_stack;
    std::unordered_map<std::wstring, std::deque<int64_t>> m_byName;  // stack positions, lowest first
    int64_t m_dropped = 0;                                           // entries given up at the bottom
};

// Fold strings: every opening that stays open waits on a stack for the close
// that ends it. One running counter serves all of them: an open fold's depth
// is the counter less its base, and the innermost always ends first, so each
// line is scanned for the innermost fold only (and again from where it ended
// for the next one).
struct OpenFold {
    int64_t line;
    int32_t column;
    int64_t base;
};

} // namespace

bool zvCodeFoldingThread::ComputeFolds(const FoldRequest& request)
{
    try {
        zvFile file;
        file.SetEncodingKind(static_cast<int32_t>(request.encoding));
        {
            wxLogNull quiet;
            if (!file.Open(request.workingPath.c_str(), wxFile::read))
                return false;
        }
        FoldLineSource source(request, this);
        FoldResult result;
        std::vector<FoldRange>& records = result.ranges;
        const int32_t language = static_cast<int32_t>(request.language);
        const bool tag = zvLangSyntax::IsTagLanguage(language);
        const bool indent = zvLangSyntax::IsPythonLanguage(language) || zvLangSyntax::IsFoldByIndent(language);
        // The markdown state only matters to markdown text.
        const bool markdown = zvLangSyntax::IsMarkdownLanguage(language);
        result.tagLanguage = tag;
        result.foldByIndent = indent;

        LineState state;
        state.language = language;
        HighlightState highlight;
        ElementFolds elements(records);
        std::vector<zvTextCtrl::FoldEvent> events;
        std::vector<FoldMarker> markers;
        std::vector<size_t> indentStack;
        std::vector<OpenFold> folds;
        int64_t counter = 0;  // the running depth of the fold strings

        int64_t lineNumber = 0;
        int64_t oneBased = 1;
        int64_t blanks = 0;
        int64_t lastIndent = 0;

        while (source.IsReadingPane() || !source.IsAtEnd()) {
            if (IsAborted())
                return false;
            wchar_t* line = nullptr;
            int64_t n = 0;
            if (!source.NextLine(file, line, n))
                return false;
            if (IsAborted())
                return false;
            const zvTextCtrl::MarkdownSource md{markdown ? &highlight : nullptr, n};
            const zvTextCtrl::MarkdownSource* mdSource = markdown ? &md : nullptr;
            const int64_t L = lineNumber;

            if (indent) {
                int64_t k = 0;
                while (k < n && (line[k] == L' ' || line[k] == L'\t'))
                    ++k;
                bool blank = n == 0 || (k < n && line[k] == L'#');
                if (!blank) {
                    blank = true;
                    for (int64_t j = 0; j < n && blank; ++j)
                        blank = iswspace(static_cast<wint_t>(line[j])) != 0;
                }
                if (blank) {
                    ++blanks;
                } else {
                    int64_t measured = 0;
                    const int64_t w = MeasureIndent(line, n, request.tabStops, measured, false);
                    const int64_t p = lastIndent;
                    if (w > p) {
                        if (blanks + 1 != oneBased) {
                            records.push_back(OpenEnded(L - blanks - 1, static_cast<int32_t>(p)));
                            indentStack.push_back(records.size() - 1);
                        }
                    } else if (w < p) {
                        while (!indentStack.empty()) {
                            FoldRange& r = records[indentStack.back()];
                            if (r.firstColumn < w)
                                break;
                            const bool last = r.firstColumn == w;
                            r.lastLine = L - blanks;
                            r.lastColumn = 0;
                            r.hasEnd = true;
                            r.foldable = r.lastLine - r.firstLine > 2;
                            indentStack.pop_back();
                            if (last)
                                break;
                        }
                    }
                    blanks = 0;
                    lastIndent = w;
                }
                ++oneBased;
            } else if (tag) {
                if (n > 0) {
                    events.clear();
                    int64_t depth = 5000;
                    int64_t column = 0;
                    zvTextCtrl::ScanFoldMarkers(line, n, depth, column, nullptr, nullptr, true, state, false, language,
                                                mdSource, true, request.tabStops, &events);
                    markers.clear();
                    for (const zvTextCtrl::FoldEvent& e : events) {
                        if (e.column < 0)
                            continue;  // a comment fold has no element
                        markers.push_back(FoldMarker{e.name, e.column, e.kind});
                    }
                    std::sort(markers.begin(), markers.end(),
                              [](const FoldMarker& a, const FoldMarker& b) { return a.column < b.column; });
                    for (const FoldMarker& m : markers) {
                        if (m.kind == 0) {
                            elements.Start(m.text, L, m.column);
                        } else if (m.kind == 2 && !m.text.empty()) {
                            records.push_back(OpenEnded(L, m.column));
                        } else if (m.kind == 2) {
                            elements.SelfClosed(L);
                        } else if (m.kind == 1) {
                            elements.End(m.text, L, m.column);
                        }
                    }
                }
            } else if (n > 0) {
                const LineState lineStart = state;
                // The folds still open: the innermost first, then the next
                // one from where that one ended.
                int64_t from = 0;
                while (!folds.empty()) {
                    const OpenFold& top = folds.back();
                    const int64_t before = counter - top.base;
                    int64_t depth = before;
                    int64_t column = from;
                    LineState scan = lineStart;
                    zvTextCtrl::ScanFoldMarkers(line, n, depth, column, nullptr, nullptr, false, scan, false, language,
                                                mdSource, false, request.tabStops, nullptr);
                    counter += depth - before;
                    if (depth >= 1)
                        break;
                    if (L >= top.line + 2) {
                        FoldRange r;
                        r.foldable = true;
                        r.firstLine = top.line;
                        r.firstColumn = top.column;
                        r.hasStart = true;
                        r.lastLine = L;
                        r.lastColumn = static_cast<int32_t>(column - 2);
                        r.hasEnd = true;
                        records.push_back(r);
                    }
                    folds.pop_back();
                    if (column <= from || column >= n)
                        break;
                    from = column;
                }
                int64_t foldColumn = -1;
                if (zvTextCtrl::ScanLineFolds(line, n, foldColumn, state, language, mdSource, false,
                                              request.tabStops)) {
                    // The new fold's own count on its line, from just after
                    // its opening; only a fold that stays open is kept.
                    int64_t depth = 1;
                    int64_t column = foldColumn + 1;
                    LineState scan = lineStart;
                    zvTextCtrl::ScanFoldMarkers(line, n, depth, column, nullptr, nullptr, false, scan, false, language,
                                                mdSource, false, request.tabStops, nullptr);
                    if (depth >= 1)
                        folds.push_back(OpenFold{L, static_cast<int32_t>(foldColumn), counter - depth});
                }
            }

            if (markdown && n > 0) {
                for (int64_t k = 0; k < n; ++k)
                    highlight.ScanLine(line + k, n - k);
            }
            ++lineNumber;
        }

        if (tag && !indent)
            elements.Finish();
        // Folds of fold strings that never closed make no record.
        folds.clear();
        folds.shrink_to_fit();
        std::sort(records.begin(), records.end(),
                  [](const FoldRange& a, const FoldRange& b) { return a.firstLine < b.firstLine; });
        result.byLastLine.reserve(records.size());
        for (const FoldRange& r : records)
            result.byLastLine.push_back(&r);
        std::sort(result.byLastLine.begin(), result.byLastLine.end(),
                  [](const FoldRange* a, const FoldRange* b) { return a->lastLine < b->lastLine; });
        StoreResult(request, std::move(result));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
