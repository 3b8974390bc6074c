/*
 * Keeps one list per class and hands each info its position there as a node, by which it is
 * removed later. The list changes before the matching signal is executed, so handlers see the new
 * state.
 */
#include "common/Infos.h"

#include "common/BaseInfo.h"

namespace Quillon::Common {

namespace {
std::string TypeText(std::type_index type) {
    return Engine::Detail::DemangledName(type.name());
}
} // namespace

InfoLinkedList& Infos::GetInfosOfType(std::type_index infoType) {
    auto& slot = _infos[infoType];
    if (!slot) slot = std::make_unique<InfoLinkedList>();
    return *slot;
}

void Infos::AddInfo(std::type_index type, BaseInfoCore<>* newInfo, InfoNode& node) {
    InfoLinkedList& list = GetInfosOfType(type);
    node = list.insert(list.end(), newInfo);
    NewInfoAdded.Execute(InfoData{type, newInfo});
    if (_logDebug) Engine::Debug::Log("[Infos]:\tAdded info of type #" + TypeText(type) + "#");
}

void Infos::RemoveInfo(std::type_index type, BaseInfoCore<>* info, InfoNode& node) {
    auto it = _infos.find(type);
    if (it == _infos.end() || !node) return;
    InfoLinkedList& list = *it->second;
    // The node must still be this info's entry in this list.
    bool present = false;
    for (auto i = list.begin(); i != list.end(); ++i)
        if (i == *node) {
            present = *i == info;
            break;
        }
    // A node that doesn't match is only cleared: the list stays as it is and no signal is sent.
    if (!present) {
        node.reset();
        return;
    }
    list.erase(*node);
    // Cleared before the signal, so a handler that removes the same node again returns at the
    // check above.
    node.reset();
    InfoRemoved.Execute(InfoData{type, info});
    if (_logDebug) Engine::Debug::Log("[Infos]:\tRemoved info of type #" + TypeText(type) + "#");
}

} // namespace Quillon::Common
