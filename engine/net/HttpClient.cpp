/*
 * Fetches URLs with HTTP GET off the main thread. send copies what a transfer needs into a Job and
 * queues it under the mutex; workerLoop takes the jobs one at a time, runs each through libcurl
 * and posts the outcome to the scheduler, where the callback runs. The worker carries the request
 * pointer along but does not look into it. The destructor joins the worker before it touches what
 * is left in the queue, and answers already posted learn from a weak pointer that their client is
 * gone.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/CurlApi.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ProgramName.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {
namespace {

constexpr const char* kTag = "http";
HttpClient* instance = nullptr;
// curl_global_init and _cleanup are counted by libcurl but not thread-safe in every version;
// each client's worker inits and its owner cleans up under this lock.
std::mutex curlGlobalMutex;

}  // namespace

// What the worker needs of a request; the request itself (and its node) stays on the main thread.
struct HttpClient::Job {
    HttpRequest* request = nullptr;  // main thread only
    std::string url;
    int connectTimeout = 0;
    int readTimeout = 0;
    size_t maxSize = 0;
    std::string caFile;
    // Filled by the worker.
    bool succeed = false;
    long code = 0;
    std::vector<char> data;
    std::string error;
    bool tooLarge = false;
};

// Outlives the client: answers already posted find the client gone through it.
struct HttpClient::Shared {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::unique_ptr<Job>> queue;
    bool stop = false;
    std::atomic<bool> abort{false};
    // Set by the worker; read after it is joined.
    const CurlApi* curl = nullptr;
};

HttpClient* HttpClient::getInstance() {
    if (!instance) instance = new HttpClient();
    return instance;
}

void HttpClient::destroyInstance() {
    delete instance;
    instance = nullptr;
}

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) {}

HttpClient::~HttpClient() {
    {
        // Set under the lock, so the worker cannot find stop false and then fall asleep after the
        // notify below. abort ends a transfer already under way.
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stop = true;
        shared_->abort = true;
    }
    shared_->cv.notify_all();
    if (worker_.joinable()) worker_.join();
    // With the worker joined the queue needs no lock. These jobs were never started; each release
    // pairs with the retain in send.
    for (auto& job : shared_->queue) job->request->release();
    shared_->queue.clear();
    // Balances the worker's init; the worker that used curl is gone.
    if (shared_->curl) {
        std::lock_guard<std::mutex> lock(curlGlobalMutex);
        shared_->curl->global_cleanup();
    }
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // Released once: by the posted answer, or by the destructor if the job is still queued.
    request->retain();
    auto job = std::make_unique<Job>();
    job->request = request;
    job->url = request->getUrl();
    // Settings are copied per job: setTimeoutForConnect(5) after this call leaves a queued job at
    // its 30.
    job->connectTimeout = connectTimeout_;
    job->readTimeout = readTimeout_;
    job->maxSize = maxResponseSize_;
    job->caFile = caFile_;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->queue.push_back(std::move(job));
    }
    // A client that sends nothing starts no thread and does not open libcurl. The job is queued
    // first, so a worker just started finds it without needing the notify.
    if (!worker_.joinable()) worker_ = std::thread(&HttpClient::workerLoop, this);
    shared_->cv.notify_one();
}

namespace {

struct Transfer {
    std::vector<char>* data;
    size_t maxSize;
    bool* tooLarge;
    std::atomic<bool>* abort;
};

size_t writeBody(char* ptr, size_t size, size_t nmemb, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * nmemb;
    // With the default cap of 1048576, 1048000 bytes held and a chunk of 1000 give 1049000 and
    // fail; landing exactly on the cap passes.
    if (t->data->size() + n > t->maxSize) {
        *t->tooLarge = true;
        return 0;  // fails the transfer
    }
    t->data->insert(t->data->end(), ptr, ptr + n);
    return n;
}

// libcurl calls this on the worker during a transfer; a nonzero return makes easy_perform fail,
// which lets the destructor's join return early.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

}  // namespace

void HttpClient::workerLoop() {
    std::shared_ptr<Shared> shared = shared_;
    // Opened here rather than on the main thread, which it would hold up for a frame.
    const char* unavailable = "";
    const CurlApi* curl = CurlApi::get(&unavailable);
    if (curl) {
        std::lock_guard<std::mutex> lock(curlGlobalMutex);
        if (curl->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {
            shared->curl = curl;
        } else {
            // Without curl the loop still runs, so each request is answered with this reason
            // rather than left waiting. shared->curl stays null and the destructor skips the
            // cleanup.
            curl = nullptr;
            unavailable = "libcurl's global init failed";
        }
    }
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->cv.wait(lock, [&] { return shared->stop || !shared->queue.empty(); });
            if (shared->stop) return;
            job = std::move(shared->queue.front());
            shared->queue.pop_front();
        }

        CURL* easy = curl ? curl->easy_init() : nullptr;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        Transfer transfer{&job->data, job->maxSize, &job->tooLarge, &shared->abort};
        CURLcode rc = CURLE_FAILED_INIT;
        if (easy) {
            bool https = job->url.rfind("https://", 0) == 0;
            const std::string agent = programName();
            curl->easy_setopt(easy, CURLOPT_URL, job->url.c_str());
            curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            // Keeps libcurl from using signals for timeouts; they are process-wide and unfit for a
            // worker thread.
            curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
            curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl->easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
            // A redirect never leaves TLS once the request started with it.
            curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
            curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
            curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
            // Replaces the bundle file only: the system's certificate folder is still searched.
            if (!job->caFile.empty()) curl->easy_setopt(easy, CURLOPT_CAINFO, job->caFile.c_str());
            curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(job->connectTimeout));
            curl->easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(job->readTimeout));
            curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
            curl->easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
            // libcurl calls progress only with this off; otherwise destroyInstance could wait for
            // the whole transfer.
            curl->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            curl->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, progress);
            curl->easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
            curl->easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
            rc = curl->easy_perform(easy);
        }
        if (rc == CURLE_OK) {
            // A 404 also lands here, with succeed true and code 404, since CURLOPT_FAILONERROR is
            // not set.
            curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &job->code);
            job->succeed = true;
        } else {
            job->data.clear();
            if (job->tooLarge)
                job->error = "response larger than " + std::to_string(job->maxSize) + " bytes";
            else
                job->error = errorBuffer[0] ? errorBuffer : curl ? curl->easy_strerror(rc) : unavailable;
        }
        if (easy) curl->easy_cleanup(easy);

        // The lambda must not use the client's members: it may run after the client is deleted. It
        // carries the job as a raw pointer, since a lambda holding a unique_ptr could not be
        // copied.
        Job* done = job.release();
        std::weak_ptr<Shared> alive = shared;
        Director::getInstance()->getScheduler()->performInMainThread([done, alive] {
            std::unique_ptr<Job> job(done);
            HttpRequest* request = job->request;
            // Null once the client is destroyed, even if a new one exists by then, because each
            // client has its own Shared.
            auto owner = alive.lock();
            if (owner) {
                if (!job->succeed) log(kTag, "GET %s failed: %s", job->url.c_str(), job->error.c_str());
                Node* target = request->getTarget();
                // Only the request still holds its node: whoever asked is gone.
                if (target && target->getReferenceCount() <= 1) {
                    log(kTag, "answer to %s dropped: its node is gone", job->url.c_str());
                } else if (request->getCallback()) {
                    auto* response = new HttpResponse(request);
                    response->setSucceed(job->succeed);
                    response->setResponseCode(job->code);
                    response->setResponseData(std::move(job->data));
                    response->setErrorBuffer(job->error);
                    request->getCallback()(instance, response);
                    response->release();
                }
            }
            // Runs for dropped answers too, or the request and its node would leak.
            request->release();
        });
    }
}

}  // namespace engine
