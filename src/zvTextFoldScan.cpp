// The fold and indent marker scanner: counts the open and close marker
// strings of one line (fold strings, or indent and unindent strings) outside
// comments and strings, region by region, and, for tag languages in indent
// mode, counts elements instead. The gutter, the fold extents, the folding
// thread, the view's folding commands and automatic indentation all use it.
#include "zvTextCtrl.h"

#include "zvLangSyntax.h"

#include <wx/log.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>
#include <vector>

namespace {
namespace foldscan {

constexpr int64_t kNoOpen = 4097;        // first-open end when no open was counted
constexpr int64_t kLineLimit = 20000;    // characters of a line the scanner looks at
constexpr int32_t kMaxMarkers = 256;     // strings read from one list
constexpr int32_t kMarkerCapacity = 128; // characters of one marker with its 0

// Categories of ScanLineCategories.
constexpr uint8_t kCode = 0;
constexpr uint8_t kLineComment = 1;
constexpr uint8_t kBlockComment = 2;

using Marker = std::array<wchar_t, kMarkerCapacity>;

// One list of marker strings; its storage is kept per thread, so that scans
// after the first allocate nothing.
struct MarkerList {
    std::vector<Marker> items;
    std::vector<int32_t> lengths;
    int32_t kind = 0;  // 0 fold, 1 comment fold, 2 ignore, 3 indent

    // The list is parsed again only when the wordfile text it comes from,
    // the language's kind or its case rule changed since the last load.
    std::wstring key;
    std::wstring probe;

