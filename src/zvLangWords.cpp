// Keyword lookups over the word lists of a language's colour groups 5..24:
// the colouring style of a token, the word list and written spelling of a
// keyword, and whole word lists for word completion.
//
// A bucket holds the lines of one key character framed by blanks
// (" int inline \0"), so a word is found by searching it with a blank on
// each side. The token lookups run for every painted token: they build their
// search texts in fixed buffers and allocate nothing.
#include "zvLangSyntax.h"

#include "common/CharCase.h"

#include "common/Log.h"

#include <cwchar>
#include <new>

namespace {
namespace langwords {

// Longest part of a token that is looked up.
constexpr size_t kTokenChars = 252;
// Search text: blank, token, optional "=", blank, terminating zero.
constexpr size_t kSearchChars = 256;
// Characters that CollectWords hands out at most.
constexpr size_t kCollectChars = 528001;

int32_t GroupEnd(const LanguageDefinition& def)
{
    int32_t end = def.wordListCount + 5;
    if (end > kColourGroupCount)
        end = kColourGroupCount;
    if (static_cast<size_t>(end) > def.colourGroups.size())
        end = static_cast<int32_t>(def.colourGroups.size());
    return end;
}

// The Latin-1 lower case of c, or when c has none its upper case (the
// inverse of LowerLatin1); c itself when it has neither.
wchar_t OtherCase(wchar_t c)
{
    const wchar_t lower = qrl_util::Latin1ToLowerChar(c);
    if (lower != c)
        return lower;
    const uint32_t u = static_cast<uint32_t>(c);
    if ((u >= 97 && u <= 122) || (u >= 224 && u <= 254))
        return static_cast<wchar_t>(u & ~0x20u);
    return c;
}

bool IsWhite(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }

// The bucket of a group for a key; null when there is none.
const LangCharVector* Bucket(const LanguageColourGroup& group, uint32_t key, bool lower)
{
    const auto& words = lower ? group.wordsLower : group.words;
    const auto it = words.find(key);
    if (it == words.end() || it->second.empty())
        return nullptr;
    return &it->second;
}

// Characters of a bucket without its terminating zero.
size_t BucketLength(const LangCharVector& bucket) { return bucket.back() == 0 ? bucket.size() - 1 : bucket.size(); }

// Position of text (length characters, a blank first and last) in the
// bucket, exactly or ignoring case; -1 when not found. With ignoreCase the
// text must already be lower-cased. A zero also ends a word: a "**" line
// stored after an ordinary line takes the blank that closed it. The whole
// bucket is searched, however long.
ptrdiff_t Find(const LangCharVector& bucket, const wchar_t* text, size_t length, bool ignoreCase)
{
    const size_t size = bucket.size();  // the terminating zero may close the last word
    if (length < 2 || size < length)
        return -1;
    const wchar_t* data = bucket.data();
    const size_t body = length - 1;  // blank and word, without the closing blank
    const size_t last = size - length;
    const auto closes = [&](size_t at) {
        const wchar_t c = data[at + body];
        return c == L' ' || c == 0;
    };
    if (!ignoreCase) {
        // Anchor on the word's first character: the framing blank is everywhere.
        const wchar_t first = text[1];
        size_t from = 1;
        while (from <= last + 1) {
            const wchar_t* hit = std::wmemchr(data + from, first, last + 2 - from);
            if (!hit)
                return -1;
            const size_t at = static_cast<size_t>(hit - data) - 1;
            if (std::wmemcmp(data + at, text, body) == 0 && closes(at))
                return static_cast<ptrdiff_t>(at);
            from = static_cast<size_t>(hit - data) + 1;
        }
        return -1;
    }
    for (size_t at = 0; at <= last; ++at) {
        size_t i = 0;
        while (i < body && qrl_util::Latin1ToLowerChar(data[at + i]) == text[i])
            ++i;
        if (i == body && closes(at))
            return static_cast<ptrdiff_t>(at);
    }
    return -1;
}

// Search texts of one token: A, and in a tag language with "=" right after
// the token, the "=" form as A and the plain form as B.
struct SearchTexts {
    wchar_t a[kSearchChars];
    wchar_t b[kSearchChars];
    wchar_t aLower[kSearchChars];
    wchar_t bLower[kSearchChars];
    size_t aLength = 0;
    size_t bLength = 0;  // 0: no B
    size_t tokenLength = 0;  // characters of the token taken
    uint32_t key = 0;
};

void Build(SearchTexts& s, const wchar_t* token, int64_t length, bool tag, bool latex, bool lowerToken)
{
    const size_t n = static_cast<size_t>(length) < kTokenChars ? static_cast<size_t>(length) : kTokenChars;
    s.tokenLength = n;
    s.a[0] = L' ';
    for (size_t i = 0; i < n; ++i)
        s.a[1 + i] = lowerToken ? qrl_util::Latin1ToLowerChar(token[i]) : token[i];
    size_t end = 1 + n;
    s.bLength = 0;
    // The character after the token is the caller's text that follows it.
    if (tag && token[n] == L'=') {
        std::wmemcpy(s.b, s.a, end);
        s.b[end] = L' ';
        s.b[end + 1] = 0;
        s.bLength = end + 1;
        s.a[end++] = L'=';
    }
    s.a[end++] = L' ';
    s.a[end] = 0;
    s.aLength = end;

    // Key: the word's first character, past "<" or "</" in tag languages and
    // past "\" in LaTeX.
    size_t k = 1;
    if (tag && s.a[k] == L'<') {
        ++k;
        if (s.a[k] == L'/')
            ++k;
    } else if (latex && s.a[k] == L'\\') {
        ++k;
    }
    s.key = static_cast<uint32_t>(s.a[k]);
}

void SetStyle(const qrlThemes::SyntaxColourSet* theme, int32_t language, int32_t group, wxColour& foreground,
              wxColour& background, int64_t& fontStyle)
{
    foreground = zvLangSyntax::GetGroupForeground(theme, language, group);
    background = zvLangSyntax::GetGroupBackground(theme, language, group);
    fontStyle = zvLangSyntax::GetGroupFontStyle(theme, language, group);
}

// True when the token starts with one of the prefixes of a "**" line in the
// bucket: "\0**\0" followed by prefixes each ended by a zero, the last by two.
bool MatchesPrefix(const LangCharVector& bucket, const wchar_t* token, size_t length)
{
    const size_t size = BucketLength(bucket);
    const wchar_t* data = bucket.data();
    for (size_t i = 0; i + 3 < size; ++i) {
        if (!(data[i] == 0 && data[i + 1] == L'*' && data[i + 2] == L'*' && data[i + 3] == 0))
            continue;
        size_t p = i + 4;
        while (p < size && data[p] != 0) {
            size_t e = p;
            while (e < size && data[e] != 0 && data[e] != L' ')
                ++e;
            const size_t prefixLength = e - p;
            const bool anotherLine = prefixLength == 2 && data[p] == L'*' && data[p + 1] == L'*';
            if (!anotherLine && prefixLength <= length && std::wmemcmp(data + p, token, prefixLength) == 0)
                return true;
            if (e >= size || data[e] != 0)
                break;  // a blank-framed line follows: the prefixes end here
            p = e + 1;
        }
        i = p > i ? p - 1 : i;
    }
    return false;
}

struct WordHit {
    int32_t wordList = -1;
    const wchar_t* spelling = nullptr;
};

// One pass of the word-group search over every group with one search text.
WordHit SearchGroups(const LanguageDefinition& def, const wchar_t* text, const wchar_t* textLower, size_t length,
                     uint32_t key, uint32_t otherKey)
{
    WordHit candidate;
    const int32_t end = GroupEnd(def);
    for (int32_t g = 5; g < end; ++g) {
        const LanguageColourGroup& group = def.colourGroups[static_cast<size_t>(g)];
        if (const LangCharVector* bucket = Bucket(group, key, false)) {
            ptrdiff_t at = Find(*bucket, text, length, false);
            if (at < 0)
                at = Find(*bucket, textLower, length, true);
            if (at >= 0)
                return {g - 5, bucket->data() + at + 1};
        }
        if (candidate.wordList < 0) {
            if (const LangCharVector* bucket = Bucket(group, otherKey, false)) {
                const ptrdiff_t at = Find(*bucket, textLower, length, true);
                if (at >= 0)
                    candidate = {g - 5, bucket->data() + at + 1};
            }
        }
    }
    return candidate;
}

WordHit FindWord(const wchar_t* token, int64_t length, int32_t language)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def || !token || length <= 0 || (length == 1 && IsWhite(token[0])) || !def->caseSensitive)
        return {};
    SearchTexts s;
    Build(s, token, length, zvLangSyntax::IsTagLanguage(language), zvLangSyntax::IsLatexLanguage(language), false);
    // Lower-cased twins for the comparisons that ignore case.
    for (size_t i = 0; i <= s.aLength; ++i)
        s.aLower[i] = qrl_util::Latin1ToLowerChar(s.a[i]);
    for (size_t i = 0; s.bLength && i <= s.bLength; ++i)
        s.bLower[i] = qrl_util::Latin1ToLowerChar(s.b[i]);
    const uint32_t otherKey = static_cast<uint32_t>(OtherCase(static_cast<wchar_t>(s.key)));
    if (s.key > 255 || otherKey > 255)
        return {};
    WordHit hit = SearchGroups(*def, s.a, s.aLower, s.aLength, s.key, otherKey);
    if (hit.wordList < 0 && s.bLength)
        hit = SearchGroups(*def, s.b, s.bLower, s.bLength, s.key, otherKey);
    return hit;
}

}  // namespace langwords
}  // namespace

