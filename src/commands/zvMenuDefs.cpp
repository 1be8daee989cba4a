// Menu trees, the built-in menu texts and the menu-bar file objects.
#include "commands/zvMenuDefs.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/textfile.h>
#include <wx/xml/xml.h>

// ---- nodes -------------------------------------------------------------------

MenuStruct::~MenuStruct()
{
    if (children) {
        FreeMenuList(*children);
        delete children;
        children = nullptr;
    }
}

MenuList& MenuStruct::Children()
{
    if (!children)
        children = new MenuList;
    return *children;
}

void FreeMenuList(MenuList& list)
{
    for (MenuStruct* node : list)
        delete node;
    list.clear();
}

MenuStruct* CopyMenuNode(const MenuStruct& source, bool keepIndex)
{
    auto* copy = new MenuStruct;
    copy->name = source.name;
    copy->id = source.id;
    copy->type = source.type;
    copy->style = source.style;
    copy->user = source.user;
    if (keepIndex)
        copy->index = source.index;
    if (source.HasChildren())
        CopyMenuList(*source.children, copy->Children(), keepIndex);
    return copy;
}

void CopyMenuList(const MenuList& source, MenuList& destination, bool keepIndex)
{
    for (const MenuStruct* node : source)
        if (node)
            destination.push_back(CopyMenuNode(*node, keepIndex));
}

// ---- built-in texts ----------------------------------------------------------
// Item labels follow the command table's menu texts except where the menus
// name their own. The stray quote after "Set &Column Mode Font..." is read
// past by the grammar.

