/*
 * Runs a tab strip from its editor-set entries. Awake binds the callbacks and routes button clicks
 * to OnTabSelected, and Init sends the starting tab through the same method. That method updates
 * the buttons, then the views and the stored index, and calls the entry's callback last.
 */
#include "gui/DialogTabsManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

#include <stdexcept>

namespace Vellum::Gui {

using Controllers::Elements::DialogTab;

void DialogTabsManager::Describe(Engine::TypeBuilder<DialogTabsManager>& t) {
    t.Field("_tabCallbacks", &DialogTabsManager::_tabCallbacks);
}

void DialogTabsManager::Awake() {
    for (TabCallbackEntry& entry : _tabCallbacks) {
        // A failed binding is caught per entry, so the remaining entries are still bound and this
        // entry's button is still wired.
        try {
            entry._callback.Bind();
        } catch (const std::logic_error& error) {
            Engine::Debug::LogError(std::string("[DialogTabsManager] ") + error.what());
        }
        DialogTab* tab = entry.Tab.Get();
        if (!tab || !tab->Button()) continue;
        Engine::Ref<Engine::GameObject> tabObject(&tab->GetGameObject());
        _buttonBindings.Add(tab->Button()->OnClick().Subscribe([this, tabObject] {
            if (Engine::GameObject* object = tabObject.Get()) OnTabSelected(object);
        }));
    }
}

void DialogTabsManager::OnDestroy() {
    _buttonBindings.Clear();
}

std::vector<DialogTab*> DialogTabsManager::Tabs() const {
    std::vector<DialogTab*> tabs;
    tabs.reserve(_tabCallbacks.size());
    // Entries without a tab stay in the list as null, which keeps the positions equal to the tab
    // indexes.
    for (const TabCallbackEntry& entry : _tabCallbacks)
        tabs.push_back(entry.Tab.Get());
    return tabs;
}

void DialogTabsManager::Init(int tabIndx) {
    // Clearing the index first makes the starting tab's callback run even when that tab was
    // already selected. It also stays -1 when the range check throws.
    _selectedTabIndx = -1;
    if (_tabCallbacks.empty()) return;
    if (tabIndx < 0 || tabIndx >= static_cast<int>(_tabCallbacks.size()))
        throw std::invalid_argument("tabIndx");
    DialogTab* tab = _tabCallbacks[static_cast<std::size_t>(tabIndx)].Tab.Get();
    if (!tab) return;
    OnTabSelected(&tab->GetGameObject());
}

void DialogTabsManager::OnTabSelected(const Engine::Object* selectedTabObj) {
    const auto* selected = dynamic_cast<const Engine::GameObject*>(selectedTabObj);
    int index = -1;
    for (std::size_t i = 0; i < _tabCallbacks.size(); ++i) {
        DialogTab* tab = _tabCallbacks[i].Tab.Get();
        if (!tab) continue;
        const bool isSelected = selected && &tab->GetGameObject() == selected;
        if (isSelected) index = static_cast<int>(i);
        // The selected tab's button is switched off so it cannot be pressed again. This happens
        // before the unchanged-index return, so selecting the same tab again still picks up a
        // changed TabEnabled.
        if (Engine::Button* button = tab->Button()) button->SetInteractable(!isSelected && tab->TabEnabled());
    }
    if (index == _selectedTabIndx) return;
    // With no game object given, the views keep their looks although the index becomes -1.
    if (selected)
        for (TabCallbackEntry& entry : _tabCallbacks)
            if (DialogTab* tab = entry.Tab.Get()) tab->SetSelected(&tab->GetGameObject() == selected);
    // Stored before the callback runs, so the callback sees the new SelectedTab, and selecting the
    // same tab from inside it returns early.
    _selectedTabIndx = index;
    if (index < 0) return;
    const auto& callback = _tabCallbacks[static_cast<std::size_t>(index)].Callback();
    if (callback) callback();
}

} // namespace Vellum::Gui
