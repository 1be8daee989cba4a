#include "util/zvCodePages.h"

#include <cwchar>
#include <memory>

#include <unicode/ucnv.h>
#include <wx/strconv.h>
#include <wx/translation.h>

namespace {

const CodePageEntry kTable[] = {
    {2, L"", L"", L"", L""},
    {3, L"", L"", L"", L""},
    {4, L"UTF-8", L"UTF-8", L"", L"Unicode"},
    {5, L"UTF-16LE", L"UTF-16LE", L"", L"Unicode"},
    {6, L"UTF-16BE", L"UTF-16BE", L"", L"Unicode"},
    {7, L"UTF-32LE", L"UTF-32LE", L"", L"Unicode"},
    {8, L"UTF-32BE", L"UTF-32BE", L"", L"Unicode"},
    {9, L"US-ASCII", L"ASCII", L"U.S. ASCII", L"Western"},
    {10, L"ISO-8859-1", L"ISO-8859-1", L"Western European", L"Western"},
    {11, L"ibm-912_P100-1995", L"ISO-8859-2", L"Central European", L"East/Central European"},
    {12, L"ibm-913_P100-2000", L"ISO-8859-3", L"Southern European", L"Western"},
    {13, L"ibm-914_P100-1995", L"ISO-8859-4", L"Northen European", L"Western"},
    {14, L"ibm-915_P100-1995", L"ISO-8859-5", L"Cyrillic", L"East/Central European"},
    {15, L"ibm-1089_P100-1995", L"ISO-8859-6", L"Arabic", L"Middle Eastern"},
    {16, L"ibm-9005_X110-2007", L"ISO-8859-7", L"Greek", L"Western"},
    {17, L"ibm-5012_P100-1999", L"ISO-8859-8", L"Hebrew", L"Middle Eastern"},
    {18, L"ibm-920_P100-1995", L"ISO-8859-9", L"Turkish", L"Middle Eastern"},
    {19, L"iso-8859_10-1998", L"ISO-8859-10", L"Nordic", L"Western"},
    {20, L"iso-8859_11-2001", L"ISO-8859-11", L"Thai", L"South Asian"},
    {21, L"ibm-921_P100-1995", L"ISO-8859-13", L"Baltic Rim", L"East/Central European"},
    {22, L"iso-8859_14-1998", L"ISO-8859-14", L"Celtic", L"Western"},
    {23, L"ibm-923_P100-1998", L"ISO-8859-15", L"Latin 9", L"Western"},
    {24, L"gb18030", L"GB18030", L"Simplified Chinese", L"East Asian"},
    {25, L"ibm-943_P15A-2003", L"CP932", L"Japanese Shift_JIS", L"East Asian"},
    {26, L"ibm-33722_P12A_P12A-2004_U2", L"CP51932", L"EUC Japanese", L"East Asian"},
    {27, L"windows-950-2000", L"CP950", L"OEM Traditional Chinese Big5", L"East Asian"},
    {28, L"windows-936-2000", L"CP936", L"OEM Simplified Chinese GBK", L"East Asian"},
    {29, L"ibm-1383_P110-1999", L"GB2312", L"Simplified Chinese", L"East Asian"},
    {30, L"ibm-970_P110_P110-2006_U2", L"CP51949", L"EUC Korean", L"East Asian"},
    {31, L"windows-949-2000", L"CP949", L"OEM Korean", L"East Asian"},
    {32, L"windows-874-2000", L"CP874", L"OEM Thai", L"South Asian"},
    {33, L"ibm-37_P100-1995", L"CP37", L"EBCDIC U.S./Canada", L"Western"},
    {34, L"ibm-37_P100-1995,swaplfnl", L"CP37-SW", L"EBCDIC U.S./Canada - Swap LF/NL", L"Western"},
    {35, L"ibm-273_P100-1995", L"CP273", L"EBCDIC German", L"Western"},
    {36, L"ibm-277_P100-1995", L"CP277", L"EBCDIC Denmark/Norway", L"Western"},
    {37, L"ibm-278_P100-1995", L"CP278", L"EBCDIC Finland/Sweden", L"Western"},
    {38, L"ibm-280_P100-1995", L"CP280", L"EBCDIC Italian", L"Western"},
    {39, L"ibm-284_P100-1995", L"CP284", L"EBCDIC Spanish", L"Western"},
    {40, L"ibm-285_P100-1995", L"CP285", L"EBCDIC United Kingdom", L"Western"},
    {41, L"ibm-290_P100-1995", L"CP290", L"EBCDIC Japanese", L"East Asian"},
    {42, L"ibm-297_P100-1995", L"CP297", L"EBCDIC French", L"Western"},
    {43, L"ibm-420_X120-1999", L"CP420", L"EBCDIC Arabic", L"Middle Eastern"},
    {44, L"ibm-424_P100-1995", L"CP424", L"EBCDIC Hebrew", L"Middle Eastern"},
    {45, L"ibm-437_P100-1995", L"CP437", L"OEM United States", L"Western"},
    {46, L"ibm-500_P100-1995", L"CP500", L"EBCDIC International", L"Western"},
    {47, L"ibm-720_P100-1997", L"CP720", L"MSDOS Arabic", L"Middle Eastern"},
    {48, L"ibm-737_P100-1997", L"CP737", L"MSDOS Greek", L"Western"},
    {49, L"ibm-775_P100-1996", L"CP775", L"MSDOS Baltic", L"East/Central European"},
    {50, L"ibm-850_P100-1995", L"CP850", L"OEM Latin 1", L"Western"},
    {51, L"ibm-851_P100-1995", L"CP851", L"OEM Greek", L"Western"},
    {52, L"ibm-852_P100-1995", L"CP852", L"OEM Latin 2", L"East/Central European"},
    {53, L"ibm-855_P100-1995", L"CP855", L"OEM Cyrillic", L"East/Central European"},
    {54, L"ibm-857_P100-1995", L"CP857", L"OEM Turkish", L"Middle Eastern"},
    {55, L"ibm-858_P100-1997", L"CP858", L"OEM Latin 1 + euro", L"Western"},
    {56, L"ibm-860_P100-1995", L"CP860", L"OEM Portugese", L"Western"},
    {57, L"ibm-861_P100-1995", L"CP861", L"OEM Icelandic", L"Western"},
    {58, L"ibm-862_P100-1995", L"CP862", L"OEM Hebrew", L"Middle Eastern"},
    {59, L"ibm-863_P100-1995", L"CP863", L"OEM Canadian French", L"Western"},
    {60, L"ibm-864_X110-1999", L"CP864", L"OEM Arabic", L"Middle Eastern"},
    {61, L"ibm-865_P100-1995", L"CP865", L"OEM Nordic", L"Western"},
    {62, L"ibm-866_P100-1995", L"CP866", L"OEM Russian", L"East/Central European"},
    {63, L"ibm-868_P100-1995", L"CP868", L"OEM Urdu", L"South Asian"},
    {64, L"ibm-869_P100-1995", L"CP869", L"OEM Modern Greek", L"Western"},
    {65, L"ibm-870_P100-1995", L"CP870", L"EBCDIC Latin 2", L"East/Central European"},
    {66, L"ibm-871_P100-1995", L"CP871", L"EBCDIC Icelandic", L"Western"},
    {67, L"ibm-875_P100-1995", L"CP875", L"EBCDIC Greek", L"Western"},
    {68, L"ibm-878_P100-1996", L"CP878", L"KOI8 Cyrillic", L"East/Central European"},
    {69, L"ibm-918_P100-1995", L"CP918", L"EBCDIC Urdu", L"South Asian"},
    {70, L"ibm-930_P120-1999", L"CP930", L"EBCDIC Japanese Katakana-Kanji", L"East Asian"},
    {71, L"ibm-933_P110-1995", L"CP933", L"EBCDIC Korean", L"East Asian"},
    {72, L"ibm-935_P110-1999", L"CP935", L"EBCDIC Simplified Chinese", L"East Asian"},
    {73, L"ibm-937_P110-1999", L"CP937", L"EBCDIC Traditional Chinese", L"East Asian"},
    {74, L"ibm-939_P120-1999", L"CP939", L"EBCDIC Japanese Latin-Kanji", L"East Asian"},
    {75, L"ibm-964_P110-1999", L"CP964", L"EUC Traditional Chinese", L"East Asian"},
    {76, L"ibm-1025_P100-1995", L"CP1025", L"EBCDIC Cyrillic", L"East/Central European"},
    {77, L"ibm-1026_P100-1995", L"CP1026", L"EBCDIC Latin 5", L"East/Central European"},
    {78, L"ibm-1047_P100-1995", L"CP1047", L"EBCDIC Latin 1", L"Western"},
    {79, L"ibm-1047_P100-1995,swaplfnl", L"CP1047-SW", L"EBCDIC Latin 1 - Swap LF/NL", L"Western"},
    {80, L"ibm-1097_P100-1995", L"CP1097", L"EBCDIC Farsi", L"Middle Eastern"},
    {81, L"ibm-1098_P100-1995", L"CP1098", L"OEM Farsi", L"Middle Eastern"},
    {82, L"ibm-1112_P100-1995", L"CP1112", L"EBCDIC Baltic", L"East/Central European"},
    {83, L"ibm-1122_P100-1999", L"CP1122", L"EBCDIC Estonia", L"East/Central European"},
    {84, L"ibm-1123_P100-1995", L"CP1123", L"EBCDIC Ukraine", L"East/Central European"},
    {85, L"ibm-1125_P100-1997", L"CP1125", L"OEM Ukraine", L"East/Central European"},
    {86, L"ibm-1129_P100-1997", L"CP1129", L"ISO-8 Vietnamese", L"South Asian"},
    {87, L"ibm-1130_P100-1997", L"CP1130", L"EBCDIC Vietnamese", L"South Asian"},
    {88, L"ibm-1131_P100-1997", L"CP1131", L"OEM Belarus", L"East/Central European"},
    {89, L"ibm-1137_P100-1999", L"CP1137", L"EBCDIC Devanagari", L"South Asian"},
    {90, L"ibm-1140_P100-1997", L"CP1140", L"EBDIC U.S./Canada + euro", L"Western"},
    {91, L"ibm-1140_P100-1997,swaplfnl", L"CP1140-SW", L"EBCDIC U.S./Canada + euro - Swap LF/NL", L"Western"},
    {92, L"ibm-1141_P100-1997", L"CP1141", L"EBCDIC German + euro", L"Western"},
    {93, L"ibm-1142_P100-1997", L"CP1142", L"EBCDIC Denmark/Norway + euro", L"Western"},
    {94, L"ibm-1142_P100-1997,swaplfnl", L"CP1142-SW", L"EBCDIC Denmark/Norway + euro - Swap LF/NL", L"Western"},
    {95, L"ibm-1143_P100-1997", L"CP1143", L"EBCDIC Finland/Sweden + euro", L"Western"},
    {96, L"ibm-1143_P100-1997,swaplfnl", L"CP1143-SW", L"EBCDIC Finland/Sweden + euro - Swap LF/NL", L"Western"},
    {97, L"ibm-1144_P100-1997", L"CP1144", L"EBCDIC Italian + euro", L"Western"},
    {98, L"ibm-1144_P100-1997,swaplfnl", L"CP1144-SW", L"EBCDIC Italian + euro - Swap LF/NL", L"Western"},
    {99, L"ibm-1145_P100-1997", L"CP1145", L"EBCDIC Spanish + euro", L"Western"},
    {100, L"ibm-1145_P100-1997,swaplfnl", L"CP1145-SW", L"EBCDIC Spanish + euro - Swap LF/NL", L"Western"},
    {101, L"ibm-1146_P100-1997", L"CP1146", L"EBCDIC United Kingdom + euro", L"Western"},
    {102, L"ibm-1146_P100-1997,swaplfnl", L"CP1146-SW", L"EBCDIC U.K. + euro - Swap LF/NL", L"Western"},
    {103, L"ibm-1147_P100-1997", L"CP1147", L"EBCDIC French + euro", L"Western"},
    {104, L"ibm-1147_P100-1997,swaplfnl", L"CP1147-SW", L"EBCDIC French + euro - Swap LF/NL", L"Western"},
    {105, L"ibm-1148_P100-1997", L"CP1148", L"EBCDIC International + euro", L"Western"},
    {106, L"ibm-1148_P100-1997,swaplfnl", L"CP1148-SW", L"EBCDIC Intl. + euro - Swap LF/NL", L"Western"},
    {107, L"ibm-1149_P100-1997", L"CP1149", L"EBCDIC Icelandic + euro", L"Western"},
    {108, L"ibm-1149_P100-1997,swaplfnl", L"CP1149-SW", L"EBCDIC Icelandic + euro - Swap LF/NL", L"Western"},
    {109, L"ibm-1153_P100-1999", L"CP1153", L"EBCDIC Latin 2", L"East/Central European"},
    {110, L"ibm-1153_P100-1999,swaplfnl", L"CP1153-SW", L"EBCDIC Latin 2 - Swap LF/NL", L"East/Central European"},
    {111, L"ibm-1154_P100-1999", L"CP1154", L"EBCDIC Cyrillic", L"East/Central European"},
    {112, L"ibm-1155_P100-1999", L"CP1155", L"EBCDIC Latin 5", L"East/Central European"},
    {113, L"ibm-1156_P100-1999", L"CP1156", L"EBCDIC Baltic", L"East/Central European"},
    {114, L"ibm-1157_P100-1999", L"CP1157", L"EBCDIC Estonia", L"East/Central European"},
    {115, L"ibm-1158_P100-1999", L"CP1158", L"EBCDIC Ukraine", L"East/Central European"},
    {116, L"ibm-1164_P100-1999", L"CP1164", L"EBCDIC Vietnamese", L"South Asian"},
    {117, L"ibm-1250_P100-1995", L"WIN-1250", L"Windows Latin 2", L"East/Central European"},
    {118, L"ibm-1251_P100-1995", L"WIN-1251", L"Windows Cyrillic", L"East/Central European"},
    {119, L"ibm-1252_P100-2000", L"WIN-1252-old", L"Windows Latin 1", L"Western"},
    {120, L"ibm-1253_P100-1995", L"WIN-1253", L"Windows Greek", L"Western"},
    {121, L"ibm-1254_P100-1995", L"WIN-1254", L"Windows Turkish", L"Middle Eastern"},
    {122, L"ibm-1255_P100-1995", L"WIN-1255", L"Windows Hebrew", L"Middle Eastern"},
    {123, L"ibm-1256_P110-1997", L"WIN-1256", L"Windows Arabic", L"Middle Eastern"},
    {124, L"ibm-1257_P100-1995", L"WIN-1257", L"Windows Baltic", L"East/Central European"},
    {125, L"ibm-1258_P100-1997", L"WIN-1258", L"Windows Vietnamese", L"South Asian"},
    {126, L"ibm-1363_P11B-1998", L"CP1363", L"Windows Korean", L"East Asian"},
    {127, L"ibm-1364_P110-2007", L"CP1364", L"EBCDIC Korean", L"East Asian"},
    {128, L"ibm-1383_P110-1999", L"CP1383", L"EUC Simplified Chinese", L"East Asian"},
    {129, L"ibm-1386_P100-2001", L"CP1386", L"OEM Simplified Chinese GBK", L"East Asian"},
    {130, L"ibm-4517_P100-2005", L"CP4517", L"EBCDIC Maghreb/French", L"Middle Eastern"},
    {131, L"ibm-4899_P100-1998", L"CP4899", L"EBCDIC Hebrew", L"Middle Eastern"},
    {132, L"ibm-4909_P100-1999", L"CP4909", L"ISO-8 Greek/Latin + euro", L"Western"},
    {133, L"ibm-4971_P100-1999", L"CP4971", L"EBCDIC Greek + euro", L"Western"},
    {134, L"ibm-5123_P100-1999", L"CP5123", L"EBCDIC Japanese/Latin + euro", L"East Asian"},
    {135, L"ibm-5346_P100-1998", L"CP5346", L"Windows Latin 2 + euro", L"East/Central European"},
    {136, L"ibm-5347_P100-1998", L"CP5347", L"Windows Cyrillic + euro", L"East/Central European"},
    {137, L"ibm-5348_P100-1997", L"WIN-1252", L"Windows Latin 1 + euro", L"Western"},
    {138, L"ibm-5349_P100-1998", L"CP5349", L"Windows Greek + euro", L"Western"},
    {139, L"ibm-5350_P100-1998", L"CP5350", L"Windows Turkish + euro", L"Middle Eastern"},
    {140, L"ibm-5351_P100-1998", L"CP5351", L"Windows Hebrew + euro", L"Middle Eastern"},
    {141, L"ibm-5352_P100-1998", L"CP5352", L"Windows Arabic + euro", L"Middle Eastern"},
    {142, L"ibm-5353_P100-1998", L"CP5353", L"Windows Baltic + euro", L"East/Central European"},
    {143, L"ibm-5354_P100-1998", L"CP5354", L"Windows Vietnam + euro", L"South Asian"},
    {144, L"macos-0_2-10.2", L"CP10000", L"Mac Western European", L"Western"},
    {145, L"macos-29-10.2", L"CP10029", L"Mac Central European", L"East/Central European"},
    {146, L"macos-35-10.2", L"CP10081", L"Mac Turkish", L"Middle Eastern"},
    {147, L"macos-6_2-10.4", L"CP10006", L"Mac Greek", L"Western"},
    {148, L"macos-7_3-10.2", L"CP10007", L"Mac Cyrillic", L"East/Central European"},
    {149, L"ISO_2022,locale=ja,version=0", L"ISO-2022-JP", L"Japanese", L"East Asian"},
    {150, L"ISO_2022,locale=ja,version=1", L"ISO-2022-JP1", L"Japanese", L"East Asian"},
    {151, L"ISO_2022,locale=ja,version=2", L"ISO-2022-JP2", L"Japanese", L"East Asian"},
    {152, L"ISO_2022,locale=ja,version=3", L"ISO-2022-JP3", L"Japanese", L"East Asian"},
    {153, L"ISO_2022,locale=ja,version=4", L"ISO-2022-2004", L"Japanese", L"East Asian"},
    {154, L"ISO_2022,locale=ko,version=0", L"ISO-2022-KR", L"Korean", L"East Asian"},
    {155, L"ISO_2022,locale=ko,version=1", L"ISO-2022-KR1", L"Korean (IBM-25546)", L"East Asian"},
    {156, L"ISO_2022,locale=zh,version=0", L"ISO-2022-CN", L"Chinese", L"East Asian"},
    {157, L"ISO_2022,locale=zh,version=1", L"ISO-2022-CN-EXT", L"Chinese", L"East Asian"},
    {158, L"ISCII,version=0", L"CP57002", L"ISCII Devanagari", L"South Asian"},
    {159, L"ISCII,version=1", L"CP57003", L"ISCII Bengali", L"South Asian"},
    {160, L"ISCII,version=2", L"CP57011", L"ISCII Punjabi(Gurmukhi)", L"South Asian"},
    {161, L"ISCII,version=3", L"CP57010", L"ISCII Gujarati", L"South Asian"},
    {162, L"ISCII,version=4", L"CP57007", L"ISCII Oriya", L"South Asian"},
    {163, L"ISCII,version=5", L"CP57004", L"ISCII Tamil", L"South Asian"},
    {164, L"ISCII,version=6", L"CP57005", L"ISCII Telugu", L"South Asian"},
    {165, L"ISCII,version=7", L"CP57008", L"ISCII Kannada", L"South Asian"},
    {166, L"ISCII,version=8", L"CP57009", L"ISCII Malayalam", L"South Asian"},
    {0, nullptr, nullptr, nullptr, nullptr},
};

bool Same(const wchar_t* a, const wxString& b)
{
    return a != nullptr && std::wcscmp(a, b.wc_str()) == 0;
}

const CodePageEntry* FindRow(int32_t id)
{
    if (id == 0)
        return nullptr;
    for (const CodePageEntry* row = kTable; row->id != 0; ++row)
        if (row->id == id)
            return row;
    return nullptr;
}

// The last id asked for and its answer. Kept per thread so that workers
// asking about different code pages need no lock; the answers are the same.
struct SizeCache {
    int32_t id = 0;
    int32_t answer = 1;
};

int32_t CharSize(SizeCache& cache, int32_t id, bool largest)
{
    if (cache.id == id)
        return cache.answer;
    int32_t answer = 1;
    const std::string name = GetEncodingConverterNameBytes(id);
    if (!name.empty()) {
        UErrorCode err = U_ZERO_ERROR;
        UConverter* cnv = ucnv_open(name.c_str(), &err);
        if (U_SUCCESS(err) && cnv != nullptr)
            answer = largest ? ucnv_getMaxCharSize(cnv) : ucnv_getMinCharSize(cnv);
        if (cnv != nullptr)
            ucnv_close(cnv);
    }
    cache.id = id;
    cache.answer = answer;
    return answer;
}

} // namespace