const wchar_t kDefaultMenuBarText[] =
    L"P \"&File\"\n"
    L"    M \"&New File\", ID_FILE_NEW\n"
    L"    M \"New Custom\", ID_FILE_NEW_CUSTOM\n"
    L"    M \"New &Window\", ID_FILE_NEW_WINDOW\n"
    L"    M \"&Open...\", ID_FILE_OPEN\n"
    L"    M \"&Quick Open...\", ID_FILE_QUICKOPEN\n"
    L"    M \"&Close\", ID_FILE_CLOSE\n"
    L"    M \"Close All &Files\", ID_FILE_CLOSEALL\n"
    L"    M \"Close All Files E&xcept This\", ID_FILE_CLOSEALL_EXCEPT\n"
    L"    S\n"
    L"    P \"FTP\"\n"
    L"        M \"FTP Browser...\", ID_NET_BROWSE\n"
    L"        S\n"
    L"        M \"Open from FTP...\", ID_NET_OPEN\n"
    L"        M \"Save to FTP...\", ID_NET_SAVEAS\n"
    L"        S\n"
    L"        LM \"Account Manager...\", ID_NET_ACCOUNT_MANAGER\n"
    L"    S\n"
    L"    M \"&Revert to Saved\", ID_FILE_REVERT\n"
    L"    S\n"
    L"    M \"&Save\", ID_FILE_SAVE\n"
    L"    M \"Save &As...\", ID_FILE_SAVE_AS\n"
    L"    M \"Sa&ve All\", ID_FILE_SAVE_ALL\n"
    L"    S\n"
    L"    M \"Rena&me File...\", ID_FILE_RENAME\n"
    L"    S\n"
    L"    P \"Encr&yption\"\n"
    L"        M \"&Encrypt File...\", ID_ENCRYPT_FILE\n"
    L"        LM \"&Decrypt File...\", ID_DECRYPT_FILE\n"
    L"    S\n"
    L"    M \"&Delete File...\", ID_FILE_DELETE\n"
    L"    S\n"
    L"    M \"Co&mpare Files...\", ID_FILE_COMPAREFILES\n"
    L"    P \"So&rt\"\n"
    L"        M \"&Sort File\", ID_SORT_FILE\n"
    L"        M \"Sort All &Files\", ID_SORT_ALL_FILES\n"
    L"        M \"Sort && &Merge All Files\", ID_SORT_AND_MERGE_ALL_FILES\n"
    L"        LM \"&Advanced Sort Options...\", ID_SORT_OPTIONS\n"
    L"    S\n"
    L"    M \"&Print...\", ID_FILE_PRINT\n"
    L"    M \"Print A&ll Files\", ID_FILE_PRINTALL\n"
    L"    P \"Print Setup/Confi&guration\"\n"
    L"        M \"Page Se&tup...\", ID_PAGE_SETUP\n"
    L"        M \"Print Set&up...\", ID_PRINT_SETUP\n"
    L"        M \"Set &Printer Font...\", ID_CHOOSE_PRINT_FONT\n"
    L"        LC \"&Mirror Display Font\", ID_MIRROR_DISPLAY_FONT\n"
    L"    S\n"
    L"    M \"Fa&vorite Files...\", ID_FAVORITE_FILES\n"
    L"    P \"Convert To\"\n"
    L"        LM \"To\", ID_FILE_CONVERT_START\n"
    L"    S\n"
    L"    P \"Recent F&iles\"\n"
    L"        LM \"Recent File\", ID_FILE_MRU_FILE1\n"
    L"    P \"Recent Remote Files\"\n"
    L"        LM \"Recent Remote File\", ID_REMOTE_MRU_FILE1\n"
    L"    P \"Recent Projects\"\n"
    L"        LM \"Recent Project\", ID_PROJFILE_MRU_FILE1\n"
    L"    S\n"
    L"    LM \"E&xit\", ID_APP_EXIT\n"
    L"P \"&Edit\"\n"
    L"    M \"&Undo\", ID_EDIT_UNDO\n"
    L"    M \"Redo\", ID_EDIT_REDO\n"
    L"    S\n"
    L"    M \"Cu&t\", ID_EDIT_CUT\n"
    L"    M \"&Copy\", ID_EDIT_COPY\n"
    L"    M \"&Paste\", ID_EDIT_PASTE\n"
    L"    M \"Paste & Copy\", ID_EDIT_PASTECOPY\n"
    L"    M \"Cut & Append\", ID_EDIT_CUTAPPEND\n"
    L"    M \"Cop&y && Append\", ID_EDIT_COPYAPPEND\n"
    L"    M \"Copy File Path/Name\", ID_PATH_TO_CLIPBOARD\n"
    L"    P \"Clip&boards\"\n"
    L"        C \"&System Clipboard\", ID_CLIPBOARD_NORMAL\n"
    L"        C \"User Clipboard &1\", ID_CLIPBOARD_1\n"
    L"        C \"User Clipboard &2\", ID_CLIPBOARD_2\n"
    L"        C \"User Clipboard &3\", ID_CLIPBOARD_3\n"
    L"        C \"User Clipboard &4\", ID_CLIPBOARD_4\n"
    L"        C \"User Clipboard &5\", ID_CLIPBOARD_5\n"
    L"        C \"User Clipboard &6\", ID_CLIPBOARD_6\n"
    L"        C \"User Clipboard &7\", ID_CLIPBOARD_7\n"
    L"        C \"User Clipboard &8\", ID_CLIPBOARD_8\n"
    L"        LC \"User Clipboard &9\", ID_CLIPBOARD_9\n"
    L"    S\n"
    L"    P \"&Select\"\n"
    L"        M \"Select All\", ID_SELECT_ALL\n"
    L"        M \"Select Line\", ID_SELECT_LINE\n"
    L"        M \"Select &Word\", ID_SELECT_WORD\n"
    L"        LM \"Select Range...\", ID_SET_SELECTION\n"
    L"    S\n"
    L"    P \"&Insert\"\n"
    L"        M \"Insert Date/Time\", ID_EDIT_TIMEDATE\n"
    L"        S\n"
    L"        M \"&Insert color\", ID_TOOLS_COLORPICKER\n"
    L"        S\n"
    L"        LM \"&Line\", ID_INSERTLINE\n"
    L"    P \"Insert Template\"\n"
    L"        LM \"Modify Templates...\", ID_DISP_TEMPLATE\n"
    L"    S\n"
    L"    P \"D&elete\"\n"
    L"        M \"&Delete\", ID_DELETE\n"
    L"        M \"Delete Line\", ID_DELETE_LINE\n"
    L"        M \"Delete to Start of Line\", ID_DELETE_TO_STARTOFLINE\n"
    L"        LM \"Delete to End of Line\", ID_DELETE_TO_ENDOFLINE\n"
    L"    S\n"
    L"    M \"Move Line Up\", ID_MOVE_LINE_UP\n"
    L"    M \"Move Line Down\", ID_MOVE_LINE_DOWN\n"
    L"    M \"&Duplicate Line\", ID_DUPLICATE_LINE\n"
    L"    S\n"
    L"    P \"HE&X Functions\"\n"
    L"        C \"&Hex Edit\", ID_HEX_EDIT\n"
    L"        M \"Hex Insert/Delete\", ID_HEX_INSERT\n"
    L"        LM \"Hex Copy Selected View\", ID_HEX_COPY\n"
    L"    S\n"
    L"    M \"Spell Check\", ID_SPELLCHECK\n"
    L"    S\n"
    L"    C \"Read Onl&y\", ID_READONLY\n"
    L"    S\n"
    L"    M \"Encode Base&64\", ID_EDIT_ENCODE64\n"
    L"    M \"Decode Base6&4\", ID_EDIT_DECODE64\n"
    L"    S\n"
    L"    M \"Comment Add\", ID_ADD_COMMENT\n"
    L"    M \"Comment Remove\", ID_REMOVE_COMMENT\n"
    L"    M \"Comment Selection\", ID_ADD_BLOCK_COMMENT\n"
    L"    M \"Uncomment Selection\", ID_REMOVE_BLOCK_COMMENT\n"
    L"    S\n"
    L"    LM \"P&references...\", wxID_PREFERENCES\n"
    L"P \"&Search\"\n"
    L"    M \"&Find...\", ID_FIND\n"
    L"    M \"Next\", ID_FIND_NEXT\n"
    L"    M \"Find Pre&vious\", ID_FIND_PREV\n"
    L"    M \"Replace\", ID_REPLACE\n"
    L"    S\n"
    L"    C \"Incremental Se&arch\", ID_INCREMENTAL_SEARCH\n"
    L"    S\n"
    L"    M \"Find &In Files...\", ID_FIND_IN_FILES\n"
    L"    M \"Re&place In Files...\", ID_REPLACE_IN_FILES\n"
    L"    S\n"
    L"    M \"Match Brace\", ID_MATCHBRACE\n"
    L"    S\n"
    L"    M \"&Goto...\", ID_GOTO\n"
    L"    S\n"
    L"    M \"Toggle &Bookmark\", ID_SET_BOOKMARK\n"
    L"    M \"Previous Bookmark\", ID_GOTO_PREVBOOKMARK\n"
    L"    M \"Next Bookmark\", ID_GOTO_BOOKMARK\n"
    L"    M \"Clear All Bookmarks\", ID_RESET_BOOKMARK\n"
    L"    M \"E&dit Bookmarks...\", ID_EDIT_BOOKMARK\n"
    L"    M \"Delete All Bookmarked Lines\", ID_DELETEALL_BOOKMARK\n"
    L"    S\n"
    L"    M \"Last change\", ID_PREV_CHANGED_LINE\n"
    L"    M \"Next change\", ID_NEXT_CHANGED_LINE\n"
    L"    S\n"
    L"    M \"&Word Count\", ID_WORDCOUNT\n"
    L"    S\n"
    L"    M \"Find Symbol in CTAG File\", ID_FIND_TAG\n"
    L"    S\n"
    L"    M \"Character Properties\", ID_CHAR_UNDERCURSOR\n"
    L"    S\n"
    L"    M \"Back (last position)\", ID_BACK\n"
    L"    LM \"Forward (next position)\", ID_FORWARD\n"
    L"P \"&Project\"\n"
    L"    M \"&New Project/Workspace\", ID_PROJECT_NEWPROJECT\n"
    L"    M \"&Open Project/Workspace...\", ID_PROJECT_OPENPROJECT\n"
    L"    M \"&Close Project/Workspace\", ID_PROJECT_CLOSEPROJECT\n"
    L"    S\n"
    L"    M \"Project &Settings\", ID_PROJECTFILES\n"
    L"    S\n"
    L"    P \"&Add To Project\"\n"
    L"        M \"&Files...\", ID_PROJECT_ADDTOPROJECT_FILES\n"
    L"        S\n"
    L"        LM \"&New Folder...\", ID_PROJECT_ADDTOPROJECT_NEWFOLDER\n"
    L"    S\n"
    L"    M \"&Backup Project/Workspace\", ID_PROJECT_BACKUP\n"
    L"    M \"&Restore Project/Workspace...\", ID_PROJECT_RESTORE\n"
    L"    S\n"
    L"    M \"Ctag O&ptions...\", ID_TAGOPTIONS\n"
    L"    M \"Create CTA&G file\", ID_PROJECT_CREATETAGS\n"
    L"    S\n"
    L"    LP \"Recent Projects\"\n"
    L"        LM \"Recent Project\", ID_PROJFILE_MRU_FILE1\n"
    L"P \"&View\"\n"
    L"    P \"The&mes\"\n"
    L"        M \"&Manage Themes...\", ID_VIEW_THEMES_MANAGE_THEMES\n"
    L"        LS\n"
    L"    S\n"
    L"    P \"Toolbars / Windows\"\n"
    L"        P \"&Toolbars\"\n"
    L"            LC \"Toolbar&1\", ID_VIEW_TOOLBAR1\n"
    L"        C \"&Status Bar\", ID_VIEW_STATUS_BAR\n"
    L"        S\n"
    L"        C \"File &View\", ID_PRJFRAME\n"
    L"        S\n"
    L"        C \"&ASCII Table\", ID_ASCII_TABLE\n"
    L"        S\n"
    L"        C \"&Function List\", CG_ID_VIEW_FUNCLIST\n"
    L"        C \"S&cript List\", CG_ID_VIEW_SCRIPTLIST\n"
    L"        C \"&Macro List\", CG_ID_VIEW_MACROLIST\n"
    L"        C \"T&emplate List\", CG_ID_VIEW_TEMPLATELIST\n"
    L"        C \"&Process List\", CG_ID_VIEW_PROCESSLIST\n"
    L"        C \"Ta&g List\", CG_ID_VIEW_TAGLIST\n"
    L"        C \"&XML Manager\", CG_ID_VIEW_XMLMANAGER\n"
    L"        C \"JSON manager\", ID_VIEW_JSON_MANAGER\n"
    L"        P \"&Git\"\n"
    L"            C \"Git Branch Manager\", ID_VIEW_GITBRANCHMANAGER\n"
    L"            LC \"Git Shell\", ID_VIEW_GITSHELL\n"
    L"        S\n"
    L"        C \"&Bookmark Viewer\", CG_ID_VIEW_BOOKLIST\n"
    L"        C \"Clipboard &History\", CG_ID_VIEW_CLIPLIST\n"
    L"        S\n"
    L"        M \"Uploads/Downloads\", ID_SHOW_REMOTE_QUEUE\n"
    L"        S\n"
    L"        LC \"O&utput Window\", CG_ID_VIEW_OUTPUTWINDOW\n"
    L"    S\n"
    L"    P \"&View As (Highlighting File Type)\"\n"
    L"        LC \"Language&1\", ID_VIEW_AS_FILETYPE1\n"
    L"    P \"View As (File Encoding)\"\n"
    L"        LC \"Encoding\", ID_FILE_VIEWENCODING_START\n"
    L"    P \"Set &Font\"\n"
    L"        M \"Set &Editor Font...\", ID_CHOOSE_FONT\n"
    L"        M \"Set &Hex Mode Font...\", ID_CHOOSE_HEX_FONT\n"
    L"        LM \"Set &Column Mode Font...\"\", ID_CHOOSE_COLUMN_FONT\n"
    L"    S\n"
    L"    M \"&Increase Font Size\", ID_FONT_PLUS\n"
    L"    M \"Decrease Font Si&ze\", ID_FONT_MINUS\n"
    L"    S\n"
    L"    C \"Toggle &Word Wrap\", ID_WORD_WRAP\n"
    L"    S\n"
    L"    C \"Split Horizontally\", ID_SPLIT_WINDOW\n"
    L"    C \"Split Vertically\", ID_SPLIT_VERTICAL\n"
    L"    M \"&Duplicate Window\", ID_WINDOW_NEW\n"
    L"    S\n"
    L"    C \"&Highlight All Selected\", ID_HIGHLIGHT_ALL\n"
    L"    S\n"
    L"    C \"&Display Ruler\", ID_DISPLAY_RULER\n"
    L"    C \"Display &Line Numbers\", ID_DISPLAY_LINENUM\n"
    L"    C \"Document Map\", ID_DISPLAY_DOCUMENTMAP\n"
    L"    C \"Line Change Indicator\", ID_SHOW_LINECHANGEINDICATOR\n"
    L"    S\n"
    L"    C \"Sh&ow Spaces/Tabs\", ID_SHOW_SPACES\n"
    L"    C \"Show Line Endin&gs\", ID_SHOW_LINE_ENDS\n"
    L"    C \"Show Page Brea&ks as Lines\", ID_SHOW_PAGE_BREAKS\n"
    L"    S\n"
    L"    P \"Column Markers\"\n"
    L"        C \"Show Column Markers\", ID_COLUMN_MARKERS_SHOW\n"
    L"        M \"Set Column Markers...\", ID_COLUMN_MARKERS_SET\n"
    L"        LC \"No Scroll Left Side of Marker 1\", ID_COLUMN_MARKERS_NOSCROLL\n"
    L"    S\n"
    L"    P \"&Spacing\"\n"
    L"        C \"&Single\", ID_VIEWSPACING_NORMAL\n"
    L"        C \"1 1/2 S&pacing\", ID_VIEWSPACING_ONEHALF\n"
    L"        LC \"&Double Spacing\", ID_VIEWSPACING_DOUBLE\n"
    L"    S\n"
    L"    P \"H&ide/Show Lines\"\n"
    L"        M \"&Hide/Show Selection\", ID_HIDE_LINES\n"
    L"        M \"&Collapse All\", ID_COLLAPSE_ALL\n"
    L"        LM \"&Expand All\", ID_EXPAND_ALL\n"
    L"    S\n"
    L"    C \"Toggle &Browser View\", ID_BROWSER_MODE\n"
    L"    M \"Refresh Browser View\", ID_BROWSER_REFRESH\n"
    L"    P \"Live preview\"\n"
    L"        C \"Live preview\", ID_VIEW_LIVE_PREVIEW\n"
    L"        LS\n"
    L"    S\n"
    L"    LC \"Al&ways On Top\", ID_VIEW_ALWAYSONTOP\n"
    L"P \"F&ormat\"\n"
    L"    M \"Reformat Paragraph\", ID_EDIT_REFORMAT\n"
    L"    S\n"
    L"    P \"Paragraph &Formatting\"\n"
    L"        M \"&Left Align\", ID_EDIT_REFORMAT_LEFT\n"
    L"        M \"&Right Align\", ID_EDIT_REFORMAT_RIGHT\n"
    L"        M \"&Center Align\", ID_EDIT_REFORMAT_CENTER\n"
    L"        M \"Fill Paragraph\", ID_EDIT_REFORMAT_FILL\n"
    L"        S\n"
    L"        LM \"Paragraph Setup/Formatting...\", ID_EDIT_REFORMAT_ADV\n"
    L"    S\n"
    L"    M \"Convert Line Terminators to &Wrap\", ID_RETURN_TO_WRAP\n"
    L"    M \"Con&vert Wrap to Line Terminators\", ID_WRAP_TO_RETURN\n"
    L"    S\n"
    L"    M \"Tabs to Spaces\", ID_TABS_TO_SPACES\n"
    L"    M \"Spaces to Tabs (All)\", ID_SPACES_TO_TABS_ALL\n"
    L"    M \"Spaces to Tabs (Lea&ding)\", ID_SPACES_TO_TABS\n"
    L"    S\n"
    L"    M \"Trim Trailing Spaces\", ID_TRIM_SPACES\n"
    L"    S\n"
    L"    M \"T&o Upper Case\", ID_TOUPPER\n"
    L"    M \"To &Lower Case\", ID_TOLOWER\n"
    L"    M \"Capitalize\", ID_CAPITALIZE\n"
    L"    M \"Invert Case\", ID_INVERTCASE\n"
    L"    S\n"
    L"    M \"Add &Indents\", ID_ADD_INDENTS\n"
    L"    M \"Remove Indents\", ID_REMOVE_INDENTS\n"
    L"    S\n"
    L"    M \"HTML Tidy\", ID_TOOLS_HTMLTIDY\n"
    L"    M \"&XML Convert to Line Terminators\", ID_XML_CONVERTTOLINES\n"
    L"    M \"XMLLint Tool\", ID_TOOLS_XMLLINT\n"
    L"    S\n"
    L"    M \"Reformat JSON\", ID_JSON_REFORMAT\n"
    L"    S\n"
    L"    LM \"ReIndent Selection\", ID_EDIT_REINDENTFILE\n"
    L"P \"Co&lumn\"\n"
    L"    C \"&Column Mode\", ID_COLUMN_MODE\n"
    L"    S\n"
    L"    M \"Insert/Fill Columns\", ID_COLUMN_INSERT\n"
    L"    M \"Delete Columns\", ID_COLUMN_DELETE\n"
    L"    M \"Cut Columns\", ID_COLUMN_CUT\n"
    L"    M \"Insert Number\", ID_COLUMN_NUMBER\n"
    L"    S\n"
    L"    M \"Sum Columns/Selection\", ID_SUMCOLUMNS\n"
    L"    S\n"
    L"    M \"Convert to Fixed Column\", ID_CONVERT_TO_FIXEDCOLUMN\n"
    L"    M \"Convert to Character Delimited\", ID_CONVERT_FROM_FIXEDCOLUMN\n"
    L"    S\n"
    L"    M \"&Left Justify\", ID_COLUMN_LEFTJUSTIFY\n"
    L"    M \"Center Justify\", ID_COLUMN_CENTERJUSTIFY\n"
    L"    LM \"Right Justify\", ID_COLUMN_RIGHTJUSTIFY\n"
    L"P \"&Tools\"\n"
    L"    P \"&Macro\"\n"
    L"        M \"&Load...\", ID_MACRO_LOAD\n"
    L"        M \"Load and Append to Existing\", ID_MACRO_LOADAPPEND\n"
    L"        M \"Save &All...\", ID_MACRO_SAVE\n"
    L"        S\n"
    L"        M \"Quick Record\", ID_MACRO_QUICKRECORD\n"
    L"        S\n"
    L"        M \"Set A&uto Load...\", ID_MACRO_SETAUTO\n"
    L"        M \"Set Macro for File Load/Save\", ID_MACRO_SET_OSLOAD\n"
    L"        S\n"
    L"        M \"Edit Macro\", ID_EDIT_MACRO\n"
    L"        M \"Unl&oad All\", ID_MACRODELETEALL\n"
    L"        M \"&Delete Macro/Modify Properties...\", ID_MACROMODIFY\n"
    L"        S\n"
    L"        M \"&Record...\", ID_MACRO_RECORD\n"
    L"        M \"&Stop Recording\", ID_MACRO_STOPRECORDING\n"
    L"        S\n"
    L"        M \"&Play Again\", ID_MACRO_PLAY\n"
    L"        M \"Play Any/Multiple Times\", ID_MACRO_PLAYMULTIPLETIMES\n"
    L"        S\n"
    L"        C \"&Show Post Macro Record Options\", ID_MACRO_SHOWPOSTRECORD\n"
    L"        LC \"&Warn on Exit if Macro Not Saved\", ID_MACRO_WARNNOTSAVE\n"
    L"    P \"Scr&ipting\"\n"
    L"        M \"Scripts...\", ID_SCRIPTS\n"
    L"        S\n"
    L"        C \"S&cript List\", CG_ID_VIEW_SCRIPTLIST\n"
    L"        LM \"script.js\", ID_SCRIPT_FILE1\n"
    L"    M \"Tool Configuration...\", ID_CFGTOOLS\n"
    L"    M \"Project Tool Configuration...\", ID_CFGPROJTOOLS\n"
    L"    S\n"
    L"    LM \"Display/Modify Templates...\", ID_DISP_TEMPLATE\n"
    L"LP \"&Help\"\n"
    L"    M \"&Online Help\", ID_HELP_ONLINE\n"
    L"    S\n"
    L"    M \"Show welcome page\", ID_HELP_SHOW_WELCOME_PAGE\n"
    L"    M \"Online &Forums\", ID_HELP_FORUMS\n"
    L"    S\n"
    L"    LM \"&About...\", wxID_ABOUT\n"
