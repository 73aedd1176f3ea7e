#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// How far a long run of marlovex-ratio is, on standard error: on a terminal one line, shown once
// the run has taken a second, redrawn four times a second and erased at the end; in a log (a file,
// a pipe) one line per tenth of the work, or every ten seconds where the whole is not known. It
// counts bytes (a run's two scans) or pairs (a batch), with the rate and the time left for pairs.
// Its own thread draws it, so that it moves on while the run waits. Whatever else goes to
// standard error meanwhile goes under a Hold, which takes the line away first.
class ProgressLine
{
public:
    enum class Counts { Bytes, Pairs };
    enum class Shown { OnTerminal, InLog };

    ProgressLine(Counts counts, Shown shown);
    ~ProgressLine();
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    // The whole, -1 (the default) where it is not known.
    void setTotal(qint64 total) { whole.store(total); }
    void add(qint64 count);
    // Starts the drawing; the run's time counts from here.
    void start();
    // Ends the drawing and takes the line away (a log gets its last line where the whole is
    // done). The destructor does it too.
    void finish();

    // While one lives, the line is away and not drawn; p may be nullptr.
    class Hold
    {
    public:
        explicit Hold(ProgressLine *p);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        ProgressLine *const line;
    };

private:
    using Clock = std::chrono::steady_clock;

    void run();
    // Under the lock: the text for now.
    QString text(qint64 count, qint64 total) const;
    void write(const QString &text);
    void erase();
    void drawLog(bool last);

    const Counts counts;
    const Shown shown;
    std::atomic<qint64> whole{-1};
    std::atomic<qint64> done{0};
    Clock::time_point started;
    // Under the lock.
    std::mutex lock;
    std::condition_variable changed;
    bool ending = false;
    int drawnWidth = 0;    // the width of the terminal's line now shown, 0 for none
    std::atomic<int> loggedTenths{0}; // tenths of the whole logged so far, changed under the lock
    Clock::time_point lastLogged;
    std::thread thread;
};
