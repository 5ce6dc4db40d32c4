#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class HttpRequest;

// The answer to a request. Succeed means a whole response arrived (any status); a transfer that
// failed (no connection, timeout, a body over the size cap, a certificate not trusted) has
// status 0, no body and the reason in the error buffer.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    bool isSucceed() const { return succeed_; }
    long getResponseCode() const { return code_; }
    std::vector<char>* getResponseData() { return &data_; }
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool s) { succeed_ = s; }
    void setResponseCode(long code) { code_ = code; }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    void setErrorBuffer(const std::string& e) { error_ = e; }

private:
    HttpRequest* request_;
    bool succeed_ = false;
    long code_ = 0;
    std::vector<char> data_;
    std::string error_;
};

}  // namespace engine