;

const wchar_t kDefaultPopupMenuText[] =
    L"P \"&Edit\"\n"
    L"    M \"&Undo\", ID_EDIT_UNDO\n"
    L"    M \"Redo\", ID_EDIT_REDO\n"
    L"    S\n"
    L"    M \"Cu&t\", ID_EDIT_CUT\n"
    L"    M \"&Copy\", ID_EDIT_COPY\n"
    L"    M \"&Paste\", ID_EDIT_PASTE\n"
    L"    M \"Paste & Copy\", ID_EDIT_PASTECOPY\n"
    L"    M \"Cut & Append\", ID_EDIT_CUTAPPEND\n"
    L"    M \"Cop&y && Append\", ID_EDIT_COPYAPPEND\n"
    L"    M \"Copy File Path/Name\", ID_PATH_TO_CLIPBOARD\n"
    L"    P \"Clip&boards\"\n"
    L"        C \"&System Clipboard\", ID_CLIPBOARD_NORMAL\n"
    L"        C \"User Clipboard &1\", ID_CLIPBOARD_1\n"
    L"        C \"User Clipboard &2\", ID_CLIPBOARD_2\n"
    L"        C \"User Clipboard &3\", ID_CLIPBOARD_3\n"
    L"        C \"User Clipboard &4\", ID_CLIPBOARD_4\n"
    L"        C \"User Clipboard &5\", ID_CLIPBOARD_5\n"
    L"        C \"User Clipboard &6\", ID_CLIPBOARD_6\n"
    L"        C \"User Clipboard &7\", ID_CLIPBOARD_7\n"
    L"        C \"User Clipboard &8\", ID_CLIPBOARD_8\n"
    L"        LC \"User Clipboard &9\", ID_CLIPBOARD_9\n"
    L"    S\n"
    L"    M \"&Find\", ID_FIND\n"
    L"    M \"&Replace\", ID_REPLACE\n"
    L"    S\n"
    L"    M \"Select All\", ID_SELECT_ALL\n"
    L"    M \"Select Line\", ID_SELECT_LINE\n"
    L"    M \"Select &Word\", ID_SELECT_WORD\n"
    L"    M \"Select Range...\", ID_SET_SELECTION\n"
    L"    S\n"
    L"    C \"&Hex Edit\", ID_HEX_EDIT\n"
    L"    M \"Hex Insert/Delete\", ID_HEX_INSERT\n"
    L"    M \"Hex Copy Selected View\", ID_HEX_COPY\n"
    L"    S\n"
    L"    M \"Chang&e open file path to this file path\", ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH\n"
    L"    M \"Change Places to this file path\", ID_CHANGE_PLACES_TOTHISFILEPATH\n"
    L"    S\n"
    L"    LP \"File Tabs\"\n"
    L"        M \"&Close\", ID_FILE_CLOSE\n"
    L"        M \"Close All Files E&xcept This\", ID_FILE_CLOSEALL_EXCEPT\n"
    L"        S\n"
    L"        M \"&Save\", ID_FILE_SAVE\n"
    L"        M \"Save &As...\", ID_FILE_SAVE_AS\n"
    L"        M \"&Revert to Saved\", ID_FILE_REVERT\n"
    L"        S\n"
    L"        M \"Rena&me File...\", ID_FILE_RENAME\n"
    L"        S\n"
    L"        M \"Copy File Path/Name\", ID_PATH_TO_CLIPBOARD\n"
    L"        S\n"
    L"        P \"Convert To\"\n"
    L"            LM \"To\", ID_FILE_CONVERT_START\n"
    L"        S\n"
    L"        M \"Chang&e open file path to this file path\", ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH\n"
    L"        M \"Change Places to this file path\", ID_CHANGE_PLACES_TOTHISFILEPATH\n"
    L"        S\n"
    L"        LM \"&Print...\", ID_FILE_PRINT\n"
    L"S\n"
