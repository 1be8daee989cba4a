// Small text functions shared by the whole program: trims, prefix and suffix
// tests, comparisons, splitting at a separator, copies between the three
// string-list types, and a few cuts of path text. No state, no file access.
// A missing (null) C string is always a defined case, never a fault.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace qrl_util {

// ---- trims (in place) -------------------------------------------------------
// Without onlySet a character goes while it is white space (iswspace/isspace)
// or in the set; with onlySet only characters of the set go. A null set means
// white space only, whatever the flag.
void TrimLeft(wxString& text, const wchar_t* set = nullptr, bool onlySet = false);
void TrimRight(wxString& text, const wchar_t* set = nullptr, bool onlySet = false);
void Trim(wxString& text, const wchar_t* set = nullptr, bool onlySet = false);
void TrimLeftA(std::string& text, const char* set = nullptr, bool onlySet = false);
void TrimRightA(std::string& text, const char* set = nullptr, bool onlySet = false);

// ---- tests on C strings (a null string gives false) -------------------------
bool StartsWith(const wchar_t* text, const wchar_t* prefix);
bool StartsWithA(const char* text, const char* prefix);
// Only A-Z and a-z are taken as equal; other characters compare exactly.
bool StartsWithNoCase(const wchar_t* text, const wchar_t* prefix);
bool StartsWithChar(const wchar_t* text, wchar_t c);
bool EndsWithChar(const wchar_t* text, wchar_t c);
bool EndsWithCharA(const char* text, char c);
// False for a null or empty suffix.
bool EndsWith(const wxString& text, const wchar_t* suffix);
// True when the suffix (not empty) ends the text; pos receives where its last
// occurrence starts, or wxString::npos.
bool FindSuffix(const wxString& text, const wxString& suffix, size_t* pos = nullptr);

wchar_t FirstChar(const wchar_t* text);
char FirstCharA(const char* text);
wchar_t LastChar(const wchar_t* text);
int LastCharA(const char* text);  // 0 to 255

// Three-way comparison; with prefixOnly only the first wcslen(right)
// characters count, so 0 means left begins with right. Null gives 0.
int StrEqual(const wchar_t* left, const wchar_t* right, bool prefixOnly = false);
int StrEqualA(const char* left, const char* right, bool prefixOnly = false);
bool VectorContains(const std::vector<std::wstring>& list, const wxString& text, bool exact = true);

// ---- splitting ----------------------------------------------------------------
// Cuts the text at every separator; pieces between, before and after them are
// kept, empty ones too. A present trim set trims that end of each piece
// (white space and the set); a null set leaves that end as it is. An empty or
// null separator returns 0 and leaves the output alone; otherwise the output
// is replaced and its size returned.
int SplitString(const wxString& text, std::vector<std::wstring>& out,
                const wchar_t* leftTrim, const wchar_t* rightTrim, const wchar_t* separator);
int SplitString(const wxString& text, std::vector<std::wstring>& out,
                const wchar_t* leftTrim, const wchar_t* rightTrim, wchar_t separator);
int SplitStringList(const wxString& text, std::vector<wxString>& out,
                    const wchar_t* leftTrim, const wchar_t* rightTrim, const wchar_t* separator);
int SplitStringList(const wxString& text, std::vector<wxString>& out,
                    const wchar_t* leftTrim, const wchar_t* rightTrim, wchar_t separator);

// At most count characters from start (count -1: to the end); a negative
// start or one at or past the end gives "".
wxString Mid(const wxString& text, long start, long count = -1);
// The first element, removed from the vector; "" for an empty vector.
std::wstring PopFront(std::vector<std::wstring>& list);

// ---- list copies: clear empties the destination first; each element is
// copied up to its first NUL character ---------------------------------------
void CopyToArrayString(wxArrayString& dst, const std::vector<std::wstring>& src, bool clear);
void CopyToArrayString(wxArrayString& dst, const wxArrayString& src, bool clear);
void AppendStrings(std::vector<std::wstring>& dst, const std::vector<std::wstring>& src, bool clear);
void AppendStrings(std::vector<std::wstring>& dst, const wxArrayString& src, bool clear);
void AppendStrings(std::vector<wxString>& dst, const std::vector<wxString>& src, bool clear);

// ---- small edits --------------------------------------------------------------
// Without its double quotes; a text of quotes only comes back unchanged.
wxString RemoveQuotes(const wxString& text);
void MakeLowerAscii(std::string& text);
void MakeUpperAscii(std::string& text);
// "ftp://" or "sftp://" anywhere, case-sensitive.
bool IsFtpUrl(const wchar_t* text);

// ---- path-text cuts ('/' unless said otherwise) ------------------------------
// "/a/b" becomes "/a"; "/a", "a" and "/a/" stay.
void RemoveLastComponent(wxString& path);
// Removes at most two trailing '/' or '\'.
void RemoveTrailingSeparators(wxString& path);
// The nearest '/' before index (one at index itself is skipped), or index
// when there is none or the path is null or index is not in (1, length).
int FindParentSeparator(const wchar_t* path, int index);
// Cuts after the last '\' before the first '*' (else '?'); a text without a
// wildcard, or without a '\' before it, stays.
void CutWildcardPattern(wxString& text);

}  // namespace qrl_util