const CodePageEntry* GetEncodingTable()
{
    return kTable;
}

int32_t GetEncodingIdByConverterName(const wxString& converterName)
{
    for (const CodePageEntry* row = kTable; row->id != 0; ++row)
        if (Same(row->converterName, converterName))
            return row->id;
    return 0;
}

int32_t GetEncodingIdByDisplayName(const wxString& displayName)
{
    for (const CodePageEntry* row = kTable; row->id != 0; ++row)
        if (Same(row->displayName, displayName))
            return row->id;
    return 0;
}

int32_t GetDefaultEncodingId()
{
    return 4;
}

int32_t GetInternalEncodingId()
{
    return 7;
}

void GetEncodingsInGroup(const wxString& group, std::vector<int32_t>& ids)
{
    for (const CodePageEntry* row = kTable; row->id != 0; ++row)
        if (Same(row->group, group))
            ids.push_back(row->id);
}

wxString GetEncodingConverterName(int32_t id)
{
    const CodePageEntry* row = FindRow(id);
    return row ? wxString(row->converterName) : wxString();
}

std::string GetEncodingConverterNameBytes(int32_t id)
{
    const CodePageEntry* row = FindRow(id);
    if (row == nullptr || row->converterName[0] == L'\0')
        return std::string();
    const size_t len = std::wcslen(row->converterName);
    const size_t size = len * 6 + 1;
    std::unique_ptr<char[]> buf(new char[size]());
    const size_t n = wxConvLibc.FromWChar(buf.get(), size, row->converterName, len);
    if (n == wxCONV_FAILED || n >= size)
        return std::string();
    return std::string(buf.get(), n);
}

wxString GetEncodingDisplayName(int32_t id)
{
    const CodePageEntry* row = FindRow(id);
    return row ? wxString(row->displayName) : wxString();
}

wxString GetConverterNameByDisplayName(const wxString& displayName)
{
    for (const CodePageEntry* row = kTable; row->id != 0; ++row)
        if (Same(row->displayName, displayName))
            return row->converterName;
    return wxString();
}

wxString GetDisplayNameByConverterName(const wxString& converterName)
{
    for (const CodePageEntry* row = kTable; row->id != 0; ++row)
        if (Same(row->converterName, converterName))
            return row->displayName;
    return wxString();
}

wxString GetEncodingDescription(int32_t id)
{
    const CodePageEntry* row = FindRow(id);
    if (row == nullptr || row->description[0] == L'\0')
        return wxString();
    // translated at the moment of asking, so a language chosen after
    // start-up is followed
    return wxGetTranslation(wxString(row->description));
}

int32_t GetEncodingMaxCharSize(int32_t id)
{
    static thread_local SizeCache cache;
    return CharSize(cache, id, true);
}

int32_t GetEncodingMinCharSize(int32_t id)
{
    static thread_local SizeCache cache;
    return CharSize(cache, id, false);
}