;

// ---- line grammar ------------------------------------------------------------

namespace {

bool IsBlank(wxChar c) { return c == ' ' || c == '\t'; }

// The label as stored: translated when not empty, "\t" pairs made TABs.
wxString PrepareLabel(const wxString& label)
{
    if (label.empty())
        return label;
    wxString text = wxGetTranslation(label);
    text.Replace(wxS("\\t"), wxS("\t"));
    return text;
}

void ParseMenuBodyAt(const wxChar*& position, MenuStruct* parent, int depth)
{
    if (parent->children)
        FreeMenuList(*parent->children);
    else
        parent->children = new MenuList;
    int32_t counter = 0;
    wxString line;
    MenuLineEntry entry;
    while (ReadMenuTextLine(position, line)) {
        if (!TokenizeMenuLine(line, entry))
            continue;
        const wxString label = PrepareLabel(entry.label);
        auto* node = new MenuStruct;
        node->index = counter++;
        if (entry.kind == 'P') {
            if (!label.empty()) {
                node->name = label;
                node->type = wxS("Menu");
                node->style = 'P';
                // Beyond the depth limit the submenu stays empty and its
                // lines belong to this menu; no input can exhaust the stack.
                if (depth < kMaxMenuDepth)
                    ParseMenuBodyAt(position, node, depth + 1);
            }
        } else if (entry.kind == 'S') {
            node->name = _("Separator");
            node->type = wxS("Sep");
            node->style = 'S';
            node->id = wxS("ID_SEPARATOR");
        } else if (!label.empty()) {
            node->name = label;
            node->type = wxS("Item");
            node->style = static_cast<int32_t>(entry.kind);
            node->id = entry.identifier;
        }
        parent->children->push_back(node);
        if (entry.last)
            return;
    }
}

}  // namespace

