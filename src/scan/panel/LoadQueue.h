#pragma once

#include <QQueue>
#include <QVector>

#include <algorithm>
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
        // The file's points take the place of the scan's (Replace, and a reload's first file of
        // a scan), instead of joining them.
        bool replace = false;
        // Loads asked for together share a group (not 0); a load that goes on from the replace
        // before it in its group (a reload's later files of a scan) is dropped when that fails.
        unsigned group = 0;
        bool continues = false;
        // Read again: the status says what a reload read. Without a file name, it stands for
        // every file of its scan as the scan holds them when its turn comes.
        bool reload = false;

        // A replace of scan fno's points by fname's.
        static Request replacing(const QString &fname, int fno, unsigned group)
        {
            return {fname, fno, true, true, group, false, false};
        }
        // A reload of scan fno, its files found when its turn comes.
        static Request reloadOf(int fno, unsigned group) { return {QString(), fno, false, false, group, false, true}; }
        // File i of a scan being read again: the first replaces its points, the rest go on from it.
        static Request rereading(const QString &fname, int fno, unsigned group, bool first)
        {
            return {fname, fno, true, first, group, !first, true};
        }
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
    // Puts requests in front of those waiting, in their order.
    void putFirst(const QVector<Request> &first)
    {
        for (auto request = first.crbegin(); request != first.crend(); ++request)
            requests.prepend(*request);
    }
    // Forgets every waiting request.
    void drop() { requests.clear(); }
    // Forgets the waiting requests of scan fno in group that go on from a replace.
    void dropContinuing(int fno, unsigned group)
    {
        requests.erase(std::remove_if(requests.begin(), requests.end(),
                                      [&](const Request &r) { return r.continues && r.fno == fno && r.group == group; }),
                       requests.end());
    }

private:
    QQueue<Request> requests;
    bool busy = false;
};
