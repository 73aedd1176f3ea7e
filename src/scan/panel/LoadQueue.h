#pragma once

#include <QQueue>
#include <QString>

// The loads asked for while another one runs, in the order they were asked for. Each runs once
// the ones before it have ended, exactly as if it had been asked for alone at that moment.
class LoadQueue
{
public:
    struct Request
    {
        QString fileName;
        int fno = 0;
        bool showName = true; // the name goes into the scan's name field when its load starts
    };

    // Whether a load runs now: a request then waits.
    bool running() const { return busy; }
    void setRunning(bool running) { busy = running; }

    void add(const Request &request) { requests.enqueue(request); }
    // Takes the request that waited longest; false when none waits.
    bool takeNext(Request &request)
    {
        if (requests.isEmpty())
            return false;
        request = requests.dequeue();
        return true;
    }
    int waiting() const { return int(requests.size()); }
    // Forgets every waiting request.
    void drop() { requests.clear(); }

private:
    QQueue<Request> requests;
    bool busy = false;
};
