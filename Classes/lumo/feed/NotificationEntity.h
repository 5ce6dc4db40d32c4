/*
 * Holds the texts of one announcement; the constructor takes its strings by value and moves them
 * in, which spares a second copy.
 */
#pragma once

#include <string>

namespace lumo {

// One announcement of the feed.
class NotificationEntity {
public:
    NotificationEntity() = default;
    NotificationEntity(std::string caption_, std::string url_, std::string appid_)
        : caption(std::move(caption_)), url(std::move(url_)), appid(std::move(appid_)) {}

    std::string caption;
    std::string url;
    std::string appid;
};

}  // namespace lumo
