#pragma once

#include <QIODevice>

class QTextStream;

// A write-only device that hands what is written to a text stream as ASCII text, so that a
// writer of bytes (the ratio table) can write where the result line goes: the program's checked
// standard output, or a test's string. A write fails once the stream reports a failure, with the
// reason of the file beneath it where it has one.
class TextStreamDevice : public QIODevice
{
public:
    explicit TextStreamDevice(QTextStream &stream);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QTextStream &stream;
};
