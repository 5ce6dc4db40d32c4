#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class HttpRequest;

// HTTP GET on libcurl. Requests run one after another on a worker thread; each answer is posted
// to the main-thread queue, so callbacks run on the main thread in the order the requests were
// sent. Certificates are always verified; redirects are followed a few times, never from HTTPS
// to HTTP; a body larger than the size cap fails the request.
class HttpClient {
public:
    static constexpr size_t kDefaultMaxResponseSize = 1 << 20;
    static constexpr int kMaxRedirects = 5;

    static HttpClient* getInstance();
    // Stops the worker (a transfer under way is abandoned) and drops answers not yet delivered:
    // their callbacks never run. Main thread, before the director's purge at the end of a run.
    static void destroyInstance();

    // Main thread. The client keeps the request until its answer is delivered.
    void send(HttpRequest* request);

    // Seconds; they apply to requests sent afterwards.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    // The whole transfer's limit.
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }
    void setMaxResponseSize(size_t bytes) { maxResponseSize_ = bytes; }
    size_t getMaxResponseSize() const { return maxResponseSize_; }
    // A PEM file of certificate authorities trusted besides the system's ("" for none).
    void setSSLVerification(const std::string& caFile) { caFile_ = caFile; }
    const std::string& getSSLVerification() const { return caFile_; }

private:
    struct Job;
    struct Shared;
    HttpClient();
    ~HttpClient();
    void workerLoop();

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    size_t maxResponseSize_ = kDefaultMaxResponseSize;
    std::string caFile_;
};

}  // namespace engine
