// Command icons from the icon numbers of the command rows, drawn with the
// desktop's stock art (a blank square where the desktop has none).
#include "commands/zvCommandIcons.h"

#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include <algorithm>
#include <map>
#include <utility>

#include "commands/zvCommandIds.h"

namespace {

struct IconRow {
    int32_t id;
    const char* image;  // icon number, "999999" for none
};

const IconRow kIconRows[] = {
#define ZV_COMMAND(IDENT, ID, LABEL, CATEGORY, KIND, K0, K1, K2, K3, K4, CODE, IMAGE, DESC, MENU) {ID, IMAGE},
#include "commands/zvCommandRows.def"
#undef ZV_COMMAND
};

// Numbers at or above this are "no icon".
const long kNoIcon = 999999;

// Command id -> icon position; the first row of an id wins.
const std::map<int32_t, int32_t>& IconPositions()
{
    static std::map<int32_t, int32_t> positions;
    if (positions.empty()) {
        for (const IconRow& row : kIconRows) {
            long number = -1;
            if (wxString::FromUTF8(row.image).ToLong(&number) && number >= 0 && number < kNoIcon)
                positions.emplace(row.id, int32_t(number));
        }
        // Every tool command has an icon: the rows number only the first of
        // each kind, the others show the same picture.
        for (const auto& kind : {std::make_pair(ID_TOOLUSER1, ID_TOOLUSER25),
                                 std::make_pair(ID_PROJTOOLUSER1, ID_PROJTOOLUSER25)}) {
            auto first = positions.find(kind.first);
            if (first != positions.end())
                for (int32_t id = kind.first + 1; id <= kind.second; ++id)
                    positions.emplace(id, first->second);
        }
    }
    return positions;
}

// The stock picture that fits a command best; a generic one otherwise.
wxArtID ArtFor(int32_t id)
{
    static const std::map<int32_t, wxArtID> art = {
        {ID_FILE_NEW, wxART_NEW},           {ID_FILE_OPEN, wxART_FILE_OPEN},
        {ID_FILE_SAVE, wxART_FILE_SAVE},    {ID_FILE_SAVE_AS, wxART_FILE_SAVE_AS},
        {ID_FILE_CLOSE, wxART_CLOSE},       {ID_EDIT_UNDO, wxART_UNDO},
        {ID_EDIT_REDO, wxART_REDO},         {ID_EDIT_COPY, wxART_COPY},
        {ID_EDIT_CUT, wxART_CUT},           {ID_EDIT_PASTE, wxART_PASTE},
        {ID_FIND, wxART_FIND},              {ID_REPLACE, wxART_FIND_AND_REPLACE},
        {ID_FIND_NEXT, wxART_GO_FORWARD},   {ID_FIND_PREV, wxART_GO_BACK},
        {ID_GOTO, wxART_GOTO_LAST},         {ID_HELP_INDEX, wxART_HELP},
        {ID_APP_EXIT, wxART_QUIT},          {ID_PRJFRAME, wxART_FOLDER},
    };
    auto found = art.find(id);
    if (found != art.end())
        return found->second;
    if ((id >= ID_TOOLUSER1 && id <= ID_TOOLUSER25) || (id >= ID_PROJTOOLUSER1 && id <= ID_PROJTOOLUSER25))
        return wxART_EXECUTABLE_FILE;
    return wxART_NORMAL_FILE;
}

wxBitmap Picture(const wxArtID& art, int size, bool disabled)
{
    wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(size, size));
    wxImage image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage(size, size, true);
    if (image.GetWidth() != size || image.GetHeight() != size)
        image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    if (disabled)
        image = image.ConvertToDisabled();
    return wxBitmap(image);
}

} // namespace

int GetIconSizeByIndex(int sizeKind)
{
    static const int sizes[] = {16, 24, 32, 48, 64};
    return sizeKind >= 0 && sizeKind <= 4 ? sizes[sizeKind] : 0;
}

int32_t GetCommandBitmapIndex(int32_t commandId)
{
    const auto& positions = IconPositions();
    auto found = positions.find(commandId);
    return found == positions.end() ? -1 : found->second;
}

wxImageList* GetCommandImageListFor(int iconSet, int sizeKind)
{
    if (iconSet < 0 || iconSet > 1 || sizeKind < 0 || sizeKind > 4)
        return nullptr;
    // Kept to the end of the run and never freed: bitmaps must not be
    // released after the toolkit has shut down.
    static wxImageList* lists[2][5] = {};
    wxImageList*& slot = lists[iconSet][sizeKind];
    if (slot)
        return slot;

    const int size = GetIconSizeByIndex(sizeKind);
    const auto& positions = IconPositions();
    int32_t count = 0;
    std::map<int32_t, int32_t> commandAt;  // position -> first command with it
    for (const auto& entry : positions) {
        count = std::max(count, entry.second + 1);
        commandAt.emplace(entry.second, entry.first);
    }
    slot = new wxImageList(size, size, true, count);
    std::map<wxArtID, wxBitmap> made;
    for (int32_t position = 0; position < count; ++position) {
        auto command = commandAt.find(position);
        const wxArtID art = command == commandAt.end() ? wxART_NORMAL_FILE : ArtFor(command->second);
        auto picture = made.find(art);
        if (picture == made.end())
            picture = made.emplace(art, Picture(art, size, iconSet == 1)).first;
        slot->Add(picture->second);
    }
    return slot;
}