bool ReadMenuTextLine(const wxChar*& position, wxString& line)
{
    line.clear();
    if (!position || !*position)
        return false;
    const wxChar* start = position;
    while (*position && *position != '\n' && *position != '\r')
        ++position;
    line.assign(start, position - start);
    if (*position == '\r') {
        ++position;
        if (*position == '\n')
            ++position;
    } else if (*position == '\n') {
        ++position;
    }
    return true;
}

bool TokenizeMenuLine(const wxString& line, MenuLineEntry& entry)
{
    entry = MenuLineEntry();
    const size_t n = line.length();
    size_t i = 0;
    while (i < n && IsBlank(line[i]))
        ++i;
    if (i == n)
        return false;
    if (line[i] == 'L') {
        entry.last = true;
        ++i;
    }
    if (i == n)
        return false;
    entry.kind = line[i++];
    if (entry.kind == 'S')
        entry.identifier = wxS("ID_SEPARATOR");
    while (i < n && IsBlank(line[i]))
        ++i;
    if (i == n)
        return true;
    size_t end;
    const wxChar first = line[i];
    if (first == '"' || first == '\'') {
        end = line.find(first, i + 1);
        entry.label = line.substr(i + 1, end == wxString::npos ? wxString::npos : end - i - 1);
    } else {
        end = line.find(',', i);
        entry.label = line.substr(i, end == wxString::npos ? wxString::npos : end - i);
        entry.label.Trim(true);
    }
    if (end == wxString::npos)
        return true;
    size_t comma = line.find(',', end);
    if (comma == wxString::npos)
        return true;
    size_t at = comma + 1;
    while (at < n && IsBlank(line[at]))
        ++at;
    size_t stop = at;
    while (stop < n && !IsBlank(line[stop]))
        ++stop;
    entry.identifier = line.substr(at, stop - at);
    return true;
}

