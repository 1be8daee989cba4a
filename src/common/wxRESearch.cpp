#include "common/wxRESearch.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

namespace {

// SET, 32 words of bits, then the index of the set's part above 255 (-1: none).
constexpr int kSetItemWords = 1 + wxRESearch::kSetWords + 1;
// Compiling stops when the program has grown past this with pattern left:
// room for one more set item, its repeat and the final END.
constexpr int kProgramLimit = wxRESearch::kProgramWords - wxRESearch::kSetWords - 10;
// Work allowed to one search of a program with back-references.
constexpr long long kBackrefBudget = 20000000;

// Word characters: a table for 0-255 shared by every object (atomic, as
// SetWordChars may run while another thread matches), and a locked set for
// the few characters above 255 that SetWordChars may add.
std::atomic<bool> wordCharTable[256];
std::set<wchar_t> g_wordHigh;
std::mutex g_wordHighLock;

bool IsInitialWordChar(unsigned c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
}

struct WordTableInit {
    WordTableInit()
    {
        for (unsigned c = 0; c < 256; ++c)
            wordCharTable[c].store(IsInitialWordChar(c), std::memory_order_relaxed);
    }
} g_wordTableInit;

wchar_t ControlEscape(wchar_t c, bool* isControl)
{
    *isControl = true;
    switch (c) {
    case L'a': return 7;
    case L'b': return 8;
    case L'f': return 12;
    case L'n': return 10;
    case L'r': return 13;
    case L't': return 9;
    case L'v': return 11;
    default: *isControl = false; return c;
    }
}

}  // namespace

wxRESearch::wxRESearch()
{
    for (int i = 0; i < kGroups; ++i) {
        groupStart[i] = -1;
        groupEnd[i] = -1;
        groupStack[i] = 0;
    }
    std::memset(program, 0, sizeof(program));
    std::memset(setUnderConstruction, 0, sizeof(setUnderConstruction));
}

wxRESearch::~wxRESearch()
{
    ClearMatches();
}

void wxRESearch::ClearMatches()
{
    for (int i = 0; i < kGroups; ++i) {
        groupText[i].clear();
        groupText[i].shrink_to_fit();
        groupStart[i] = -1;
        groupEnd[i] = -1;
    }
}

const wchar_t* wxRESearch::GetGroupText(int n) const
{
    if (n < 0 || n >= kGroups || groupText[n].empty())
        return nullptr;
    return groupText[n].data();
}

