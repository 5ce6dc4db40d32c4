#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;
class Node;

using HttpResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

// One HTTP request. The callback's target node is retained with the request; when the answer
// comes and nothing else holds the node any more, the callback is not called.
class HttpRequest : public Ref {
public:
    enum class Type { GET };

    HttpRequest() = default;
    ~HttpRequest() override;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // target may be null: the callback then always runs.
    void setResponseCallback(Node* target, HttpResponseCallback callback);
    Node* getTarget() const { return target_; }
    const HttpResponseCallback& getCallback() const { return callback_; }

private:
    Type type_ = Type::GET;
    std::string url_;
    std::string tag_;
    Node* target_ = nullptr;
    HttpResponseCallback callback_;
};

}  // namespace engine
