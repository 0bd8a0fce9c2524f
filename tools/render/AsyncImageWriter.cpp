/*
 * A bounded producer–consumer queue. Add blocks until fewer than maximumWaiting_ jobs wait, then
 * queues the job. Run, on the writer thread, takes jobs one at a time. Outside the lock it writes
 * each job to its partial path and renames it to the final path, then records success or failure
 * under the mutex. One condition variable serves every wait: Add waits for room, Run for work or
 * stopping, and Finish for an empty queue with no job in hand. The destructor sets stopping_, but
 * Run returns only once the queue is empty, so jobs still waiting are written before join.
 */
#include "AsyncImageWriter.h"

#include <chrono>
#include <filesystem>
#include <ctime>
#include <system_error>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// A maximumWaiting of 0 becomes 1, so Add always has a slot to wait for. thread_ is the last
// member declared, so the mutex, queue and counters exist before Run starts using them.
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

void AsyncImageWriter::Add(long index, std::vector<unsigned char> pixels, int width, int height,
                           std::string partialPath, std::string finalPath) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Only queued jobs count: the job Run is writing has already been popped. With the default of
    // 2, a third Add blocks while two wait.
    changed_.wait(lock, [this] { return waiting_.size() < maximumWaiting_; });
    waiting_.push_back({index, std::move(pixels), width, height, std::move(partialPath), std::move(finalPath)});
    lock.unlock();
    // Wakes Run, which may be waiting for work.
    changed_.notify_all();
}

bool AsyncImageWriter::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Checking busy_ as well matters: with an empty queue but a job still being written, returning
    // early would read failed_ before that job is counted.
    changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
    return failed_ == 0;
}

long AsyncImageWriter::Written() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

long AsyncImageWriter::Failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

std::vector<AsyncImageWriter::Failure> AsyncImageWriter::TakeFailures() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Failure> taken;
    // Swapping empties failures_, so each failure is handed out once; failed_ keeps counting them
    // all.
    taken.swap(failures_);
    return taken;
}

std::vector<long> AsyncImageWriter::WrittenIndices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writtenIndices_;
}

double AsyncImageWriter::BusySeconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busySeconds_;
}

double AsyncImageWriter::CpuSeconds() const {
    clockid_t clock;
    timespec t{};
    if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &clock) != 0 ||
        clock_gettime(clock, &t) != 0)
        return 0.0;
    // Returns 0.0 when the thread's CPU clock cannot be read.
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void AsyncImageWriter::Run() {
    // Below the drawing thread: compression waits for a free core rather than
    // taking one from the frame (Linux gives each thread its own niceness).
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kNiceness);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
        // Stopping only ends the loop once nothing waits; with jobs still queued it keeps writing.
        if (waiting_.empty()) return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        // Set before unlocking, so Finish never sees an empty queue while this job is unwritten.
        busy_ = true;
        lock.unlock();
        // A slot has just freed, which wakes an Add blocked on a full queue.
        changed_.notify_all();

        const auto start = std::chrono::steady_clock::now();
        std::string failure;
        try {
            write_(job.partialPath, job.pixels, job.width, job.height);
            // The rename happens only after the write returns, so finalPath never holds a
            // half-written image.
            std::filesystem::rename(job.partialPath, job.finalPath);
        } catch (const std::exception& e) {
            failure = "cannot write \"" + job.finalPath + "\": " + e.what();
        } catch (...) {
            failure = "cannot write \"" + job.finalPath + "\"";
        }
        if (!failure.empty()) {
            std::error_code ignored;
            // A removal error is ignored; the write's failure is what gets recorded.
            std::filesystem::remove(job.partialPath, ignored);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        lock.lock();
        busy_ = false;
        busySeconds_ += seconds;
        if (failure.empty()) {
            ++written_;
            writtenIndices_.push_back(job.index);
        } else {
            ++failed_;
            failures_.push_back({job.index, failure});
        }
        // Wakes Finish and any Add waiting on the new state.
        changed_.notify_all();
    }
}
