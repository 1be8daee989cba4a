// The language table's snapshots: who reads which table, and the swap that
// publishes a reloaded one.
#include "zvLangSyntax.h"

#include "Generated/zvConfig.h"
#include "templates/TemplateManager.h"

#include <atomic>

namespace {

std::shared_ptr<LanguageTable>& Current()
{
    static std::shared_ptr<LanguageTable> table = std::make_shared<LanguageTable>();
    return table;
}

std::shared_ptr<LanguageTable> LoadCurrent() { return std::atomic_load(&Current()); }

thread_local const LanguageTable* t_pinned = nullptr;
thread_local std::shared_ptr<LanguageTable> t_building;

}  // namespace

LanguageTable::LanguageTable()
{
    for (int k = 0; k < kLanguageKindCount; ++k) {
        kindLanguage[k] = -1;
        hostsEmbeddedLanguages[k] = 0;
    }
}

zvLangSyntax::TablePin::TablePin() : m_table(LoadCurrent()), m_previous(t_pinned) { t_pinned = m_table.get(); }

zvLangSyntax::TablePin::~TablePin() { t_pinned = m_previous; }

const LanguageTable& zvLangSyntax::Table()
{
    // A load on this thread reads what it builds, even under a pin.
    if (t_building)
        return *t_building;
    if (t_pinned)
        return *t_pinned;
    // The GUI thread is the only one that publishes, so the table it reads
    // here stays alive until its own next publish.
    return *LoadCurrent();
}

LanguageTable& zvLangSyntax::WritableTable()
{
    if (t_building)
        return *t_building;
    return *LoadCurrent();
}

std::shared_ptr<const LanguageTable> zvLangSyntax::Snapshot() { return LoadCurrent(); }

int32_t zvLangSyntax::KindAt(const LanguageTable& table, uint32_t index)
{
    if (index >= table.languageKinds.size())
        return 0;
    return __atomic_load_n(&table.languageKinds[index], __ATOMIC_RELAXED);
}

void zvLangSyntax::SetKindAt(LanguageTable& table, uint32_t index, int32_t kind)
{
    if (index < table.languageKinds.size())
        __atomic_store_n(&table.languageKinds[index], kind, __ATOMIC_RELAXED);
}

void zvLangSyntax::BeginTableBuild() { t_building = std::make_shared<LanguageTable>(); }

void zvLangSyntax::PublishTableBuild()
{
    if (!t_building)
        return;
    std::atomic_store(&Current(), std::move(t_building));
    t_building.reset();
}

void zvLangSyntax::ClearLanguages()
{
    if (t_building) {
        t_building = std::make_shared<LanguageTable>();
        return;
    }
    std::atomic_store(&Current(), std::make_shared<LanguageTable>());
}

// ---- lookups by index and name -------------------------------------------------

namespace {

// Read by the record reset of every language the parser opens.
std::atomic<bool> s_disableMultiLineStrings{false};

}  // namespace

const LanguageDefinition* zvLangSyntax::LanguageAt(int32_t language)
{
    const LanguageTable& table = Table();
    if (language < 0 || static_cast<uint32_t>(language) >= table.languageCount ||
        static_cast<size_t>(language) >= table.languages.size())
        return nullptr;
    return &table.languages[static_cast<size_t>(language)];
}


void zvLangSyntax::ReadSettings()
{
    if (zvConfig* config = zvConfig::Get())
        s_disableMultiLineStrings = config->m_DisableMLString;
}

void zvLangSyntax::Init() { ReadSettings(); }

bool zvLangSyntax::GetDisableMultiLineStrings() { return s_disableMultiLineStrings; }

bool zvLangSyntax::IsValidLanguage(int32_t language) { return LanguageAt(language) != nullptr; }

int32_t zvLangSyntax::FindLanguage(const wxString& name)
{
    if (name.empty())
        return -1;
    const LanguageTable& table = Table();
    for (uint32_t i = 0; i < table.languageCount && i < table.languages.size(); ++i)
        if (table.languages[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

wxString zvLangSyntax::GetLanguageName(int32_t language)
{
    const LanguageDefinition* def = LanguageAt(language);
    return def ? def->name : wxString();
}

wxString zvLangSyntax::GetWordfilePath(int32_t language)
{
    const LanguageDefinition* def = LanguageAt(language);
    return def ? def->wordfilePath : wxString();
}

const std::deque<LanguageDefinition>& zvLangSyntax::GetLanguageTable() { return Table().languages; }

wxString zvLangSyntax::GetTemplateFileName(const LanguageDefinition& language)
{
    const wxString& path = language.wordfilePath;
    const size_t slash = path.find_last_of("\\/");
    const wxString name = slash == wxString::npos ? path : path.substr(slash + 1);
    return TemplateManager::TemplateFileName(name);
}

TemplateGroup* zvLangSyntax::FindLanguageTemplates(TemplateManager* manager, int32_t language)
{
    const LanguageDefinition* def = LanguageAt(language);
    if (!def || !manager)
        return nullptr;
    const wxString name = GetTemplateFileName(*def);
    if (name.empty())
        return nullptr;
    const auto& groups = manager->GetGroupMap();
    const auto it = groups.find(name);
    return it == groups.end() ? nullptr : it->second;
}