void ParseMenuBody(const wxChar*& position, MenuStruct* parent)
{
    if (parent)
        ParseMenuBodyAt(position, parent, 1);
}

size_t ParseMenuText(const wxChar* text, MenuList& menus)
{
    size_t added = 0;
    int32_t position = 0;
    const wxChar* at = text;
    wxString line;
    MenuLineEntry entry;
    while (ReadMenuTextLine(at, line)) {
        if (!TokenizeMenuLine(line, entry) || entry.kind != 'P')
            continue;
        auto* menu = new MenuStruct;
        menu->name = PrepareLabel(entry.label);
        menu->id = menu->name;
        menu->type = wxS("Menu");
        menu->style = 'P';
        menu->index = position++;
        ParseMenuBodyAt(at, menu, 1);
        menus.push_back(menu);
        ++added;
    }
    return added;
}

// ---- menu-bar files ----------------------------------------------------------

namespace {

bool FileFitsMenuLimit(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return false;
    const wxULongLong size = wxFileName::GetSize(path);
    return size != wxInvalidSize && size.GetValue() <= static_cast<uint64_t>(kMaxMenuFileBytes);
}

// Parses the file quietly: a broken file is reported by the result only.
bool LoadXmlQuietly(const wxString& path, wxXmlDocument& doc)
{
    if (!FileFitsMenuLimit(path))
        return false;
    wxLogNull quiet;
    return doc.Load(path) && doc.GetRoot();
}

int32_t FirstCharacter(const wxString& text) { return text.empty() ? 0 : static_cast<int32_t>(text[0]); }

void MakeSeparator(MenuStruct* node)
{
    node->id = wxS("ID_SEPARATOR");
    node->name = wxS("Separator");
}

// The entries of a menu element. Before the first "Menu" element only
// "Item" and "Sep" are read and anything else ends the list; from there on
// every element becomes a node of its own name.
void ReadXmlEntries(const wxXmlNode* element, MenuStruct* parent, int depth)
{
    bool pastFirstMenu = false;
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString kind = child->GetName();
        if (!pastFirstMenu && kind == wxS("Menu"))
            pastFirstMenu = true;
        auto* node = new MenuStruct;
        node->type = kind;
        if (!pastFirstMenu) {
            if (kind != wxS("Item") && kind != wxS("Sep")) {
                delete node;
                return;
            }
            node->name = child->GetAttribute(wxS("Name"));
            node->style = FirstCharacter(child->GetAttribute(wxS("Style")));
            node->id = child->GetNodeContent();
        } else {
            const wxXmlAttribute* first = child->GetAttributes();
            node->name = first ? first->GetValue() : wxString();
            node->user = child->GetAttribute(wxS("User")) == wxS("true");
            node->style = FirstCharacter(child->GetAttribute(wxS("Style")));
            node->id = child->GetNodeContent();
            if (node->id == wxS("ID_SETTEXTCOLOR")) {
                delete node;
                continue;
            }
            if (child->GetChildren() && depth < kMaxMenuDepth)
                ReadXmlEntries(child, node, depth + 1);
        }
        if (kind == wxS("Sep"))
            MakeSeparator(node);
        parent->Children().push_back(node);
    }
}

