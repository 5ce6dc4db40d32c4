#pragma once

#include <vector>

#include "lumo/feed/NotificationEntity.h"

namespace lumo {

class NotificationControllerDelegate {
public:
    virtual ~NotificationControllerDelegate() = default;
    // entries is null on failure and lives only for the call: copy what is kept.
    virtual void onNotificationReceived(bool success, const std::vector<NotificationEntity>* entries) = 0;
};

}  // namespace lumo
