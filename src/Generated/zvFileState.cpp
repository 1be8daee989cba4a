#include "Generated/zvFileState.h"

#include <charconv>

#include "Generated/SettingValues.h"
#include "common/HexCodec.h"
#include "util/zvCodePages.h"

using zv_settings::ParseLeadingInt32;
using zv_settings::ParseLeadingInt64;
using zv_settings::SplitStored;

namespace {
// Tens of thousands of these are written at every save: no format parsing.
wxString Int64Text(int64_t v)
{
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, v);
    return wxString::FromAscii(digits, static_cast<size_t>(end.ptr - digits));
}

wxString Int32Text(int32_t v)
{
    return Int64Text(v);
}

const wxChar* BoolText(bool v)
{
    return v ? wxS("true") : wxS("false");
}

bool TokenToBool(const wxString& token)
{
    return !token.IsSameAs(wxS("false"), false);
}
} // namespace

// ---- Bookmark -------------------------------------------------------------

void Bookmark::Parse(const wxString& item)
{
    const wxArrayString tokens = SplitStored(item, wxS(':'));
    if (tokens.size() > 0)
        name = qrl_util::HexDecodeUtf8(tokens[0]);
    if (tokens.size() > 1)
        text = qrl_util::HexDecodeUtf8(tokens[1]).Left(kMaxTextChars);
    if (tokens.size() > 2)
        line = ParseLeadingInt64(tokens[2]);
    if (tokens.size() > 3)
        column = ParseLeadingInt64(tokens[3]);
}

wxString BookmarkToText(const Bookmark& bookmark)
{
    wxString out = qrl_util::HexEncodeUtf8(bookmark.name);
    out += wxS(':');
    out += qrl_util::HexEncodeUtf8(bookmark.text.Left(Bookmark::kMaxTextChars));
    out += wxS(':');
    out += Int64Text(bookmark.line);
    out += wxS(':');
    out += Int64Text(bookmark.column);
    return out;
}

wxString BookmarkListToText(const BookmarkList& bookmarks)
{
    wxString out;
    for (size_t i = 0; i < bookmarks.size(); ++i) {
        if (i)
            out += wxS('|');
        out += BookmarkToText(bookmarks[i]);
    }
    return out;
}

void ParseBookmarkList(BookmarkList& bookmarks, const wxString& text)
{
    bookmarks.clear();
    const wxArrayString items = SplitStored(text, wxS('|'));
    bookmarks.reserve(items.size());
    for (const wxString& item : items) {
        Bookmark b;
        b.Parse(item);
        bookmarks.push_back(b);
    }
}

// ---- FileState ------------------------------------------------------------

bool FileState::operator==(const FileState& o) const
{
    return wordWrap == o.wordWrap && columnMode == o.columnMode && hexMode == o.hexMode &&
           encoding == o.encoding && lineTerminator == o.lineTerminator &&
           caretOffset == o.caretOffset && caretColumn == o.caretColumn &&
           language == o.language && fileLength == o.fileLength && caretLine == o.caretLine &&
           previewMode == o.previewMode && splitMode == o.splitMode;
}

void FileState::Parse(const wxString& text)
{
    const wxArrayString t = SplitStored(text, wxS('|'));
    const size_t n = t.size();
    if (n > 0) wordWrap = TokenToBool(t[0]);
    if (n > 1) columnMode = TokenToBool(t[1]);
    if (n > 2) hexMode = TokenToBool(t[2]);
    if (n > 3) {
        encoding = ParseLeadingInt32(t[3]);
        if (encoding == 0)
            encoding = GetDefaultEncodingId();
    }
    if (n > 4) lineTerminator = ParseLeadingInt32(t[4]);
    if (n > 5) caretOffset = ParseLeadingInt64(t[5]);
    if (n > 6) caretColumn = ParseLeadingInt64(t[6]);
    if (n > 7) language = qrl_util::HexDecodeUtf8(t[7]);
    if (n > 8) fileLength = ParseLeadingInt64(t[8]);
    if (n > 9) caretLine = ParseLeadingInt64(t[9]);
    if (n > 10) {
        // Exact texts only: "TRUE" is not a preview mode.
        const wxString& p = t[10];
        if (p == wxS("1") || p == wxS("true"))
            previewMode = 1;
        else if (p == wxS("2"))
            previewMode = 2;
        else
            previewMode = 0;
    }
    if (n > 11) splitMode = ParseLeadingInt32(t[11]);
    if (n > 12 && t[12] == wxS("true"))
        previewMode = 2;
}

wxString FileStateToText(const FileState& s)
{
    wxString out;
    out << BoolText(s.wordWrap) << wxS('|')
        << BoolText(s.columnMode) << wxS('|')
        << BoolText(s.hexMode) << wxS('|')
        << Int32Text(s.encoding) << wxS('|')
        << Int32Text(s.lineTerminator) << wxS('|')
        << Int64Text(s.caretOffset) << wxS('|')
        << Int64Text(s.caretColumn) << wxS('|')
        << qrl_util::HexEncodeUtf8(s.language) << wxS('|')
        << Int64Text(s.fileLength) << wxS('|')
        << Int64Text(s.caretLine) << wxS('|')
        << BoolText(s.previewMode == 1) << wxS('|')
        << Int32Text(s.splitMode) << wxS('|')
        << BoolText(s.previewMode == 2) << wxS('|');
    return out;
}

// ---- HiddenRange ----------------------------------------------------------

wxString FoldRangesToText(const HiddenRangeList& ranges)
{
    wxString out;
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (i)
            out += wxS('|');
        out << Int64Text(ranges[i].first) << wxS(':') << Int64Text(ranges[i].last);
    }
    return out;
}

void ParseHiddenRangeList(HiddenRangeList& ranges, const wxString& text)
{
    ranges.clear();
    const wxArrayString items = SplitStored(text, wxS('|'));
    ranges.reserve(items.size());
    for (const wxString& item : items) {
        const wxArrayString t = SplitStored(item, wxS(':'));
        HiddenRange r;
        if (t.size() > 0)
            r.first = ParseLeadingInt64(t[0]);
        if (t.size() > 1)
            r.last = ParseLeadingInt64(t[1]);
        ranges.push_back(r);
    }
}

// ---- FileDialogFilter -----------------------------------------------------

void FileDialogFilter::Parse(const wxString& text)
{
    const wxArrayString t = SplitStored(text, wxS(':'));
    if (t.size() > 0)
        description = qrl_util::HexDecodeUtf8(t[0]);
    if (t.size() > 1)
        patterns = qrl_util::HexDecodeUtf8(t[1]);
}

wxString FileFilterToText(const FileDialogFilter& filter)
{
    return qrl_util::HexEncodeUtf8(filter.description) + wxS(':') +
           qrl_util::HexEncodeUtf8(filter.patterns);
}

wxString FileDialogFilter::ToStoredText() const
{
    return FileFilterToText(*this);
}
