#pragma once

#include "common/Singleton.h"
#include "engine/reactive/Signal.h"

#include <list>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

namespace Quillon::Common {

template <class T = void>
class BaseInfoCore;

// The live infos of one class, oldest first.
using InfoLinkedList = std::list<BaseInfoCore<>*>;
using InfoNode = std::optional<InfoLinkedList::iterator>;

struct InfoData {
    std::type_index Type;
    BaseInfoCore<>* Info;
};

// A typed view of a live registry list: sees later additions and removals.
template <class T>
class InfoList {
public:
    explicit InfoList(InfoLinkedList& list) : _list(&list) {}
    struct Iterator {
        InfoLinkedList::iterator it;
        T* operator*() const { return static_cast<T*>(*it); }
        Iterator& operator++() {
            ++it;
            return *this;
        }
        bool operator==(const Iterator& other) const { return it == other.it; }
    };
    Iterator begin() const { return {_list->begin()}; }
    Iterator end() const { return {_list->end()}; }
    std::size_t size() const { return _list->size(); }
    bool empty() const { return _list->empty(); }
    T* front() const { return static_cast<T*>(_list->front()); }
    InfoLinkedList& Raw() const { return *_list; }

private:
    InfoLinkedList* _list;
};

// The registry of live infos by class. Lists are made on first need and never removed, so a
// list obtained once stays the live store of its class.
class Infos : public Singleton<Infos> {
public:
    Engine::Signal<InfoData> NewInfoAdded;
    Engine::Signal<InfoData> InfoRemoved;

    template <class T>
    void AddInfo(T* newInfo, InfoNode& node) {
        AddInfo(std::type_index(typeid(T)), newInfo, node);
    }
    template <class T>
    void RemoveInfo(T* info, InfoNode& node) {
        RemoveInfo(std::type_index(typeid(T)), info, node);
    }
    void AddInfo(std::type_index type, BaseInfoCore<>* newInfo, InfoNode& node);
    void RemoveInfo(std::type_index type, BaseInfoCore<>* info, InfoNode& node);

    InfoLinkedList& GetInfosOfType(std::type_index infoType);
    template <class T>
    InfoList<T> GetInfosOfType() {
        return InfoList<T>(GetInfosOfType(std::type_index(typeid(T))));
    }

private:
    std::unordered_map<std::type_index, std::unique_ptr<InfoLinkedList>> _infos;
    bool _logDebug = false;
};

} // namespace Quillon::Common
