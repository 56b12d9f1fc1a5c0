/*
 * Collects primitives in one shared vertex buffer and one index buffer and draws them in batches.
 * AddPrimitives turns each supported kind into an indexed line list or triangle strip and appends
 * it to the record that OpenBatch picks; FlushBatches moves the vertices to target pixels, reports
 * each record to mRepeats, draws the records in order and empties the buffers. The records lie
 * back to back, so a record's size is the distance to the start of the next one. Appending needs
 * the buffers locked and drawing needs them unlocked, and FlushBatches switches between the two.
 */
#include "velk/framework/render/DrawBatch.h"

#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"

#include <algorithm>
#include <cmath>

namespace Fw {
namespace {

using Velk::TriVertex;

// Room left at the end of the vertex buffer when a record is reused or opened.
constexpr int kVertexReserve = 6;

// Having just two device types lets fans, quads and indexed strips share one record.
Plat::PrimitiveType DeviceType(int base)
{
    return base == Velk::PrimLineList || base == Velk::PrimLineStrip ? Plat::PrimitiveType::LineList
                                                                     : Plat::PrimitiveType::TriangleStrip;
}

double LineEstimate(const TriVertex& a, const TriVertex& b)
{
    const double dx = std::fabs(double(b.x) - a.x);
    const double dy = std::fabs(double(b.y) - a.y);
    return 2 * (std::max(dx, dy) + 0.4 * std::min(dx, dy));
}

// The absolute shoelace sum: twice the polygon's area.
double DoubleArea(const TriVertex* v, int n)
{
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const TriVertex& p = v[i];
        const TriVertex& q = v[(i + 1) % n];
        sum += double(p.x) * q.y - double(q.x) * p.y;
    }
    return std::fabs(sum);
}

Plat::DeviceVertex ToDevice(const TriVertex& v)
{
    return { v.x, v.y, 0.0f, v.rhw, v.color, v.u, v.v };
}

// The fewest vertices a pass of the kind can draw.
int MinimumVertices(int base, int count)
{
    // The default makes an indexed strip need its full vertex count, so it is not split over
    // passes.
    switch (base) {
    case Velk::PrimLineList:
    case Velk::PrimLineStrip:
        return 2;
    case Velk::PrimTriangleFan:
        return 3;
    case Velk::PrimQuadList:
        return 4;
    default:
        return count;
    }
}

} // namespace

// Only the last record can grow, because its vertices and indices must stay contiguous. The image
// is not part of the key, so a shared record keeps the image that opened it, and the draw
// statistics go to that one. A flush in here empties the buffers, so callers must read
// mVertexCount and mIndexCount after this call.
BatchRecord& D3DInterface::OpenBatch(Image* image, int slot, int kind, int count, bool forceNew)
{
    const std::uint32_t key = BatchKey(slot, mDrawState.drawMode, mDrawState.smooth, DeviceType(kind & 0xFF));
    if (mRecordCount > 0 && !forceNew && mRecords[std::size_t(mRecordCount - 1)].key == key
        && mVertexCount + kVertexReserve < kBatchVertexCapacity)
        return mRecords[std::size_t(mRecordCount - 1)];
    // A count beyond the buffer's capacity is split into passes in any case, so just its remainder
    // is weighed here.
    if (mRecordCount == kMaxBatchRecords
        || mVertexCount + count % kBatchVertexCapacity + kVertexReserve >= kBatchVertexCapacity)
        FlushBatches(false);
    BatchRecord& record = mRecords[std::size_t(mRecordCount++)];
    record.key = key;
    record.image = image;
    record.firstVertex = mVertexCount;
    record.firstIndex = mIndexCount;
    record.primitives = 0;
    record.pixels = 0;
    // This reference is given back by ReleaseSlot at the end of FlushBatches, after the record has
    // been drawn.
    if (slot != 0)
        mTextureTable.AddRef(slot);
    return record;
}

