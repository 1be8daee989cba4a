// The program's own reader and writer of INI-style text files (projects, the
// tag list, Git configuration). Reads are answered from memory; a save merges
// the changed sections into the lines the file holds at that moment, so
// every line the program did not change is written back byte for byte.
#pragma once

#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

#include <sys/stat.h>

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/textbuf.h>

#include "common/wxSection.h"
#include "common/zvList.h"

// A line buffer held in memory only: lines are added to it directly.
class wxMemoryText : public wxTextBuffer {
public:
    wxMemoryText() = default;
    ~wxMemoryText() override;

protected:
    bool OnExists() const override { return false; }
    bool OnOpen(const wxString&, wxTextBufferOpenMode) override { return true; }
    bool OnClose() override { return true; }
    bool OnRead(const wxMBConv&) override { return true; }
    bool OnWrite(wxTextFileType, const wxMBConv&) override { return true; }
};

class wxIniFile {
public:
    explicit wxIniFile(const wchar_t* path = nullptr, int mode = 1);
    ~wxIniFile();
    wxIniFile(const wxIniFile&) = delete;
    wxIniFile& operator=(const wxIniFile&) = delete;

    // Life cycle and the file.
    // mode 0: never written back; 1: written back when the file exists;
    // 3: also created empty when missing.
    bool Load(const wchar_t* path, int mode);
    bool Reload() { return Load(nullptr, 1); }
    bool LoadFromText(const wchar_t* text, size_t length);
    bool SetFileName(const wchar_t* path, bool load);
    // Merges the changes into the file; false when changes were due and the
    // file could not be read or written (the old file is then left whole).
    bool Save(bool clearAfter, bool force);
    bool SaveChanges(bool force) { return Save(false, force); }
    bool Flush();
    void Close();
    wxString ReadFromFile(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* def);
    bool Remove();
    bool IsSameFile(const wchar_t* path) const;
    wxString GetFileName() const { return fileName_; }
    void Clear(bool destroySections);

    // Sections.
    int GetSectionCount() const { return sections_.GetCount(); }
    bool SectionExists(const wchar_t* name) const { return FindSection(name) != nullptr; }
    wxSection* FindSection(const wchar_t* name) const;
    wxSection* GetOrCreateSection(const wchar_t* name);
    bool DeleteSection(const wchar_t* name);
    bool RenameSection(const wchar_t* oldName, const wchar_t* newName);
    int GetSectionNames(zvArray<wxString, wxString const&>& out) const;
    int CollectSections(zvArray<wxSection*, wxSection*>& out, const wchar_t* prefix,
                        const zvArray<wxString, wxString const&>* exclude = nullptr) const;
    wxString FindSectionName(const wxSection* section) const;
    bool SectionsEqual(const wchar_t* nameA, const wchar_t* nameB) const;
    bool GetSectionText(const wchar_t* name, wxString& out, wchar_t separator) const;
    void SetSectionText(const wchar_t* name, const wchar_t* text, wchar_t separator);

    // Entries.
    wxString ReadString(const wchar_t* section, const wchar_t* key, const wchar_t* def) const;
    long long ReadInt64(const wchar_t* section, const wchar_t* key, long long def) const;
    bool ReadBool(const wchar_t* section, const wchar_t* key, bool def) const;
    bool ReadStruct(const wchar_t* section, const wchar_t* key, unsigned char* buffer, size_t length) const;
    size_t ReadStringToBuffer(const wchar_t* section, const wchar_t* key, const wchar_t* def,
                              wchar_t* buffer, size_t size) const;
    wxString ReadFromFirstSection(const wchar_t* sections, const wchar_t* key, const wchar_t* def) const;
    int ReadSection(const wchar_t* section, wxArrayString& out) const;
    int ReadSectionKeys(const wchar_t* section, wxArrayString& out) const;
    bool KeyExists(const wchar_t* section, const wchar_t* key) const;
    int GetKeyCount(const wchar_t* section) const;
    wxSection* GetFirstKey(const wchar_t* section, wxSection::Iterator& it) const;
    bool ForEachKey(const wchar_t* section, wxSection::ForEachFn callback, void* data);
    int RenumberKeys(const wchar_t* section, int start, const wchar_t* format);
    bool RenameKey(const wchar_t* section, const wchar_t* key, const wchar_t* newKey);
    bool DeleteKey(const wchar_t* section, const wchar_t* key);
    bool WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    bool WriteBool(const wchar_t* section, const wchar_t* key, bool value);
    bool WriteInt64(const wchar_t* section, const wchar_t* key, long long value);
    bool WriteStruct(const wchar_t* section, const wchar_t* key, const unsigned char* bytes, size_t length);

private:
    void ParseLines(const wxTextBuffer& lines);
    template <class Lines>
    void ParseAll(const Lines& lines);  // over any buffer of lines
    void ParseLine(wxSection* section, const wxString& text, const wxString& whole);
    static bool IsHeaderLine(const wxString& line);
    static bool IsBlankLine(const wxString* line);
    static const wchar_t* NullIfEmpty(const wxString& text) { return text.empty() ? nullptr : text.wc_str(); }
    wxString NextCommentKey();
    void AddDeletedName(const wxString& name);
    bool StatFile();
    bool ReadCurrentFile();
    bool HoldsCredentials() const;

    unsigned commentCounter_ = 0;
    wxIniSectionMap sections_;
    zvList<wxString, wchar_t const*> deleted_;
    std::unordered_set<std::wstring> deletedSet_;
    int mode_ = 1;
    wxString fileName_;
    struct stat status_ {};
    time_t loadedTime_ = 0;
    // The last read of the file failed: nothing is written to it until a
    // read succeeds, so content that could not be read is never replaced.
    bool readFailed_ = false;
};
