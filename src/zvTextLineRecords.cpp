// Visual-line records: a new record, deep copies of its markdown state and
// style-run caches, and their release. A plain line owns no heap memory:
// the markdown state and the caches are allocated only when they hold
// something, and a null pointer reads as the empty value.
#include "zvTextCtrl.h"
#include "zvPaintCommands.h"

void LineStyleRunsDeleter::operator()(LineStyleRuns* runs) const
{
    delete runs;
}

void HighlightStateDeleter::operator()(HighlightState* state) const
{
    delete state;
}

// ---- style-run cache ------------------------------------------------------------------

LineStyleRuns::LineStyleRuns(const LineStyleRuns& other)
    : baseFont(other.baseFont),
      colourRuns(other.colourRuns),
      backgroundRuns(other.backgroundRuns),
      plainRuns(other.plainRuns),
      fontRuns(other.fontRuns),
      text(other.text),
      value(other.value),
      colourList(other.colourList),
      flag(other.flag),
      font(other.font),
      foreground(other.foreground),
      background(other.background),
      bandFlag(other.bandFlag),
      bandColour(other.bandColour),
      widthKnown(other.widthKnown),
      width(other.width),
      hasFillColour(other.hasFillColour),
      pairs(other.pairs)
{
    // The fill colour is copied only when present.
    if (other.hasFillColour)
        fillColour = other.fillColour;
}

LineStyleRuns& LineStyleRuns::operator=(const LineStyleRuns& other)
{
    if (this != &other) {
        LineStyleRuns copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool LineStyleRuns::IsEmpty() const
{
    return colourRuns.empty() && backgroundRuns.empty() && plainRuns.empty() && fontRuns.empty() && text.empty() &&
           colourList.empty() && pairs.empty() && !hasFillColour;
}

// ---- visual line ----------------------------------------------------------------------

namespace {

template <typename T, typename D>
std::unique_ptr<T, D> CloneOwned(const std::unique_ptr<T, D>& from)
{
    // Throws std::bad_alloc; the caller's copy then fails whole.
    return from ? std::unique_ptr<T, D>(new T(*from)) : std::unique_ptr<T, D>();
}

}  // namespace

VisualLine::VisualLine() = default;

VisualLine::VisualLine(const VisualLine& other)
    : continuation(other.continuation),
      hidden(other.hidden),
      bookmark(other.bookmark),
      foldStart(other.foldStart),
      foldLength(other.foldLength),
      lineNumber(other.lineNumber),
      start(other.start),
      precedingTerminator(other.precedingTerminator),
      hiddenBefore(other.hiddenBefore),
      stepsForward(other.stepsForward),
      stepsBack(other.stepsBack),
      wrapIndent(other.wrapIndent),
      isLineStart(other.isLineStart),
      layoutValue(other.layoutValue),
      state(other.state),
      markdownState(CloneOwned(other.markdownState)),
      markdownPacked(other.markdownPacked),
      textRuns(CloneOwned(other.textRuns)),
      mapRuns(CloneOwned(other.mapRuns))
{
}

VisualLine& VisualLine::operator=(const VisualLine& other)
{
    if (this != &other) {
        // Copy first, so that a failed allocation leaves this record as it was.
        VisualLine copy(other);
        *this = std::move(copy);
    }
    return *this;
}

VisualLine::VisualLine(VisualLine&&) noexcept = default;
VisualLine& VisualLine::operator=(VisualLine&&) noexcept = default;

VisualLine::~VisualLine()
{
    // Release order: the map's runs, the text's runs, then the markdown state.
    mapRuns.reset();
    textRuns.reset();
    markdownState.reset();
}

// ---- markdown state of a line --------------------------------------------------------

bool zvTextCtrl::StoreLineMarkdownState(VisualLine& line, const HighlightState& state)
{
    // Small states (every plain line's) are packed into the record itself.
    uint64_t packed = 0;
    if (state.Pack(packed)) {
        line.markdownState.reset();
        line.markdownPacked = packed;
        return true;
    }
    if (line.markdownState) {
        *line.markdownState = state;
        line.markdownPacked = 0;
        return true;
    }
    try {
        line.markdownState.reset(new HighlightState(state));
    } catch (const std::exception&) {
        return false;
    }
    line.markdownPacked = 0;
    return true;
}

HighlightState zvTextCtrl::LoadLineMarkdownState(const VisualLine& line)
{
    return line.markdownState ? *line.markdownState : HighlightState::Unpack(line.markdownPacked);
}