void D3DInterface::AddPrimitives(Image* image, int slot, int kind, int count, const TriVertex* vertices,
    const std::uint16_t* indices, int indexCount)
{
    const int base = kind & 0xFF;
    if (count <= 0 || !vertices)
        return;
    if (base == Velk::PrimIndexedTriangleStrip) {
        // Queued whole or not at all.
        if (!indices || indexCount < 3 || count > kBatchVertexCapacity - kVertexReserve
            || indexCount > kBatchIndexCapacity)
            return;
        // Flushing first gives the mesh empty buffers, since its vertices and indices must go in
        // together.
        if (mVertexCount + count >= kBatchVertexCapacity || mIndexCount + indexCount >= kBatchIndexCapacity)
            FlushBatches(false);
    }
    int remaining = count;
    const TriVertex* v = vertices;
    while (remaining >= MinimumVertices(base, count) && mVertexData) {
        BatchRecord& record = OpenBatch(image, slot, kind, remaining, false);
        // OpenBatch may have flushed and locked the buffers again, so the pointer tested by the
        // loop may have changed.
        if (!mVertexData)
            return;
        int taken = std::min(remaining, kBatchVertexCapacity - mVertexCount);
        int quads = 0;
        int neededIndices = 0;
        switch (base) {
        case Velk::PrimLineList:
            taken &= ~1;
            neededIndices = taken;
            break;
        case Velk::PrimLineStrip:
            neededIndices = 2 * (taken - 1);
            break;
        case Velk::PrimIndexedTriangleStrip:
            neededIndices = indexCount + (record.primitives > 0 ? 2 : 0);
            break;
        case Velk::PrimTriangleFan:
            // If one or two vertices would stay behind, three more are left with them. With 100
            // remaining and room for 98, this pass takes 95 and draws 93 triangles; the 5 left
            // plus two repeated ones make a fan of 7 with the other 5 triangles.
            if (remaining - taken > 0 && remaining - taken < 3)
                taken -= 3;
            neededIndices = taken + 2;
            break;
        case Velk::PrimQuadList:
            quads = taken / 4;
            taken = quads * 4;
            neededIndices = quads * 6;
            break;
        default:
            return;
        }
        // A pass that cannot take one whole primitive, or would overrun the index buffer, waits
        // for empty buffers.
        if (taken < MinimumVertices(base, count) || mIndexCount + neededIndices > kBatchIndexCapacity) {
            // A pass that does not fit empty buffers would not fit after a flush either; without
            // this exit the loop would not end.
            if (mVertexCount == 0 && mIndexCount == 0)
                return;
            FlushBatches(false);
            continue;
        }

        const int first = mVertexCount;
        Plat::DeviceVertex* out = mVertexData + first;
        std::uint16_t* index = mIndexData + mIndexCount;
        int written = 0;
        // Indices count from the start of the whole vertex buffer, not from the record, so pieces
        // appended to one record need no adjustment.
        auto put = [&](int i) { index[written++] = std::uint16_t(i); };
        switch (base) {
        case Velk::PrimLineList: {
            for (int i = 0; i < taken; ++i)
                out[i] = ToDevice(v[i]);
            for (int i = 0; i < taken; i += 2) {
                put(first + i);
                put(first + i + 1);
                record.pixels += std::uint64_t(LineEstimate(v[i], v[i + 1]));
            }
            record.primitives += taken / 2;
            remaining -= taken;
            v += taken;
            break;
        }
        case Velk::PrimLineStrip: {
            for (int i = 0; i < taken; ++i)
                out[i] = ToDevice(v[i]);
            for (int i = 1; i < taken; ++i) {
                put(first + i - 1);
                put(first + i);
                record.pixels += std::uint64_t(LineEstimate(v[i - 1], v[i]));
            }
            record.primitives += taken - 1;
            // The last vertex taken starts the next pass.
            remaining -= taken - 1;
            v += taken - 1;
            // A single vertex left over is the end of the last line drawn: 5 points taken at once
            // leave 5 - 4 = 1, and there is nothing more to draw.
            if (remaining == 1)
                remaining = 0;
            break;
        }
        case Velk::PrimIndexedTriangleStrip: {
            for (int i = 0; i < taken; ++i)
                out[i] = ToDevice(v[i]);
            // A strip appended to a record that already draws something is joined by the last
            // index again and its own first index: four degenerate triangles, so that no
            // triangle spans from the previous mesh to this one.
            if (record.primitives > 0) {
                put(mIndexData[mIndexCount - 1]);
                put(first + indices[0]);
                // A strip of n indices draws n - 2 triangles. Appending n + 2 indices to a running
                // strip adds n + 2 triangles, which is these 4 plus the n - 2 counted below.
                record.primitives += 4;
            }
            for (int i = 0; i < indexCount; ++i)
                put(first + indices[i]);
            record.primitives += indexCount - 2;
            remaining = 0;
            break;
        }
        case Velk::PrimTriangleFan: {
            record.pixels += std::uint64_t(DoubleArea(v, taken));
            if (record.primitives > 0) {
                put(mIndexData[mIndexCount - 1]);
                put(first);
                record.primitives += 4;
            }
            // P1, P2, P0, P3, then alternately from the back and the front: one strip with the
            // fan's triangles.
            int stored = 0;
            // Six vertices are stored as 1, 2, 0, 3, 5, 4, giving the triangles 1-2-0, 2-0-3,
            // 0-3-5 and 3-5-4, which together fill a convex outline. The indices below then simply
            // count upwards.
            out[stored++] = ToDevice(v[1]);
            out[stored++] = ToDevice(v[2]);
            out[stored++] = ToDevice(v[0]);
            int front = 3;
            int back = taken - 1;
            if (front <= back)
                out[stored++] = ToDevice(v[front++]);
            for (bool fromBack = true; front <= back; fromBack = !fromBack)
                out[stored++] = ToDevice(fromBack ? v[back--] : v[front++]);
            for (int i = 0; i < taken; ++i)
                put(first + i);
            record.primitives += taken - 2;
            if (remaining > taken) {
                // The rest is the fan of the first vertex, the last one taken and those left.
                std::vector<TriVertex> rest;
                rest.reserve(std::size_t(remaining - taken + 2));
                rest.push_back(v[0]);
                rest.insert(rest.end(), v + taken - 1, v + remaining);
                // The next pass reads through v, so the rest must outlive this block and is kept
                // in mCarry. It is built in a local vector first because v may already point into
                // mCarry from the pass before.
                mCarry.swap(rest);
                remaining = int(mCarry.size());
                v = mCarry.data();
            } else {
                remaining = 0;
            }
            break;
        }
        case Velk::PrimQuadList: {
            for (int q = 0; q < quads; ++q) {
                const TriVertex* p = v + 4 * q;
                const int at = first + 4 * q;
                // The last two corners change places because a strip needs a zigzag: 0, 1, 3, 2
                // draws the triangles 0-1-3 and 1-3-2.
                out[4 * q] = ToDevice(p[0]);
                out[4 * q + 1] = ToDevice(p[1]);
                out[4 * q + 2] = ToDevice(p[3]);
                out[4 * q + 3] = ToDevice(p[2]);
                record.pixels += std::uint64_t(DoubleArea(p, 4));
                // Three quads in a new record write 4 + 6 + 6 = 16 indices and count 2 + 6 + 6 =
                // 14 triangles, the number a strip of 16 indices draws.
                if (record.primitives == 0) {
                    record.primitives += 2;
                } else {
                    // mIndexCount moves on at the end of the pass, so the previous index is in
                    // this pass's output if there is some, and otherwise just before it.
                    put(written > 0 ? index[written - 1] : mIndexData[mIndexCount - 1]);
                    put(at);
                    record.primitives += 6;
                }
                put(at);
                put(at + 1);
                put(at + 2);
                put(at + 3);
            }
            remaining -= taken;
            v += taken;
            break;
        }
        default:
            return;
        }
        mVertexCount += taken;
        mIndexCount += written;
    }
}

