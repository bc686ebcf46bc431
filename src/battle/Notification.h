#pragma once
#include <any>
#include <string>
#include <utility>
#include <vector>

namespace hex {

// One posted event: a name and an optional typed payload shared read-only by the receivers.
struct Notification {
    std::string name;
    std::any data;

    Notification() = default;
    explicit Notification(std::string n) : name(std::move(n)) {}
    Notification(std::string n, std::any d) : name(std::move(n)), data(std::move(d)) {}

    bool HasData() const { return data.has_value(); }

    // The payload as T, or nullptr when it is empty or of another type.
    template <typename T>
    const T* Data() const {
        return std::any_cast<T>(&data);
    }
};

class INotificationSubscriber {
public:
    virtual ~INotificationSubscriber() = default;
    virtual std::vector<std::string> AttentionList() = 0;
    virtual void Notify(const Notification& notification) = 0;
};

}  // namespace hex