const wchar_t* zvLangSyntax::GetWordList(int32_t language, int32_t group, uint32_t key, bool lower)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def || group < 5 || group >= langwords::GroupEnd(*def))
        return nullptr;
    const bool useLower = lower && !def->caseSensitive;
    const LangCharVector* bucket = langwords::Bucket(def->colourGroups[static_cast<size_t>(group)], key, useLower);
    return bucket ? bucket->data() : nullptr;
}

bool zvLangSyntax::GetWordStyle(const qrlThemes::SyntaxColourSet* theme, const wchar_t* token, int64_t length,
                                int32_t language, wxColour& foreground, wxColour& background, int64_t& fontStyle)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def || !token || length <= 0 || (length == 1 && langwords::IsWhite(token[0])))
        return false;
    const bool lower = !def->caseSensitive;
    langwords::SearchTexts s;
    langwords::Build(s, token, length, IsTagLanguage(language), IsLatexLanguage(language), lower);
    if (s.key > 255)
        return false;

    if (def->wordListCount > 0) {
        const int32_t end = langwords::GroupEnd(*def);
        for (int32_t g = 5; g < end; ++g) {
            const LangCharVector* bucket = langwords::Bucket(def->colourGroups[static_cast<size_t>(g)], s.key, lower);
            if (bucket && langwords::Find(*bucket, s.a, s.aLength, false) >= 0) {
                langwords::SetStyle(theme, language, g, foreground, background, fontStyle);
                return true;
            }
        }
        if (s.bLength) {
            for (int32_t g = 5; g < end; ++g) {
                const LangCharVector* bucket =
                    langwords::Bucket(def->colourGroups[static_cast<size_t>(g)], s.key, lower);
                if (bucket && langwords::Find(*bucket, s.b, s.bLength, false) >= 0) {
                    langwords::SetStyle(theme, language, g, foreground, background, fontStyle);
                    return true;
                }
            }
        }
        for (int32_t g = 5; g < end; ++g) {
            const LangCharVector* bucket = langwords::Bucket(def->colourGroups[static_cast<size_t>(g)], L'*', lower);
            if (bucket && langwords::MatchesPrefix(*bucket, s.a + 1, s.tokenLength)) {
                langwords::SetStyle(theme, language, g, foreground, background, fontStyle);
                return true;
            }
        }
    }
    if (token[0] >= L'0' && token[0] <= L'9') {
        langwords::SetStyle(theme, language, 4, foreground, background, fontStyle);
        return true;
    }
    langwords::SetStyle(theme, language, 0, foreground, background, fontStyle);
    return false;
}

