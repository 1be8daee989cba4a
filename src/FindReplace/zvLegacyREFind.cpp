#include "zvLegacyREFind.h"

#include <algorithm>
#include <cwctype>
#include <new>

#include "../common/Log.h"
#include "zvFindOptions.h"

void RegexElement::Clear()
{
    kind = RE_END;
    group = -1;
    last = 0;
    first = -1;
    ch = 0;
    elementFlags = 0;
    members.clear();
    excluded.clear();
    classBits = 0;
}

namespace {

// ---- compiler ----------------------------------------------------------------

// Reads a zero-terminated pattern of either width as code points.
struct PatternReader {
    const void* text;
    bool wide;
    size_t pos = 0;

    uint32_t At(size_t i) const
    {
        return wide ? static_cast<uint32_t>(static_cast<const wchar_t*>(text)[i])
                    : static_cast<uint32_t>(static_cast<const unsigned char*>(text)[i]);
    }
    // Every index up to the terminator is valid; reading stops there.
    uint32_t Peek(size_t ahead = 0) const
    {
        for (size_t i = 0; i < ahead; ++i)
            if (At(pos + i) == 0)
                return 0;
        return At(pos + ahead);
    }
    uint32_t Next()
    {
        const uint32_t c = At(pos);
        if (c != 0)
            ++pos;
        return c;
    }
    bool AtEnd() const { return At(pos) == 0; }
};

// The last index an element may take; the end element goes at most there.
constexpr int32_t kLastElement = int32_t(kRegexElementCount) - 1;

class Compiler {
public:
    Compiler(RegexElement* elements, uint32_t count, bool matchCase, int32_t classChar,
             bool wide, bool unixSyntax, uint32_t caret)
        : E_(elements), count_(std::min<uint32_t>(count, kRegexElementCount)),
          matchCase_(matchCase), classChar_(classChar), wide_(wide), unix_(unixSyntax),
          caret_(caret)
    {
    }

    bool Run(const void* pattern);

private:
    uint32_t Fold(uint32_t c) const
    {
        if (matchCase_)
            return c;
        // 8-bit text is folded in ASCII only: bytes above 0x7F may be parts
        // of multi-byte characters.
        return wide_ ? zvRegex::FoldChar(c) : zvRegex::FoldByte(c);
    }
    int32_t Limit() const
    {
        // Room kept for the elements that close an open alternation.
        return std::min<int32_t>(int32_t(count_) - 1, kLastElement) - reserve_;
    }
    bool Full() const { return n_ >= Limit(); }

    // Appends an element of `kind` (closing a pending one-element
    // alternation first); null when the array is full.
    RegexElement* Add(int32_t kind, int32_t ch = 0);
    RegexElement* AddRaw(int32_t kind, int32_t ch = 0);
    void Literal(uint32_t c);
    void Repeat(int32_t kind);
    void LineMark(int32_t kind);
    void Closure();
    bool Class(PatternReader& r);
    void CloseOuterAlternation();
    void GroupOpen();
    void GroupClose();
    void UnixBar();
    void LegacyAlternation(bool open);
    void Finish();
    void RemoveElement(int32_t index);

    RegexElement* E_;
    uint32_t count_;
    bool matchCase_;
    int32_t classChar_;
    bool wide_;
    bool unix_;
    uint32_t caret_;