void ReplaceTree(MenuList*& menus, const MenuList& source)
{
    if (!menus)
        menus = new MenuList;
    FreeMenuList(*menus);
    CopyMenuList(source, *menus, false);
}

void DropTree(MenuList*& menus)
{
    if (menus) {
        FreeMenuList(*menus);
        delete menus;
        menus = nullptr;
    }
}

}  // namespace

MenubarCfgXMLFile::MenubarCfgXMLFile(const wxString& filePath) : path(filePath) { version = 17; }

MenubarCfgXMLFile::~MenubarCfgXMLFile() { DropTree(menus); }

bool MenubarCfgXMLFile::Load()
{
    wxXmlDocument doc;
    if (!LoadXmlQuietly(path, doc))
        return false;
    const wxXmlNode* root = doc.GetRoot();
    // Another root element is some other file, not a menu bar.
    if (root->GetName() != wxS("MENUBARS"))
        return false;
    version = 1;
    DropTree(menus);
    menus = new MenuList;
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == wxS("Version")) {
            unsigned long number = 0;
            if (child->GetNodeContent().Trim(true).Trim(false).ToULong(&number) && number != 0 &&
                number <= UINT32_MAX)
                version = static_cast<uint32_t>(number);
            continue;
        }
        auto* menu = new MenuStruct;
        menu->name = child->GetAttribute(wxS("Name"));
        menu->id = menu->name;
        menu->type = child->GetName();
        menu->user = child->GetAttribute(wxS("User")) == wxS("true");
        if (child->GetChildren())
            ReadXmlEntries(child, menu, 1);
        menus->push_back(menu);
    }
    return true;
}

