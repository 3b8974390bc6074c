#pragma once

#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "gui/TabCallbackEntry.h"

#include <vector>

namespace Engine {
class Object;
template <class T>
class TypeBuilder;
} // namespace Engine

namespace Vellum::Gui {

// A tab strip for dialogs: keeps exactly one tab selected (none before Init), lets disabled
// tabs be neither pressed nor selected by their buttons, and calls the entry's bound method
// when its tab becomes selected.
//
// On creation every entry's method is bound; an entry whose method does not exist logs an
// error naming it and is left without a callback. Each tab's button is wired to
// OnTabSelected with the tab's object, so authored data does not need to pass objects.
class DialogTabsManager : public Engine::Component {
public:
    DialogTabsManager() = default;

    // Selects the tab at `tabIndx` as the starting tab; nothing when that entry has no tab.
    // Throws std::invalid_argument("tabIndx") outside the list.
    void Init(int tabIndx);
    // Selects the tab whose scene object is `selectedTabObj` (anything else counts as none).
    void OnTabSelected(const Engine::Object* selectedTabObj);

    int SelectedTab() const { return _selectedTabIndx; }
    std::vector<Controllers::Elements::DialogTab*> Tabs() const;
    const std::vector<TabCallbackEntry>& Entries() const { return _tabCallbacks; }

    void Awake() override;
    void OnDestroy() override;

    static void Describe(Engine::TypeBuilder<DialogTabsManager>& t);

    // Editor-set.
    std::vector<TabCallbackEntry> _tabCallbacks;

private:
    int _selectedTabIndx = -1;
    Engine::SubscriptionBag _buttonBindings;
};

} // namespace Vellum::Gui
