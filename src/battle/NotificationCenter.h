#pragma once
#include <map>
#include <string>
#include <vector>

#include "battle/Notification.h"

namespace hex {

// A named publish/subscribe bus; each battle owns one. Delivery is synchronous on the poster's
// thread.
class NotificationCenter {
public:
    // The game's current battle's bus (scene code).
    static NotificationCenter& Instance();

    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool Enabled() const { return _enabled; }

    void AddSubscriber(INotificationSubscriber* s);
    void RemoveSubscriber(INotificationSubscriber* s);

    void Post(const std::string& name) { Post(Notification(name)); }
    void Post(const std::string& name, std::any data) { Post(Notification(name, std::move(data))); }
    void Post(const Notification& n);

    // Subscribers of one name in delivery order (tests, diagnostics).
    std::vector<INotificationSubscriber*> SubscribersOf(const std::string& name) const;
    bool HasList(const std::string& name) const { return _subscribers.count(name) != 0; }

    // Drops every subscriber and re-enables the bus (tests).
    void Reset();

private:
    bool _enabled = true;
    std::map<std::string, std::vector<INotificationSubscriber*>> _subscribers;
};

}  // namespace hex
