#include "AsyncImageWriter.h"

#include <chrono>
#include <filesystem>
#include <system_error>

AsyncImageWriter::AsyncImageWriter(WriteFunction write, std::size_t maximumWaiting)
    : write_(std::move(write)), maximumWaiting_(maximumWaiting < 1 ? 1 : maximumWaiting), thread_([this] { Run(); }) {}

AsyncImageWriter::~AsyncImageWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool AsyncImageWriter::Add(std::vector<unsigned char> pixels, int width, int height, std::string partialPath,
                           std::string finalPath) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < maximumWaiting_ || !error_.empty(); });
    if (!error_.empty()) return false;
    waiting_.push_back({std::move(pixels), width, height, std::move(partialPath), std::move(finalPath)});
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool AsyncImageWriter::Finish(std::string& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return (waiting_.empty() && !busy_) || !error_.empty(); });
    // After a failure nothing more is written: what still waits is dropped.
    waiting_.clear();
    changed_.wait(lock, [this] { return !busy_; });
    error = error_;
    return error_.empty();
}

long AsyncImageWriter::Written() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

double AsyncImageWriter::BusySeconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busySeconds_;
}

void AsyncImageWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
        if (waiting_.empty()) return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        busy_ = true;
        lock.unlock();
        changed_.notify_all();

        const auto start = std::chrono::steady_clock::now();
        std::string failure;
        try {
            write_(job.partialPath, job.pixels, job.width, job.height);
            std::filesystem::rename(job.partialPath, job.finalPath);
        } catch (const std::exception& e) {
            failure = "cannot write \"" + job.finalPath + "\": " + e.what();
        } catch (...) {
            failure = "cannot write \"" + job.finalPath + "\"";
        }
        if (!failure.empty()) {
            std::error_code ignored;
            std::filesystem::remove(job.partialPath, ignored);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        lock.lock();
        busy_ = false;
        busySeconds_ += seconds;
        if (failure.empty()) ++written_;
        else if (error_.empty()) error_ = failure;
        changed_.notify_all();
    }
}
