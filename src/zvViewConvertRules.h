// The rules of the view's whole-text conversions (tabs and spaces, trailing
// blanks, case, hard returns and back, reindentation, XML lines, paragraph
// reformatting), each a zvTextConversion that the streaming rewrite drives.
// They know nothing of views or files: what they need from the control (a
// wrap break, an indent scan, an XML split point) comes in as a function, so
// that they run headless in tests and fuzz targets too.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zvTextRewrite.h"

namespace zvconv {

// Tab stops as the view keeps them: widths, the first stop at the first
// width, each further one the next width on, the last width repeating.
class TabStops {
public:
    explicit TabStops(const std::vector<int64_t>& widths = {});
    // The first stop after column `col`.
    int64_t Next(int64_t col) const;

private:
    std::vector<int64_t> m_widths;
    int64_t m_lastStop = 0;
};

// Coalesces consecutive kept spans into one Keep call. Given the source
// text, it can also merge replacements separated by short kept gaps into
// one (the gap copied into it): far fewer, larger changes where many small
// ones lie close together. A followed offset inside a merged gap would move
// to the merged change's start, so merging is for text away from the caret.
class Emitter {
public:
    explicit Emitter(zvTextEdits& edits, const wchar_t* source = nullptr) : m_edits(edits), m_source(source) {}
    void SetMerging(bool on);
    void Keep(size_t count);
    bool Replace(size_t count, const wchar_t* text, size_t length);
    bool Flush();
    static constexpr size_t kLongestGap = 256;
    static constexpr size_t kLongestMerge = 65536;

private:
    bool FlushMerged();
    zvTextEdits& m_edits;
    const wchar_t* m_source;
    size_t m_keep = 0;
    size_t m_pos = 0;  // source characters handed to the emitter
    bool m_merging = false;
    bool m_open = false;  // a merged replacement is being built
    size_t m_removed = 0;
    size_t m_gap = 0;
    std::wstring m_merged;
};

// Line terminator length at text[i] (1 or 2; 0 when text[i] ends no line).
// A CR that ends the window without knowing what follows counts as 1.
size_t TerminatorLength(const wchar_t* text, size_t count, size_t i);

// Base of the rules that convert whole lines. A line is handed over with its
// terminator once it is complete in the window; a line that cannot complete
// within the largest window goes to LongLine.
class LineConversion : public zvTextConversion {
public:
    bool Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                 zvTextEdits& edits) override;

protected:
    // text[0, length) without its terminator of termLength characters; all of
    // it (terminator included) must be consumed through `out`.
    virtual bool Line(const wchar_t* text, size_t length, size_t termLength, Emitter& out) = 0;
    // A line that does not end within the largest window: by default it is
    // copied unchanged up to and including its terminator.
    virtual bool LongLine(const wchar_t* text, size_t count, Emitter& out);
    // Set while the rest of a line is copied unchanged.
    bool m_copyRest = false;
    // The document line of the line handed to Line.
    int64_t m_line = 0;
};

// Tabs to spaces and both spaces-to-tabs forms.
class TabSpaceConversion : public LineConversion {
public:
    enum Mode { kTabsToSpaces, kSpacesToTabs, kSpacesToTabsAll };
    // skipFirst: characters of the first line that stand before the range
    // (counted for columns, copied unchanged).
    TabSpaceConversion(Mode mode, const TabStops& stops, size_t skipFirst = 0, int64_t rightLimit = 20001)
        : m_mode(mode), m_stops(stops), m_skip(skipFirst), m_right(rightLimit)
    {
    }
    // Lines near this document line (the caret's) keep every change apart,
    // so that an offset followed there stays on its character.
    void SetFollowedLine(int64_t line) { m_followed = line; }
    static constexpr size_t kLongestLine = 4096;

protected:
    bool Line(const wchar_t* text, size_t length, size_t termLength, Emitter& out) override;

private:
    bool TabsToSpaces(const wchar_t* text, size_t length, size_t skip, Emitter& out);
    bool SpacesToTabs(const wchar_t* text, size_t length, size_t skip, Emitter& out);
    Mode m_mode;
    TabStops m_stops;
    size_t m_skip;
    int64_t m_right;
    int64_t m_followed = -1;
};

// Removes spaces and tabs before every line terminator and at the end.
class TrimConversion : public zvTextConversion {
public:
    bool Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                 zvTextEdits& edits) override;
};

// Joins the lines of each paragraph into one line.
class ReturnToWrapConversion : public zvTextConversion {
public:
    bool Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                 zvTextEdits& edits) override;

private:
    bool m_inBoundary = false;   // inside a run of terminators that holds an empty line
    wchar_t m_previous = 0;      // the last character consumed before this window
    bool m_hasPrevious = false;
};

// The four case conversions.
class CaseConversion : public zvTextConversion {
public:
    enum Mode { kUpper, kLower, kInvert, kCapitalize };
    explicit CaseConversion(Mode mode) : m_mode(mode) {}
    bool Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                 zvTextEdits& edits) override;
    // One character converted, `afterLetter` telling what stood before it.
    static wchar_t ConvertChar(Mode mode, wchar_t c, bool afterLetter);

