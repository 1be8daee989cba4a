// The main frame's settings-backed tables: the file-dialog filters and the
// colour entries stored as "Colors".
#include "main.h"
#include "mainFilters.h"

#include <wx/aui/framemanager.h>
#include <wx/colour.h>

#include <vector>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "Generated/zvFileTypeSettings.h"

// ---- file-dialog filters ----------------------------------------------------

void InitializeFileFilters()
{
    zvConfig* config = zvConfig::Get();
    std::vector<FileDialogFilter> filters;
    if (config)
        filters = config->m_fileFilters;
    // GetFileFilters fills the built-in list on its first call, in the
    // language in effect then.
    const std::vector<FileDialogFilter> builtIn = GetFileFilters();
    if (filters.empty())
        filters = builtIn;
    if (config)
        config->m_fileFilters = filters;
}

// ---- colour entries -----------------------------------------------------------

namespace {

const wxChar kColorsKey[] = wxS("Colors");
const int kPairs = 17;
// Pair k of the stored text (from 0) belongs to this entry.
const int kPairEntry[kPairs] = {1, 2, 0, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// What an older, shorter text lacks: its extras from this entry up to 15
// become 0. Any other count clears them all.
struct OlderForm {
    int count;
    int firstCleared;
};
const OlderForm kOlderForms[] = {{34, 16}, {32, 16}, {30, 15}, {28, 14}, {24, 12},
                                 {20, 10}, {14, 7},  {10, 5},  {6, 3}};
const uint32_t kExtra16Default = 0xFFFF66;

// Up to 34 unsigned 32-bit numbers separated by ","; reading stops at the
// first character that does not fit (a sign, a letter, a number too large).
std::vector<uint32_t> ScanColorNumbers(const wxString& text)
{
    std::vector<uint32_t> numbers;
    size_t pos = 0;
    while (numbers.size() < 2 * kPairs) {
        if (!numbers.empty()) {
            if (pos >= text.size() || text[pos] != ',')
                break;
            ++pos;
        }
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        uint64_t value = 0;
        size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + uint64_t(text[pos] - '0');
            if (value > 0xFFFFFFFFull)
                return numbers;
            ++pos;
            ++digits;
        }
        if (digits == 0)
            break;
        numbers.push_back(uint32_t(value));
    }
    return numbers;
}

wxString DefaultColorsText()
{
    static const uint32_t defaults[kPairs] = {0x000000, 0xFFFFFF, 0xFFFF00, 0xFFFFFF, 0xC56A31, 0x000000,
                                              0xEBECED, 0xFF0000, 0xFDE8C4, 0x000000, 0xDCDCDC, 0xF5F5F5,
                                              0x000000, 0xFFFFFF, 0xD3D3D3, 0x000000, 0xFFFF66};
    wxString text;
    for (int k = 0; k < kPairs; ++k)
        text << (k ? "," : "") << "0," << defaults[kPairEntry[k]];
    return text;
}

wxColour ColourOf(uint32_t value)
{
    return wxColour(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

void zvMain::LoadColors()
{
    // Entries the stored text does not hold keep their defaults, so nothing
    // unset is ever shown or saved.
    LoadDefaultColors();
    zvConfig* config = zvConfig::Get();
    if (!config)
        return;
    wxString defaultText;
    SettingStringToHexText(DefaultColorsText(), defaultText);
    wxString text;
    config->ReadString(text, "Settings", kColorsKey, defaultText, wxString(), wxString(), false);
    const std::vector<uint32_t> numbers = ScanColorNumbers(text);
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int entry = kPairEntry[i / 2];
        (i % 2 == 0 ? m_colorExtras : m_colorValues)[entry] = numbers[i];
    }
    int firstCleared = 0;
    for (const OlderForm& form : kOlderForms)
        if (int(numbers.size()) == form.count)
            firstCleared = form.firstCleared;
    for (int entry = firstCleared; entry <= 15; ++entry)
        m_colorExtras[entry] = 0;
    if (numbers.size() != 2 * kPairs)
        m_colorExtras[16] = kExtra16Default;
}

void zvMain::SaveColors()
{
    zvConfig* config = zvConfig::Get();
    if (!config)
        return;
    wxString text;
    for (int k = 0; k < kPairs; ++k)
        text << (k ? "," : "") << m_colorExtras[kPairEntry[k]] << "," << m_colorValues[kPairEntry[k]];
    wxString defaultText;
    SettingStringToHexText(DefaultColorsText(), defaultText);
    config->WriteString(text, "Settings", kColorsKey, defaultText, wxString(), wxString(), false);
}

void zvMain::SetColorValue(int entry, uint32_t value)
{
    if (entry >= 0 && entry < ColorEntryCount)
        m_colorValues[entry] = value;
}

void zvMain::SetColorExtra(int entry, uint32_t value)
{
    if (entry >= 0 && entry < ColorEntryCount)
        m_colorExtras[entry] = value;
}

void zvMain::SetWindowColors()
{
    const wxColour background = ColourOf(GetColorValue(13));
    const wxColour text = ColourOf(GetColorValue(12));
    wxAuiManager* manager = GetToolbarDockManager();
    if (!manager)
        return;
    // The clipboard history and the bookmark viewer take the colours as
    // windows until their own controls exist.
    for (const wxChar* name : {wxS("Clipboard History"), wxS("Bookmark Viwer")}) {
        wxWindow* window = manager->GetPane(name).window;
        if (!window)
            continue;
        window->SetBackgroundColour(background);
        window->SetForegroundColour(text);
        window->Refresh();
    }
}