int32_t zvLangSyntax::FindWordGroup(const wchar_t* token, int64_t length, int32_t language)
{
    return langwords::FindWord(token, length, language).wordList;
}

const wchar_t* zvLangSyntax::FindWordSpelling(const wchar_t* token, int64_t length, int32_t language)
{
    return langwords::FindWord(token, length, language).spelling;
}

bool zvLangSyntax::CollectWords(int32_t language, const wchar_t* select, std::vector<wchar_t>& output)
{
    const LanguageDefinition* def = zvLangSyntax::LanguageAt(language);
    if (!def)
        return false;
    try {
        output.assign(langwords::kCollectChars, 0);
    } catch (const std::exception& e) {
        ZV_LOG_ALWAYS << "zvLangSyntax: " << e.what() << std::endl;
        return false;
    }
    size_t used = 0;
    // Lists past the limit are cut there.
    const auto append = [&](const LangCharVector& bucket) {
        const size_t length = langwords::BucketLength(bucket);
        const size_t room = langwords::kCollectChars - used;
        const size_t n = length < room ? length : room;
        std::wmemcpy(output.data() + used, bucket.data(), n);
        used += n;
    };
    const int32_t end = langwords::GroupEnd(*def);
    if (select && select[0]) {
        const wchar_t first = select[0];
        const wchar_t other = langwords::OtherCase(first);
        const wchar_t keys[2] = {first, other};
        const int count = other == first ? 1 : 2;
        for (int k = 0; k < count; ++k)
            for (int32_t g = 5; g < end; ++g)
                if (const LangCharVector* bucket = langwords::Bucket(def->colourGroups[static_cast<size_t>(g)],
                                                                     static_cast<uint32_t>(keys[k]), false))
                    append(*bucket);
    } else {
        for (int32_t g = 5; g < end; ++g)
            for (const auto& entry : def->colourGroups[static_cast<size_t>(g)].words)
                if (entry.first <= 254 && !entry.second.empty())
                    append(entry.second);
    }
    output.resize(used ? used : 1);
    return true;
}
