#include "battle/NotificationCenter.h"

#include <algorithm>

#include "battle/Battle.h"

namespace hex {

NotificationCenter& NotificationCenter::Instance() { return Battle::Current().Bus(); }

void NotificationCenter::AddSubscriber(INotificationSubscriber* s) {
    for (const std::string& name : s->AttentionList()) {
        auto& list = _subscribers[name];
        if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
    }
}

void NotificationCenter::RemoveSubscriber(INotificationSubscriber* s) {
    for (const std::string& name : s->AttentionList()) {
        auto it = _subscribers.find(name);
        if (it == _subscribers.end()) continue;
        auto pos = std::find(it->second.begin(), it->second.end(), s);
        if (pos != it->second.end()) it->second.erase(pos);
    }
}

void NotificationCenter::Post(const Notification& n) {
    if (!_enabled) return;
    auto it = _subscribers.find(n.name);
    if (it == _subscribers.end()) return;
    // Walk by position and re-read the length each step: receivers may add or remove
    // subscribers of this very name while it is delivered. The map node stays put.
    const std::vector<INotificationSubscriber*>& list = it->second;
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->Notify(n);
}

std::vector<INotificationSubscriber*> NotificationCenter::SubscribersOf(const std::string& name) const {
    auto it = _subscribers.find(name);
    return it == _subscribers.end() ? std::vector<INotificationSubscriber*>{} : it->second;
}

void NotificationCenter::Reset() {
    _subscribers.clear();
    _enabled = true;
}

}  // namespace hex