// Reads the locked buffers, so it must run before UnlockBuffers. The key and the primitive count
// go into the hash too, so that equal vertices with another texture or blend mode count as a
// different part.
void D3DInterface::AddRepeatPart(BatchRecord& record, int vertices, int indices)
{
    const Plat::DeviceVertex* first = mVertexData + record.firstVertex;
    std::uint64_t hash = RepeatedFrames::Hash(first, sizeof(Plat::DeviceVertex) * std::size_t(vertices));
    hash = RepeatedFrames::Hash(
        mIndexData + record.firstIndex, sizeof(std::uint16_t) * std::size_t(indices), hash);
    const std::uint32_t facts[] = { record.key, std::uint32_t(record.primitives) };
    hash = RepeatedFrames::Hash(facts, sizeof facts, hash);
    // The target pixels the batch's vertices reach, a pixel wider all round.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < vertices; ++i) {
        const Plat::DeviceVertex& v = first[i];
        minX = i == 0 ? v.x : std::min(minX, v.x);
        minY = i == 0 ? v.y : std::min(minY, v.y);
        maxX = i == 0 ? v.x : std::max(maxX, v.x);
        maxY = i == 0 ? v.y : std::max(maxY, v.y);
    }
    // Vertices from x 10.5 to 20.2 give the edges 9 and 22, the right one lying just outside the
    // area. A value that is not finite becomes the far limit on its side, and the clamp keeps the
    // conversion to int in range.
    const auto edge = [](float value, float step) {
        return std::isfinite(value) ? int(std::clamp(std::floor(value) + step, -1.0e6f, 1.0e6f))
                                    : int(step < 0 ? -1.0e6f : 1.0e6f);
    };
    record.covered = { edge(minX, -1), edge(minY, -1), edge(maxX, 2), edge(maxY, 2) };
    mRepeats.AddPart(hash, record.covered);
}

