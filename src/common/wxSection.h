// In-memory model of an INI file: ordered maps with case-insensitive keys,
// and the sections whose entries they hold.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include "common/zvList.h"

namespace qrl_util {

// Folded form of a key for case-insensitive matching (the C library's
// lower case of each character).
std::wstring IniFoldKey(const wxString& key);
std::wstring IniFoldKey(const wchar_t* key);
size_t IniHashKey(const wxString& key);
bool IniKeysEqual(const wxString& a, const wxString& b);

// White space of the INI grammar: a fixed set, whatever the process locale.
bool IniIsSpace(wchar_t c);

} // namespace qrl_util

// The decimal number at the start of a text (after white space, optional
// sign); 0 when there is none or no text. Out-of-range numbers stop at the
// limits.
long long ParseInt64(const wchar_t* text);

// An association list with text keys, in the order of addition. Lookups
// match keys ignoring letter case and find the first entry; an index beside
// the list keeps them from walking it.
template <class V, class A>
class wxIniMap : public wxObject {
public:
    struct IMA {
        wxString key;
        V value{};
        // The line a file held for this entry, when it differs from the
        // entry's own form; written back unchanged as long as the entry
        // keeps the value read from it.
        wxString line;
        bool hasLine = false;
        // A later line of a repeated key: kept only to be written back.
        bool shadow = false;
    };
    typedef zvList<IMA, IMA&> List;
    typedef typename List::Node Node;

    wxIniMap() : list_(10) {}
    ~wxIniMap() override = default;

    Node* Find(const wxString& key) const
    {
        auto range = index_.equal_range(qrl_util::IniHashKey(key));
        for (auto it = range.first; it != range.second; ++it)
            if (qrl_util::IniKeysEqual(it->second->GetData().key, key))
                return it->second;
        return nullptr;
    }

    bool Lookup(const wxString& key, V& out) const
    {
        Node* n = Find(key);
        if (!n)
            return false;
        out = n->GetData().value;
        return true;
    }

    V& operator[](const wxString& key)
    {
        Node* n = Find(key);
        if (!n)
            n = Add(key, V{});
        return n->GetData().value;
    }

    // Appends an entry; it is found by its key unless an earlier one is.
    Node* Add(const wxString& key, A value, bool shadow = false)
    {
        // Filled in place: an empty entry copies without allocating.
        Node* n = list_.Append(list_.Spare());
        IMA& item = n->GetData();
        item.key = key;
        zv_detail::AssignElement(item.value, value);
        item.shadow = shadow;
        if (shadow) {
            shadows_[qrl_util::IniFoldKey(key)].push_back(n);
            ++shadowCount_;
        } else if (Find(key)) {
            ++unindexed_;
        } else {
            index_.emplace(qrl_util::IniHashKey(key), n);
        }
        return n;
    }

    bool RemoveKey(const wxString& key)
    {
        Node* n = Find(key);
        if (!n)
            return false;
        RemoveNode(n);
        return true;
    }

    // Removes an entry found through Find (not a shadow), with the later
    // lines of the same key.
    void RemoveNode(Node* n)
    {
        DropShadows(n->GetData().key);
        Unindex(n);
        list_.RemoveAt(n);
        if (unindexed_ > 0)
            Reindex();
    }

    // Gives an entry a new key text in place.
    void RenameNode(Node* n, const wxString& newKey)
    {
        if (qrl_util::IniKeysEqual(n->GetData().key, newKey)) {
            n->GetData().key = newKey;
            return;
        }
        DropShadows(n->GetData().key);
        Unindex(n);
        n->GetData().key = newKey;
        if (unindexed_ > 0 || Find(newKey))
            Reindex();  // entries share a key: the earliest one answers
        else
            index_.emplace(qrl_util::IniHashKey(newKey), n);
    }

    // Drops the later lines of a repeated key, so that a changed value is the
    // only one the file holds.
    void DropShadows(const wxString& key)
    {
        if (shadowCount_ > 0)
            DropShadows(qrl_util::IniFoldKey(key));
    }

    void RemoveAll()
    {
        list_.Clear();
        index_.clear();
        shadows_.clear();
        shadowCount_ = 0;
        unindexed_ = 0;
    }

