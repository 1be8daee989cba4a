// One language record: its defaults, and the default colours and names of the
// colour groups.
#include "zvLangSyntax.h"

#include "common/Log.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

struct Rgb {
    unsigned char r, g, b;
};

// Groups 0..9; every other index falls back to blue.
constexpr Rgb kDefaultGroupColours[10] = {
    {0, 0, 0},     {0, 128, 128}, {0, 128, 128}, {128, 128, 128}, {255, 0, 0},
    {0, 0, 255},   {255, 0, 0},   {255, 128, 0}, {0, 128, 0},     {128, 64, 64},
};

// The system window colour needs a running GUI; tests without a display get
// white.
wxColour WindowBackground()
{
    // wxTheApp would downcast a console application object to wxApp.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    if (app && app->IsGUI())
        return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    return wxColour(255, 255, 255);
}

void ClearVector(LangCharVector& vector)
{
    vector.assign(1, 0);
}

}  // namespace

LanguageDefinition::LanguageDefinition()
{
    // A fresh record is usable as it stands; the parser resets it again and
    // sees a failure there.
    Reset();
}

bool LanguageDefinition::Reset()
{
    noMultiLineStrings = zvLangSyntax::GetDisableMultiLineStrings() ? 1 : 0;
    nestBlockComments = 0;
    foldByIndent = 0;
    hasExcludedGroups = 0;
    spellAsYouType = 0;
    std::fill(std::begin(fileExtensions), std::end(fileExtensions), 0);
    std::fill(std::begin(fileNames), std::end(fileNames), 0);
    std::fill(std::begin(blockCommentOn), std::end(blockCommentOn), 0);
    std::fill(std::begin(blockCommentOnAlt), std::end(blockCommentOnAlt), 0);
    std::fill(std::begin(blockCommentOff), std::end(blockCommentOff), 0);
    std::fill(std::begin(blockCommentOffAlt), std::end(blockCommentOffAlt), 0);
    blockCommentOnLength = blockCommentOnAltLength = blockCommentOffLength = blockCommentOffAltLength = 0;
    std::fill(std::begin(lineComment), std::end(lineComment), 0);
    std::fill(std::begin(lineCommentAlt), std::end(lineCommentAlt), 0);
    std::memset(lineCommentPrecedingChars, 1, sizeof lineCommentPrecedingChars);
    std::memset(lineCommentPrecedingCharsAlt, 1, sizeof lineCommentPrecedingCharsAlt);
    for (int i = 0; i < 5; ++i) {
        lineCommentColumns[i] = ColumnRange();
        lineCommentColumnsAlt[i] = ColumnRange();
    }
    std::fill(std::begin(commentStartChars), std::end(commentStartChars), 0);
    commentStartCharCount = 0;
    stringChars[0] = L'1';
    stringChars[1] = L'\'';
    stringChars[2] = L'"';
    escapeChar = 0;
    stringLiteralPrefix = 0;
    stringCharIsWord[0] = stringCharIsWord[1] = 0;
    stringCharWordGroup[0] = stringCharWordGroup[1] = 0;
    std::fill(std::begin(markerOpen), std::end(markerOpen), 0);
    std::fill(std::begin(markerClose), std::end(markerClose), 0);
    caseSensitive = 1;
    wordListCount = 0;

    try {
        ClearVector(delimiters);
        ClearVector(openCommentFoldStrings);
        ClearVector(closeCommentFoldStrings);
        for (LangCharVector& pattern : functionStrings)
            ClearVector(pattern);
        ClearVector(memberString);
        ClearVector(variableString);
        ClearVector(indentStrings);
        ClearVector(unindentStrings);
        ClearVector(ignoreStringsSOL);
        ClearVector(indentStringsSOL);
        ClearVector(openBraceStrings);
        ClearVector(closeBraceStrings);
        ClearVector(openFoldStrings);
        ClearVector(closeFoldStrings);
        ClearVector(ignoreFoldStrings);

        colourGroups.resize(kColourGroupCount);
        const wxColour background = WindowBackground();
        for (int i = 0; i < kColourGroupCount; ++i) {
            LanguageColourGroup& group = colourGroups[static_cast<size_t>(i)];
            group.excluded = 0;
            if (i <= 4)
                group.name = zvLangSyntax::GetDefaultGroupName(i);
            group.words.clear();
            group.foreground = zvLangSyntax::GetDefaultGroupColour(i);
            group.background = background;
            group.autoBackground = 1;
            group.fontStyle = 0;
        }
    } catch (const std::bad_alloc& e) {
        ZV_LOG_ALWAYS << "zvLangSyntax: " << e.what() << std::endl;
        return false;
    }
    return true;
}

wxColour zvLangSyntax::GetDefaultGroupColour(int32_t group)
{
    if (group >= 0 && group < 10) {
        const Rgb& c = kDefaultGroupColours[group];
        return wxColour(c.r, c.g, c.b);
    }
    return wxColour(0, 0, 255);
}

wxString zvLangSyntax::GetDefaultGroupName(int32_t group)
{
    switch (group) {
    case 0:
        return wxGetTranslation("Normal Text");
    case 1:
        return wxGetTranslation("Comments");
    case 2:
        return wxGetTranslation("Alternate Block Comments");
    case 3:
        return wxGetTranslation("Strings");
    case 4:
        return wxGetTranslation("Numbers");
    default:
        break;
    }
    if (group < 0)
        return wxString();
    return wxGetTranslation("Word List ") + wxString::Format(wxGetTranslation("%d"), group - 4);
}