void D3DInterface::DrawBatch(const BatchRecord& record, int vertices, int indices)
{
    const Plat::PrimitiveType type = BatchKeyType(record.key);
    if (indices == 0)
        mDevice->DrawPrimitive(type, unsigned(record.firstVertex), unsigned(record.primitives));
    else
        mDevice->DrawIndexedPrimitive(type, unsigned(record.firstVertex), unsigned(vertices),
            unsigned(record.firstIndex), unsigned(record.primitives));
}

void D3DInterface::FlushBatches(bool keepUnlocked)
{
    // With nothing queued the buffers stay as they are, unless the caller wants them unlocked.
    if (mRecordCount == 0) {
        if (keepUnlocked)
            UnlockBuffers();
        return;
    }
    // Direct3D up to version 9 puts pixel centres at whole coordinates, so half a pixel is taken
    // off to line texels up with pixels: with the viewport at 0, x 100 becomes 99.5. This comes
    // before the hashing, so the hashes and covered areas describe target positions.
    const float dx = float(mDisplay->mViewportRect.mX) - 0.5f;
    const float dy = float(mDisplay->mViewportRect.mY) - 0.5f;
    for (int i = 0; i < mVertexCount; ++i) {
        mVertexData[i].x += dx;
        mVertexData[i].y += dy;
    }
    for (int i = 0; i < mRecordCount; ++i) {
        BatchRecord& record = mRecords[std::size_t(i)];
        const bool last = i + 1 == mRecordCount;
        AddRepeatPart(record,
            (last ? mVertexCount : mRecords[std::size_t(i + 1)].firstVertex) - record.firstVertex,
            (last ? mIndexCount : mRecords[std::size_t(i + 1)].firstIndex) - record.firstIndex);
    }
    // A probed frame is only hashed (see RepeatedFrames).
    const bool draw = !mRepeats.Probing();
    UnlockBuffers();
    mDevice->SetStreamSource(0, mVertexBuffer, sizeof(Plat::DeviceVertex));
    if (mIndexCount > 0)
        mDevice->SetIndices(mIndexBuffer, 0);

    // These remember the state set during this call, so neighbouring records with the same
    // texture, blend mode or filter skip the device call.
    int lastSlot = -1;
    int lastMode = -1;
    int lastFilter = -1;
    for (int i = 0; i < mRecordCount; ++i) {
        BatchRecord& record = mRecords[std::size_t(i)];
        const bool last = i + 1 == mRecordCount;
        const int vertices
            = (last ? mVertexCount : mRecords[std::size_t(i + 1)].firstVertex) - record.firstVertex;
        const int indices
            = (last ? mIndexCount : mRecords[std::size_t(i + 1)].firstIndex) - record.firstIndex;
        const int slot = BatchKeySlot(record.key);
        if (slot != lastSlot) {
            CheckResult(mDevice->SetTexture(0, mTextureTable.GetTexture(slot)), "SetTexture gTexture");
            lastSlot = slot;
        }
        const int mode = BatchKeyDrawMode(record.key);
        if (mode != lastMode) {
            SetBlendMode(mode);
            lastMode = mode;
        }
        const int filter = BatchKeyLinear(record.key) ? 1 : 0;
        if (filter != lastFilter) {
            SetFilter(filter != 0);
            lastFilter = filter;
        }
        mDisplay->AddDrawStats(
            record.image.get(), { 1, record.primitives, vertices, indices, std::int64_t(record.pixels) });
        // The statistics above are counted for a probed frame as well. An empty record can be left
        // when a pass did not fit after OpenBatch had made it.
        if (!draw || record.primitives == 0)
            continue;
        if (!mLimited) {
            DrawBatch(record, vertices, indices);
            continue;
        }
        // A frame drawn within its damage draws each batch once in every damaged area it reaches,
        // the device's viewport clipping it to that area.
        for (const RepeatedFrames::Area& area : mDrawAreas) {
            if (!area.Overlaps(record.covered))
                continue;
            mDevice->SetViewport({ area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1, 0, 1 });
            DrawBatch(record, vertices, indices);
        }
        // Put back so that the next drawing is not clipped to the last damaged area.
        mDevice->SetViewport(mViewport);
    }
    // Done after the drawing loop, so that textures and images stay held while their records are
    // in use.
    for (int i = 0; i < mRecordCount; ++i) {
        BatchRecord& record = mRecords[std::size_t(i)];
        mTextureTable.ReleaseSlot(BatchKeySlot(record.key));
        record.image.reset();
    }
    mRecordCount = mVertexCount = mIndexCount = 0;
    // Locking again gives AddPrimitives the pointers it writes through; after a flush with
    // keepUnlocked the buffers stay unlocked.
    if (!keepUnlocked)
        LockBuffers();
}

} // namespace Fw
