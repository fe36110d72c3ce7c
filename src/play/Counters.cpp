#include "play/Counters.h"

namespace wob {

namespace {

// The counters live masked in memory, so a memory search for the number of
// lives or the score finds nothing, and a check value catches edits.
constexpr uint32_t Mask[CounterCount] = {0x5A3C96E1u, 0x1F2E3D4Cu, 0xC3A5F00Fu, 0x2B4D6F81u,
                                         0x93E7115Du, 0x6C0FFEE5u, 0xD15EA5E5u};

struct GuardedCounters {
    uint32_t stored[CounterCount] = {Mask[0], Mask[1], Mask[2], Mask[3], Mask[4], Mask[5], Mask[6]};
    uint32_t check = 0;
};

GuardedCounters gCounters;

uint32_t CheckOf(const GuardedCounters& c)
{
    uint32_t h = 0x811C9DC5u;
    for (uint32_t v : c.stored) {
        h ^= v;
        h *= 0x01000193u;
    }
    return h;
}

struct InitCheck {
    InitCheck() { gCounters.check = CheckOf(gCounters); }
} gInitCheck;

} // namespace

int32_t GetCounter(int index)
{
    if (index < 0 || index >= CounterCount)
        return 0;
    return static_cast<int32_t>(gCounters.stored[index] ^ Mask[index]);
}

void SetCounter(int index, int32_t value)
{
    if (index < 0 || index >= CounterCount)
        return;
    // A value written through here is honest, but an earlier edit must not
    // be laundered by it: the alarm stays raised.
    const bool intact = CountersIntact();
    gCounters.stored[index] = static_cast<uint32_t>(value) ^ Mask[index];
    gCounters.check = intact ? CheckOf(gCounters) : ~CheckOf(gCounters);
}

void ResetCounters(int32_t stage)
{
    for (int i = 0; i < CounterCount; ++i)
        gCounters.stored[i] = Mask[i];
    gCounters.check = CheckOf(gCounters);
    SetCounter(CntLives, 3);
    SetCounter(CntMaxEnergy, 2);
    SetCounter(CntStage, stage);
}

bool CountersIntact() { return gCounters.check == CheckOf(gCounters); }

} // namespace wob

namespace wob {
uint32_t* CounterMemoryForTests() { return gCounters.stored; }
} // namespace wob
