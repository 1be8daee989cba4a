// The output window: a notebook whose first two pages are output lists.
// Tools, searches, scripts and workers write lines into the active list; a
// line made from a linked record opens that file at that line.
#pragma once

#include <wx/aui/auibook.h>
#include <wx/listctrl.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRLThemes/qrlAuiNotebook.h"

struct OUTWINSTRUCT;
class zvMain;

// One output list: a report list without header or border. It is virtual:
// the lines live here in one UTF-8 buffer and the control only asks for the
// rows it draws, so a million result lines cost no window items.
class zvListBox : public wxListCtrl {
public:
    zvListBox(wxWindow* parent, wxWindowID id, zvMain* owner, int colourSet = 1);
    ~zvListBox() override;

    zvMain* GetOwnerFrame() const { return m_owner; }
    int GetColourSet() const { return m_colourSet; }

    // Splits the text at CR and LF, drops empty pieces and adds each piece
    // as a last line; with "ActiveOut" on each piece is cut to 256
    // characters and characters above U+2492 become "?". The record is
    // kept (shared by every line of the text) when it is linked, otherwise
    // freed here. Returns the index of the last line added, -1 for none.
    long AppendText(const wxString& text, OUTWINSTRUCT* record);
    // Removes every line and the records they kept.
    void ClearLines();

    size_t GetLineCount() const { return m_offsets.size(); }
    wxString GetLineText(size_t index) const;
    // The record a line refers to, or null.
    const OUTWINSTRUCT* GetLineRecord(size_t index) const;
    // Selected lines in list order.
    std::vector<size_t> GetSelectedLines() const;
    // The first selected line after `after` (-1: from the top), -1 for none.
    long NextSelected(long after) const { return GetNextItem(after, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }
    // Opens the file of the line's record at its line; false when the line
    // has no record or nothing could be opened.
    bool ActivateLine(size_t index);

    // The piece as "ActiveOut" shows it (exposed for the settings check).
    static wxString ShapeLine(const wxString& piece, bool activeOut);

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    void OnItemActivated(wxListEvent& event);
    void OnItemRightClick(wxListEvent& event);
    void AddLine(const wxString& text, int32_t record);

    zvMain* m_owner;
    int m_colourSet;
    // Lines: text bytes in one buffer, where each line starts, and the
    // index of its record in m_records (-1 for none).
    std::string m_text;
    std::vector<uint64_t> m_offsets;
    std::vector<int32_t> m_lineRecords;
    std::vector<std::unique_ptr<OUTWINSTRUCT>> m_records;
};

// The "Output Window" pane: pages "1" and "2" are output lists (ids 20005
// and 20006); the frame may add pages of its own after them.
class zvOutputNotebook : public qrlThemes::qrlAuiNotebook {
public:
    zvOutputNotebook();
    // The lists report to the main frame the parent belongs to.
    zvOutputNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);

    static const int kFirstListId = 20005;
    static const int kSecondListId = 20006;

    // The output list that takes lines: the selected page when it is page 1
    // or 2, else the one of them selected last (page 1 at first).
    zvListBox* GetActiveList() const;
    long AppendText(const wxString& text, OUTWINSTRUCT* record);
    bool Clear();
    size_t GetLineCount() const;
    wxString GetLineText(size_t index) const;
    wxString GetSelectedLineText() const;

    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetForegroundColour(const wxColour& colour) override;

    // The remembered output page, shared by every notebook of the program.
    static int GetRememberedPage();
    static void SetRememberedPage(int page);

private:
    zvListBox* ListAt(size_t page) const;

    wxDECLARE_DYNAMIC_CLASS(zvOutputNotebook);
    wxDECLARE_EVENT_TABLE();
};