bool wxRESearch::IsWordChar(wchar_t c)
{
    const uint32_t code = static_cast<uint32_t>(c);
    if (code < 256)
        return wordCharTable[code].load(std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(g_wordHighLock);
    return g_wordHigh.count(c) != 0;
}

void wxRESearch::SetWordChars(const wchar_t* chars)
{
    if (!chars || !*chars) {
        for (unsigned c = 0; c < 256; ++c)
            wordCharTable[c].store(IsInitialWordChar(c), std::memory_order_relaxed);
        std::lock_guard<std::mutex> lock(g_wordHighLock);
        g_wordHigh.clear();
        return;
    }
    for (; *chars; ++chars) {
        const uint32_t code = static_cast<uint32_t>(*chars);
        if (code < 256) {
            wordCharTable[code].store(true, std::memory_order_relaxed);
        } else {
            std::lock_guard<std::mutex> lock(g_wordHighLock);
            g_wordHigh.insert(*chars);
        }
    }
}

void wxRESearch::AddToSet(wchar_t c, bool caseSensitive)
{
    const uint32_t code = static_cast<uint32_t>(c);
    if (code >= 256) {
        pendingWide_.emplace_back(code, code);
        return;
    }
    setUnderConstruction[(code >> 3) & 31] |= 1u << (code & 7);
    if (!caseSensitive) {
        uint32_t other = code;
        if (code >= 'A' && code <= 'Z')
            other = code + 32;
        else if (code >= 'a' && code <= 'z')
            other = code - 32;
        setUnderConstruction[(other >> 3) & 31] |= 1u << (other & 7);
    }
}

void wxRESearch::AddRangeToSet(uint32_t lo, uint32_t hi, bool caseSensitive)
{
    if (lo > hi)
        return;
    // The part above 255 is kept as one range, so a wide range costs nothing.
    for (uint32_t c = lo; c <= hi && c < 256; ++c)
        AddToSet(static_cast<wchar_t>(c), caseSensitive);
    if (hi >= 256)
        pendingWide_.emplace_back(std::max<uint32_t>(lo, 256), hi);
}

int wxRESearch::FinishSet(bool negated)
{
    if (negated) {
        for (int i = 0; i < kSetWords; ++i)
            setUnderConstruction[i] = ~setUnderConstruction[i] & 0xFFu;
    }
    if (pendingWide_.empty() && !negated)
        return -1;
    WideSet wide;
    wide.negated = negated;
    std::sort(pendingWide_.begin(), pendingWide_.end());
    for (const auto& r : pendingWide_) {
        if (!wide.ranges.empty() && r.first <= wide.ranges.back().second + 1)
            wide.ranges.back().second = std::max(wide.ranges.back().second, r.second);
        else
            wide.ranges.push_back(r);
    }
    pendingWide_.clear();
    wideSets_.push_back(std::move(wide));
    return static_cast<int>(wideSets_.size()) - 1;
}

bool wxRESearch::InSet(int pc, wchar_t c) const
{
    const uint32_t code = static_cast<uint32_t>(c);
    if (code < 256)
        return (static_cast<uint32_t>(program[pc + 1 + ((code >> 3) & 31)]) & (1u << (code & 7))) != 0;
    const int index = program[pc + 1 + kSetWords];
    if (index < 0 || index >= static_cast<int>(wideSets_.size()))
        return false;
    const WideSet& wide = wideSets_[index];
    auto it = std::upper_bound(wide.ranges.begin(), wide.ranges.end(), code,
                               [](uint32_t v, const std::pair<uint32_t, uint32_t>& r) { return v < r.first; });
    bool member = false;
    if (it != wide.ranges.begin()) {
        --it;
        member = code >= it->first && code <= it->second;
    }
    return member != wide.negated;
}

const wchar_t* wxRESearch::Fail(const wchar_t* message)
{
    program[0] = END;
    compiled = 0;
    std::memset(setUnderConstruction, 0, sizeof(setUnderConstruction));
    pendingWide_.clear();
    wideSets_.clear();
    return message;
}

int wxRESearch::ItemWords(int pc) const
{
    if (pc < 0 || pc >= kProgramWords)
        return 0;
    switch (program[pc]) {
    case END:
    case ANY:
    case AT_START:
    case AT_END:
    case WORD_START:
    case WORD_END:
        return 1;
    case CHAR:
    case GROUP_OPEN:
    case GROUP_CLOSE:
    case BACKREF:
        return 2;
    case SET:
        return kSetItemWords;
    case REPEAT: {
        const int inner = ItemWords(pc + 1);
        return inner ? inner + 2 : 0;
    }
    default:
        return 0;
    }
}

const wchar_t* wxRESearch::Compile(const wchar_t* pattern, int length, bool caseSensitive, bool posix)
{
    if (pattern && length < 0)
        length = static_cast<int>(std::wcslen(pattern));
    if (!pattern || length == 0 || *pattern == 0) {
        if (compiled)
            return nullptr;
        return L"No previous regular expression";
    }
    // Pattern characters stop at the length or at a 0, whichever comes first.
    int n = 0;
    while (n < length && pattern[n])
        ++n;
    auto at = [&](int i) -> wchar_t { return i >= 0 && i < n ? pattern[i] : 0; };

    compiled = 0;
    hasBackref_ = false;
    wideSets_.clear();
    pendingWide_.clear();
    std::memset(setUnderConstruction, 0, sizeof(setUnderConstruction));

    int pc = 0;            // next free word
    int last = -1;         // start of the previous item
    int nextGroup = 1;
    int open = 0;          // depth of groupStack

    auto emit = [&](int32_t w) { program[pc++] = w; };
    auto emitSetFromConstruction = [&](bool negated) {
        const int wide = FinishSet(negated);
        last = pc;
        emit(SET);
        for (int k = 0; k < kSetWords; ++k)
            emit(static_cast<int32_t>(setUnderConstruction[k]));
        emit(wide);
        std::memset(setUnderConstruction, 0, sizeof(setUnderConstruction));
    };
    auto openGroupItem = [&]() -> const wchar_t* {
        if (nextGroup >= kGroups)
            return posix ? L"Too many () pairs" : L"Too many \\(\\) pairs";
        groupStack[open++] = nextGroup;
        last = pc;
        emit(GROUP_OPEN);
        emit(nextGroup++);
        return nullptr;
    };
    auto closeGroupItem = [&]() -> const wchar_t* {
        if (open == 0)
            return posix ? L"Unmatched )" : L"Unmatched \\)";
        if (last >= 0 && program[last] == GROUP_OPEN)
            return posix ? L"Null pattern inside ()" : L"Null pattern inside \\(\\)";
        last = pc;
        emit(GROUP_CLOSE);
        emit(groupStack[--open]);
        return nullptr;
    };

    for (int i = 0; i < n; ++i) {
        if (pc > kProgramLimit)
            return Fail(L"Pattern too long");
        const wchar_t c = pattern[i];
        switch (c) {
        case L'.':
            last = pc;
            emit(ANY);
            break;
        case L'^':
            last = pc;
            if (i == 0) {
                emit(AT_START);
            } else {
                emit(CHAR);
                emit(L'^');
            }
            break;
        case L'$':
            last = pc;
            if (i + 1 >= n) {
                emit(AT_END);
            } else {
                emit(CHAR);
                emit(L'$');
            }
            break;
        case L'[': {
            ++i;
            bool negated = false;
            if (at(i) == L'^') {
                negated = true;
                ++i;
            }
            // a leading "-" or "]" is literal ("[^-]" is all but "-")
            if (at(i) == L'-') {
                AddToSet(L'-', caseSensitive);
                ++i;
            } else if (at(i) == L']') {
                AddToSet(L']', caseSensitive);
                ++i;
            }
            bool closed = false;
            while (i < n) {
                const wchar_t s = pattern[i];
                if (s == L']') {
                    closed = true;
                    break;
                }
                if (s == L'-' && i + 1 < n && pattern[i + 1] != L']') {
                    const uint32_t from = static_cast<uint32_t>(at(i - 1)) + 1;
                    const uint32_t to = static_cast<uint32_t>(pattern[i + 1]);
                    AddRangeToSet(from, to, caseSensitive);
                    i += 2;
                    continue;
                }
                if (s == L'\\' && i + 1 < n) {
                    bool control = false;
                    AddToSet(ControlEscape(pattern[i + 1], &control), caseSensitive);
                    i += 2;
                    continue;
                }
                AddToSet(s, caseSensitive);
                ++i;
            }
            if (!closed)
                return Fail(L"Missing ]");
            emitSetFromConstruction(negated);
            break;
        }
        case L'*':
        case L'+': {
            if (i == 0)
                return Fail(L"Empty closure");
            const int32_t prev = last >= 0 ? program[last] : END;
            if (prev == AT_START || prev == GROUP_OPEN || prev == GROUP_CLOSE || prev == WORD_START ||
                prev == WORD_END || prev == BACKREF || prev == END || prev == AT_END)
                return Fail(L"Illegal closure");
            if (prev == REPEAT)
                break;
            const int itemWords = pc - last;
            if (c == L'*') {
                // REPEAT item END in place of the item
                std::memmove(program + last + 1, program + last, itemWords * sizeof(int32_t));
                program[last] = REPEAT;
                pc += 1;
                emit(END);
            } else {
                const int repeatAt = pc;
                emit(REPEAT);
                for (int k = 0; k < itemWords; ++k)
                    emit(program[last + k]);
                emit(END);
                last = repeatAt;
            }
            break;
        }
        case L'\\': {
            if (i + 1 >= n) {
                last = pc;
                emit(CHAR);
                emit(0);
                break;
            }
            const wchar_t e = pattern[++i];
            if (e >= L'1' && e <= L'9') {
                const int g = e - L'0';
                if (open > 0 && groupStack[open - 1] == g)
                    return Fail(L"Cyclical reference");
                if (g >= nextGroup)
                    return Fail(L"Undetermined reference");
                hasBackref_ = true;
                last = pc;
                emit(BACKREF);
                emit(g);
                break;
            }
            if (e == L'<') {
                last = pc;
                emit(WORD_START);
                break;
            }
            if (e == L'>') {
                if (last >= 0 && program[last] == WORD_START)
                    return Fail(L"Null pattern inside \\<\\>");
                last = pc;
                emit(WORD_END);
                break;
            }
            if (!posix && e == L'(') {
                if (const wchar_t* err = openGroupItem())
                    return Fail(err);
                break;
            }
            if (!posix && e == L')') {
                if (const wchar_t* err = closeGroupItem())
                    return Fail(err);
                break;
            }
            bool control = false;
            const wchar_t lit = ControlEscape(e, &control);
            last = pc;
            emit(CHAR);
            emit(static_cast<int32_t>(lit));
            break;
        }
        default:
            if (posix && c == L'(') {
                if (const wchar_t* err = openGroupItem())
                    return Fail(err);
                break;
            }
            if (posix && c == L')') {
                if (const wchar_t* err = closeGroupItem())
                    return Fail(err);
                break;
            }
            if (caseSensitive) {
                last = pc;
                emit(CHAR);
                emit(static_cast<int32_t>(c));
            } else {
                AddToSet(c, false);
                emitSetFromConstruction(false);
            }
            break;
        }
    }
    if (open > 0)
        return Fail(posix ? L"Unmatched (" : L"Unmatched \\(");
    emit(END);
    compiled = 1;
    return nullptr;
}

int wxRESearch::MatchRepeat(const CharacterIndexer& text, int pos, int end, int pc)
{
    const int item = pc + 1;
    const int kind = program[item];
    const int itemWords = ItemWords(item);
    if ((kind != CHAR && kind != ANY && kind != SET) || itemWords == 0 || program[item + itemWords] != END) {
        failed = 1;
        return -1;
    }
    const int rest = item + itemWords + 1;
    RepeatMemo* memo = hasBackref_ ? nullptr : &memo_[pc];

    // Furthest position the item allows, never beyond the end of the range.
    int far = pos;
    if (kind == ANY) {
        far = std::max(pos, end);
    } else {
        auto matches = [&](int p) {
            const wchar_t ch = text.GetCharAt(p);
            return kind == CHAR ? ch == static_cast<wchar_t>(program[item + 1]) : InSet(item, ch);
        };
        int p = pos;
        bool cached = false;
        while (p < end && matches(p)) {
            if (memo) {
                auto hit = memo->far.find(p);
                if (hit != memo->far.end()) {
                    far = hit->second;
                    cached = true;
                    break;
                }
            }
            ++p;
        }
        if (!cached)
            far = p;
        if (memo) {
            // every position of the run scanned here shares its end
            for (int q = pos; q < p; ++q)
                memo->far[q] = far;
        }
    }

    int top = far;
    if (memo) {
        auto known = memo->lowFail.find(far);
        if (known != memo->lowFail.end())
            top = std::min(top, known->second - 1);
    }
    for (int r = top; r >= pos; --r) {
        if (!memo && --budget_ < 0) {
            failed = 1;
            return -1;
        }
        const int result = MatchHere(text, r, end, rest);
        if (result >= 0)
            return result;
        if (failed)
            return -1;
    }
    if (memo) {
        auto known = memo->lowFail.find(far);
        if (known == memo->lowFail.end() || pos < known->second)
            memo->lowFail[far] = pos;
    }
    return -1;
}

int wxRESearch::MatchHere(const CharacterIndexer& text, int pos, int end, int pc)
{
    for (;;) {
        if (pc < 0 || pc >= kProgramWords) {
            failed = 1;
            return -1;
        }
        if (hasBackref_ && --budget_ < 0) {
            failed = 1;
            return -1;
        }
        switch (program[pc]) {
        case END:
            return pos;
        // A character item never matches at or past the end of the range:
        // the 0 read there is no character of the text, and a negated set
        // would otherwise take it ("[^~]$" matching "a~").
        case CHAR:
            if (pos >= end || text.GetCharAt(pos) != static_cast<wchar_t>(program[pc + 1]))
                return -1;
            ++pos;
            pc += 2;
            break;
        case ANY:
            if (pos >= end)
                return -1;
            ++pos;
            pc += 1;
            break;
        case SET:
            if (pos >= end || !InSet(pc, text.GetCharAt(pos)))
                return -1;
            ++pos;
            pc += kSetItemWords;
            break;
        case AT_START:
            if (pos != searchStart)
                return -1;
            pc += 1;
            break;
        case AT_END:
            if (pos < end)
                return -1;
            pc += 1;
            break;
        case GROUP_OPEN:
        case GROUP_CLOSE: {
            const int g = program[pc + 1];
            if (g < 1 || g >= kGroups) {
                failed = 1;
                return -1;
            }
            (program[pc] == GROUP_OPEN ? groupStart : groupEnd)[g] = pos;
            pc += 2;
            break;
        }
        case WORD_START:
            if (!IsWordChar(text.GetCharAt(pos)))
                return -1;
            if (pos != searchStart && IsWordChar(text.GetCharAt(pos - 1)))
                return -1;
            pc += 1;
            break;
        case WORD_END:
            if (pos == searchStart)
                return -1;
            if (!IsWordChar(text.GetCharAt(pos - 1)) || IsWordChar(text.GetCharAt(pos)))
                return -1;
            pc += 1;
            break;
        case BACKREF: {
            const int g = program[pc + 1];
            if (g < 1 || g >= kGroups) {
                failed = 1;
                return -1;
            }
            const int from = groupStart[g];
            const int to = groupEnd[g];
            if (from >= 0 && to > from) {
                for (int k = 0; k < to - from; ++k) {
                    if (text.GetCharAt(from + k) != text.GetCharAt(pos + k))
                        return -1;
                }
                pos += to - from;
            }
            pc += 2;
            break;
        }
        case REPEAT:
            return MatchRepeat(text, pos, end, pc);
        default:
            failed = 1;
            return -1;
        }
    }
}

int wxRESearch::Search(const CharacterIndexer& text, int start, int end)
{
    searchStart = start;
    failed = 0;
    ClearMatches();
    memo_.clear();
    budget_ = kBackrefBudget;
    if (!compiled)
        return 0;

    auto matchAt = [&](int p) {
        const int result = MatchHere(text, p, end, 0);
        if (result < 0)
            return false;
        groupStart[0] = p;
        groupEnd[0] = result;
        return true;
    };

    int from = start;
    switch (program[0]) {
    case END:
        return 0;
    case AT_START:
        return matchAt(start) ? 1 : 0;
    case AT_END:
        if (program[1] != END)
            return 0;
        groupStart[0] = end;
        groupEnd[0] = end;
        return 1;
    case CHAR: {
        const wchar_t first = static_cast<wchar_t>(program[1]);
        while (from < end && text.GetCharAt(from) != first)
            ++from;
        if (from >= end)
            return 0;
        break;
    }
    default:
        break;
    }
    for (int p = from; p < end; ++p) {
        if (matchAt(p))
            return 1;
        if (failed)
            return 0;
    }
    return 0;
}

void wxRESearch::CopyGroups(const CharacterIndexer& text)
{
    for (int i = 0; i < kGroups; ++i) {
        groupText[i].clear();
        if (groupStart[i] < 0 || groupEnd[i] < 0)
            continue;
        const int count = std::max(0, groupEnd[i] - groupStart[i]);
        groupText[i].resize(static_cast<size_t>(count) + 1, 0);
        for (int k = 0; k < count; ++k)
            groupText[i][k] = text.GetCharAt(groupStart[i] + k);
    }
}

int wxRESearch::ExpandTemplate(const CharacterIndexer& text, const wchar_t* templ, wchar_t* out, size_t capacity)
{
    if (!templ || !*templ || !out || capacity == 0)
        return 0;
    if (groupStart[0] < 0 || groupEnd[0] < 0)
        return 0;
    size_t used = 0;
    auto put = [&](wchar_t ch) {
        if (used + 1 >= capacity)
            return false;
        out[used++] = ch;
        return true;
    };
    auto copyGroup = [&](int g) {
        if (groupStart[g] < 0 || groupEnd[g] < 0)
            return true;
        for (int p = groupStart[g]; p < groupEnd[g]; ++p) {
            const wchar_t ch = text.GetCharAt(p);
            if (ch == 0)
                return false;  // part of the group is left uncopied
            if (!put(ch))
                return false;
        }
        return true;
    };
    for (const wchar_t* t = templ; *t; ++t) {
        bool ok = true;
        if (*t == L'&') {
            ok = copyGroup(0);
        } else if (*t == L'\\') {
            if (!t[1])
                break;
            ++t;
            if (*t >= L'0' && *t <= L'9')
                ok = copyGroup(*t - L'0');
            else
                ok = put(*t);
        } else {
            ok = put(*t);
        }
        if (!ok) {
            out[used < capacity ? used : capacity - 1] = 0;
            return 0;
        }
    }
    out[used] = 0;
    return 1;
}
