// Command names to ids and back, for menu definitions and the customisation
// dialogs.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>

#include <wx/strconv.h>

#include "commands/zvCommandTable.h"

const CommandNameRow CommandNameTable[] = {
    // The toolkit's stock window ids, as literal values.
    {L"wxID_NONE", -3},
    {L"wxID_SEPARATOR", -2},
    {L"wxID_ANY", -1},
    {L"wxID_LOWEST", 4999},
    {L"wxID_OPEN", 5000},
    {L"wxID_CLOSE", 5001},
    {L"wxID_NEW", 5002},
    {L"wxID_SAVE", 5003},
    {L"wxID_SAVEAS", 5004},
    {L"wxID_REVERT", 5005},
    {L"wxID_EXIT", 5006},
    {L"wxID_UNDO", 5007},
    {L"wxID_REDO", 5008},
    {L"wxID_HELP", 5009},
    {L"wxID_PRINT", 5010},
    {L"wxID_PRINT_SETUP", 5011},
    {L"wxID_PREVIEW", 5013},
    {L"wxID_ABOUT", 5014},
    {L"wxID_HELP_CONTENTS", 5015},
    {L"wxID_HELP_COMMANDS", 5018},
    {L"wxID_HELP_PROCEDURES", 5019},
    {L"wxID_HELP_CONTEXT", 5020},
    {L"wxID_CLOSE_ALL", 5021},
    {L"wxID_PREFERENCES", 5022},
    {L"wxID_CUT", 5031},
    {L"wxID_COPY", 5032},
    {L"wxID_PASTE", 5033},
    {L"wxID_CLEAR", 5034},
    {L"wxID_FIND", 5035},
    {L"wxID_DUPLICATE", 5036},
    {L"wxID_SELECTALL", 5037},
    {L"wxID_DELETE", 5038},
    {L"wxID_REPLACE", 5039},
    {L"wxID_REPLACE_ALL", 5040},
    {L"wxID_PROPERTIES", 5041},
    {L"wxID_VIEW_DETAILS", 5042},
    {L"wxID_VIEW_LARGEICONS", 5043},
    {L"wxID_VIEW_SMALLICONS", 5044},
    {L"wxID_VIEW_LIST", 5045},
    {L"wxID_VIEW_SORTDATE", 5046},
    {L"wxID_VIEW_SORTNAME", 5047},
    {L"wxID_VIEW_SORTSIZE", 5048},
    {L"wxID_VIEW_SORTTYPE", 5049},
    {L"wxID_FILE1", 5051},
    {L"wxID_FILE2", 5052},
    {L"wxID_FILE3", 5053},
    {L"wxID_FILE4", 5054},
    {L"wxID_FILE5", 5055},
    {L"wxID_FILE6", 5056},
    {L"wxID_FILE7", 5057},
    {L"wxID_FILE8", 5058},
    {L"wxID_FILE9", 5059},
    {L"wxID_OK", 5100},
    {L"wxID_CANCEL", 5101},
    {L"wxID_APPLY", 5102},
    {L"wxID_YES", 5103},
    {L"wxID_NO", 5104},
    {L"wxID_STATIC", 5105},
    {L"wxID_FORWARD", 5106},
    {L"wxID_BACKWARD", 5107},
    {L"wxID_DEFAULT", 5108},
    {L"wxID_MORE", 5109},
    {L"wxID_SETUP", 5110},
    {L"wxID_RESET", 5111},
    {L"wxID_CONTEXT_HELP", 5112},
    {L"wxID_YESTOALL", 5113},
    {L"wxID_NOTOALL", 5114},
    {L"wxID_ABORT", 5115},
    {L"wxID_RETRY", 5116},
    {L"wxID_IGNORE", 5117},
    {L"wxID_ADD", 5118},
    {L"wxID_REMOVE", 5119},
    {L"wxID_UP", 5120},
    {L"wxID_DOWN", 5121},
    {L"wxID_HOME", 5122},
    {L"wxID_REFRESH", 5123},
    {L"wxID_STOP", 5124},
    {L"wxID_INDEX", 5125},
    {L"wxID_BOLD", 5126},
    {L"wxID_ITALIC", 5127},
    {L"wxID_JUSTIFY_CENTER", 5128},
    {L"wxID_JUSTIFY_FILL", 5129},
    {L"wxID_JUSTIFY_RIGHT", 5130},
    {L"wxID_JUSTIFY_LEFT", 5131},
    {L"wxID_UNDERLINE", 5132},
    {L"wxID_INDENT", 5133},
    {L"wxID_UNINDENT", 5134},
    {L"wxID_ZOOM_100", 5135},
    {L"wxID_ZOOM_FIT", 5136},
    {L"wxID_ZOOM_IN", 5137},
    {L"wxID_ZOOM_OUT", 5138},
    {L"wxID_UNDELETE", 5139},
    {L"wxID_REVERT_TO_SAVED", 5140},
    {L"wxID_SYSTEM_MENU", 5200},
    {L"wxID_CLOSE_FRAME", 5201},
    {L"wxID_MOVE_FRAME", 5202},
    {L"wxID_RESIZE_FRAME", 5203},
    {L"wxID_MAXIMIZE_FRAME", 5204},
    {L"wxID_ICONIZE_FRAME", 5205},
    {L"wxID_RESTORE_FRAME", 5206},
    {L"wxID_FILEDLGG", 5900},
    {L"wxID_HIGHEST", 5999},
    // The toolkit's key codes, as literal values.
    {L"WXK_BACK", 8},
    {L"WXK_TAB", 9},
    {L"WXK_RETURN", 13},
    {L"WXK_ESCAPE", 27},
    {L"WXK_SPACE", 32},
    {L"WXK_DELETE", 127},
    {L"WXK_START", 300},
    {L"WXK_LBUTTON", 301},
    {L"WXK_RBUTTON", 302},
    {L"WXK_CANCEL", 303},
    {L"WXK_MBUTTON", 304},
    {L"WXK_CLEAR", 305},
    {L"WXK_SHIFT", 306},
    {L"WXK_ALT", 307},
    {L"WXK_CONTROL", 308},
    {L"WXK_MENU", 309},
    {L"WXK_PAUSE", 310},
    {L"WXK_CAPITAL", 311},
    {L"WXK_PRIOR", 366},
    {L"WXK_NEXT", 367},
    {L"WXK_END", 312},
    {L"WXK_HOME", 313},
    {L"WXK_LEFT", 314},
    {L"WXK_UP", 315},
    {L"WXK_RIGHT", 316},
    {L"WXK_DOWN", 317},
    {L"WXK_SELECT", 318},
    {L"WXK_PRINT", 319},
    {L"WXK_EXECUTE", 320},
    {L"WXK_SNAPSHOT", 321},
    {L"WXK_INSERT", 322},
    {L"WXK_HELP", 323},
    {L"WXK_NUMPAD0", 324},
    {L"WXK_NUMPAD1", 325},
    {L"WXK_NUMPAD2", 326},
    {L"WXK_NUMPAD3", 327},
    {L"WXK_NUMPAD4", 328},
    {L"WXK_NUMPAD5", 329},
    {L"WXK_NUMPAD6", 330},
    {L"WXK_NUMPAD7", 331},
    {L"WXK_NUMPAD8", 332},
    {L"WXK_NUMPAD9", 333},
    {L"WXK_MULTIPLY", 334},
    {L"WXK_ADD", 335},
    {L"WXK_SEPARATOR", 336},
    {L"WXK_SUBTRACT", 337},
    {L"WXK_DECIMAL", 338},
    {L"WXK_DIVIDE", 339},
    {L"WXK_F1", 340},
    {L"WXK_F2", 341},
    {L"WXK_F3", 342},
    {L"WXK_F4", 343},
    {L"WXK_F5", 344},
    {L"WXK_F6", 345},
    {L"WXK_F7", 346},
    {L"WXK_F8", 347},
    {L"WXK_F9", 348},
    {L"WXK_F10", 349},
    {L"WXK_F11", 350},
    {L"WXK_F12", 351},
    {L"WXK_F13", 352},
    {L"WXK_F14", 353},
    {L"WXK_F15", 354},
    {L"WXK_F16", 355},
    {L"WXK_F17", 356},
    {L"WXK_F18", 357},
    {L"WXK_F19", 358},
    {L"WXK_F20", 359},
    {L"WXK_F21", 360},
    {L"WXK_F22", 361},
    {L"WXK_F23", 362},
    {L"WXK_F24", 363},
    {L"WXK_NUMLOCK", 364},
    {L"WXK_SCROLL", 365},
    {L"WXK_PAGEUP", 366},
    {L"WXK_PAGEDOWN", 367},
    {L"WXK_NUMPAD_SPACE", 368},
    {L"WXK_NUMPAD_TAB", 369},
    {L"WXK_NUMPAD_ENTER", 370},
    {L"WXK_NUMPAD_F1", 371},
    {L"WXK_NUMPAD_F2", 372},
    {L"WXK_NUMPAD_F3", 373},
    {L"WXK_NUMPAD_F4", 374},
    {L"WXK_NUMPAD_HOME", 375},
    {L"WXK_NUMPAD_LEFT", 376},
    {L"WXK_NUMPAD_UP", 377},
    {L"WXK_NUMPAD_RIGHT", 378},
    {L"WXK_NUMPAD_DOWN", 379},
    {L"WXK_NUMPAD_PAGEUP", 380},
    {L"WXK_NUMPAD_PAGEDOWN", 381},
    {L"WXK_NUMPAD_END", 382},
    {L"WXK_NUMPAD_BEGIN", 383},
    {L"WXK_NUMPAD_INSERT", 384},
    {L"WXK_NUMPAD_DELETE", 385},
    {L"WXK_NUMPAD_EQUAL", 386},
    {L"WXK_NUMPAD_MULTIPLY", 387},
    {L"WXK_NUMPAD_ADD", 388},
    {L"WXK_NUMPAD_SEPARATOR", 389},
    {L"WXK_NUMPAD_SUBTRACT", 390},
    {L"WXK_NUMPAD_DECIMAL", 391},
    {L"WXK_NUMPAD_DIVIDE", 392},
    {L"WXK_WINDOWS_LEFT", 393},
    {L"WXK_WINDOWS_RIGHT", 394},
    {L"WXK_WINDOWS_MENU", 395},
    {L"WXK_COMMAND", 308},
    {L"WXK_SPECIAL1", 397},
    {L"WXK_SPECIAL2", 398},
    {L"WXK_SPECIAL3", 399},
    {L"WXK_SPECIAL4", 400},
    {L"WXK_SPECIAL5", 401},
    {L"WXK_SPECIAL6", 402},
    {L"WXK_SPECIAL7", 403},
    {L"WXK_SPECIAL8", 404},
    {L"WXK_SPECIAL9", 405},
    {L"WXK_SPECIAL10", 406},
    {L"WXK_SPECIAL11", 407},
    {L"WXK_SPECIAL12", 408},
    {L"WXK_SPECIAL13", 409},
    {L"WXK_SPECIAL14", 410},
    {L"WXK_SPECIAL15", 411},
    {L"WXK_SPECIAL16", 412},
    {L"WXK_SPECIAL17", 413},
    {L"WXK_SPECIAL18", 414},
    {L"WXK_SPECIAL19", 415},
    {L"WXK_SPECIAL20", 416},
    // Every command of the command table, in its order.
#define ZV_COMMAND(IDENT, ID, LABEL, CATEGORY, KIND, K0, K1, K2, K3, K4, CODE, IMAGE, DESC,  \
                   MENU)                                                                    \
    {L"" #IDENT, ID},
#include "commands/zvCommandRows.def"
#undef ZV_COMMAND
};