    void Load(int32_t language, const LanguageDefinition* def, int32_t languageKind, bool open,
              StringListKind listKind)
    {
        probe.clear();
        probe += static_cast<wchar_t>(language + 2);
        probe += static_cast<wchar_t>(open ? 1 : 2);
        probe += static_cast<wchar_t>(listKind + 1);
        if (def) {
            probe += static_cast<wchar_t>(languageKind + 2);
            probe += static_cast<wchar_t>(def->caseSensitive + 1);
            auto add = [&](const LangCharVector& v) {
                probe.append(v.begin(), v.end());
                probe += L'\x1';
            };
            switch (listKind) {
            case StringListFold:
                add(def->openFoldStrings);
                add(def->closeFoldStrings);
                break;
            case StringListCommentFold:
                add(def->openCommentFoldStrings);
                add(def->closeCommentFoldStrings);
                break;
            case StringListIgnoreFold:
                add(def->ignoreFoldStrings);
                break;
            case StringListIndent:
                add(def->indentStrings);
                add(def->unindentStrings);
                break;
            }
        }
        if (!key.empty() && probe == key)
            return;
        key = probe;
        items.clear();
        lengths.clear();
        kind = static_cast<int32_t>(listKind);
        Marker buffer{};
        for (int32_t i = 0; i < kMaxMarkers; ++i) {
            buffer[0] = 0;
            if (!zvLangSyntax::GetStringListItem(language, i, buffer.data(), open, listKind))
                break;
            buffer[kMarkerCapacity - 1] = 0;
            const int32_t n = static_cast<int32_t>(std::wcslen(buffer.data()));
            if (n <= 0)
                continue;
            // A string listed twice would count twice at one place.
            bool listed = false;
            for (size_t k = 0; k < items.size() && !listed; ++k)
                listed = lengths[k] == n && std::wmemcmp(items[k].data(), buffer.data(), size_t(n)) == 0;
            if (listed)
                continue;
            items.push_back(buffer);
            lengths.push_back(n);
        }
    }
    void Clear()
    {
        items.clear();
        lengths.clear();
        key.clear();
    }
    bool Empty() const { return items.empty(); }
};

struct Occurrence {
    int64_t column;
    int32_t list;  // index into the open lists
    int32_t item;
};

struct Scratch {
    MarkerList ignore, close, commentClose, open, commentOpen;
    std::vector<uint8_t> categories;
    std::vector<Occurrence> occurrences;
};

Scratch& ThreadScratch()
{
    thread_local Scratch scratch;
    return scratch;
}

bool IsWordChar(wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) || c == L'_'; }

// A marker that begins (ends) with a word character must not continue a
// word before (after) it.
bool IsWholeWord(const wchar_t* text, int64_t length, int64_t column, int32_t markerLength)
{
    const int64_t end = column + markerLength;
    if (IsWordChar(text[column]) && column > 0 && IsWordChar(text[column - 1]))
        return false;
    if (IsWordChar(text[end - 1]) && end < length && IsWordChar(text[end]))
        return false;
    return true;
}

// Whether the category at a column lets a marker of a list kind count.
bool CategoryCounts(uint8_t category, int32_t kind)
{
    if (kind == StringListCommentFold)
        return category == kLineComment || category == kBlockComment;
    return category == kCode;
}

// The first occurrence of what in [from, to) of text (wmemcmp, no allocation).
int64_t Find(const wchar_t* text, int64_t from, int64_t to, const wchar_t* what, int32_t whatLength)
{
    if (whatLength <= 0)
        return -1;
    for (int64_t i = from; i + whatLength <= to; ++i) {
        if (text[i] == what[0] && std::wmemcmp(text + i, what, static_cast<size_t>(whatLength)) == 0)
            return i;
    }
    return -1;
}

int32_t XmlLanguage()
{
    const auto& table = zvLangSyntax::GetLanguageTable();
    for (int32_t i = 0; i < static_cast<int32_t>(table.size()); ++i) {
        if (zvLangSyntax::IsXMLLanguage(i))
            return i;
    }
    return -1;
}

// The language whose markers a segment in language uses: HTML lines take the
// XML language's when the control asks for it and one is loaded.
int32_t MarkerLanguage(int32_t language, bool embedXml)
{
    if (embedXml && zvLangSyntax::IsHTMLLanguage(language)) {
        const int32_t xml = XmlLanguage();
        if (xml >= 0)
            return xml;
    }
    return language;
}

void AddEvent(std::vector<zvTextCtrl::FoldEvent>* events, int32_t kind, int64_t column, const wchar_t* text,
              int64_t length, bool tagLanguage)
{
    if (!events)
        return;
    zvTextCtrl::FoldEvent event;
    event.kind = kind;
    event.column = static_cast<int32_t>(column);
    if (tagLanguage && column >= 0 && column < length && text[column] == L'<') {
        const zvTextCtrl::TagRecord record =
            zvTextCtrl::MakeTagRecord(column + 1 < length && text[column + 1] == L'/' ? 1 : 0, text + column, text,
                                      text + length, true);
        event.name = record.name;
    }
    events->push_back(std::move(event));
}

// Categories of the line from its start state and the regions the region
// scan found (the start state's regions are not yet known to the caller).
void LineCategories(const wchar_t* text, int64_t length, const LineState& start, const LineState& end,
                    const std::vector<int64_t>& tabStops, std::vector<uint8_t>& categories)
{
    categories.assign(static_cast<size_t>(length + 1), kCode);
    LineState withRegions = start;
    std::copy(std::begin(end.regions), std::end(end.regions), std::begin(withRegions.regions));
    withRegions.hasRegions = end.hasRegions;
    zvTextCtrl::ScanLineCategories(text, length, withRegions, tabStops, categories.data());
}

}  // namespace foldscan
}  // namespace