private:
    Mode m_mode;
    bool m_afterLetter = false;
};

// Breaks lines where the control's word wrap would at a column. `breakAt`
// answers how many leading characters of a line stay on it.
class WrapConversion : public LineConversion {
public:
    using BreakFunction = std::function<int64_t(const wchar_t* text, int64_t count)>;
    // mostMeasured: most characters handed to the break function at once;
    // no line of the layout is longer, so a longer piece cannot fit whole.
    WrapConversion(BreakFunction breakAt, std::wstring terminator, size_t mostMeasured = kMostMeasured)
        : m_breakAt(std::move(breakAt)), m_terminator(std::move(terminator)),
          m_mostMeasured(std::max<size_t>(1, mostMeasured))
    {
    }
    static constexpr size_t kMostMeasured = 40000;
    int64_t Breaks() const { return m_breaks; }

protected:
    bool Line(const wchar_t* text, size_t length, size_t termLength, Emitter& out) override;
    bool LongLine(const wchar_t* text, size_t count, Emitter& out) override;

private:
    bool BreakLine(const wchar_t* text, size_t length, Emitter& out);
    BreakFunction m_breakAt;
    std::wstring m_terminator;
    size_t m_mostMeasured;
    int64_t m_breaks = 0;
};

// Rewrites the leading blanks of every line from the language's indent
// strings. `scan` reports whether a line (without its leading blanks) closes
// an indent and whether it opens one.
class ReindentConversion : public LineConversion {
public:
    using ScanFunction = std::function<void(const wchar_t* text, int64_t length, bool& opens, bool& closes)>;
    ReindentConversion(ScanFunction scan, int64_t indentWidth, bool useSpaces)
        : m_scan(std::move(scan)), m_width(indentWidth < 1 ? 1 : indentWidth), m_spaces(useSpaces)
    {
    }
    static constexpr size_t kLongestLine = 20000;
    static constexpr int64_t kDeepestLevel = 1023;

protected:
    bool Line(const wchar_t* text, size_t length, size_t termLength, Emitter& out) override;

private:
    ScanFunction m_scan;
    int64_t m_width;
    bool m_spaces;
    int64_t m_level = 0;
    std::wstring m_indent;
};

// Puts the document's terminator where `split` says a line of XML breaks.
class XmlSplitConversion : public LineConversion {
public:
    using SplitFunction = std::function<int64_t(const wchar_t* text, int64_t count)>;
    XmlSplitConversion(SplitFunction split, std::wstring terminator)
        : m_split(std::move(split)), m_terminator(std::move(terminator))
    {
    }

protected:
    bool Line(const wchar_t* text, size_t length, size_t termLength, Emitter& out) override;
    bool LongLine(const wchar_t* text, size_t count, Emitter& out) override;

private:
    bool SplitLine(const wchar_t* text, size_t length, Emitter& out);
    SplitFunction m_split;
    std::wstring m_terminator;
};

// The split point of an XML line: the number of leading characters that
// stay on it (count: no split).
int64_t FindXmlSplit(const wchar_t* text, int64_t count);

// Refills paragraphs between margins.
struct ReformatSettings {
    bool hangingIndentOn = false;
    bool specifiedMargins = false;
    int alignment = 0;  // 0 left, 1 centred, 2 right, 3 filled
    int64_t hangingIndent = 4;
    int64_t leftMargin = 4;
    int64_t rightMargin = 80;
    bool breakHyphens = false;
};

class ReformatConversion : public zvTextConversion {
public:
    ReformatConversion(const ReformatSettings& settings, const TabStops& stops, std::wstring terminator);
    bool Convert(const wchar_t* text, size_t count, int64_t line, bool atEnd, bool mustConsume,
                 zvTextEdits& edits) override;
    // Longest output line built before it is cut.
    static constexpr size_t kLongestLine = 20000;

private:
    // What holds at the points where the output was handed on.
    struct State {
        bool inParagraph = false;
        bool atLineStart = true;      // the next source character begins a line
        int64_t sourceLines = 0;      // lines of the paragraph begun so far
        std::wstring firstBlanks;     // leading blanks of the paragraph's first line
        std::wstring secondBlanks;    // and of its second
        bool secondSeen = false;
    };
    int64_t Width(const std::wstring& s) const;
    std::wstring FirstIndent(const std::wstring& ownBlanks) const;
    std::wstring FollowingIndent(const State& state) const;
    std::wstring Align(const std::wstring& line, size_t indentLength, bool broken) const;
    // Hands on the source consumed so far as `output`, unless it is the same.
    bool Emit(const wchar_t* text, size_t upTo, const std::wstring& output, Emitter& out);

    ReformatSettings m_settings;
    TabStops m_stops;
    std::wstring m_terminator;
    State m_state;
    size_t m_emitted = 0;  // characters of this window handed on
};

// Runs a conversion over an in-memory text with windows of at most
// `window` characters, as the streaming rewrite would over a file; for tests
// and fuzz targets. False when the conversion stopped or failed to advance.
bool ApplyToText(const std::wstring& in, zvTextConversion& conversion, size_t window, std::wstring& out,
                 int64_t* changes = nullptr);

}  // namespace zvconv