const size_t kCommandNameCount = sizeof(CommandNameTable) / sizeof(CommandNameTable[0]);

static_assert(sizeof(CommandNameTable) / sizeof(CommandNameTable[0]) == size_t(102 + 125 + kCommandRowCount),
              "stock ids, key codes and one row per command");

int32_t LookupCommandId(const wxString& name)
{
    static std::map<std::wstring, int32_t> names;
    if (names.empty()) {
        // emplace keeps the earlier row of a name.
        for (size_t i = 0; i < kCommandNameCount; ++i)
            names.emplace(CommandNameTable[i].name, CommandNameTable[i].id);
    }
    const auto it = names.find(name.ToStdWstring());
    if (it != names.end())
        return it->second;

    // Not a name: a command given by its number. strtol clamps what does not
    // fit a long; the id is its low 32 bits.
    const wxCharBuffer narrow = name.mb_str(wxMBConvLibc());
    const char* text = narrow.data() ? narrow.data() : "";
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long>(value)));
}

wxString LookupCommandName(int32_t id, const wchar_t* prefix)
{
    const size_t n = prefix ? std::wcslen(prefix) : 0;
    for (size_t i = 0; i < kCommandNameCount; ++i) {
        const CommandNameRow& row = CommandNameTable[i];
        if (row.id != id)
            continue;
        if (n == 0 || std::wcsncmp(row.name, prefix, n) == 0)
            return wxString(row.name);
    }
    return wxString::Format(wxS("%d"), id);
}