namespace {
namespace foldscan {

// Elements of a line, counted from its categories (see ScanTagDepth).
bool TagDepth(wchar_t* text, int64_t length, int64_t& depth, int64_t& column, bool* openSeen, bool* closeSeen,
              const uint8_t* categories, int32_t kind, bool strict, std::vector<zvTextCtrl::FoldEvent>* events)
{
    using FoldEvent = zvTextCtrl::FoldEvent;

    // The text before any line comment.
    int64_t limit = length;
    for (int64_t i = 0; i < length; ++i) {
        if (categories[i] == kLineComment) {
            limit = i;
            break;
        }
    }
    int64_t net = 0;
    bool first = true;
    int64_t firstLt = -1;
    for (int64_t i = 0; i < limit; ++i) {
        if (text[i] != L'<' || categories[i] != kCode)
            continue;
        if (firstLt < 0)
            firstLt = i;
        const bool closing = i + 1 < limit && text[i + 1] == L'/';
        if (!closing) {
            const bool markupOnly = zvTextCtrl::LineOpensNoFold(23, text + i, limit - i, true);
            const bool voidHtml = kind >= 13 && kind <= 17 && zvTextCtrl::LineOpensNoFold(kind, text + i, limit - i, false);
            if (markupOnly || voidHtml) {
                AddEvent(events, 2, i, text, limit, true);
                first = false;
                continue;
            }
        }
        // The tag's ">", unless another "<" begins first (a tag of its own).
        int64_t gt = -1;
        for (int64_t k = i + 1; k < limit; ++k) {
            if (text[k] == L'<' && categories[k] == kCode)
                break;
            if (text[k] == L'>' && categories[k] == kCode) {
                gt = k;
                break;
            }
        }
        if (!closing && gt > i && text[gt - 1] == L'/') {
            AddEvent(events, 2, i, text, limit, true);  // self-closing
            first = false;
            continue;
        }
        if (closing) {
            if (first && !strict && i + 2 >= limit)
                column = length;
            AddEvent(events, 1, i, text, limit, true);
            --net;
        } else {
            AddEvent(events, 0, i, text, limit, true);
            ++net;
        }
        first = false;
    }
    // A "/>" that ends a tag begun on an earlier line: the line's first ">"
    // precedes every "<" of it.
    for (int64_t k = 0; k < limit; ++k) {
        if (text[k] != L'>' || categories[k] != kCode)
            continue;
        if ((firstLt < 0 || k < firstLt) && k > 0 && text[k - 1] == L'/') {
            if (events) {
                FoldEvent event;
                event.kind = 2;
                event.column = static_cast<int32_t>(k - 1);
                events->push_back(std::move(event));
            }
            --net;
        }
        break;
    }
    if (net == 0)
        return false;
    depth = net;
    if (net > 0 && openSeen)
        *openSeen = true;
    if (net < 0 && closeSeen)
        *closeSeen = true;
    return true;
}

}  // namespace foldscan
}  // namespace

bool zvTextCtrl::ScanTagDepth(wchar_t* text, int64_t length, int64_t& depth, int64_t& column, bool* openSeen,
                              bool* closeSeen, const LineState& lineStart, bool strict,
                              const std::vector<int64_t>& tabStops, std::vector<FoldEvent>* events)
{
    using namespace foldscan;
    if (!text || length <= 0)
        return false;
    length = std::min(length, kLineLimit);
    Scratch& scratch = ThreadScratch();
    LineCategories(text, length, lineStart, lineStart, tabStops, scratch.categories);
    return TagDepth(text, length, depth, column, openSeen, closeSeen, scratch.categories.data(),
                    zvLangSyntax::GetLanguageKind(lineStart.language), strict, events);
}

