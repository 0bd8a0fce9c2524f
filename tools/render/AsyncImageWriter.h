// Encodes and writes captured images on a thread of its own, so that the next
// image is drawn while the last one is compressed. Each image is written
// under a temporary name and renamed into place when complete; at most a few
// images wait, so memory stays bounded whatever the job's length. The thread
// runs at a lower priority than the drawing: on a busy machine the drawing,
// the job's real work, goes first and the queue's bound holds the drawing
// back only when the writer falls behind. A failed image is recorded and the
// writer goes on with the next ones; the job decides whether to stop.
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

    struct Failure {
        long index;           // as handed to Add
        std::string message;  // names the file
    };

    // Hands an image over; waits while the queue is full. `index` tells the
    // image's failure apart.
    void Add(long index, std::vector<unsigned char> pixels, int width, int height, std::string partialPath,
             std::string finalPath);

    // Waits for every image handed over. False when any failed.
    bool Finish();

    // Images written and in place so far, and the failures not yet taken.
    long Written() const;
    long Failed() const;
    std::vector<Failure> TakeFailures();
    // Indices of the images written so far, in order.
    std::vector<long> WrittenIndices() const;
    // Seconds the writer thread spent encoding and writing.
    double BusySeconds() const;
    // Processor seconds the writer's thread has used so far.
    double CpuSeconds() const;

    // How much nicer the writer is than the drawing.
    static constexpr int kNiceness = 10;

private:
    struct Job {
        long index;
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
    std::vector<Failure> failures_;
    std::vector<long> writtenIndices_;
    long written_ = 0, failed_ = 0;
    double busySeconds_ = 0;
    std::thread thread_;
};
