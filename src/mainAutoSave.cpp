// The main frame's autosave timer and what it saves.
#include "main.h"

#include <wx/docview.h>

#include "Generated/SettingValues.h"
#include "Generated/zvConfig.h"
#include "zvDoc.h"

void zvMain::OnAutoSaveTimer(wxTimerEvent& /*event*/)
{
    m_autosaveTimer.Stop();
    zvConfig* config = zvConfig::Get();
    if (config && config->m_EnableAutoSave)
        AutoSaveDocuments();
    // The period is clamped: a setting of 0 or below must not make the
    // timer fire on every pass of the event loop.
    if (!m_isClosing)
        m_autosaveTimer.Start(AutoSavePeriodMs(config ? config->m_AutoSaveTime : 10), wxTIMER_CONTINUOUS);
}

void zvMain::AutoSaveDocuments()
{
    zvConfig* config = zvConfig::Get();
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!config || !manager)
        return;
    bool saveRemote = false;
    SettingTextToBool(saveRemote, config->ReadValue("Settings", "AutoSaveRemoteFiles", "false", false));
    // Copied: a save may change the manager's list (a Save As of a new
    // document, a question's event loop).
    std::vector<zvDocument*> docs;
    for (wxObject* object : manager->GetDocuments())
        if (zvDocument* doc = dynamic_cast<zvDocument*>(object))
            docs.push_back(doc);
    for (zvDocument* doc : docs) {
        bool open = false;
        for (wxObject* object : manager->GetDocuments())
            open = open || object == doc;
        if (!open || !doc->IsModified())
            continue;
        const bool neverSaved = doc->IsNewDocument() || doc->GetFilename().empty() || !doc->GetDocumentSaved();
        if (neverSaved && !config->m_AutoSaveNewFiles)
            continue;
        if (doc->IsRemote() && !saveRemote)
            continue;
        // A save of another kind is under way (or waits for its backup).
        if (doc->GetSaveKind() != ZV_SAVE_NONE)
            continue;
        doc->SetSaveKind(ZV_SAVE_AUTO);
        doc->Save();
        // A save that stopped before writing leaves the kind set, which would
        // keep every later autosave of this document away.
        if (doc->GetSaveKind() == ZV_SAVE_AUTO)
            doc->SetSaveKind(ZV_SAVE_NONE);
    }
}
