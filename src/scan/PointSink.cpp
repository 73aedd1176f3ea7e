#include "scan/PointSink.h"

#include "platform/LargePages.h"
#include "platform/UsableMemory.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <new>

static_assert(sizeof(QPointF) == 16, "the container limit assumes points of 16 bytes");
static_assert(alignof(QPointF) <= alignof(QArrayData), "the store is reallocated as unaligned array data");

// The toolkit's array data, as the store uses it: allocated, grown or shrunk in place where the
// system can, and handed to a vector. Qt 5 keeps the size in the block's header, Qt 6 in the
// vector; a block that cannot be had leaves the store as it was.
namespace {

using Store = QTypedArrayData<QPointF>;

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
std::pair<Store *, QPointF *> allocateStore(qsizetype capacity)
{
    const auto made = Store::allocate(capacity);
    return {made.first, made.second};
}

std::pair<Store *, QPointF *> reallocateStore(Store *store, QPointF *places, qsizetype capacity)
{
    const auto moved = Store::reallocateUnaligned(store, places, capacity, QArrayData::KeepSize);
    return {moved.first, moved.second};
}

qsizetype capacityOf(const Store *store)
{
    return store->alloc;
}

QVector<QPointF> vectorOf(Store *store, QPointF *places, qsizetype count)
{
    return QVector<QPointF>(QArrayDataPointer<QPointF>(store, places, count));
}
#else
std::pair<Store *, QPointF *> allocateStore(size_t capacity)
{
    Store *const made = Store::allocate(capacity);
    return {made, made ? made->data() : nullptr};
}

std::pair<Store *, QPointF *> reallocateStore(Store *store, QPointF *, size_t capacity)
{
    Store *const moved = Store::reallocateUnaligned(store, capacity);
    return {moved, moved ? moved->data() : nullptr};
}

qsizetype capacityOf(const Store *store)
{
    return qsizetype(store->alloc);
}

QVector<QPointF> vectorOf(Store *store, QPointF *, PointIndex count)
{
    store->size = count;
    return QVector<QPointF>(QArrayDataPointerRef<QPointF>{store});
}
#endif

} // namespace

PointIndex PointSink::scanLimit()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    static const PointIndex limit = [] {
        const qint64 memory = usableMemory();
        return memory > 0 ? std::min<PointIndex>(containerLimit, memory / PointIndex(sizeof(QPointF))) : containerLimit;
    }();
    return limit;
#else
    return containerLimit;
#endif
}

PointSink::PointSink(QVector<QPointF> &points, PointIndex room, qint64 totalBytes, double linesPerByte)
    : points(&points)
    , limit(points.size() + std::max<PointIndex>(room, 0))
    , totalBytes(totalBytes)
    , linesPerByte(linesPerByte)
{
    if (points.isEmpty())
        return;
    // The points already there go first, in a store of their own size that grows as needed.
    reserveUpTo(points.size(), 0.0);
    std::copy(points.cbegin(), points.cend(), places);
    count = opened = points.size();
}

PointSink::PointSink(QPointF *places, PointIndex capacity)
    : places(places)
    , limit(capacity)
    , totalBytes(-1)
    , linesPerByte(0.0)
    , estimated(true)
{
}

PointSink::~PointSink()
{
    if (!store)
        return;
    if (count == 0) {
        Store::deallocate(store);
        return;
    }
    // What the reservation overshot is given back in place; a system that finds no way to do
    // that leaves the larger block, which holds the same points.
    if (count < capacityOf(store)) {
        const auto exact = reallocateStore(store, places, count);
        if (exact.first) {
            store = exact.first;
            places = exact.second;
        }
    }
    *points = vectorOf(store, places, count);
}

void PointSink::reserveFor(PointIndex total, PointIndex expected)
{
    estimated = true;
    reserveUpTo(double(total), double(expected));
}

void PointSink::setSize(PointIndex size)
{
    count = opened = size;
}

bool PointSink::openChunk()
{
    if (count == limit) {
        overflowed = true;
        return false;
    }
    if (!points) {
        // A part of another's store, as large as it is, whose large pages its first writer faults
        // in whole: several threads share each of them.
        opened = limit;
        return true;
    }
    if (!store || count == capacityOf(store))
        grow();
    const PointIndex next = std::min<PointIndex>({count + chunk, PointIndex(capacityOf(store)), limit});
    prefaultPages(places + opened, size_t(next - opened) * sizeof(QPointF));
    opened = next;
    return true;
}

void PointSink::consumed(qint64 bytes)
{
    bytesRead = bytes;
    if (estimated || totalBytes <= 0 || bytes <= 0)
        return;
    estimated = true;
    const double byFirstBlock = estimate();
    // The samples tell the rest of the source better than its first block, whose lines may be
    // shorter or longer than the others, or a header's. The reservation still covers the first
    // block's estimate: growing is the costly mistake, and what is reserved but never written
    // costs address space only.
    const double expected = linesPerByte > 0.0
        ? count + double(std::max<qint64>(totalBytes - bytes, 0)) * linesPerByte
        : byFirstBlock;
    reserveUpTo(std::max(expected, byFirstBlock) * 17 / 16 + 1024, expected);
}

double PointSink::estimate() const
{
    // In floating point: a sparse file's size times the points read may pass 64 bits.
    return double(count) * double(totalBytes) / double(bytesRead);
}

void PointSink::grow()
{
    const double size = count;
    if (totalBytes > 0 && bytesRead > 0) {
        const double expected = estimate();
        reserveUpTo(std::max(expected * 17 / 16, size * 3 / 2) + 1024, expected);
    } else {
        reserveUpTo(2 * size + 1024, 0.0);
    }
}

void PointSink::reserveUpTo(double wanted, double expected)
{
    const PointIndex capped = PointIndex(std::min(wanted, double(limit)));
    if (capped <= (store ? capacityOf(store) : 0))
        return;
    const auto larger = store ? reallocateStore(store, places, capped) : allocateStore(capped);
    if (!larger.first)
        throw std::bad_alloc(); // the store, if any, is as it was
    store = larger.first;
    places = larger.second; // the store may have moved
    // Large pages only where the estimate expects points: one that is touched is held whole.
    const double filled = std::min(expected, double(capped));
    if (filled > count)
        adviseLargePages(places + count, size_t(filled - count) * sizeof(QPointF));
}

double PointSink::sampleLineDensity(QIODevice &device, qint64 totalBytes)
{
    constexpr int samples = 8;
    constexpr qint64 sampleBytes = qint64(1) << 16;
    // A smaller source is read far enough by its first block.
    if (device.isSequential() || totalBytes < 4 * samples * sampleBytes)
        return 0.0;
    const qint64 start = device.pos();
    QByteArray sample(int(sampleBytes), Qt::Uninitialized);
    qint64 lines = 0;
    qint64 bytes = 0;
    for (int i = 0; i < samples; ++i) {
        // The middles of equal parts of the source.
        const qint64 at = start + (totalBytes - sampleBytes) * (2 * i + 1) / (2 * samples);
        if (!device.seek(at))
            break;
        const qint64 got = device.read(sample.data(), sampleBytes);
        if (got <= 0)
            break;
        lines += std::count(sample.constData(), sample.constData() + got, '\n');
        bytes += got;
    }
    if (!device.seek(start))
        return -1.0;
    return bytes > 0 ? double(lines) / double(bytes) : 0.0;
}
