#include "zvFindOptions.h"

#include <algorithm>
#include <cctype>

#include <wx/defs.h>

#include "../util/zvCodePages.h"
#include "../util/zvConverter.h"

namespace {

bool IsWideEncoding(int32_t id)
{
    return id >= 5 && id <= 8;
}

int HexNibble(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

std::vector<uint8_t> HexDigitsToBytes(const std::string& text)
{
    std::vector<uint8_t> out;
    out.reserve(text.size() / 2 + 1);
    for (size_t i = 0; i < text.size(); i += 2) {
        const unsigned char hi = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(text[i])));
        int value = HexNibble(hi) << 4;
        if (i + 1 < text.size()) {
            const unsigned char lo = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
            value |= HexNibble(lo);
        }
        out.push_back(static_cast<uint8_t>(value));
    }
    return out;
}

std::string Encode(const std::wstring& text, int32_t id)
{
    if (text.empty())
        return std::string();
    return WideToEncodedBytes(wxString(text.data(), text.size()), id);
}

} // namespace

FindOptions::FindOptions()
{
    encoding = GetDefaultEncodingId();
}

FindOptions::FindOptions(const FindOptions& other)
{
    CopyFrom(other);
}

FindOptions& FindOptions::operator=(const FindOptions& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

FindOptions::~FindOptions() = default;

void FindOptions::CopyFrom(const FindOptions& o)
{
    hex = o.hex;
    replaceInFiles = o.replaceInFiles;
    noRewind = o.noRewind;
    flags = o.flags;
    encoding = o.encoding;
    findText = o.findText;
    replaceText = o.replaceText;

    // Independent copies of the compiled arrays; without a source array the
    // copy has none.
    if (o.elements) {
        std::unique_ptr<RegexElement[]> copy(new RegexElement[o.elementCount]);
        std::copy(o.elements.get(), o.elements.get() + o.elementCount, copy.get());
        elements = std::move(copy);
        elementCount = o.elementCount;
    } else {
        elements.reset();
        elementCount = 0;
    }
    if (o.replacementItems) {
        std::unique_ptr<ReplacementItem[]> copy(new ReplacementItem[o.replacementItemCount]);
        std::copy(o.replacementItems.get(), o.replacementItems.get() + o.replacementItemCount,
                  copy.get());
        replacementItems = std::move(copy);
        replacementItemCount = o.replacementItemCount;
    } else {
        replacementItems.reset();
        replacementItemCount = 0;
    }

    regexType = o.regexType;
    compileOnScan = o.compileOnScan;
    matchLength = o.matchLength;
    scope = o.scope;
    columnFrom = o.columnFrom;
    columnTo = o.columnTo;
    fileTypes = o.fileTypes;
    directory = o.directory;
    reservedByte = o.reservedByte;
    stepCount = o.stepCount;
    fileCount = o.fileCount;
    matchCount = o.matchCount;
    reservedByte2 = o.reservedByte2;
    currentPath = o.currentPath;
    searchId = o.searchId;

    if (o.positions && o.positionCount > 0) {
        std::unique_ptr<int64_t[]> copy(new int64_t[size_t(o.positionCount)]);
        std::copy(o.positions.get(), o.positions.get() + o.positionCount, copy.get());
        positions = std::move(copy);
        positionCount = o.positionCount;
    } else {
        positions.reset();
        positionCount = 0;
    }

    scanStart = o.scanStart;
    scanEnd = o.scanEnd;
    extraText = o.extraText;
    functionEntries = o.functionEntries;
    functionGroups = o.functionGroups;
    {
        FUNCTIONLIST_GROUP group(o.functionGroup);
        std::swap(functionGroup, group);
    }
    findBytesEncoding = o.findBytesEncoding;
    replaceBytesEncoding = o.replaceBytesEncoding;
    lineTerminator = o.lineTerminator;

    // The byte caches are not copied: with their sources empty, the copy
    // converts again on first use.
    findBytes.clear();
    findBytesSource.clear();
    replaceBytes.clear();
    replaceBytesSource.clear();
    matchState = RegexMatchState();
}

void FindOptions::Reset()
{
    *this = FindOptions();
    lineCount = 0;
    replacedBeforeCount = 0;
    nonMatchingLineCount = 0;
    findBytes.clear();
    findBytesSource.clear();
    replaceBytes.clear();
    replaceBytesSource.clear();
}

void FindOptions::SetFindText(const wchar_t* text)
{
    findText = text ? std::wstring(text) : std::wstring();
}

void FindOptions::SetFindString(const wxString& text)
{
    findText = text.ToStdWstring();
}

void FindOptions::AssignFindString(const std::wstring& text)
{
    findText = text;
}

void FindOptions::SetReplaceText(const wchar_t* text)
{
    replaceText = text ? std::wstring(text) : std::wstring();
}

void FindOptions::SetReplaceString(const wxString& text)
{
    replaceText = text.ToStdWstring();
}

void FindOptions::AssignReplaceString(const std::wstring& text)
{
    replaceText = text;
}

std::string FindOptions::GetFindBytes()
{
    if (findBytesEncoding != encoding || findBytesSource != findText) {
        findBytes = Encode(findText, encoding);
        findBytesSource = findText;
        findBytesEncoding = encoding;
    }
    return findBytes;
}

std::string FindOptions::GetFindBytesIn(int32_t id)
{
    if (id == encoding)
        return GetFindBytes();
    return Encode(findText, id);
}

std::string FindOptions::GetReplaceBytes()
{
    if (replaceBytesEncoding != encoding || replaceBytesSource != replaceText) {
        replaceBytes = Encode(replaceText, encoding);
        replaceBytesSource = replaceText;
        replaceBytesEncoding = encoding;
    }
    return replaceBytes;
}

std::string FindOptions::GetReplaceBytesIn(int32_t id)
{
    if (id == encoding)
        return GetReplaceBytes();
    return Encode(replaceText, id);
}

std::vector<uint8_t> FindOptions::GetFindHexBytes()
{
    // Digits of a wide encoding are taken as UTF-8 so that each is one byte.
    const std::string text = IsWideEncoding(encoding) ? Encode(findText, 4) : GetFindBytes();
    return HexDigitsToBytes(text);
}

std::vector<uint8_t> FindOptions::GetReplaceHexBytes()
{
    const std::string text = IsWideEncoding(encoding) ? Encode(replaceText, 4) : GetReplaceBytes();
    return HexDigitsToBytes(text);
}

void FindOptions::AllocateCompiled()
{
    if (!elements) {
        elements.reset(new RegexElement[kRegexElementCount]);
        elementCount = kRegexElementCount;
    }
    if (!replacementItems) {
        replacementItems.reset(new ReplacementItem[kReplacementItemCount]);
        replacementItemCount = kReplacementItemCount;
    }
}

// ---- Abortable ----------------------------------------------------------------

Abortable::~Abortable() = default;

void Abortable::Abort()
{
    m_abortRequested.store(true, std::memory_order_seq_cst);
}

bool Abortable::IsAborted() const
{
    return m_abortRequested.load(std::memory_order_seq_cst);
}

int Abortable::MessageBox(const wxString&, const wxString&, long)
{
    return wxYES;
}

void Abortable::ResetAbort()
{
    m_abortRequested.store(false, std::memory_order_seq_cst);
}

int Abortable::ShowMessageBox(const wxString& message, long style)
{
    return MessageBox(message, wxT("Zavrine"), style);
}
