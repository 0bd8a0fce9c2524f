// Encodes and writes captured images on a thread of its own, so that the next
// image is drawn while the last one is compressed. Each image is written
// under a temporary name and renamed into place when complete; at most a few
// images wait, so memory stays bounded whatever the job's length.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class AsyncImageWriter {
public:
    // `write` encodes and writes one image (pixels, width, height) to a path;
    // it throws on failure.
    using WriteFunction = std::function<void(const std::string&, const std::vector<unsigned char>&, int, int)>;

    explicit AsyncImageWriter(WriteFunction write, std::size_t maximumWaiting = 2);
    ~AsyncImageWriter();  // finishes what waits
    AsyncImageWriter(const AsyncImageWriter&) = delete;
    AsyncImageWriter& operator=(const AsyncImageWriter&) = delete;

    // Hands an image over; waits while the queue is full. False once a write
    // has failed (the image is then not taken).
    bool Add(std::vector<unsigned char> pixels, int width, int height, std::string partialPath, std::string finalPath);

    // Waits for every image handed over. False with the first failure's message.
    bool Finish(std::string& error);

    // Images written and in place so far.
    long Written() const;
    // Seconds the writer thread spent encoding and writing.
    double BusySeconds() const;

private:
    struct Job {
        std::vector<unsigned char> pixels;
        int width, height;
        std::string partialPath, finalPath;
    };
    void Run();

    WriteFunction write_;
    const std::size_t maximumWaiting_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> waiting_;
    bool busy_ = false, stopping_ = false;
    std::string error_;
    long written_ = 0;
    double busySeconds_ = 0;
    std::thread thread_;
};