    // Rebuilds the index from the list: the first entry of each key answers.
    void Reindex()
    {
        index_.clear();
        shadows_.clear();
        shadowCount_ = 0;
        unindexed_ = 0;
        for (Node* n = list_.GetFirst(); n; n = n->GetNext()) {
            const wxString& key = n->GetData().key;
            if (n->GetData().shadow) {
                shadows_[qrl_util::IniFoldKey(key)].push_back(n);
                ++shadowCount_;
            } else if (Find(key)) {
                ++unindexed_;
            } else {
                index_.emplace(qrl_util::IniHashKey(key), n);
            }
        }
    }

    int GetCount() const { return list_.GetCount(); }
    int GetShadowCount() const { return shadowCount_; }
    Node* GetFirst() const { return list_.GetFirst(); }
    List& GetList() { return list_; }

private:
    void Unindex(Node* n)
    {
        auto range = index_.equal_range(qrl_util::IniHashKey(n->GetData().key));
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == n) {
                index_.erase(it);
                return;
            }
        --unindexed_;
    }

    void DropShadows(const std::wstring& folded)
    {
        if (shadowCount_ == 0)
            return;
        auto it = shadows_.find(folded);
        if (it == shadows_.end())
            return;
        std::vector<Node*> nodes;
        nodes.swap(it->second);
        shadows_.erase(it);
        shadowCount_ -= static_cast<int>(nodes.size());
        for (Node* s : nodes)
            list_.RemoveAt(s);
    }

    List list_;
    // Hash of the folded key -> the first entry with that key.
    std::unordered_multimap<size_t, Node*> index_;
    std::unordered_map<std::wstring, std::vector<Node*>> shadows_;
    int shadowCount_ = 0;
    int unindexed_ = 0;  // entries whose key an earlier entry also has
};

class wxSection;
typedef wxIniMap<wxString, wchar_t const*> wxIniEntryMap;
typedef wxIniMap<wxSection*, wxSection*> wxIniSectionMap;

// One section: its entries in file order and the flag that tells a save to
// write it. Entries whose key begins with U+0001 hold a comment (or another
// line kept only to be written back); their value is the whole line.
class wxSection {
public:
    typedef wxIniEntryMap::Node* Iterator;
    // Called for each entry; sets *remove to drop it; answers whether to go on.
    typedef bool (*ForEachFn)(const wchar_t* key, const wchar_t* value, void* data, bool* remove);

    wxSection() = default;
    wxSection(const wxSection&) = delete;
    wxSection& operator=(const wxSection&) = delete;

    static bool IsCommentKey(const wxString& key) { return !key.empty() && key[0] == wxUniChar(1); }

    Iterator GetFirst() const { return entries_.GetFirst(); }
    bool GetNext(Iterator& it, const wchar_t** key, const wchar_t** value) const;
    int GetCount() const { return entries_.GetCount() - entries_.GetShadowCount(); }

    bool IsDirty() const { return changed_; }
    void SetDirty() { changed_ = true; }
    void ClearDirty() { changed_ = false; }

    wxString Format(wchar_t separator) const;
    // The same text as file lines, one per entry.
    void FormatLines(std::vector<wxString>& out) const;

    void Set(const wchar_t* key, const wchar_t* value);
    bool SetString(const wchar_t* key, const wchar_t* value);
    bool SetBool(const wchar_t* key, bool value);
    bool SetInt64(const wchar_t* key, long long value);
    bool SetStruct(const wchar_t* key, const unsigned char* bytes, size_t n);

    wxString GetString(const wchar_t* key, const wchar_t* def) const;
    bool GetBool(const wchar_t* key, bool def) const;
    long long GetInt64(const wchar_t* key, long long def) const;
    bool GetStruct(const wchar_t* key, unsigned char* buffer, size_t n) const;

    bool HasKey(const wchar_t* key) const;
    bool RenameKey(const wchar_t* key, const wchar_t* newKey);
    bool Remove(const wchar_t* key);
    void RemoveAll();
    bool ForEach(ForEachFn callback, void* data);
    int Renumber(int start, const wchar_t* format);
    int AddKeysTo(wxArrayString& out) const;
    int AddValuesTo(wxArrayString& out) const;

    // An entry read from a file line: a repeated key gives the first entry
    // the later value and keeps the later line to be written back.
    void SetFromLine(const wxString& key, const wxString& value, const wxString& line);
    // Whether anything but blank lines is left to write.
    bool HasContent() const;

private:
    static Iterator SkipShadows(Iterator it)
    {
        while (it && it->GetData().shadow)
            it = it->GetNext();
        return it;
    }

    bool changed_ = false;
    wxIniEntryMap entries_;
};