bool zvTextCtrl::ScanFoldMarkers(wchar_t* text, int64_t length, int64_t& depth, int64_t& column, bool* openSeen,
                                 bool* closeSeen, bool indentMode, LineState& state, bool strict,
                                 int32_t documentLanguage, const MarkdownSource* markdown, bool embedXml,
                                 const std::vector<int64_t>& tabStops, std::vector<FoldEvent>* events)
{
    using namespace foldscan;
    if (!text || length <= 0) {
        // An empty line counts nothing; line comments and single-line
        // strings still end with it.
        state.stringFlags &= ~(1 | 2);
        if (!zvLangSyntax::AllowsMultiLineStrings(state.language))
            state.stringFlags &= ~(4 | 8 | 32);
        state.regions[0].column = kRegionEnd;
        state.hasRegions = 0;
        return false;
    }
    length = std::min(length, kLineLimit);
    Scratch& scratch = ThreadScratch();

    // 1. Set-up.
    const int64_t d0 = depth;
    const int64_t columnIn = column;
    const LineState start = state;
    const int32_t startLanguage = start.language;
    const int32_t c0 = start.commentState;
    const int32_t startMarkers = MarkerLanguage(startLanguage, embedXml);
    const bool substituted = startMarkers != startLanguage;
    // Tag mode counts elements. Besides XML, a caller that collects events
    // (the folding thread) gets elements for HTML too.
    const bool tagMode =
        indentMode && (zvLangSyntax::IsXMLLanguage(documentLanguage) || substituted ||
                       (events && zvLangSyntax::IsHTMLLanguage(documentLanguage)));
    state.stringFlags &= ~(1 | 2);
    if (!zvLangSyntax::IsValidLanguage(startLanguage) || !zvLangSyntax::AllowsMultiLineStrings(startLanguage))
        state.stringFlags &= ~(4 | 8 | 32);
    LineState entry = state;  // the start state the categories begin from

    // 2. Regions; the state becomes the line-end state.
    SyntaxInfo info;
    const bool hasRegions =
        ScanLineLanguageRegions(text, text, state, length, &info, tabStops, documentLanguage, markdown);
    // Comment and string categories are worked out only for lines that hold
    // a marker's first character.
    const uint8_t* categories = nullptr;
    auto needCategories = [&]() {
        if (!categories) {
            LineCategories(text, length, entry, state, tabStops, scratch.categories);
            categories = scratch.categories.data();
        }
    };
    if (tagMode) {
        wchar_t unindent[kMarkerCapacity] = {};
        if (!zvLangSyntax::GetStringListItem(startMarkers, 0, unindent, false, StringListIndent)) {
            needCategories();
            return TagDepth(text, length, depth, column, openSeen, closeSeen, categories,
                            zvLangSyntax::GetLanguageKind(documentLanguage), strict, events);
        }
    }

    bool result = false;
    bool strictClose = false;
    bool anyOpen = false;
    bool anyClose = false;
    bool commentClosed = false;
    int64_t firstOpenEnd = kNoOpen;
    int64_t lastCloseEnd = columnIn;
    bool finished = false;

    // 3. Segments.
    for (int k = 0; k <= kMaxLineRegions && !finished; ++k) {
        if (k > 0 && (!hasRegions || state.regions[k - 1].column == kRegionEnd))
            break;
        const int64_t segFrom = k == 0 ? 0 : std::min<int64_t>(state.regions[k - 1].column, length);
        int64_t segTo = length;
        if (hasRegions && k < kMaxLineRegions && state.regions[k].column != kRegionEnd)
            segTo = std::min<int64_t>(std::max<int64_t>(state.regions[k].column, segFrom), length);
        const int32_t segLanguage = k == 0 ? startLanguage : state.regions[k - 1].language;
        const int32_t markers = MarkerLanguage(segLanguage, embedXml);
        const LanguageDefinition* markerDef = zvLangSyntax::LanguageAt(markers);
        const int32_t languageKind = zvLangSyntax::GetLanguageKind(markers);
        const bool tagLanguage = languageKind == 9 || (languageKind >= 13 && languageKind <= 17) ||
                                 languageKind == 19 || languageKind == 21 || languageKind == 23 ||
                                 languageKind == 24;

        // b. Marker lists of the segment's language.
        bool commentFolding = false;
        if (indentMode) {
            scratch.close.Load(markers, markerDef, languageKind, false, StringListIndent);
            scratch.open.Load(markers, markerDef, languageKind, true, StringListIndent);
            scratch.ignore.Clear();
            scratch.commentClose.Clear();
            scratch.commentOpen.Clear();
        } else {
            scratch.ignore.Load(markers, markerDef, languageKind, false, StringListIgnoreFold);
            scratch.close.Load(markers, markerDef, languageKind, false, StringListFold);
            scratch.open.Load(markers, markerDef, languageKind, true, StringListFold);
            scratch.commentClose.Load(markers, markerDef, languageKind, false, StringListCommentFold);
            scratch.commentOpen.Load(markers, markerDef, languageKind, true, StringListCommentFold);
            commentFolding = !scratch.commentClose.Empty() && !scratch.commentOpen.Empty();
        }
        // c. A block comment that began on an earlier line ends here.
        if (k == 0 && d0 > 0 && c0 != 0 && !indentMode) {
            SyntaxInfo syntax;
            zvLangSyntax::GetSyntaxInfo(segLanguage, syntax);
            syntax.scanState[0] = static_cast<int32_t>(std::min<uint32_t>(start.commentNesting, 0x7fffffff));
            syntax.scanState[1] = static_cast<int32_t>(std::min<uint32_t>(start.altCommentNesting, 0x7fffffff));
            int32_t word = 0;
            const int32_t endState =
                ScanCommentState(text, syntax, segTo, c0, &word, nullptr, segLanguage, tabStops);
            if (endState != c0) {
                --depth;
                AddEvent(events, 1, -1, text, length, false);
                commentClosed = true;
                if (depth < 1) {
                    finished = true;
                    break;
                }
            }
        }

        const bool lower = indentMode || (segLanguage == markers && markerDef ? markerDef->caseSensitive == 0
                                                                             : !zvLangSyntax::IsCaseSensitive(segLanguage));
        {
            // Nothing to count when no marker's first character is there.
            bool ascii[128] = {};
            bool wide = false;
            for (const MarkerList* list :
                 {&scratch.ignore, &scratch.close, &scratch.commentClose, &scratch.open, &scratch.commentOpen}) {
                for (const Marker& m : list->items) {
                    if (static_cast<uint32_t>(m[0]) < 128)
                        ascii[m[0]] = true;
                    else
                        wide = true;
                }
            }
            bool candidate = false;
            for (int64_t i = std::max(columnIn, segFrom); i < segTo && !candidate; ++i) {
                wchar_t c = text[i];
                if (lower)
                    c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
                candidate = static_cast<uint32_t>(c) < 128 ? ascii[c] : wide;
            }
            if (!candidate) {
                if (segFrom >= kNoOpen)
                    break;
                continue;
            }
        }
        needCategories();
        // a. Where a line comment begins in the segment.
        int64_t lineCommentAt = segTo;
        for (int64_t i = segFrom; i < segTo; ++i) {
            if (categories[i] == kLineComment) {
                lineCommentAt = i;
                break;
            }
        }
        const int64_t segEnd = commentFolding ? segTo : lineCommentAt;

        // d. Terminate (and, where matching ignores case, lower-case) the segment.
        const wchar_t saved = text[segEnd];
        text[segEnd] = 0;
        if (lower) {
            for (int64_t i = segFrom; i < segEnd; ++i)
                text[i] = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i])));
        }

        // e. Sweeps.
        int64_t resume = std::max(columnIn, segFrom);
        if (commentClosed && k == 0)
            resume = std::max(resume, std::min(columnIn + 1, segEnd));
        while (resume < segEnd) {
            // 4. Close pass: an ignore string ends the segment at once.
            bool ignored = false;
            for (size_t s = 0; s < scratch.ignore.items.size() && !ignored; ++s) {
                const wchar_t* what = scratch.ignore.items[s].data();
                const int32_t n = scratch.ignore.lengths[s];
                for (int64_t at = Find(text, resume, segEnd, what, n); at >= 0;
                     at = Find(text, at + 1, segEnd, what, n)) {
                    if (CategoryCounts(categories[at], StringListIgnoreFold) && IsWholeWord(text, segEnd, at, n)) {
                        ignored = true;
                        break;
                    }
                }
            }
            if (ignored)
                break;
            int64_t closeColumn = -1;
            int32_t closeLength = 0;
            const wchar_t* closeText = nullptr;
            for (const MarkerList* list : {&scratch.close, &scratch.commentClose}) {
                const int32_t kind = list == &scratch.commentClose ? int32_t(StringListCommentFold) : list->kind;
                for (size_t s = 0; s < list->items.size(); ++s) {
                    const wchar_t* what = list->items[s].data();
                    const int32_t n = list->lengths[s];
                    // The earliest counting occurrence wins; on a tie the string met first.
                    const int64_t to = closeColumn >= 0 ? std::min(segEnd, closeColumn - 1 + n) : segEnd;
                    for (int64_t at = Find(text, resume, to, what, n); at >= 0; at = Find(text, at + 1, to, what, n)) {
                        if (CategoryCounts(categories[at], kind) && IsWholeWord(text, segEnd, at, n)) {
                            closeColumn = at;
                            closeLength = n;
                            closeText = what;
                            break;
                        }
                    }
                }
            }
            const bool closeFound = closeColumn >= 0;
            if (closeFound) {
                lastCloseEnd = closeColumn + closeLength;
                anyClose = true;
                if (closeSeen)
                    *closeSeen = true;
                AddEvent(events, 1, closeColumn, text, segEnd, tagLanguage);
                --depth;
                result = false;
            }

            // 5. Open pass, up to the close of this sweep.
            const int64_t openLimit = closeFound ? closeColumn : segEnd;
            scratch.occurrences.clear();
            const MarkerList* openLists[2] = {&scratch.open, &scratch.commentOpen};
            for (int32_t l = 0; l < 2; ++l) {
                const MarkerList& list = *openLists[l];
                for (size_t s = 0; s < list.items.size(); ++s) {
                    const wchar_t* what = list.items[s].data();
                    const int32_t n = list.lengths[s];
                    for (int64_t at = Find(text, resume, segEnd, what, n); at >= 0 && at < openLimit;
                         at = Find(text, at + 1, segEnd, what, n))
                        scratch.occurrences.push_back({at, l, static_cast<int32_t>(s)});
                }
            }
            std::stable_sort(scratch.occurrences.begin(), scratch.occurrences.end(),
                             [](const Occurrence& a, const Occurrence& b) { return a.column < b.column; });
            bool openCounted = false;
            int64_t furthestOpenEnd = -1;
            for (const Occurrence& o : scratch.occurrences) {
                const MarkerList& list = *openLists[o.list];
                const int32_t kind = o.list == 1 ? int32_t(StringListCommentFold) : list.kind;
                const wchar_t* what = list.items[static_cast<size_t>(o.item)].data();
                const int32_t n = list.lengths[static_cast<size_t>(o.item)];
                // Longer markers (and "<" of tag languages) are judged after
                // their first character, which may itself open a comment.
                const bool after = (n > 1 || (tagLanguage && what[0] == L'<')) && o.column + 1 < segEnd;
                const uint8_t category = categories[after ? o.column + 1 : o.column];
                if (!CategoryCounts(category, kind) || !IsWholeWord(text, segEnd, o.column, n))
                    continue;
                if (kind != StringListCommentFold &&
                    LineOpensNoFold(languageKind, text + o.column, segEnd - o.column, tagMode)) {
                    AddEvent(events, 2, o.column, text, segEnd, tagLanguage);
                    continue;
                }
                const int64_t before = depth;
                AddEvent(events, 0, kind == StringListCommentFold ? -1 : o.column, text, segEnd, tagLanguage);
                ++depth;
                if (o.column + n < firstOpenEnd || (!closeFound && before == 0))
                    firstOpenEnd = o.column + n;
                openCounted = true;
                anyOpen = true;
                furthestOpenEnd = std::max(furthestOpenEnd, o.column + n);
            }
            // A close string that is also an open string (such as "else").
            if (closeFound && closeText) {
                bool both = false;
                for (size_t s = 0; s < scratch.open.items.size() && !both; ++s)
                    both = std::wcscmp(scratch.open.items[s].data(), closeText) == 0;
                if (both) {
                    if (d0 == 0)
                        depth = depth == -1 ? 1 : depth + 1;
                    else if (d0 < 0)
                        ++depth;
                    else if (depth != 0)
                        ++depth;
                    AddEvent(events, 0, closeColumn, text, segEnd, tagLanguage);
                    result = true;
                    strictClose = true;
                    if (!anyOpen)
                        firstOpenEnd = closeColumn + closeLength;
                    anyOpen = true;
                    furthestOpenEnd = std::max(furthestOpenEnd, closeColumn + closeLength);
                }
            }

            // 6. End of the sweep.
            int64_t next = resume;
            if (closeFound)
                next = std::max(next, closeColumn + closeLength);
            if (furthestOpenEnd >= 0)
                next = std::max(next, furthestOpenEnd);
            if (!openCounted) {
                if (strict && depth < -1) {
                    strictClose = true;
                    if (d0 > 0)
                        break;
                }
            } else {
                if (openSeen)
                    *openSeen = true;
                if (!closeFound) {
                    if (closeSeen && !result)
                        *closeSeen = false;
                    result = true;
                }
            }
            if (!(d0 < 1 || depth > 0))
                break;
            if (next == resume || next >= segEnd)
                break;
            resume = next;
        }
        text[segEnd] = saved;
        if (d0 > 0 && depth < 1)
            finished = true;
        if (segFrom >= kNoOpen)
            break;
    }

    // 7. After the last segment.
    if (!indentMode) {
        if (anyOpen)
            column = firstOpenEnd;
        else if (anyClose)
            column = lastCloseEnd;
        else
            column = commentClosed ? columnIn + 1 : columnIn;
        // A block comment that begins here and goes on opens a fold.
        if (c0 == 0 && state.commentState != 0 && !finished) {
            if (d0 == 0) {
                ++depth;
                AddEvent(events, 0, -1, text, length, false);
                if (!anyOpen)
                    column = length + 1;
                result = true;
            } else if (d0 > 0 && depth > 0) {
                ++depth;
                AddEvent(events, 0, -1, text, length, false);
            }
        }
    } else if (anyClose) {
        column = lastCloseEnd;
    }
    if (strict && closeSeen)
        *closeSeen = strictClose;
    if (d0 < 1 && depth > 0)
        result = true;
    return result;
}

