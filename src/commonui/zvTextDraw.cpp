#include "commonui/zvTextDraw.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwchar>
#include <strings.h>
#include <sys/stat.h>

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/strconv.h>

namespace {

// The C library's multibyte conversion of the current locale; a text that
// cannot be converted counts as empty.
wxString FromNarrow(const char* text, size_t length)
{
    if (text == nullptr || length == 0)
        return wxString();
    size_t outLen = 0;
    const wxWCharBuffer buf = wxConvLibc.cMB2WC(text, length, &outLen);
    if (!buf.data())
        return wxString();
    return wxString(buf.data(), outLen);
}

wxString FromNarrow(const char* text)
{
    return text ? FromNarrow(text, std::strlen(text)) : wxString();
}

// Digits of value in base 10, 16 (lower case) or 8, most significant first;
// empty for another base.
size_t Digits(uint64_t value, int base, char* out /* 23 bytes */)
{
    if (base != 10 && base != 16 && base != 8)
        return 0;
    char tmp[24];
    size_t n = 0;
    do {
        tmp[n++] = "0123456789abcdef"[value % unsigned(base)];
        value /= unsigned(base);
    } while (value != 0);
    for (size_t i = 0; i < n; ++i)
        out[i] = tmp[n - 1 - i];
    return n;
}

uint64_t Narrowed(uint64_t value, int base)
{
    // base 16 and base 8 keep the low 32 bits
    return base == 10 ? value : (value & 0xFFFFFFFFu);
}

} // namespace

// ---- measurement ---------------------------------------------------------------

int GetTextWidthOfChars(wxDC& dc, wchar_t ch)
{
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(wxString(ch), &w, &h);
    return w;
}

bool GetCharWidths(wxDC& dc, wchar_t first, wchar_t last, int* widths)
{
    if (widths == nullptr)
        return false;
    for (wchar_t ch = first; ch <= last; ++ch) {
        *widths++ = GetTextWidthOfChars(dc, ch);
        if (ch == last)  // guard against wrapping at the type's end
            break;
    }
    return true;
}

int GetMaxCharWidth(wxDC& dc, wchar_t first, wchar_t last)
{
    int widest = 0;
    for (wchar_t ch = first; ch <= last; ++ch) {
        widest = std::max(widest, GetTextWidthOfChars(dc, ch));
        if (ch == last)
            break;
    }
    return widest;
}

bool GetTextExtentOfPrefix(wxDC& dc, const wchar_t* text, int n, int* width, int* height)
{
    int w = 0, h = 0;
    if (text != nullptr && n != 0) {
        const size_t len = n < 0 ? std::wcslen(text) : wcsnlen(text, size_t(n));
        if (len > 0) {
            wxCoord cw = 0, ch = 0;
            dc.GetTextExtent(wxString(text, len), &cw, &ch);
            w = cw;
            h = ch;
        } else {
            wxCoord cw = 0, ch = 0;
            dc.GetTextExtent(wxString(), &cw, &ch);
            w = cw;
            h = ch;
        }
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}

int GetNarrowCharWidth(wxDC& dc, char byte)
{
    const char text[2] = {byte, 0};
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(FromNarrow(text), &w, &h);
    return w;
}

bool GetNarrowTextExtent(wxDC& dc, const char* text, int* width, int* height)
{
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(FromNarrow(text), &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}

bool GetDCTextMetrics(wxDC& dc, TextMetrics& metrics)
{
    const wxFontMetrics fm = dc.GetFontMetrics();
    metrics.height = fm.height;
    metrics.ascent = fm.ascent;
    metrics.descent = fm.descent;
    metrics.internalLeading = 0;
    metrics.externalLeading = 0;
    metrics.averageWidth = fm.averageWidth;
    metrics.charWidth = dc.GetCharWidth();
    metrics.reserved1 = 0;
    return true;
}

// ---- drawing -----------------------------------------------------------------

int DrawTextClipped(wxDC& dc, int x, int y, const wxString& text, const wxRect* clip,
                    int width, const wxColour* colour)
{
    if (text.empty())
        return 0;
    if (width == 0) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h);
        width = w;
    }
    // only x and width of the clip range matter; a text starting on the
    // range's last column is not drawn
    if (clip != nullptr && !(x + width > clip->x && x < clip->x + clip->width - 1))
        return width;
    if (colour != nullptr && dc.GetBackgroundMode() == wxBRUSHSTYLE_SOLID &&
        dc.GetTextBackground() == *colour) {
        // the background already has that colour: painting it again only flickers
        const int mode = dc.GetBackgroundMode();
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(text, x, y);
        dc.SetBackgroundMode(mode);
    } else {
        dc.DrawText(text, x, y);
    }
    return width;
}