    int32_t n_ = 0;               // next free index
    int32_t reserve_ = 0;
    int32_t groupDepth_ = 0;
    int32_t groupNumber_ = 0;     // groups closed so far
    int32_t pendingClosure_ = -1; // closure waiting for its stop character
    bool pendingThroughGroup_ = false;
    int32_t stopClosure_ = -1;    // closure whose stop character was the last token
    int32_t prevStop_ = -1;       // the same, as the token before the current one left it
    int32_t lastPlus_ = -1;       // legacy: "+" element made by the previous token
    // Unix: group start index per open group (for a bar inside it), its
    // alternation state.
    static constexpr int kMaxDepth = 64;
    int32_t groupStart_[kMaxDepth] = {};
    int32_t groupBar_[kMaxDepth] = {};     // index of the 10 element, -1 none
    // Unix bar outside a group: 9 at altStart_, waiting for the second
    // alternative's element.
    int32_t outerAlt_ = -1;
    int32_t outerAltEnd_ = -1;    // index of the 10 element
    bool outerAltHasElement_ = false;
    // Legacy alternation: 0 none, 1 after the first open, 2 after the first
    // close, 3 after the second open.
    int legacyStage_ = 0;
    int32_t legacyAlt_ = -1, legacyAltEnd_ = -1;
    bool failed_ = false;
};

RegexElement* Compiler::AddRaw(int32_t kind, int32_t ch)
{
    if (n_ >= int32_t(count_) - 1)
        return nullptr;
    RegexElement& e = E_[n_++];
    e.kind = kind;
    e.ch = ch;
    if (groupDepth_ > 0) {
        e.group = groupNumber_;
        e.elementFlags |= RE_FLAG_IN_GROUP;
    }
    return &e;
}

RegexElement* Compiler::Add(int32_t kind, int32_t ch)
{
    if (outerAlt_ >= 0 && outerAltHasElement_ && kind != RE_PLUS && kind != RE_STAR)
        CloseOuterAlternation();
    if (Full())
        return nullptr;
    RegexElement* e = AddRaw(kind, ch);
    if (e && outerAlt_ >= 0 && kind != RE_PLUS && kind != RE_STAR)
        outerAltHasElement_ = true;
    return e;
}

void Compiler::Literal(uint32_t c)
{
    if (pendingClosure_ >= 0) {
        RegexElement& cl = E_[pendingClosure_];
        cl.ch = int32_t(c);
        cl.elementFlags &= ~RE_FLAG_ANY_CLOSURE;
        if (pendingThroughGroup_) {
            // The group's first literal stops the closure and stays the
            // group's first element.
            cl.group = groupNumber_ + 100;
            cl.elementFlags |= RE_FLAG_STOP_REOFFER;
            pendingClosure_ = -1;
            pendingThroughGroup_ = false;
            Add(RE_LITERAL, int32_t(c));
            return;
        }
        if ((cl.elementFlags & RE_FLAG_IN_GROUP) && (groupDepth_ == 0 || cl.group != groupNumber_))
            cl.elementFlags |= RE_FLAG_STOP_OUTSIDE;
        stopClosure_ = pendingClosure_;
        pendingClosure_ = -1;
        return;
    }
    Add(RE_LITERAL, int32_t(c));
}

void Compiler::Repeat(int32_t kind)
{
    if (prevStop_ >= 0 && prevStop_ == n_ - 1) {
        // A repeat of a closure's stop character: the character becomes an
        // element of its own, which the closure hands its stop character to.
        RegexElement& cl = E_[prevStop_];
        cl.elementFlags |= RE_FLAG_STOP_REOFFER;
        cl.elementFlags &= ~RE_FLAG_STOP_OUTSIDE;
        const int32_t c = cl.ch;
        prevStop_ = -1;
        if (!Add(RE_LITERAL, c))
            return;
    }
    pendingClosure_ = -1;
    pendingThroughGroup_ = false;
    Add(kind);
}

void Compiler::LineMark(int32_t kind)
{
    if (pendingClosure_ >= 0) {
        RegexElement& cl = E_[pendingClosure_];
        cl.ch = '\r';
        cl.elementFlags &= ~RE_FLAG_ANY_CLOSURE;
        cl.elementFlags |= RE_FLAG_STOP_REOFFER;
        pendingClosure_ = -1;
        pendingThroughGroup_ = false;
    }
    Add(kind);
}

void Compiler::Closure()
{
    pendingClosure_ = -1;
    pendingThroughGroup_ = false;
    if (n_ == 0)
        Add(RE_LINE_START);   // a leading closure runs from the start of the line
    RegexElement* e = Add(RE_CLOSURE);
    if (e) {
        e->elementFlags |= RE_FLAG_ANY_CLOSURE;
        pendingClosure_ = n_ - 1;
    }
}

void Compiler::CloseOuterAlternation()
{
    const int32_t start = outerAlt_;
    const int32_t firstEnd = outerAltEnd_;
    outerAlt_ = -1;
    outerAltEnd_ = -1;
    outerAltHasElement_ = false;
    reserve_ -= 1;
    RegexElement* end = AddRaw(RE_ALT_END);
    if (!end)
        return;
    E_[firstEnd].ch = n_;   // the element after the alternation
    (void)start;
}

void Compiler::GroupOpen()
{
    if (unix_) {
        RegexElement* e = nullptr;
        ++groupDepth_;
        e = Add(RE_GROUP_START);
        if (groupDepth_ <= kMaxDepth) {
            groupStart_[groupDepth_ - 1] = e ? n_ - 1 : -1;
            groupBar_[groupDepth_ - 1] = -1;
        }
    } else {
        ++groupDepth_;
        if (groupDepth_ <= kMaxDepth) {
            groupStart_[groupDepth_ - 1] = -1;
            groupBar_[groupDepth_ - 1] = -1;
        }
    }
    if (pendingClosure_ >= 0)
        pendingThroughGroup_ = true;
}

void Compiler::GroupClose()
{
    if (groupDepth_ == 0)
        return;
    if (groupDepth_ <= kMaxDepth) {
        const int32_t bar = groupBar_[groupDepth_ - 1];
        if (bar >= 0) {
            reserve_ -= 1;
            if (AddRaw(RE_ALT_END))
                E_[bar].ch = n_;
        }
    }
    --groupDepth_;
    ++groupNumber_;
}

void Compiler::UnixBar()
{
    pendingClosure_ = -1;
    pendingThroughGroup_ = false;
    if (groupDepth_ > 0) {
        const int slot = groupDepth_ - 1;
        if (slot >= kMaxDepth || groupStart_[slot] < 0 || groupBar_[slot] >= 0) {
            Add(RE_LITERAL, '|');   // one bar per group; later ones are plain text
            return;
        }
        if (n_ + 3 > Limit())
            return;
        const int32_t start = groupStart_[slot];
        E_[start].kind = RE_ALT_START;
        RegexElement* firstEnd = AddRaw(RE_ALT_END_FIRST);
        groupBar_[slot] = n_ - 1;
        AddRaw(RE_ALT_SECOND);
        E_[start].ch = n_ - 1;
        (void)firstEnd;
        reserve_ += 1;
        return;
    }
    if (n_ == 0) {
        failed_ = true;   // nothing to choose from: the pattern is empty
        return;
    }
    if (outerAlt_ >= 0) {
        if (outerAltHasElement_)
            CloseOuterAlternation();
        else {
            Add(RE_LITERAL, '|');
            return;
        }
    }
    if (n_ + 4 > Limit())
        return;
    // The element before the bar (with its repeat) moves up behind a new
    // alternation start.
    int32_t from = n_ - 1;
    if ((E_[from].kind == RE_PLUS || E_[from].kind == RE_STAR) && from > 0)
        --from;
    for (int32_t i = n_; i > from; --i)
        E_[i] = E_[i - 1];
    ++n_;
    RegexElement& start = E_[from];
    start.Clear();
    start.kind = RE_ALT_START;
    if (groupDepth_ > 0) {
        start.group = groupNumber_;
        start.elementFlags |= RE_FLAG_IN_GROUP;
    }
    if (prevStop_ >= from)
        prevStop_ = -1;
    AddRaw(RE_ALT_END_FIRST);
    outerAltEnd_ = n_ - 1;
    AddRaw(RE_ALT_SECOND);
    start.ch = n_ - 1;
    outerAlt_ = from;
    outerAltHasElement_ = false;
    reserve_ += 1;
}

void Compiler::LegacyAlternation(bool open)
{
    pendingClosure_ = -1;
    pendingThroughGroup_ = false;
    if (open) {
        if (legacyStage_ == 0) {
            if (n_ + 4 > Limit())
                return;
            if (Add(RE_ALT_START)) {
                legacyAlt_ = n_ - 1;
                legacyStage_ = 1;
                reserve_ += 3;
            }
        } else if (legacyStage_ == 2) {
            reserve_ -= 1;
            if (AddRaw(RE_ALT_SECOND)) {
                E_[legacyAlt_].ch = n_ - 1;
                legacyStage_ = 3;
            }
        }
        return;
    }
    if (legacyStage_ == 1) {
        reserve_ -= 1;
        if (AddRaw(RE_ALT_END_FIRST)) {
            legacyAltEnd_ = n_ - 1;
            legacyStage_ = 2;
        }
    } else if (legacyStage_ == 3) {
        reserve_ -= 1;
        if (AddRaw(RE_ALT_END))
            E_[legacyAltEnd_].ch = n_;
        legacyStage_ = 0;
    }
}

void Compiler::RemoveElement(int32_t index)
{
    for (int32_t i = index; i + 1 < n_; ++i)
        E_[i] = E_[i + 1];
    --n_;
    E_[n_].Clear();
    for (int32_t i = 0; i < n_; ++i) {
        RegexElement& e = E_[i];
        if ((e.kind == RE_ALT_START || e.kind == RE_ALT_END_FIRST) && e.ch > index)
            --e.ch;
    }
}

void Compiler::Finish()
{
    // Close whatever is open, so that every jump points forward.
    if (outerAlt_ >= 0)
        CloseOuterAlternation();
    while (groupDepth_ > 0)
        GroupClose();
    if (legacyStage_ == 1)
        LegacyAlternation(false);
    if (legacyStage_ == 2)
        LegacyAlternation(true);
    if (legacyStage_ == 3)
        LegacyAlternation(false);
    // A closure still waiting for its stop character adds nothing.
    if (pendingClosure_ >= 0)
        RemoveElement(pendingClosure_);
    E_[n_].Clear();
}

bool Compiler::Class(PatternReader& r)
{
    RegexElement* e = Add(RE_CLASS, classChar_);
    if (!e)
        return true;
    try {
        e->members.assign(kRegexClassSize, 0);
        e->excluded.assign(kRegexClassSize, 0);
    } catch (const std::bad_alloc& ex) {
        ZV_LOG_ALWAYS << "FindReplace/zvLegacyREFind: " << ex.what() << std::endl;
        return false;
    }
    e->ch = classChar_;
    size_t memberCount = 0, excludedCount = 0;
    bool negated = false;
    const uint32_t negation = unix_ ? '^' : '~';
    auto addChar = [&](uint32_t c) {
        if (negated) {
            if (excludedCount < kRegexClassSize - 1)
                e->excluded[excludedCount++] = wchar_t(c);
        } else if (memberCount < kRegexClassSize - 1) {
            e->members[memberCount++] = wchar_t(c);
        }
    };
    auto full = [&]() {
        return negated ? excludedCount >= kRegexClassSize - 1 : memberCount >= kRegexClassSize - 1;
    };
    // Reads one class character; false at the end of the pattern or when the
    // item was a class escape or a pair (already added).
    auto readChar = [&](uint32_t& out) -> bool {
        uint32_t c = r.Next();
        if (c == 0)
            return false;
        if (unix_ && c == '\\') {
            const uint32_t x = r.Next();
            switch (x) {
            case 0: return false;
            case 'd': e->classBits |= negated ? RE_CLASS_NOT_DIGIT : RE_CLASS_DIGIT; return false;
            case 'D': e->classBits |= negated ? RE_CLASS_DIGIT : RE_CLASS_NOT_DIGIT; return false;
            case 's': e->classBits |= negated ? RE_CLASS_NOT_SPACE : RE_CLASS_SPACE; return false;
            case 'S': e->classBits |= negated ? RE_CLASS_SPACE : RE_CLASS_NOT_SPACE; return false;
            case 'w': e->classBits |= negated ? RE_CLASS_NOT_WORD : RE_CLASS_WORD; return false;
            case 'W': e->classBits |= negated ? RE_CLASS_WORD : RE_CLASS_NOT_WORD; return false;
            case 'f': out = 0x0C; return true;
            case 'n': out = '\n'; return true;
            case 'r': out = '\r'; return true;
            case 't': out = '\t'; return true;
            case 'v': out = 0x0B; return true;
            case 'p': case 'P': addChar('\r'); addChar('\n'); return false;
            default: out = Fold(x); return true;
            }
        }
        c = Fold(c);
        if (!unix_ && c == caret_) {
            uint32_t x = r.Next();
            if (x == 0)
                return false;
            x = Fold(x);
            if (x == 't') { out = '\t'; return true; }
            if (x == 'p') { addChar('\r'); addChar('\n'); return false; }
            out = x;
            return true;
        }
        out = c;
        return true;
    };
    for (;;) {
        const uint32_t c = r.Peek();
        if (c == 0)
            break;
        if (c == ']') {
            r.Next();
            break;
        }
        if (c == negation) {
            r.Next();
            negated = true;
            continue;
        }
        uint32_t first = 0;
        if (!readChar(first))
            continue;
        if (r.Peek() == '-' && r.Peek(1) != ']' && r.Peek(1) != 0) {
            r.Next();
            uint32_t second = 0;
            if (!readChar(second)) {
                addChar(first);
                continue;
            }
            if (second <= first) {
                addChar(first);
                continue;
            }
            for (uint32_t x = first; x <= second && !full(); ++x)
                addChar(x);
            continue;
        }
        addChar(first);
    }
    return true;
}

bool Compiler::Run(const void* pattern)
{
    for (uint32_t i = 0; i < count_; ++i)
        E_[i].Clear();
    if (!pattern || count_ == 0) {
        return true;
    }
    PatternReader r{pattern, wide_};
    while (!r.AtEnd() && !Full() && !failed_) {
        // The stop-character mark lasts until the next token only.
        prevStop_ = stopClosure_;
        stopClosure_ = -1;
        uint32_t c = r.Next();
        if (unix_) {
            switch (c) {
            case '^': LineMark(RE_LINE_START); break;
            case '$': LineMark(RE_LINE_END); break;
            case '.':
                if (r.Peek() == '*') {
                    r.Next();
                    Closure();
                } else {
                    pendingClosure_ = -1;
                    Add(RE_ANY);
                }
                break;
            case '*': Repeat(RE_STAR); break;
            case '+': Repeat(RE_PLUS); break;
            case '(': GroupOpen(); break;
            case ')': pendingThroughGroup_ = false; GroupClose(); break;
            case '|': UnixBar(); break;
            case '[': pendingClosure_ = -1; if (!Class(r)) failed_ = true; break;
            case '\\': {
                const uint32_t x = r.Next();
                switch (x) {
                case 0: break;   // a trailing backslash is dropped
                case 'd': pendingClosure_ = -1; Add(RE_DIGIT); break;
                case 'D': pendingClosure_ = -1; Add(RE_NOT_DIGIT); break;
                case 's': pendingClosure_ = -1; Add(RE_SPACE); break;
                case 'S': pendingClosure_ = -1; Add(RE_NOT_SPACE); break;
                case 'w': pendingClosure_ = -1; Add(RE_WORD); break;
                case 'W': pendingClosure_ = -1; Add(RE_NOT_WORD); break;
                case 'f': Literal(0x0C); break;
                case 'n': Literal('\n'); break;
                case 'r': Literal('\r'); break;
                case 't': Literal('\t'); break;
                case 'v': Literal(0x0B); break;
                case 'p': case 'P': Literal('\r'); Literal('\n'); break;
                default: Literal(Fold(x)); break;
                }
                break;
            }
            default: Literal(Fold(c)); break;
            }
        } else {
            c = Fold(c);
            if (c == caret_) {
                uint32_t x = r.Next();
                if (x == 0)
                    break;   // a trailing caret is dropped
                x = Fold(x);
                switch (x) {
                case '(': GroupOpen(); break;
                case ')': pendingThroughGroup_ = false; GroupClose(); break;
                case '{': LegacyAlternation(true); break;
                case '}': LegacyAlternation(false); break;
                case 't': Literal('\t'); break;
                case 'p': Literal('\r'); Literal('\n'); break;
                default: Literal(x); break;
                }
            } else {
                switch (c) {
                case '%': LineMark(RE_LINE_START); break;
                case '$': LineMark(RE_LINE_END); break;
                case '?': pendingClosure_ = -1; Add(RE_ANY); break;
                case '*': Closure(); break;
                case '+':
                    if (lastPlus_ >= 0 && lastPlus_ == n_ - 1) {
                        E_[lastPlus_].kind = RE_STAR;   // "++": zero or more
                        lastPlus_ = -1;
                        continue;
                    }
                    Repeat(RE_PLUS);
                    if (n_ > 0 && E_[n_ - 1].kind == RE_PLUS) {
                        lastPlus_ = n_ - 1;
                        continue;
                    }
                    break;
                case '[': pendingClosure_ = -1; if (!Class(r)) failed_ = true; break;
                default: Literal(c); break;
                }
            }
        }
        lastPlus_ = -1;
    }
    if (failed_) {
        for (int32_t i = 0; i <= n_ && i < int32_t(count_); ++i)
            E_[i].Clear();
        n_ = 0;
        return false;
    }
    Finish();
    return true;
}

} // namespace

