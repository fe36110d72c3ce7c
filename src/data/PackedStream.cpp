/*
 * Decodes and encodes a stream of commands, each with its type in the top three bits of a byte and
 * its count in the low five. The reader keeps the open command in type_, count_, phase_ and
 * pattern_ between calls, so NextByte and Read can be mixed and may stop halfway through a
 * command. The encoder asks Best at each position for the command that saves most and gathers what
 * is left as literals. Its types and counts must stay in step with what NextByte expects.
 */
#include "data/PackedStream.h"

#include <algorithm>
#include <cstring>

namespace wob {

PackedStreamReader PackedStream;

// Resets all decoding state, so a reader can be reused halfway through a stream. A null source
// counts as an empty one.
void PackedStreamReader::Begin(const uint8_t* source, size_t size)
{
    src_ = source;
    size_ = source ? size : 0;
    pos_ = 0;
    type_ = 255;
    count_ = 0;
    phase_ = 0;
    overrun_ = false;
    pattern_[0] = pattern_[1] = pattern_[2] = pattern_[3] = 0;
}

uint8_t PackedStreamReader::SourceByte()
{
    // Past the end the source reads as zeros, and overrun_ stays set until the next Begin.
    if (pos_ >= size_) {
        overrun_ = true;
        return 0;
    }
    return src_[pos_++];
}

uint8_t PackedStreamReader::NextByte()
{
    if (type_ == 255) {
        const uint8_t c = SourceByte();
        type_ = c >> 5;
        count_ = c & 31;
        // A zero in the low five bits means that a 16-bit count follows, low byte first.
        if (count_ == 0) {
            const uint8_t lo = SourceByte();
            const uint8_t hi = SourceByte();
            count_ = static_cast<uint16_t>(lo | (hi << 8));
        }
        switch (type_) {
        case 2:
        case 6:
            pattern_[0] = SourceByte();
            phase_ = 0;
            break;
        case 3:
            pattern_[0] = SourceByte();
            pattern_[1] = SourceByte();
            phase_ = 0;
            break;
        case 4:
            for (uint8_t& p : pattern_)
                p = SourceByte();
            phase_ = 0;
            break;
        default:
            break;
        }
    }

    uint8_t out = 0;
    switch (type_) {
    case 0:
        out = SourceByte();
        break;
    case 2:
        out = pattern_[0];
        break;
    case 3:
        out = pattern_[phase_];
        phase_ ^= 1;
        // The count is in words, so the first byte of each pair adds 1 to cancel the decrement
        // below. With a count of 2 and pattern A B, it stands at 2, 1, 1, 0 after the bytes A, B,
        // A, B.
        count_ = static_cast<uint16_t>(count_ + phase_);
        break;
    case 4:
        out = pattern_[phase_];
        phase_ = (phase_ + 1) & 3;
        // Only the fourth byte of a group lets the count fall.
        if (phase_ != 0)
            count_ = static_cast<uint16_t>(count_ + 1);
        break;
    case 5:
        out = 32;
        break;
    case 6:
        // The fixed byte alternates with fresh source bytes: A with x, y gives A x A y.
        out = phase_ == 0 ? pattern_[0] : SourceByte();
        phase_ ^= 1;
        count_ = static_cast<uint16_t>(count_ + phase_);
        break;
    default: // 1 and the undefined 7: zeros
        out = 0;
        break;
    }

    count_ = static_cast<uint16_t>(count_ - 1);
    // 255 means no command is open, so the next call reads a new header.
    if (count_ == 0)
        type_ = 255;
    return out;
}

void PackedStreamReader::Read(uint8_t* out, size_t n)
{
    size_t i = 0;
    while (i < n) {
        // Runs of one byte and literal runs go in blocks; everything else,
        // and the first byte of each command, a byte at a time.
        if (type_ == 255 || type_ == 3 || type_ == 4 || type_ == 6 || count_ < 2) {
            // Types 3, 4 and 6 depend on phase_, which only NextByte advances.
            out[i++] = NextByte();
            continue;
        }
        // Leave the last byte of the command to NextByte, which ends it.
        size_t k = std::min<size_t>(count_ - 1u, n - i);
        switch (type_) {
        case 0: {
            const size_t avail = pos_ < size_ ? size_ - pos_ : 0;
            // A literal block stops where the source ends; once nothing is left, NextByte supplies
            // the zeros and sets overrun_.
            if (k > avail) {
                k = avail;
                if (k == 0) {
                    out[i++] = NextByte();
                    continue;
                }
            }
            std::memcpy(out + i, src_ + pos_, k);
            pos_ += k;
            break;
        }
        case 2: std::memset(out + i, pattern_[0], k); break;
        case 5: std::memset(out + i, 32, k); break;
        default: std::memset(out + i, 0, k); break;
        }
        // k is at most count_ - 1, so at least 1 remains and the command stays open.
        count_ = static_cast<uint16_t>(count_ - k);
        i += k;
    }
}

// ---------------------------------------------------------------------------
// Encoder

namespace {

constexpr size_t MaxCount = 65535;

// Type 2 with count 5 gives the byte 0x45; with count 300 it gives 0x40, 0x2C, 0x01. The count
// must be 1 to 65535, since a 0 in the short form would announce a long count.
void PutCommand(std::vector<uint8_t>& out, int type, size_t count)
{
    if (count < 32) {
        out.push_back(static_cast<uint8_t>((type << 5) | count));
    } else {
        out.push_back(static_cast<uint8_t>(type << 5));
        out.push_back(static_cast<uint8_t>(count & 0xFF));
        out.push_back(static_cast<uint8_t>(count >> 8));
    }
}

// Must agree with the header sizes PutCommand writes.
size_t HeaderCost(size_t count) { return count < 32 ? 1 : 3; }

struct Candidate {
    int type = -1;
    size_t units = 0;   // the command's count
    size_t bytes = 0;   // bytes of output it covers
    size_t cost = 0;    // bytes it takes in the stream
};

void FlushLiterals(std::vector<uint8_t>& out, const uint8_t* data, size_t from, size_t to)
{
    // A stretch longer than MaxCount is split into several literal commands.
    while (from < to) {
        const size_t n = std::min(to - from, MaxCount);
        PutCommand(out, 0, n);
        out.insert(out.end(), data + from, data + from + n);
        from += n;
    }
}

// Tries each kind of repeat starting at i and returns the one with the largest gain, or type -1
// when none saves a byte. On a tie the kind tried first stays.
Candidate Best(const uint8_t* d, size_t i, size_t n)
{
    Candidate best;
    auto consider = [&](int type, size_t units, size_t bytes, size_t payload) {
        if (units == 0)
            return;
        const size_t cost = HeaderCost(units) + payload;
        // Savings against writing the same bytes as literals.
        const long gain = static_cast<long>(bytes) - static_cast<long>(cost);
        const long bestGain = best.type < 0 ? 0 : static_cast<long>(best.bytes) - static_cast<long>(best.cost);
        if (gain > bestGain)
            best = {type, units, bytes, cost};
    };

    // One byte repeated.
    size_t run = 1;
    while (i + run < n && run < MaxCount && d[i + run] == d[i])
        ++run;
    // Zeros and spaces have types of their own that need no payload byte, so even two of them save
    // one byte.
    const int runType = d[i] == 0 ? 1 : d[i] == 32 ? 5 : 2;
    consider(runType, run, run, runType == 2 ? 1 : 0);

    // A 2-byte word repeated.
    if (i + 4 <= n) {
        size_t words = 1;
        while (i + 2 * words + 1 < n && words < MaxCount && d[i + 2 * words] == d[i] &&
               d[i + 2 * words + 1] == d[i + 1])
            ++words;
        if (words >= 2)
            consider(3, words, 2 * words, 2);
    }

    // A 4-byte group repeated.
    if (i + 8 <= n) {
        size_t groups = 1;
        while (i + 4 * groups + 3 < n && groups < MaxCount &&
               std::equal(d + i, d + i + 4, d + i + 4 * groups))
            ++groups;
        if (groups >= 2)
            consider(4, groups, 4 * groups, 4);
    }

    // Pairs whose first byte stays the same.
    if (i + 4 <= n) {
        // Pays off from three pairs on: A x A y A z is 6 bytes and costs a header, A and three
        // second bytes, 5 in all.
        size_t pairs = 1;
        while (i + 2 * pairs + 1 < n && pairs < MaxCount && d[i + 2 * pairs] == d[i])
            ++pairs;
        if (pairs >= 2)
            consider(6, pairs, 2 * pairs, 1 + pairs);
    }
    return best;
}

} // namespace

std::vector<uint8_t> EncodePackedStream(const uint8_t* data, size_t n)
{
    std::vector<uint8_t> out;
    out.reserve(n / 2 + 16);
    size_t literalStart = 0;
    size_t i = 0;
    while (i < n) {
        const Candidate c = Best(data, i, n);
        // A command must save more than the literal header it may cost to
        // break a literal run in two.
        if (c.type >= 0 && c.bytes > c.cost + (literalStart < i ? 1 : 0)) {
            // Pending literals go out first, to keep the output in input order.
            FlushLiterals(out, data, literalStart, i);
            PutCommand(out, c.type, c.units);
            switch (c.type) {
            case 2:
                out.push_back(data[i]);
                break;
            case 3:
                out.push_back(data[i]);
                out.push_back(data[i + 1]);
                break;
            case 4:
                out.insert(out.end(), data + i, data + i + 4);
                break;
            case 6:
                out.push_back(data[i]);
                // Only the second byte of each pair is stored, in the order NextByte fetches them.
                for (size_t k = 0; k < c.units; ++k)
                    out.push_back(data[i + 2 * k + 1]);
                break;
            default:
                break;
            }
            i += c.bytes;
            literalStart = i;
        } else {
            ++i;
        }
    }
    // Writes the literals left at the end; empty input gives an empty stream.
    FlushLiterals(out, data, literalStart, n);
    return out;
}

} // namespace wob