bool zvTextCtrl::ScanLineFoldsImpl(wchar_t* text, int64_t length, int64_t& foldColumn, LineState& state,
                                   int32_t documentLanguage, const MarkdownSource* markdown, bool embedXml,
                                   const std::vector<int64_t>& tabStops)
{
    int64_t depth = 0;
    int64_t column = 0;
    foldColumn = -1;
    const bool opens = ScanFoldMarkers(text, length, depth, column, nullptr, nullptr, false, state, false,
                                       documentLanguage, markdown, embedXml, tabStops, nullptr);
    if (opens)
        foldColumn = column - 1;
    return opens;
}

bool zvTextCtrl::ScanLineFolds(wchar_t* text, int64_t length, int64_t& foldColumn, LineState& state,
                               int32_t documentLanguage, const MarkdownSource* markdown, bool embedXml,
                               const std::vector<int64_t>& tabStops)
{
    if (length <= 0) {
        foldColumn = -1;
        return false;
    }
    return ScanLineFoldsImpl(text, length, foldColumn, state, documentLanguage, markdown, embedXml, tabStops);
}

int64_t zvTextCtrl::ScanIndentMarkers(const wchar_t* text, int64_t length, bool& opens, bool& closes, bool strict,
                                      LineState* lineState, int64_t* columnOut, const MarkdownSource* markdown)
{
    opens = closes = false;
    if (!text || length <= 0)
        return -1;
    length = std::min<int64_t>(length, 20000);
    std::vector<wchar_t> copy;
    try {
        copy.assign(text, text + length);
        copy.push_back(0);
    } catch (const std::bad_alloc&) {
        wxLogError("%s:%d: no memory for a line of %lld characters", __FILE__, __LINE__,
                   static_cast<long long>(length));
        return 0;
    }
    LineState local;
    local.language = m_language;
    LineState& state = lineState ? *lineState : local;
    int64_t depth = -1;
    int64_t column = columnOut ? *columnOut : 0;
    const bool result = ScanFoldMarkers(copy.data(), length, depth, column, &opens, &closes, true, state, strict,
                                        m_language, markdown, false, m_tabStops, nullptr);
    if (!result) {
        if (depth == -1)
            opens = closes = false;
        else if (depth >= 0)
            closes = false;
    }
    if (columnOut)
        *columnOut = column;
    return depth;
}