int DrawWideTextClipped(wxDC& dc, int x, int y, const wchar_t* chars, int length,
                        const wxRect* clip, int width)
{
    if (chars == nullptr || length <= 0)
        return 0;
    return DrawTextClipped(dc, x, y, wxString(chars, size_t(length)), clip, width, nullptr);
}

int DrawNarrowTextClipped(wxDC& dc, int x, int y, const char* text, int length,
                          const wxRect* clip, int width)
{
    if (text == nullptr || length <= 0)
        return 0;
    return DrawTextClipped(dc, x, y, FromNarrow(text, size_t(length)), clip, width, nullptr);
}

int DrawByteTextClipped(wxDC& dc, int x, int y, const unsigned char* bytes, int length,
                        const wxRect* clip, int width)
{
    if (bytes == nullptr || length <= 0)
        return 0;
    std::wstring chars(size_t(length), L'\0');
    for (int i = 0; i < length; ++i)
        chars[size_t(i)] = wchar_t(bytes[i]);
    return DrawWideTextClipped(dc, x, y, chars.data(), length, clip, width);
}

bool DrawTextAt(wxDC& dc, int x, int y, const wchar_t* text)
{
    dc.DrawText(text ? wxString(text) : wxString(), x, y);
    return true;
}

bool DrawTextNarrow(wxDC& dc, int x, int y, const char* text)
{
    const wxString wide = FromNarrow(text);
    return DrawTextAt(dc, x, y, wide.wc_str());
}

// ---- strings and files -----------------------------------------------------------

int WcsNCaseCmp(const wchar_t* a, const wchar_t* b, size_t n)
{
    return wcsncasecmp(a, b, n);
}

int NarrowNCaseCmp(const char* a, const char* b, size_t n)
{
    return strncasecmp(a, b, n);
}

const char* NarrowCaseFind(const char* text, const char* part)
{
    if (text == nullptr || part == nullptr)
        return nullptr;
    return strcasestr(text, part);
}

char* LowerCaseNarrow(char* text)
{
    if (text == nullptr)
        return text;
    for (char* p = text; *p; ++p)
        *p = char(std::tolower(static_cast<unsigned char>(*p)));
    return text;
}

char* ReverseNarrow(char* text)
{
    if (text != nullptr)
        std::reverse(text, text + std::strlen(text));
    return text;
}

wchar_t* ReverseWide(wchar_t* text)
{
    if (text != nullptr)
        std::reverse(text, text + std::wcslen(text));
    return text;
}

namespace qrl_util {

wchar_t* FormatUnsigned(uint64_t value, wchar_t* buffer, int base)
{
    if (buffer == nullptr)
        return buffer;
    char digits[24];
    const size_t n = Digits(Narrowed(value, base), base, digits);
    // the buffer holds ten characters: never write past it
    if (n > 9) {
        buffer[0] = L'\0';
        return buffer;
    }
    for (size_t i = 0; i < n; ++i)
        buffer[i] = wchar_t(digits[i]);
    buffer[n] = L'\0';
    return buffer;
}

} // namespace qrl_util

char* FormatUnsignedNarrow(uint64_t value, char* buffer, int base)
{
    if (buffer == nullptr)
        return buffer;
    char digits[24];
    const size_t n = Digits(Narrowed(value, base), base, digits);
    std::memcpy(buffer, digits, n);
    buffer[n] = '\0';
    return buffer;
}

void FormatUnsigned64(wxString& out, uint64_t value, int base)
{
    char digits[24];
    const size_t n = Digits(value, base, digits);
    out = wxString::FromAscii(digits, n);
}

bool IsHiddenName(const wxString& path)
{
    const size_t slash = path.find_last_of(L'/');
    const wxString name = slash == wxString::npos ? path : path.substr(slash + 1);
    return !name.empty() && name[0] == L'.';
}

bool GetFileMode(const wxString& path, uint32_t& mode)
{
    struct stat st;
    if (path.empty() || ::stat(path.fn_str(), &st) != 0)
        return false;
    mode = uint32_t(st.st_mode);
    return true;
}

bool SetFileMode(const wxString& path, uint32_t mode)
{
    if (path.empty())
        return false;
    return ::chmod(path.fn_str(), mode_t(mode & 07777)) == 0;
}

wxString DefaultCharsetName()
{
    return wxString("ISO-8859-1");
}