void MenubarCfgXMLFile::SetMenus(const MenuList& source)
{
    ReplaceTree(menus, source);
    Save();
}

// Writing the XML form comes with the menu customisation; until then a
// definition handed over stays in memory only.
void MenubarCfgXMLFile::Save() {}
void MenubarCfgXMLFile::WriteMenuItems(const MenuList&, wxXmlNode*) {}

MenubarCfgTXTFile::~MenubarCfgTXTFile() { DropTree(menus); }

void MenubarCfgTXTFile::SetMenus(const MenuList& source) { ReplaceTree(menus, source); }

namespace {

wxString LastToken(const wxString& line) { return line.AfterLast(' '); }

wxString StripQuotes(wxString text)
{
    while (text.StartsWith(wxS("\"")))
        text.erase(0, 1);
    while (text.EndsWith(wxS("\"")))
        text.RemoveLast();
    return text;
}

enum class TextKind { None, Item, Separator, Menu };

// Reads one block of the text form into parent from line `next` on; `next`
// ends past the last line read.
void ReadTextBlock(const wxTextFile& file, size_t& next, MenuStruct* parent, int depth)
{
    TextKind kind = TextKind::None;
    while (next < file.GetLineCount()) {
        wxString line = file.GetLine(next++);
        line.Trim(true).Trim(false);
        if (line == wxS("}"))
            return;
        const wxString token = line.BeforeFirst(' ');
        if (token == wxS("M") || token == wxS("LM"))
            kind = TextKind::Item;
        else if (token == wxS("S"))
            kind = TextKind::Separator;
        else if (token == wxS("P"))
            kind = TextKind::Menu;
        const wxString label = line.Find(' ') == wxNOT_FOUND ? wxString() : line.AfterFirst(' ').BeforeFirst(',');
        if (kind == TextKind::Item || kind == TextKind::Separator) {
            auto* node = new MenuStruct;
            node->type = kind == TextKind::Item ? wxS("Item") : wxS("Sep");
            node->style = kind == TextKind::Item ? 'I' : 'S';
            wxString id = line.Find(',') == wxNOT_FOUND ? line : line.AfterLast(',');
            node->id = id.Trim(false);
            node->name = StripQuotes(label).BeforeFirst('\\');
            if (kind == TextKind::Separator)
                MakeSeparator(node);
            parent->Children().push_back(node);
        } else if (kind == TextKind::Menu) {
            auto* node = new MenuStruct;
            node->name = StripQuotes(label);
            node->type = wxS("Menu");
            if (depth < kMaxMenuDepth)
                ReadTextBlock(file, next, node, depth + 1);
            parent->Children().push_back(node);
        }
        if (token == wxS("LM"))
            return;
    }
}

}  // namespace

bool MenubarCfgTXTFile::Load()
{
    if (!FileFitsMenuLimit(path))
        return false;
    wxTextFile file;
    {
        wxLogNull quiet;
        if (!file.Open(path, wxConvAuto()))
            return false;
    }
    if (file.GetLineCount() == 0 || file.GetFirstLine().Find(wxS("P \"")) == wxNOT_FOUND)
        return false;
    DropTree(menus);
    menus = new MenuList;
    size_t next = 0;
    while (next < file.GetLineCount()) {
        wxString line = file.GetLine(next++);
        line.Trim(true).Trim(false);
        if (line.empty())
            break;
        auto* menu = new MenuStruct;
        const wxString head = line.Find(' ') == wxNOT_FOUND ? line : line.BeforeLast(' ');
        menu->name = StripQuotes(LastToken(head));
        menu->id = menu->name;
        menu->type = wxS("Menu");
        menu->user = LastToken(line).Trim(true).Upper() == wxS("USER");
        ReadTextBlock(file, next, menu, 1);
        menus->push_back(menu);
    }
    return true;
}

MenubarCfgFile* CreateMenubarCfgFile(const wxString& path, bool forWriting)
{
    if (forWriting)
        return new MenubarCfgXMLFile(path);
    wxXmlDocument probe;
    if (LoadXmlQuietly(path, probe)) {
        auto* file = new MenubarCfgXMLFile(path);
        file->Load();
        return file;
    }
    auto* file = new MenubarCfgTXTFile(path);
    if (file->Load())
        return file;
    delete file;
    return nullptr;
}
