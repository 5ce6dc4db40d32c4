/*
 * Keeps one reference on the current target until it is replaced or the request is destroyed.
 */
#include "engine/net/HttpRequest.h"

#include "engine/core/Node.h"

namespace engine {

HttpRequest::~HttpRequest() {
    if (target_) target_->release();
}

void HttpRequest::setResponseCallback(Node* target, HttpResponseCallback callback) {
    // Retained before the release, so setting the same node again cannot free it.
    if (target) target->retain();
    if (target_) target_->release();
    target_ = target;
    callback_ = std::move(callback);
}

}  // namespace engine