// ---- matcher -------------------------------------------------------------------

namespace {

enum FeedResult { FEED_FAIL, FEED_TAKEN, FEED_MARK };

inline bool IsBreak(uint32_t c)
{
    return c == '\r' || c == '\n';
}

inline bool IsSpace(uint32_t c)
{
    return c == 0x0C || c == '\t' || c == 0x0B || c == ' ';
}

inline bool IsDigit(uint32_t c)
{
    return c >= '0' && c <= '9';
}

inline bool IsAsciiWord(uint32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

inline bool InList(const std::vector<wchar_t>& list, uint32_t c)
{
    const size_t n = list.size();
    for (size_t i = 0; i < n && list[i] != 0; ++i)
        if (uint32_t(list[i]) == c)
            return true;
    return false;
}

bool ClassAccepts(const RegexElement& e, uint32_t c)
{
    bool in = false;
    const int32_t bits = e.classBits;
    if (bits) {
        if ((bits & RE_CLASS_DIGIT) && IsDigit(c))
            in = true;
        else if ((bits & RE_CLASS_NOT_DIGIT) && !IsDigit(c))
            in = true;
        else if ((bits & RE_CLASS_SPACE) && IsSpace(c))
            in = true;
        else if ((bits & RE_CLASS_NOT_SPACE) && !IsSpace(c) && !IsBreak(c))
            in = true;
        else if (bits & (RE_CLASS_WORD | RE_CLASS_NOT_WORD)) {
            const bool word = c == '_' || (c <= 0x10FFFF && std::iswalnum(wint_t(c)));
            in = (bits & RE_CLASS_WORD) ? word : false;
            if (!in && (bits & RE_CLASS_NOT_WORD))
                in = !word;
        }
    }
    if (!in) {
        const bool noMembers = e.members.empty() || e.members[0] == 0;
        in = noMembers ? bits == 0 : InList(e.members, c);
    }
    return in && !InList(e.excluded, c);
}

inline bool IsRepeatable(int32_t kind)
{
    switch (kind) {
    case RE_LITERAL: case RE_ANY: case RE_CLASS: case RE_DIGIT: case RE_NOT_DIGIT:
    case RE_SPACE: case RE_NOT_SPACE: case RE_WORD: case RE_NOT_WORD:
        return true;
    default:
        return false;
    }
}

bool Accepts(const RegexElement& e, uint32_t c)
{
    switch (e.kind) {
    case RE_LITERAL: return c == uint32_t(e.ch);
    case RE_ANY: return !IsBreak(c);
    case RE_CLASS: return ClassAccepts(e, c);
    case RE_DIGIT: return IsDigit(c);
    case RE_NOT_DIGIT: return !IsDigit(c);
    case RE_SPACE: return IsSpace(c);
    case RE_NOT_SPACE: return !IsSpace(c) && !IsBreak(c);
    case RE_WORD: return IsAsciiWord(c);
    case RE_NOT_WORD: return !IsAsciiWord(c);
    default: return false;
    }
}

inline void Record(RegexMatchState& st, int32_t index, int32_t rel, bool several)
{
    RegexElement& e = st.elements[index];
    if (several && e.first < 0)
        e.first = rel;
    e.last = rel;
    e.elementFlags |= RE_FLAG_TOOK;
    if (index > st.touchedHigh)
        st.touchedHigh = index;
}

void ClearCounters(RegexMatchState& st)
{
    RegexElement* E = st.elements;
    const int32_t high = std::min<int32_t>(st.touchedHigh, int32_t(st.elementCount) - 1);
    for (int32_t i = 0; i <= high; ++i) {
        E[i].last = 0;
        E[i].first = -1;
        E[i].elementFlags &= ~RE_FLAG_TOOK;
    }
    st.touchedHigh = -1;
}

// Offers `c` to one cursor. Zero-width elements are stepped over; the cursor
// stops without taking the character at the end and at the alternation marks
// 9, 10 and 12, which the caller handles. Every step moves forward, so the
// loop ends.
FeedResult Feed(uint32_t c, int32_t& idx, int32_t rel, RegexMatchState& st)
{
    RegexElement* E = st.elements;
    const int32_t limit = int32_t(st.elementCount) - 1;
    for (;;) {
        if (idx < 0 || idx > limit)
            return FEED_FAIL;
        RegexElement& e = E[idx];
        switch (e.kind) {
        case RE_END:
        case RE_ALT_START:
        case RE_ALT_END_FIRST:
        case RE_ALT_END:
            return FEED_MARK;
        case RE_GROUP_START:
        case RE_ALT_SECOND:
            ++idx;
            continue;
        case RE_LINE_START:
            if (st.atTextStart && rel == 0) {
                ++idx;   // the start of the text is a line start
                continue;
            }
            if (c == (st.terminatorKind == 2 ? uint32_t('\r') : uint32_t('\n'))) {
                if (rel == 0)
                    st.attemptStart += 1;   // the break is not part of the match
                ++idx;
                return FEED_TAKEN;
            }
            return FEED_FAIL;
        case RE_LINE_END:
            if (IsBreak(c)) {
                ++idx;
                return FEED_TAKEN;
            }
            return FEED_FAIL;
        case RE_CLOSURE: {
            if (e.elementFlags & RE_FLAG_ANY_CLOSURE) {
                int32_t next = idx + 1;
                while (next < limit && E[next].kind == RE_GROUP_START)
                    ++next;
                if (E[next].kind == RE_CLASS) {
                    if (ClassAccepts(E[next], c)) {
                        ++idx;   // the class takes it
                        continue;
                    }
                    if (IsBreak(c))
                        return FEED_FAIL;
                    Record(st, idx, rel, true);
                    return FEED_TAKEN;
                }
                ++idx;   // before anything else the closure takes nothing
                continue;
            }
            const uint32_t stop = uint32_t(e.ch);
            int32_t next = idx + 1;
            while (next < limit && E[next].kind == RE_GROUP_START)
                ++next;
            const bool lineEndStop = stop == '\r' && E[next].kind == RE_LINE_END;
            if (c == stop || (lineEndStop && c == '\n')) {
                if ((e.elementFlags & RE_FLAG_STOP_REOFFER) || lineEndStop) {
                    if (e.group >= 100) {
                        // Before a group: only the stop character counts.
                        e.first = -1;
                        Record(st, idx, rel, false);
                    }
                    ++idx;
                    continue;
                }
                Record(st, idx, rel, true);
                ++idx;
                return FEED_TAKEN;
            }
            if (IsBreak(c))
                return FEED_FAIL;
            Record(st, idx, rel, true);
            return FEED_TAKEN;
        }
        case RE_PLUS:
        case RE_STAR:
            // The cursor sits on a repeat only after its element took a
            // character (or when there is nothing to repeat).
            if (idx == 0 || !IsRepeatable(E[idx - 1].kind))
                return FEED_FAIL;
            if (Accepts(E[idx - 1], c)) {
                Record(st, idx - 1, rel, true);
                Record(st, idx, rel, true);
                return FEED_TAKEN;
            }
            ++idx;   // the repeat ends; the next element gets the character
            continue;
        default: {
            if (!IsRepeatable(e.kind))
                return FEED_FAIL;
            const int32_t nextKind = idx < limit ? E[idx + 1].kind : RE_END;
            const bool repeated = nextKind == RE_PLUS || nextKind == RE_STAR;
            if (Accepts(e, c)) {
                Record(st, idx, rel, repeated);
                if (repeated) {
                    Record(st, idx + 1, rel, true);
                    ++idx;   // stay on the repeat
                } else {
                    ++idx;
                }
                return FEED_TAKEN;
            }
            if (nextKind == RE_STAR) {
                idx += 2;
                continue;
            }
            return FEED_FAIL;
        }
        }
    }
}

// Steps over the marks that take no character and need no decision, so that
// a caller sees the end of the pattern as soon as it is reached.
inline int32_t SkipMarks(const RegexMatchState& st, int32_t idx, bool inAlternation)
{
    const RegexElement* E = st.elements;
    const int32_t limit = int32_t(st.elementCount) - 1;
    while (idx < limit) {
        const int32_t k = E[idx].kind;
        if (k == RE_GROUP_START || k == RE_ALT_SECOND || (!inAlternation && k == RE_ALT_END))
            ++idx;
        else if (!inAlternation && k == RE_ALT_END_FIRST)
            idx = E[idx].ch > idx ? E[idx].ch : idx + 1;
        else
            break;
    }
    return idx;
}

// Where a cursor standing on an alternation mark leaves the alternation, or
// -1 when it is not at its end.
inline int32_t ExitTarget(const RegexMatchState& st, int32_t idx)
{
    const RegexElement& e = st.elements[idx];
    if (e.kind == RE_ALT_END_FIRST)
        return e.ch > idx ? e.ch : idx + 1;
    if (e.kind == RE_ALT_END || e.kind == RE_END)
        return e.kind == RE_END ? idx : idx + 1;
    return -1;
}

int Fail(int32_t& element, RegexMatchState& st)
{
    element = 0;
    st.attemptOpen = false;
    st.needsReset = true;
    st.inAlternation = false;
    st.alternativeElement = -1;
    st.alternationElement = -1;
    st.progress = 0;
    return 0;
}

} // namespace

namespace zvRegex {

void ResetGroups(RegexMatchState& state, RegexElement* elements, uint32_t elementCount, bool full)
{
    state.elements = elements;
    state.elementCount = elements ? std::min<uint32_t>(elementCount, kRegexElementCount) : 0;
    if (elements && state.elementCount > 0) {
        elements[0].last = 0;
        if (state.elementCount > 1)
            elements[1].last = 0;
    }
    state.progress = 0;
    state.inAlternation = false;
    state.alternativeElement = -1;
    state.alternationElement = -1;
    state.gaveBack = false;
    state.attemptOpen = false;
    if (full) {
        for (uint32_t i = 0; i < state.elementCount; ++i) {
            elements[i].last = 0;
            elements[i].first = -1;
            elements[i].elementFlags &= ~RE_FLAG_TOOK;
        }
        state.touchedHigh = -1;
        state.needsReset = false;
        state.position = 0;
        state.attemptStart = 0;
        state.pendingCount = 0;
    }
}

int Match(uint32_t c, int32_t& element, int32_t& position, bool& complete, RegexMatchState& st)
{
    complete = false;
    if (!st.elements || st.elementCount == 0)
        return Fail(element, st);
    const int32_t limit = int32_t(st.elementCount) - 1;
    if (element < 0 || element > limit)
        element = 0;

    if (st.gaveBack) {
        // Units were taken back from the repeat before `element`: its
        // counters end at the last unit it keeps.
        st.gaveBack = false;
        st.needsReset = false;
        st.attemptOpen = true;
        st.inAlternation = false;
        st.alternativeElement = -1;
        const int32_t keep = position - st.attemptStart - 1;
        // What the elements after the repeat took is fed again.
        for (int32_t i = element; i <= st.touchedHigh && i < int32_t(st.elementCount); ++i) {
            st.elements[i].last = 0;
            st.elements[i].first = -1;
            st.elements[i].elementFlags &= ~RE_FLAG_TOOK;
        }
        for (int32_t i = std::max(0, element - 2); i < element; ++i) {
            RegexElement& e = st.elements[i];
            if (!(e.elementFlags & RE_FLAG_TOOK))
                continue;
            if (e.last > keep)
                e.last = keep;
            if (keep < 0 || (e.first >= 0 && e.last < e.first)) {
                e.last = 0;
                e.first = -1;
                e.elementFlags &= ~RE_FLAG_TOOK;
            }
        }
    } else if (element == 0 || !st.attemptOpen) {
        // A new attempt.
        if (st.needsReset) {
            ClearCounters(st);
            st.needsReset = false;
        }
        if (st.elements[element].kind == RE_END && element != 0)
            element = 0;
        if (!st.keepStart)
            st.attemptStart = position;
        st.keepStart = false;
        st.position = position;
        st.progress = 0;
        st.inAlternation = false;
        st.alternativeElement = -1;
        st.alternationElement = -1;
        st.attemptOpen = true;
    }

    const int32_t rel = position - st.attemptStart;
    int32_t idx = element;
    int result = 0;
    bool taken = false;

    for (;;) {
        if (st.inAlternation) {
            int32_t a = idx;
            int32_t b = st.alternativeElement;
            FeedResult ra = a >= 0 ? Feed(c, a, rel, st) : FEED_FAIL;
            FeedResult rb = b >= 0 ? Feed(c, b, rel, st) : FEED_FAIL;
            int32_t exitA = -1, exitB = -1;
            if (ra == FEED_MARK)
                exitA = ExitTarget(st, a);
            else if (ra == FEED_TAKEN) {
                a = SkipMarks(st, a, true);
                const int32_t k = st.elements[a].kind;
                if (k == RE_ALT_END_FIRST || k == RE_ALT_END || k == RE_END)
                    exitA = ExitTarget(st, a);
            }
            if (rb == FEED_MARK)
                exitB = ExitTarget(st, b);
            else if (rb == FEED_TAKEN) {
                b = SkipMarks(st, b, true);
                const int32_t k = st.elements[b].kind;
                if (k == RE_ALT_END_FIRST || k == RE_ALT_END || k == RE_END)
                    exitB = ExitTarget(st, b);
            }
            if (ra == FEED_MARK && exitA < 0)
                ra = FEED_FAIL;   // a nested alternation start: not followed
            if (rb == FEED_MARK && exitB < 0)
                rb = FEED_FAIL;
            if (exitA >= 0 || exitB >= 0) {
                // The first alternative to reach the element after the
                // alternation wins; the other is dropped.
                const bool first = exitA >= 0;
                const int32_t target = first ? exitA : exitB;
                const bool tookIt = (first ? ra : rb) == FEED_TAKEN;
                st.inAlternation = false;
                st.alternativeElement = -1;
                st.alternationElement = -1;
                idx = target;
                if (tookIt) {
                    taken = true;
                    break;
                }
                continue;   // the next element gets the character
            }
            if (ra == FEED_FAIL && rb == FEED_FAIL)
                return Fail(element, st);
            if (ra == FEED_FAIL) {
                idx = b;
                st.alternativeElement = -1;
                st.inAlternation = false;   // only the second alternative is left
            } else {
                idx = a;
                st.alternativeElement = rb == FEED_FAIL ? -1 : b;
                if (rb == FEED_FAIL)
                    st.inAlternation = false;
            }
            taken = true;
            break;
        }

        FeedResult r = Feed(c, idx, rel, st);
        if (r == FEED_FAIL)
            return Fail(element, st);
        if (r == FEED_TAKEN) {
            taken = true;
            break;
        }
        // A mark: the end, or an alternation mark.
        const int32_t k = st.elements[idx].kind;
        if (k == RE_END) {
            complete = true;   // finished without taking the character
            break;
        }
        if (k == RE_ALT_START) {
            const int32_t second = st.elements[idx].ch;
            st.inAlternation = true;
            st.alternationElement = idx;
            st.alternativeElement = second > idx && second <= limit ? second : -1;
            idx = idx + 1;
            continue;
        }
        // A stray end of an alternative outside an alternation: go on after it.
        idx = (k == RE_ALT_END_FIRST && st.elements[idx].ch > idx) ? st.elements[idx].ch : idx + 1;
    }

    if (!st.inAlternation)
        idx = SkipMarks(st, idx, false);
    element = idx;
    ++position;
    st.position = position;
    if (taken)
        ++st.progress;
    if (st.elements[idx].kind == RE_END) {
        // The attempt is complete; its counters stay for the replacement
        // until the next attempt starts.
        st.attemptOpen = false;
        st.needsReset = true;
        st.inAlternation = false;
        st.alternativeElement = -1;
    }
    result = idx >= 1 ? idx : 1;
    return result;
}

bool GroupSpan(const RegexElement* elements, uint32_t elementCount, uint32_t group,
               int32_t& begin, int32_t& end)
{
    begin = end = 0;
    if (!elements)
        return false;
    const uint32_t count = std::min<uint32_t>(elementCount, kRegexElementCount);
    int32_t lo = INT32_MAX, hi = -1;
    for (uint32_t i = 0; i < count; ++i) {
        const RegexElement& e = elements[i];
        if (e.kind == RE_END)
            break;
        if (e.kind == RE_ALT_START || !(e.elementFlags & RE_FLAG_TOOK))
            continue;
        const bool member = e.group == int32_t(group);
        const bool before = e.group == int32_t(group) + 100;
        if (!member && !before)
            continue;
        int32_t from = e.first >= 0 ? e.first : e.last;
        int32_t to = e.last;
        if (before && e.kind == RE_CLOSURE) {
            from = to = e.last;   // only its stop character
        } else if (e.kind == RE_CLOSURE && (e.elementFlags & RE_FLAG_STOP_OUTSIDE) &&
                   !(e.elementFlags & RE_FLAG_STOP_REOFFER)) {
            to = e.last - 1;      // its stop character follows the group
            if (to < from)
                continue;
        }
        lo = std::min(lo, from);
        hi = std::max(hi, to);
    }
    if (hi < 0 || lo > hi)
        return false;
    begin = lo;
    end = hi + 1;
    return true;
}

bool TakesLineBreak(const RegexElement* elements, uint32_t elementCount)
{
    if (!elements)
        return false;
    const uint32_t count = std::min<uint32_t>(elementCount, kRegexElementCount);
    for (uint32_t i = 0; i < count; ++i) {
        const RegexElement& e = elements[i];
        switch (e.kind) {
        case RE_END:
            return false;
        case RE_LITERAL:
            if (IsBreak(uint32_t(e.ch)))
                return true;
            break;
        case RE_CLOSURE:
            // without a stop character it refuses breaks; a class after it
            // is looked at on its own
            if (!(e.elementFlags & RE_FLAG_ANY_CLOSURE) && IsBreak(uint32_t(e.ch)))
                return true;
            break;
        case RE_CLASS:
            if (ClassAccepts(e, '\r') || ClassAccepts(e, '\n'))
                return true;
            break;
        case RE_GROUP_START: case RE_ANY: case RE_PLUS: case RE_STAR: case RE_ALT_START:
        case RE_ALT_END_FIRST: case RE_ALT_SECOND: case RE_ALT_END: case RE_DIGIT: case RE_SPACE:
        case RE_NOT_SPACE: case RE_WORD:
            break;
        default:   // line marks, the negated digit and word elements, anything else
            return true;
        }
    }
    return false;
}

bool GroupClosureFlag(const FindOptions& options, uint32_t element)
{
    if (!options.elements || element == 0 || element >= options.elementCount)
        return false;
    const RegexElement* E = options.elements.get();
    if (E[element].kind == RE_CLOSURE)
        return false;
    int32_t i = int32_t(element) - 1;
    if (E[i].kind == RE_GROUP_START && i > 0)
        --i;
    return E[i].kind == RE_CLOSURE && (E[i].elementFlags & RE_FLAG_ANY_CLOSURE) != 0;
}

bool Compile(const void* pattern, bool matchCase, int32_t classChar, bool wide,
             RegexElement* elements, uint32_t elementCount, bool unixSyntax, uint8_t caretChar)
{
    (void)elementCount;   // the array always has kRegexElementCount elements
    if (!elements)
        return false;
    Compiler compiler(elements, kRegexElementCount, matchCase, classChar, wide, unixSyntax,
                      caretChar);
    return compiler.Run(pattern);
}

void CompileReplacement(const void* text, bool wide, RegexElement*, uint32_t,
                        ReplacementItem* items, uint32_t itemCount, bool unixSyntax,
                        uint8_t caretChar)
{
    if (!items)
        return;
    itemCount = std::min<uint32_t>(itemCount, kReplacementItemCount);
    for (uint32_t i = 0; i < itemCount; ++i)
        items[i] = ReplacementItem();
    if (!text || itemCount == 0)
        return;
    PatternReader r{text, wide};
    const uint32_t escape = unixSyntax ? uint32_t('\\') : uint32_t(caretChar);
    uint32_t cur = 0;
    auto addChar = [&](uint32_t c) -> bool {
        if (cur < itemCount && items[cur].itemKind == RI_LITERAL &&
            items[cur].length >= kReplacementRunLength)
            ++cur;
        if (cur >= itemCount)
            return false;
        ReplacementItem& it = items[cur];
        if (it.itemKind != RI_LITERAL) {
            it = ReplacementItem();
            it.itemKind = RI_LITERAL;
        }
        it.text[it.length++] = wchar_t(c);
        it.text[it.length] = 0;
        return true;
    };
    while (!r.AtEnd() && cur < itemCount) {
        const uint32_t c = r.Next();
        if (c != escape) {
            addChar(c);
            continue;
        }
        const uint32_t x = r.Next();
        if (x == 0)
            break;   // a trailing escape is dropped
        if (x >= '1' && x <= '9') {
            if (items[cur].itemKind == RI_LITERAL && items[cur].length > 0)
                ++cur;
            if (cur >= itemCount)
                break;
            items[cur] = ReplacementItem();
            items[cur].itemKind = RI_GROUP;
            items[cur].groupIndex = x - '1';
            ++cur;
            continue;
        }
        if (unixSyntax) {
            switch (x) {
            case 'f': addChar(0x0C); continue;
            case 'n': addChar('\n'); continue;
            case 'r': addChar('\r'); continue;
            case 't': addChar('\t'); continue;
            case 'v': addChar(0x0B); continue;
            case 'p': case 'P': addChar('\r'); addChar('\n'); continue;
            default: break;
            }
        }
        addChar(x);
    }
}

bool CompileOptions(FindOptions& options, uint8_t caretChar, bool withReplacement)
{
    try {
        options.AllocateCompiled();
    } catch (const std::bad_alloc& ex) {
        ZV_LOG_ALWAYS << "FindReplace/zvLegacyREFind: " << ex.what() << std::endl;
        throw;
    }
    const bool unixSyntax = options.regexType == REGEX_UNIX;
    const bool matchCase = options.HasFlag(FindFlags::MatchCase);
    bool ok;
    if (options.HasFlag(FindFlags::Unicode)) {
        ok = Compile(options.findText.c_str(), matchCase, 0, true, options.elements.get(),
                     options.elementCount, unixSyntax, caretChar);
    } else {
        const std::string bytes = options.GetFindBytes();
        ok = Compile(bytes.c_str(), matchCase, 0, false, options.elements.get(),
                     options.elementCount, unixSyntax, caretChar);
    }
    if (withReplacement) {
        if (options.HasFlag(FindFlags::Unicode)) {
            CompileReplacement(options.replaceText.c_str(), true, options.elements.get(),
                               options.elementCount, options.replacementItems.get(),
                               options.replacementItemCount, unixSyntax, caretChar);
        } else {
            const std::string bytes = options.GetReplaceBytes();
            CompileReplacement(bytes.c_str(), false, options.elements.get(), options.elementCount,
                               options.replacementItems.get(), options.replacementItemCount,
                               unixSyntax, caretChar);
        }
    }
    return ok;
}

} // namespace zvRegex

// ---- replacement -------------------------------------------------------------------

size_t BuildReplacement(const void* matched, size_t matchedLength, void* out, size_t capacity,
                        bool wide, const FindOptions& options)
{
    if (!out || capacity == 0)
        return 0;
    wchar_t* outWide = static_cast<wchar_t*>(out);
    char* outNarrow = static_cast<char*>(out);
    size_t n = 0;
    // One unit is kept for the terminating zero.
    auto fits = [&](size_t units) { return n + units < capacity; };
    auto put = [&](uint32_t c) {
        if (wide)
            outWide[n++] = wchar_t(c);
        else
            outNarrow[n++] = char(c);
    };
    const ReplacementItem* items = options.replacementItems.get();
    const uint32_t itemCount = std::min<uint32_t>(options.replacementItemCount, kReplacementItemCount);
    for (uint32_t i = 0; items && i < itemCount; ++i) {
        const ReplacementItem& it = items[i];
        if (it.itemKind == RI_END)
            break;
        if (it.itemKind == RI_LITERAL) {
            const size_t len = size_t(std::max(0, std::min(it.length, kReplacementRunLength)));
            if (!fits(len))
                continue;
            for (size_t k = 0; k < len; ++k)
                put(uint32_t(it.text[k]));
        } else if (it.itemKind == RI_GROUP) {
            int32_t begin = 0, end = 0;
            if (!matched || !zvRegex::GroupSpan(options.elements.get(), options.elementCount,
                                                it.groupIndex, begin, end))
                continue;
            const size_t from = size_t(begin);
            const size_t to = std::min(size_t(end), matchedLength);
            if (from >= to || !fits(to - from))
                continue;
            for (size_t k = from; k < to; ++k) {
                if (wide)
                    put(uint32_t(static_cast<const wchar_t*>(matched)[k]));
                else
                    put(static_cast<const unsigned char*>(matched)[k]);
            }
        }
    }
    if (wide)
        outWide[n] = 0;
    else
        outNarrow[n] = 0;
    return n;
}

size_t ExpandReplacement(const void* matched, size_t matchedLength, void* out, size_t capacity,
                         bool wide, const FindOptions& options)
{
    return BuildReplacement(matched, matchedLength, out, capacity, wide, options);
}

std::wstring BuildReplacementString(const wchar_t* matched, size_t matchedLength,
                                    const FindOptions& options)
{
    // Every piece is at most the match or a literal run, and there are at
    // most kReplacementItemCount of them.
    const size_t capacity = std::max<size_t>(8193, (matchedLength + kReplacementRunLength) *
                                                       kReplacementItemCount + 1);
    std::vector<wchar_t> buffer(capacity);
    const size_t n = BuildReplacement(matched, matchedLength, buffer.data(), capacity, true, options);
    return std::wstring(buffer.data(), n);
}

// ---- caret escapes ------------------------------------------------------------------

namespace {
zvRegex::CaretTextSource g_selectionSource = nullptr;
zvRegex::CaretTextSource g_clipboardSource = nullptr;
constexpr size_t kCaretTextLimit = 30000;
}

namespace zvRegex {
void SetCaretTextSources(CaretTextSource selection, CaretTextSource clipboard)
{
    g_selectionSource = selection;
    g_clipboardSource = clipboard;
}
} // namespace zvRegex

void ExpandCaretEscapes(zvView* view, wxString& text, wchar_t caretChar, bool keepDoubled,
                        wchar_t pageBreakChar)
{
    if (text.find(caretChar) == wxString::npos)
        return;
    wxString out;
    out.reserve(text.length());
    const size_t n = text.length();
    for (size_t i = 0; i < n; ++i) {
        const wxUniChar c = text[i];
        if (c != caretChar || i + 1 == n) {
            out += c;
            continue;
        }
        const wxUniChar next = text[i + 1];
        if (next == caretChar) {
            out += caretChar;
            if (keepDoubled)
                out += caretChar;
            ++i;
            continue;
        }
        const wxUniChar upper = (next >= 'a' && next <= 'z') ? wxUniChar(next.GetValue() - 0x20) : next;
        if (upper == 'S') {
            wxString selection;
            if (!view || !g_selectionSource || !g_selectionSource(view, selection)) {
                out += c;   // without a view the pair is not special
                continue;
            }
            if (selection.length() > kCaretTextLimit) {
                text.clear();
                return;
            }
            out += selection;
            ++i;
        } else if (upper == 'C') {
            wxString clip;
            if (g_clipboardSource && g_clipboardSource(view, clip))
                out += clip.length() <= kCaretTextLimit ? clip : wxString(wxT(" "));
            ++i;
        } else if (upper == 'B') {
            out += pageBreakChar;
            ++i;
        } else if (upper == 'T') {
            out += wxT('\t');
            ++i;
        } else if (upper == 'P') {
            out += wxT("\r\n");
            ++i;
        } else if (upper == 'N') {
            out += wxT('\n');
            ++i;
        } else if (upper == 'R') {
            out += wxT('\r');
            ++i;
        } else {
            out += c;   // the next character is read normally
        }
    }
    text = out;
}
